// The start-up sequence and the menu commands, written once for both front ends.
#include "shell/commands.h"

#include <cstring>

#include "core/extra_options.h"
#include "core/frontend.h"
#include "core/settings.h"
#include "resources/resource.h"
#include "run/sweep.h"
#include "sysinfo/machine_identity.h"
#include "sysinfo/system_description.h"

void ReadStartupRecords(char *commandLine) {
    StoreCommandLine(commandLine);
    DescribeSystem();
    std::memcpy(systemDescription.startMemoryLine, systemDescription.memoryLine,
                sizeof systemDescription.startMemoryLine);
    InitRunSettings(systemDescription.totalPhysBytes, systemDescription.availVirtualBytes);
    DescribeMachine();
}

namespace {

// The whole runs one start of the runs asks for (--repeat N), one after another, each with a
// section of its own. The first that does not complete ends the series: a cancel is the
// user's word for the whole series, and a failure would only come again. runOutcome is then
// that run's, and runCompleted after N completed runs.
void RunSeries() {
    for (int32_t n = 0; n < extraOptions.repeatCount; ++n) {
        if (n > 0 && runSettings.batchMode == 0) {
            // Each run of the series shown as the first: its Running Log, then its Test Panel.
            shellState.testsRunning = 1;
            ShowTestPanel(shellState.mainWindow);
        }
        if (!RunTests()) return;
    }
}

}  // namespace

void StartProgram() {
    if (runSettings.batchMode == 0) {
        ShowTestPanel(shellState.mainWindow);
    } else {
        RunSeries();
        shellState.quitRequested = 1;
    }
}

void DoCommand(int32_t command) {
    switch (command) {
        case IDM_ABOUT:
            CloseTestPanel();
            ShowAboutBox();
            ShowTestPanel(shellState.mainWindow);
            break;
        case IDM_EXIT:
            shellState.quitRequested = 1;
            break;
        case IDM_DISPLAY_RESULTS:
            ShowTestPanel(shellState.mainWindow);
            break;
        case IDM_RUN_TESTS:
            shellState.testsRunning = 1;
            ShowTestPanel(shellState.mainWindow);
            RunSeries();
            break;
        default:
            break;
    }
}
