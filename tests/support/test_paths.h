// Where tests find their inputs and may write their outputs, in both builds.
#pragma once

#include <string>

// The source tree (for golden files) and the build tree (for scratch files).
std::string SourcePath(const std::string &relative);
std::string BuildPath(const std::string &relative);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string &path);
