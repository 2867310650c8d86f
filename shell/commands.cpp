// The start-up sequence and the menu commands, written once for both front ends.
#include "shell/commands.h"

#include <cstring>

#include "core/frontend.h"
#include "core/settings.h"
#include "resources/resource.h"
#include "run/sweep.h"
#include "sysinfo/system_description.h"

void ReadStartupRecords(char *commandLine) {
    StoreCommandLine(commandLine);
    DescribeSystem();
    std::memcpy(systemDescription.startMemoryLine, systemDescription.memoryLine,
                sizeof systemDescription.startMemoryLine);
    InitRunSettings(systemDescription.totalPhysBytes, systemDescription.availVirtualBytes);
}

void StartProgram() {
    if (runSettings.batchMode == 0) {
        ShowTestPanel(shellState.mainWindow);
    } else {
        RunTests();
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
            RunTests();
            break;
        default:
            break;
    }
}
