// Entry of the Linux program: settings from the command line, then one batch run or the
// interactive screen. The exit status tells how the last run ended (0, 1 failed, 2 cancelled).
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>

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

const char batchHint[] = " To run in batch mode:\n  QuorvRun Auto [KB nn] [msecs mm]\n";

bool IsResultsOption(const std::string &argument, size_t length) {
    if (argument.size() < length) return false;
    std::string name = argument.substr(0, length);
    for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == (length == 9 ? "--results" : "--results=");
}

// The command line after the program name, arguments joined by single spaces, whole: the
// options are taken from all of it before the keyword rules cut it. A --results file name
// with blanks in it is put in double quotes, so that it stays one word.
std::string JoinArguments(int argc, char **argv) {
    std::string line;
    bool resultsValue = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        const bool blanks = argument.find_first_of(" \t") != std::string::npos;
        if (blanks && resultsValue) {
            argument = '"' + argument + '"';
        } else if (blanks && IsResultsOption(argument, 10)) {
            argument = argument.substr(0, 10) + '"' + argument.substr(10) + '"';
        }
        resultsValue = argument.size() == 9 && IsResultsOption(argument, 9);
        if (i > 1) line += ' ';
        line += argument;
    }
    return line;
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
    std::string commandLine = JoinArguments(argc, argv);
    const int32_t taken = TakeExtraOptions(&commandLine[0], platform.countUsableCpus());
    if (extraOptions.answer != answerNone) return AnswerHelpOrVersion(extraOptions.answer);
    // A refused word stops the program before anything is measured or written.
    if (!taken) {
        std::fprintf(stderr, "QuorvRun: %s\n", extraOptions.refusal);
        return 2;
    }
    WarnIfCut(commandLine.c_str());
    InstallTerminalGuards();
    ReadStartupRecords(&commandLine[0]);
    if (!CheckThreadCountsFit()) {
        std::fprintf(stderr, "QuorvRun: %s\n", extraOptions.refusal);
        return 2;
    }
    WarnIgnoredKeywords();
    runSettings.escBaseline = 0;
    return runSettings.batchMode ? RunBatch() : RunInteractive();
}
