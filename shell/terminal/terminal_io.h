// The process's hold on its terminal: the stop flag raised by SIGINT, SIGTERM and SIGHUP,
// the keyboard of a batch run, and the terminal settings put back on every way out.
#pragma once

#include <csignal>

// Set by SIGINT, SIGTERM and SIGHUP (async-signal-safe); a run takes it as a cancel.
extern volatile sig_atomic_t stopSignal;

// Saves the terminal settings of standard input (when it is a terminal) and installs the
// signal handlers: the stop signals set stopSignal (and end the timed run under way after
// its attempt) without restarting a blocked read, so a wait for a key returns; a second
// SIGINT or SIGTERM, a second or more after the first, ends the process by that signal at
// once (two that come together, as from a wrapper that signals the process group too, are
// one request); fatal signals put the saved
// settings back and then end the process as they would have; SIGPIPE and SIGXFSZ are
// ignored. Call once, before anything changes the terminal.
void InstallTerminalGuards();

// In batch mode on a terminal we own (standard input a tty, our process group in the
// foreground): no echo, no line editing, reads that never wait. Returns 1 when set up.
// The settings are restored by RestoreTerminal, which this registers with atexit, and for
// the time of a stop (Ctrl-Z).
int StartBatchKeyboard();

// Reads what has been typed; returns 1 from the first cancel key on: a lone ESC (nothing
// after it within escapeDelayMs) or Ctrl-C. Alt+key, function and cursor keys are read whole
// and dropped. Waits only while an ESC sequence is unfinished. 0 when no keyboard.
int PollBatchEscape();

// Puts back the terminal settings saved by InstallTerminalGuards, if they were changed.
// Safe to call more than once.
void RestoreTerminal();
