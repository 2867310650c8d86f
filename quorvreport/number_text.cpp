// Figures as the outputs print them, alike in every build whatever its printf says of inf
// and nan.
#include "quorvreport/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Prints doubles as text: WholeNumber and Hundredths spell nan and inf themselves before printf
// sees them, and DerivedNumber hands WholeNumber the values that are not finite.
std::string WholeNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string DerivedNumber(double value) {
    if (!std::isfinite(value)) return WholeNumber(value);
    char text[400];
    // Stops at the fewest decimals that read back as the same double: 1.5 fails as "2" and returns
    // "1.5". A third never matches and leaves the loop as "0.33".
    for (int decimals = 0; decimals <= 2; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        if (std::strtod(text, nullptr) == value) return text;
    }
    return text;
}

std::string Hundredths(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string SpreadText(double spread) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", spread);
    return text;
}
