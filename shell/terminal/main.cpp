// Entry of the Linux program: settings from the command line, then one batch run or the
// interactive screen. The exit status tells how the last run ended (0, 1 failed, 2 cancelled).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/extra_options.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "run/sweep.h"
#include "shell/commands.h"
#include "shell/terminal/batch_console.h"
#include "shell/terminal/run_messages.h"
#include "shell/terminal/screen.h"
#include "shell/terminal/terminal_io.h"
#include "shell/terminal/usage.h"

namespace {

// The command line after the program name, arguments joined by single spaces; cut at the
// size of commandText, which could hold no more.
char commandLine[sizeof runSettings.commandText];

const char batchHint[] = " To run in batch mode:\n  QuorvRun Auto [KB nn] [msecs mm]\n";

void JoinArguments(int argc, char **argv) {
    size_t used = 0;
    for (int i = 1; i < argc; ++i) {
        int written = std::snprintf(commandLine + used, sizeof commandLine - used, "%s%s",
                                    i > 1 ? " " : "", argv[i]);
        if (written < 0) break;
        used += static_cast<size_t>(written);
        if (used >= sizeof commandLine) break;
    }
}

int RunBatch() {
    StartBatchKeyboard();
    StartBatchConsole();
    StartProgram();
    ConsoleEndRun();
    RestoreTerminal();
    PrintHowTheRunEnded();
    return runOutcome;
}

int RunInteractive() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "QuorvRun: interactive use needs a terminal.%s", batchHint);
        return 2;
    }
    if (!StartScreen()) {
        std::fprintf(stderr, "QuorvRun: this terminal cannot be used.%s", batchHint);
        return 2;
    }
    StartProgram();
    RunScreen();
    EndScreen();
    PrintHowTheRunEnded();
    return runOutcome;
}

// A descriptor 0, 1 or 2 left closed by whoever started us would be handed to the results
// file, and console text would then land in it; /dev/null takes each closed one. Going up
// from 0, the lowest free descriptor, which open returns, is always the closed one.
void OpenStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
    }
}

}  // namespace

int main(int argc, char **argv) {
    OpenStandardDescriptors();
    if (argc > 1) {
        const int status = AnswerHelpOrVersion(argv[1]);
        if (status >= 0) return status;
    }
    InstallTerminalGuards();
    JoinArguments(argc, argv);
    // A malformed option stops the program before anything is measured or written.
    if (!TakeExtraOptions(commandLine, platform.countUsableCpus())) {
        std::fprintf(stderr, "QuorvRun: %s\n", extraOptions.refusal);
        return 2;
    }
    ReadStartupRecords(commandLine);
    WarnIgnoredKeywords();
    runSettings.escBaseline = 0;
    return runSettings.batchMode ? RunBatch() : RunInteractive();
}
