// Drives QuorvRun.exe in the Wine desktop as a person would (menu commands, button clicks,
// the ESC key through the helper script) and checks what its windows really show. The
// scenario named on the command line runs; scenario.sh serves its screenshots and keys.
#include <cstdio>
#include <string>

#include "gui_harness.h"
#include "scenarios.h"

int main(int argc, char **argv) {
    if (argc < 4) {
        printf("usage: gui_driver SCENARIO QuorvRun.exe HELPER-DIR [ARGUMENTS]\n");
        return 2;
    }
    setvbuf(stdout, nullptr, _IONBF, 0);
    std::string scenario = argv[1];
    driven.exePath = argv[2];
    driven.helperDir = argv[3];
    const char *arguments = argc > 4 ? argv[4] : "";
    if (scenario == "start") {
        ScenarioStart();
    } else if (scenario == "run") {
        ScenarioRun(arguments);
    } else if (scenario == "about") {
        ScenarioAbout();
    } else if (scenario == "display") {
        ScenarioDisplay();
    } else if (scenario == "batch") {
        ScenarioBatch(arguments);
    } else if (scenario == "escape") {
        ScenarioEscape(arguments);
    } else if (scenario == "failure") {
        ScenarioFailure(arguments);
    } else if (scenario == "refused") {
        ScenarioRefused(arguments);
    } else if (scenario == "bad_option") {
        ScenarioBadOption(arguments);
    } else if (scenario == "two_runs") {
        ScenarioTwoRuns(arguments);
    } else if (scenario == "threads") {
        ScenarioThreads(arguments);
    } else if (scenario == "templates") {
        ScenarioTemplates();
    } else {
        printf("unknown scenario %s\n", scenario.c_str());
        return 2;
    }
    Finish();
}
