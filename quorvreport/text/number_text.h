// Figures as the outputs print them.
#pragma once

#include <string>

// A figure as the file prints it ("%.0f"), with inf and nan spelled the same in every build.
std::string WholeNumber(double value);
// A figure made from printed ones (a median, a rate of bytes moved): whole, or with the one
// or two decimals that give it exactly, or rounded to two.
std::string DerivedNumber(double value);
// DerivedNumber(value) at the end of `text`, for the lines written by the million.
void AppendDerivedNumber(std::string &text, double value);
// A figure to two decimals as the latency rows print it ("%.2f"), inf and nan as above.
std::string Hundredths(double value);
// A spread of the threads' times as the file prints it ("%.2f").
std::string SpreadText(double spread);
