// Lines matched against the formats that print them: numbers exactly where printf puts
// them, and nothing that printf could not have printed.
#include "report/line_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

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
        MatchCase{"%7.0f", "99999999999999991433150857216", true, 1, 1e29}));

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
