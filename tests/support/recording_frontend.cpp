// The operations of core/frontend.h for tests: they keep the shell state's window
// handles as a real front end would and record every call.
#include "recording_frontend.h"

#include "core/frontend.h"
#include "core/settings.h"

// Stands in for a real front end: the core calls these functions, and each call that matters to a
// test is counted or listed in this one global record. The window functions also set or clear the
// handles in the shell state, which the core shares. Tests reset the record first and may script
// the escape key or a callback on refresh.
RecordingFrontEnd recordingFrontEnd;

namespace {
// Only the addresses of these two serve, as non-null window handles.
int fakeTestPanel;
int fakeRunningLog;
}  // namespace

void ResetRecordingFrontEnd() {
    recordingFrontEnd = RecordingFrontEnd();
}

void ShowTestPanel(WindowHandle) {
    ++recordingFrontEnd.showTestPanelCalls;
    recordingFrontEnd.windowCalls.push_back("ShowTestPanel");
    // During a run the panel gives way and its handle is cleared; otherwise it replaces the
    // running log.
    if (shellState.testsRunning) {
        shellState.testPanelWindow = nullptr;
        return;
    }
    shellState.runningLogWindow = nullptr;
    shellState.testPanelWindow = &fakeTestPanel;
}

void CloseTestPanel() {
    recordingFrontEnd.windowCalls.push_back("CloseTestPanel");
    shellState.testPanelWindow = nullptr;
}

void ShowAboutBox() {
    recordingFrontEnd.windowCalls.push_back("ShowAboutBox");
}

void RefreshRunningLog() {
    ++recordingFrontEnd.refreshCalls;
    shellState.runningLogWindow = &fakeRunningLog;
    // Called last, so the callback finds the log's handle set; an empty function would throw.
    if (recordingFrontEnd.onRefresh) recordingFrontEnd.onRefresh();
}

void CloseRunningLog() {
    ++recordingFrontEnd.closeRunningLogCalls;
    recordingFrontEnd.windowCalls.push_back("CloseRunningLog");
    shellState.runningLogWindow = nullptr;
}

void DrawStatusText(const char *text) {
    recordingFrontEnd.statusTexts.push_back(text);
}

void FlushDrawing() {}

void ReportRunFailure(const char *message) {
    recordingFrontEnd.failures.push_back(message);
    recordingFrontEnd.failureErrors.push_back(shellState.resultsFileError);
    // Added only when set, so this list can be shorter than the failures.
    if (shellState.failureDetail)
        recordingFrontEnd.failureDetails.push_back(shellState.failureDetail);
}

int16_t ReadEscapeState() {
    ++recordingFrontEnd.escapeReads;
    bool pressed = recordingFrontEnd.escapeFromRead > 0 &&
                   recordingFrontEnd.escapeReads >= recordingFrontEnd.escapeFromRead;
    // Flipping the lowest bit differs from any baseline.
    return pressed ? static_cast<int16_t>(runSettings.escBaseline ^ 1) : runSettings.escBaseline;
}

void PaintClosingRectangle() {
    ++recordingFrontEnd.rectangleCalls;
}
