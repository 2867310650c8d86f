// The answers to --help and --version, wherever they stand on the command line.
#pragma once

#include <cstdint>

// For an answer of core/extra_options.h (answerHelp, answerVersion): prints the usage or the
// version text on standard output and returns the exit status, 0, or 1 when the text could
// not be written.
int AnswerHelpOrVersion(int32_t answer);
