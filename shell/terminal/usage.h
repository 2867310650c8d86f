// The answers to `QuorvRun --help` and `QuorvRun --version`, the two command lines that
// are taken before the keyword rules see them.
#pragma once

// Looks at the first argument only. For "-h", "--help" and "--version" it prints the usage
// or the version text on standard output and returns the exit status: 0, or 1 when the text
// could not be written. For any other word it prints nothing and returns -1.
int AnswerHelpOrVersion(const char *firstArgument);
