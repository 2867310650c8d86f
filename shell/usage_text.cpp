// The command line's help, shared by both programs: the usage line, the keywords, the
// options and the exit status. A front end adds what is its own (keys, files) between them.
#include "shell/usage_text.h"

#include "resources/program_text.h"

// Holds the help as two constant texts, so that each front end can set its own part between them
// or join them directly. The terminal program puts its keys and files there; the Windows console
// code writes the two in a row, or joins them for a message box. This first part therefore ends in
// an empty line, which separates it from whatever follows. The header must stay included: a const
// array at namespace scope is local to its source file unless an extern declaration comes first.
// QR_RESULTS_FILE_NAME has to be a string literal macro, because it is joined to its neighbours at
// compile time.
const char usageCommandLineText[] =
    "Usage: QuorvRun [Auto] [KB nn] [msecs mm] [--latency] [--threads LIST] [--repeat N]\n"
    "                [--results FILE] [--vector]\n"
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
    "Options (anywhere on the command line; not counted among the five words):\n"
    "  --latency     after the bandwidth rows, time one dependent load at every size\n"
    "                (nanoseconds per load) and append a latency section\n"
    "  --vector      after the bandwidth rows, run the nine tests again with the widest\n"
    "                vector instructions this CPU has (SSE2, AVX2 or AVX-512), and add and\n"
    "                copy with streaming stores at sizes beyond the last cache level; with\n"
    "                --threads, on N threads too\n"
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
    "                A value may also follow its option after =, as in --threads=1,2.\n"
    "                An option may be given once; a word starting with - that is none of\n"
    "                these (other than a negative number) is refused before any run\n"
    "\n";

// Printed last by both front ends, so it ends with one line feed and no empty line. It opens
// straight with its heading and relies on the text before it, usageCommandLineText or the
// terminal's keysAndFilesText, to leave the blank line above. Line ends stay plain \n here, since
// the Windows console writer turns each into CR LF itself. The numbers are only wording: a changed
// status also needs a change where it is returned.
const char usageExitStatusText[] =
    "Exit status:\n"
    "  0  every run completed, or none was made (also after --help and --version)\n"
    "  1  a run failed: the results file could not be written or memory not allocated\n"
    "  2  a run was cancelled, a word starting with - was refused, or the interactive\n"
    "     screen found no usable terminal\n";
