// Figures as the outputs print them.
#pragma once

#include <string>

// A figure as the file prints it ("%.0f"), with inf and nan spelled the same in every build.
std::string WholeNumber(double value);
