// Signal handling and terminal modes shared by the batch run and the curses screen.
#include "shell/terminal/terminal_io.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "engine/timed_run.h"
#include "shell/terminal/key_scan.h"

volatile sig_atomic_t stopSignal = 0;

namespace {

struct TerminalHold {
    termios saved;  // settings of standard input at start-up
    volatile sig_atomic_t haveSaved;
    volatile sig_atomic_t changed;    // the batch keyboard changed them
    volatile sig_atomic_t suspended;  // put back for a stop, to be changed again on continue
    int escapeSeen;                   // a cancel key has been read since the keyboard started
    KeyScan scan;                     // where the bytes read so far leave an ESC sequence
};

TerminalHold hold;

// When the first stop request came; used by the stop handler alone, which runs with the
// other stop signals held back.
timespec firstStop;

// A wrapper such as timeout, or a job scheduler, sends its stop signal to the program and
// to its process group: two copies within microseconds that are one request. A stop signal
// counts as a second request only this long after the first.
const long repeatNanoseconds = 1000000000L;

bool LongAfterFirstStop() {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return true;
    const long long apart =
        (now.tv_sec - firstStop.tv_sec) * 1000000000LL + (now.tv_nsec - firstStop.tv_nsec);
    return apart >= repeatNanoseconds;
}

// The first stop request ends the run after the attempt under way; a second one, from a
// user who will not wait, ends the program at once, as the signal would have.
void OnStopSignal(int signalNumber) {
    if (stopSignal) {
        if (signalNumber == SIGHUP || !LongAfterFirstStop()) return;
        if (hold.changed) tcsetattr(STDIN_FILENO, TCSANOW, &hold.saved);
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        return;
    }
    clock_gettime(CLOCK_MONOTONIC, &firstStop);
    stopSignal = 1;
    attemptsStopRequested = 1;
}

void OnFatalSignal(int signalNumber) {
    if (hold.haveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &hold.saved);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// While a handler runs the stop signals wait, so that the stop handler is never entered
// twice at once.
void SetHandler(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    const int stops[] = {SIGINT, SIGTERM, SIGHUP};
    for (int stop : stops) sigaddset(&action.sa_mask, stop);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns so the flag is seen
    sigaction(signalNumber, &action, nullptr);
}

bool InForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void ApplyBatchKeyboard() {
    termios raw = hold.saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) hold.changed = 1;
}

// Ctrl-Z: the shell gets its terminal back as it was while we are stopped.
void OnSuspend(int) {
    if (hold.changed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &hold.saved);
        hold.changed = 0;
        hold.suspended = 1;
    }
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
}

// Back from a stop: our modes again, once we own the terminal (not after `bg`).
void OnContinue(int) {
    if (hold.suspended && InForeground()) {
        ApplyBatchKeyboard();
        hold.suspended = 0;
    }
    SetHandler(SIGTSTP, OnSuspend);
}

}  // namespace

void InstallTerminalGuards() {
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &hold.saved) == 0) hold.haveSaved = 1;
    SetHandler(SIGINT, OnStopSignal);
    SetHandler(SIGTERM, OnStopSignal);
    SetHandler(SIGHUP, OnStopSignal);
    const int fatal[] = {SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS};
    for (int signalNumber : fatal) SetHandler(signalNumber, OnFatalSignal);
    // A reader of our output that goes away must not end the run: the results file is what
    // counts, so writes to a closed pipe just fail.
    signal(SIGPIPE, SIG_IGN);
    // Past a file-size limit a write of the results file fails as any other write would.
    signal(SIGXFSZ, SIG_IGN);
}

int StartBatchKeyboard() {
    if (!hold.haveSaved || !InForeground()) return 0;
    std::atexit(RestoreTerminal);
    ApplyBatchKeyboard();
    if (!hold.changed) return 0;
    SetHandler(SIGTSTP, OnSuspend);
    SetHandler(SIGCONT, OnContinue);
    return 1;
}

int PollBatchEscape() {
    if (!hold.changed) return 0;
    for (;;) {
        unsigned char bytes[64];
        ssize_t got;
        bool gotBytes = false;
        while ((got = read(STDIN_FILENO, bytes, sizeof bytes)) > 0) {
            gotBytes = true;
            for (ssize_t i = 0; i < got; ++i) {
                if (ScanKey(&hold.scan, bytes[i])) hold.escapeSeen = 1;
            }
        }
        if (!ScanPending(&hold.scan)) break;
        // An ESC sequence is not over yet: the rest of it, or silence, decides.
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        if (gotBytes && poll(&input, 1, escapeDelayMs) > 0 && (input.revents & POLLIN)) continue;
        if (ScanPause(&hold.scan)) hold.escapeSeen = 1;
        break;
    }
    return hold.escapeSeen;
}

void RestoreTerminal() {
    hold.suspended = 0;
    if (!hold.changed) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &hold.saved);
    hold.changed = 0;
}
