// The usage and version texts of the Linux program. The options named here are the ones
// the manual page QuorvRun.1 lists; a test compares the two.
#include "shell/terminal/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/extra_options.h"
#include "core/settings.h"
#include "resources/program_text.h"

namespace {

const char usageText[] =
    "Usage: QuorvRun [Auto] [KB nn] [msecs mm] [--latency] [--threads LIST] [--repeat N]\n"
    "                [--results FILE]\n"
    "       QuorvRun -h | --help | --version\n"
    "\n"
    "Times nine memory transfer tests (dot product, add and copy on double, single and\n"
    "32-bit integer arrays) over sizes from 4 KB, doubling up to a limit, and appends the\n"
    "results to " QR_RESULTS_FILE_NAME
    " in the current folder. Without Auto it opens the interactive\n"
    "screen: main window, menu, Test Panel and Tests Running Log.\n"
    "\n"
    "Keywords (upper or lower case, separated by blanks or commas; the first five count):\n"
    "  Auto          run every test unattended, print the Running Log, then exit\n"
    "                (any word starting with A)\n"
    "  KB nn         sizes double from 4 KB up to the largest not above nn KB (nn from\n"
    "                1 to 7 gives 4 KB alone, at most 1048576 KB); without it the largest\n"
    "                size follows the installed RAM\n"
    "  msecs mm      each timed attempt lasts at least mm milliseconds (default 100)\n"
    "                A KB or msecs value that is not a whole number above 0 is ignored,\n"
    "                and one read otherwise than typed (8.5 as 8) is used as read, each\n"
    "                with a warning on standard error\n"
    "\n"
    "Options (anywhere on the command line; not counted among the five words; a word\n"
    "starting with - that is none of them is refused, with status 2, before any run):\n"
    "  --latency     after the bandwidth rows, time one dependent load at every size\n"
    "                (nanoseconds per load) and append a latency section\n"
    "  --threads LIST  then run the nine tests on N pinned threads at once, for each N of\n"
    "                LIST (a count, all, or counts separated by commas, such as 1,2,4,8),\n"
    "                and append a section of aggregate MB/s for each count\n"
    "  --repeat N    make N whole runs (1 to 100), one section each, until one does not\n"
    "                complete; a cancel ends them all. Pin them to an idle core\n"
    "                (taskset -c N) and compare them with QuorvReport --median\n"
    "  --results FILE  append to FILE instead of " QR_RESULTS_FILE_NAME
    " in the current folder\n"
    "                (latency and thread sections name the machine, for QuorvReport)\n"
    "  -h, --help    print this help and exit\n"
    "  --version     print the version and exit\n"
    "                A value may also follow its option after =, as in --threads=1,2;\n"
    "                an option may be given once\n"
    "\n"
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
    "\n"
    "Exit status:\n"
    "  0  every run completed, or none was made (also after --help and --version)\n"
    "  1  a run failed: the results file could not be written or memory not allocated\n"
    "  2  a run was cancelled, a word starting with - was refused, or the interactive\n"
    "     screen found no usable terminal\n";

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
    if (answer == answerHelp) return Print(usageText);
    char line[128];
    std::snprintf(line, sizeof line, "QuorvRun (Windows Quorvin Memory Test) %s\n", versionText);
    return Print(line);
}
