// The usage and version texts of the Linux program: the shared help with its keys and files.
// The options named here are the ones the manual page QuorvRun.1 lists; a test compares them.
#include "shell/terminal/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/extra_options.h"
#include "core/settings.h"
#include "resources/program_text.h"
#include "shell/usage_text.h"

namespace {

const char keysAndFilesText[] =
    "Keys:\n"
    "  ESC, Ctrl-C   cancel a run and end the program (SIGINT and SIGTERM do the same;\n"
    "                a second one, a second or more later, ends it at once); Ctrl-C also\n"
    "                ends the idle interactive program\n"
    "  F10, Alt+O, Alt+H  open the menu; arrows, Enter or the underlined letter choose\n"
    "  Tab, Shift-Tab     move between the Test Panel's lists and buttons\n"
    "  The mouse, where the terminal reports it: a click chooses, the wheel scrolls a list\n"
    "\n"
    "Files:\n"
    "  " QR_RESULTS_FILE_NAME
    "  results file in the current folder (or --results FILE); every run appends\n"
    "                one section. A cancelled run says on standard error how many rows\n"
    "                it holds.\n"
    "\n";

// Standard output that cannot be written is said on standard error, status 1.
int Print(const char *text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "QuorvRun: cannot write to standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

int AnswerHelpOrVersion(int32_t answer) {
    if (answer == answerHelp) {
        const std::string usage =
            std::string(usageCommandLineText) + keysAndFilesText + usageExitStatusText;
        return Print(usage.c_str());
    }
    char line[128];
    std::snprintf(line, sizeof line, "QuorvRun (Windows Quorvin Memory Test) %s\n", versionText);
    return Print(line);
}
