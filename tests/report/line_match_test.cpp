// Lines matched against the formats that print them: numbers exactly where printf puts
// them, and nothing that printf could not have printed.
#include "report/line_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct MatchCase {
    const char *format;
    const char *line;
    bool matches;
    int32_t numbers;  // numbers expected when it matches
    double first;     // the first of them
};

void PrintTo(const MatchCase &test, std::ostream *os) {
    *os << '"' << test.format << "\" on \"" << test.line << '"';
}

class ReportLineMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(ReportLineMatch, TakesWhatPrintfPrintsAndNothingElse) {
    const MatchCase &test = GetParam();
    LineFields fields;
    const bool matched = MatchLine(test.format, test.line, std::strlen(test.line), &fields);
    ASSERT_EQ(matched, test.matches);
    if (!matched) return;
    EXPECT_EQ(fields.numberCount, test.numbers);
    if (test.numbers > 0) {
        if (std::isnan(test.first))
            EXPECT_TRUE(std::isnan(fields.numbers[0]));
        else
            EXPECT_EQ(fields.numbers[0], test.first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ReportLineMatch,
    ::testing::Values(
        MatchCase{"%7d", "      4", true, 1, 4},
        MatchCase{"%7d", "     4", false, 0, 0},            // one space short
        MatchCase{"%7d", "       4", false, 0, 0},          // one space too many
        MatchCase{"%7d", "1048576", true, 1, 1048576},      // fills the field
        MatchCase{"%7.0f", "12345678", true, 1, 12345678},  // widened
        MatchCase{"%7.0f", "    -12", true, 1, -12},
        MatchCase{"%7.0f", "    inf", true, 1, HUGE_VAL},
        MatchCase{"%7.0f", "   -nan", true, 1, NAN}, MatchCase{"%7.0f", "  12.5", false, 0, 0},
        MatchCase{"%7.0f", "    1e5", false, 0, 0},
        MatchCase{"%7.d", "       ", true, 1, 0},  // zero prints as padding
        MatchCase{"%7.d", "      ", false, 0, 0}, MatchCase{"%10.3f", "     0.100", true, 1, 0.1},
        MatchCase{"%10.3f", "      0.10", false, 0, 0},
        MatchCase{"%10.3f", "   123.456", true, 1, 123.456},
        MatchCase{"%llu KB", "18446744073709551615 KB", true, 1, 18446744073709551615.0},
        MatchCase{"%llu KB", "-1 KB", false, 0, 0},
        MatchCase{"%7d  %7.0f%7.0f", "      4    14776   7545", true, 3, 4},
        MatchCase{"%7d  %7.0f%7.0f", "      4    14776   7545 ", false, 0, 0},
        MatchCase{"%7d  %7.0f%7.0f", "      4    14776", false, 0, 0},
        MatchCase{"x %s y", "x  y", true, 0, 0}, MatchCase{"x %s y", "x a y b y", true, 0, 0},
        MatchCase{"x %s y", "x a yz", false, 0, 0},
        MatchCase{"%s, at end %llu KB", "a, at end b, at end 5 KB", true, 1, 5},
        MatchCase{"%s, at end %llu KB", "a, at end 5 KB, at end", false, 0, 0},
        MatchCase{"100%% sure", "100% sure", true, 0, 0}, MatchCase{"%7d", "", false, 0, 0}));

// What printf can print and what it cannot, field by field: zero-padded, glued to the field
// before, signed where the conversion has no sign, and the good ones beside them.
INSTANTIATE_TEST_SUITE_P(
    ExactFigures, ReportLineMatch,
    ::testing::Values(
        // zero-padded: a leading zero only for the value 0
        MatchCase{"%7.0f", "0025627", false, 0, 0}, MatchCase{"%7.0f", " 025627", false, 0, 0},
        MatchCase{"%7.0f", "  25627", true, 1, 25627}, MatchCase{"%7.0f", "      0", true, 1, 0},
        MatchCase{"%7.0f", "     00", false, 0, 0}, MatchCase{"%7d", "0000004", false, 0, 0},
        MatchCase{"%7d", "      0", true, 1, 0}, MatchCase{"%10.3f", "    00.100", false, 0, 0},
        MatchCase{"%10.3f", "     0.100", true, 1, 0.1},
        MatchCase{"%llu KB", "007 KB", false, 0, 0}, MatchCase{"%llu KB", "0 KB", true, 1, 0},
        MatchCase{"%7.d", "      0", false, 0, 0},  // "%7.d" prints 0 as spaces only
        MatchCase{"%7.d", "   4096", true, 1, 4096},
        // glued: a figure run into the field before it, or into the literal text
        MatchCase{"%7.0f%7.0f", "  2562714776", false, 0, 0},
        MatchCase{"%7.0f%7.0f", "  25627  14776", true, 2, 25627},
        MatchCase{"%7.0f%7.0f", "1234567  14776", true, 2, 1234567},
        MatchCase{"%7d  %7.0f", "      4  25627", false, 0, 0},
        MatchCase{"%7d  %7.0f", "      4    25627", true, 2, 4},
        MatchCase{"%7.d %7.0f", "   4096  25627", false, 0, 0},
        // signed: '-' only where the conversion prints one, '+' never
        MatchCase{"%7.0f", " +25627", false, 0, 0}, MatchCase{"%7.0f", " -25627", true, 1, -25627},
        MatchCase{"%7.0f", "     -0", true, 1, 0},  // printf's "%.0f" of -0.4
        MatchCase{"%7d", "     -0", false, 0, 0}, MatchCase{"%7d", "     +4", false, 0, 0},
        MatchCase{"%7d", "     -4", true, 1, -4}, MatchCase{"%llu KB", "+5 KB", false, 0, 0},
        MatchCase{"%7.0f", "   - 12", false, 0, 0}, MatchCase{"%7.0f", "   +inf", false, 0, 0},
        // beyond what the type or a double can hold
        MatchCase{"%7d", "2147483647", true, 1, 2147483647},
        MatchCase{"%7d", "2147483648", false, 0, 0},
        MatchCase{"%7d", "-2147483648", true, 1, -2147483648.0},
        MatchCase{"%llu KB", "18446744073709551616 KB", false, 0, 0},
        MatchCase{"%7.0f", "100000000000000000000000000000", false, 0, 0},
        MatchCase{"%7.0f", "99999999999999991433150857216", true, 1, 1e29},
        // Where doubles lie a whole unit apart or more, only a double's own digits.
        MatchCase{"%7.0f", "4503599627370497", true, 1, 4503599627370497.0},
        MatchCase{"%7.0f", "9007199254740993", false, 0, 0},
        MatchCase{"%7.0f", "9007199254740994", true, 1, 9007199254740994.0},
        // 2^45 + 1/16 lies exactly between two thousandths: printf takes the even one.
        MatchCase{"%10.3f", "35184372088832.062", true, 1, 35184372088832.0625},
        MatchCase{"%10.3f", "35184372088832.063", false, 0, 0},
        MatchCase{"%10.3f", "35184372088832.070", true, 1, 35184372088832.0703125},
        MatchCase{"%10.3f", "35184372088832.071", false, 0, 0}));

// The text printf makes of `value` with `decimals` decimals, and that text with its last
// digit one up and one down: all three are taken exactly when printf prints them back from
// the double nearest to them.
TEST(ReportLineMatch, TakesAFigureExactlyWhenPrintfPrintsItBack) {
    std::mt19937_64 random(29);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  0.5,
                                  1.5,
                                  2.5,
                                  25627.4,
                                  1e15,
                                  1e16,
                                  1e22,
                                  1e23,
                                  1e29,
                                  std::numeric_limits<double>::max()};
    for (int exponent : {43, 45, 50, 52, 53, 54, 60}) {
        double at = std::ldexp(1.0, exponent) + 0.0625;
        for (int step = 0; step < 6; ++step) {
            values.push_back(at);
            values.push_back(-at);
            at = std::nextafter(at, 0.0);
        }
    }
    for (int n = 0; n < 3000; ++n) {
        const double mantissa = static_cast<double>(random() >> 11) * 0x1p-53;
        values.push_back(std::ldexp(mantissa, static_cast<int>(random() % 80) - 10));
    }
    int32_t taken = 0;
    int32_t refused = 0;
    for (double value : values) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            char format[16];
            std::snprintf(format, sizeof format, "%%.%df", decimals);
            char printed[400];
            std::snprintf(printed, sizeof printed, format, value);
            const std::string text = printed;
            std::vector<std::string> candidates = {text};
            const char last = text.back();
            if (last < '9')
                candidates.push_back(text.substr(0, text.size() - 1) + static_cast<char>(last + 1));
            if (last > '0')
                candidates.push_back(text.substr(0, text.size() - 1) + static_cast<char>(last - 1));
            for (const std::string &candidate : candidates) {
                const double nearest = std::strtod(candidate.c_str(), nullptr);
                std::snprintf(printed, sizeof printed, format, nearest);
                const bool printsBack = candidate == printed;
                LineFields fields;
                const bool matched = MatchLine(format, candidate.data(), candidate.size(), &fields);
                ASSERT_EQ(matched, printsBack) << format << " on \"" << candidate << '"';
                if (matched) {
                    EXPECT_EQ(fields.numbers[0], nearest) << candidate;
                }
                ++(printsBack ? taken : refused);
            }
        }
    }
    // Both answers were tried many times.
    EXPECT_GT(taken, 10000);
    EXPECT_GT(refused, 100);
}

TEST(ReportLineMatch, GivesTheTextOfTheStringConversion) {
    const char line[] = "      Memory Reading Speed Test Version 3.12 by Orvek by Orvek";
    LineFields fields;
    ASSERT_TRUE(
        MatchLine("      Memory Reading Speed Test %s by Orvek", line, std::strlen(line), &fields));
    EXPECT_EQ(std::string(fields.text, fields.textLength), "Version 3.12 by Orvek");
}

TEST(ReportLineMatch, ReadsNoByteOutsideTheLine) {
    // The line is not terminated; a reader past its end would see the digits.
    const char bytes[] = "      4999";
    LineFields fields;
    EXPECT_TRUE(MatchLine("%7d", bytes, 7, &fields));
    EXPECT_EQ(fields.numbers[0], 4);
    EXPECT_FALSE(MatchLine("%7d9", bytes, 7, &fields));
}

}  // namespace
