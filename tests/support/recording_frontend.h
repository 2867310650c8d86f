// A front end for tests: records what the core asked of it and scripts the escape key.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct RecordingFrontEnd {
    int showTestPanelCalls;
    int refreshCalls;
    int closeRunningLogCalls;
    int rectangleCalls;
    // The window operations in the order they were asked for: "ShowTestPanel",
    // "CloseTestPanel", "ShowAboutBox", "CloseRunningLog" (refreshes are only counted).
    std::vector<std::string> windowCalls;
    std::vector<std::string> statusTexts;
    std::vector<std::string> failures;
    std::vector<std::string> failureDetails;  // shellState.failureDetail at each failure, when set
    std::vector<int> failureErrors;           // shellState.resultsFileError at each failure
    // ReadEscapeState differs from the baseline from this read on (counted from 1); 0: never.
    int escapeFromRead;
    int escapeReads;
    // Called at the end of every RefreshRunningLog, after the log is "recreated".
    std::function<void()> onRefresh;
};

extern RecordingFrontEnd recordingFrontEnd;

// Clears every count and script.
void ResetRecordingFrontEnd();
