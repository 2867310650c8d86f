// Figures as the outputs print them, alike in every build whatever its printf says of inf
// and nan. std::to_chars writes the digits printf's "%.*f" writes, without its cost.
#include "quorvreport/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

// The text of "%.*f" for a finite value: a double has at most 309 digits before the point.
const int maxFixedText = std::numeric_limits<double>::max_exponent10 + 16;

// "%.*f" of `value` into `text`, for at most 2 decimals; returns the end of the text.
char *FixedText(double value, int decimals, char (&text)[maxFixedText]) {
    const std::to_chars_result written =
        std::to_chars(text, text + maxFixedText, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() ? written.ptr : text;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "nan";
    return value > 0 ? "inf" : "-inf";
}

}  // namespace

std::string WholeNumber(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char text[maxFixedText];
    return std::string(text, FixedText(value, 0, text));
}

void AppendDerivedNumber(std::string &text, double value) {
    if (!std::isfinite(value)) {
        text.append(NonFinite(value));
        return;
    }
    char digits[maxFixedText];
    // Most figures are whole, and whole ones below 2^63 are their integer's digits (but for
    // the sign of -0).
    if (value == std::floor(value) && std::fabs(value) < 0x1p63 &&
        (value != 0.0 || !std::signbit(value))) {
        const std::to_chars_result written =
            std::to_chars(digits, digits + maxFixedText, static_cast<int64_t>(value));
        text.append(digits, written.ptr);
        return;
    }
    char *end = digits;
    for (int decimals = 0; decimals <= 2; ++decimals) {
        end = FixedText(value, decimals, digits);
        double back = 0.0;
        std::from_chars(digits, end, back, std::chars_format::fixed);
        if (back == value) break;
    }
    text.append(digits, end);
}

std::string DerivedNumber(double value) {
    std::string text;
    AppendDerivedNumber(text, value);
    return text;
}

std::string Hundredths(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    char text[maxFixedText];
    return std::string(text, FixedText(value, 2, text));
}

std::string SpreadText(double spread) {
    return Hundredths(spread);
}
