// The integer MIPS table and the maximum MFLOPS: the fixed factors, the harmonic average,
// the ratio to the reference of the row, and how many rows are covered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "report/results_file.h"
#include "report/results_table.h"
#include "report/summaries.h"
#include "scratch_file.h"

namespace {

// Runs the integer MIPS summary end to end: the fixture fills the global resultsTable with chosen
// speeds, calls ComputeSummaries and then WriteMips on a scratch file, and returns the bytes
// written. The tests compare that text and also the figures left behind in resultsTable. Since the
// table is shared, it is reset before each test, and a test must store all its inputs before it
// calls Summary.
const char mipsHeading[] =
    " Millions of Instructions Per Second Integer Tests\r\n\r\n"
    "  MemKB  r=r+m+m   m=m+m    m=m    Average  Ratio\r\n\r\n";

// The lines of a CR LF text, without their line ends.
std::vector<std::string> Lines(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Bytes after the last CR LF are dropped, so "a\r\nb" gives just "a"; empty lines are kept as
    // "" and count towards the size.
    return lines;
}

class ReportMips : public ::testing::Test {
protected:
    void SetUp() override { resultsTable = ResultsTable(); }

    // A complete run of `rows` sizes whose MIPS are dot, add, copy in every row.
    void SetRun(int rows, double dot, double add, double copy) {
        for (int r = 0; r < rows; ++r) {
            // Sizes double from 4000 bytes; the longest run here, 19 rows, ends at 4000 << 18 =
            // 1048576000, which still fits a 32-bit int.
            resultsTable.usedBytes[r] = 4000 << r;
            resultsTable.mips[r][0] = dot;
            resultsTable.mips[r][1] = add;
            resultsTable.mips[r][2] = copy;
        }
        resultsTable.rowsMeasured = rows;
    }

    std::string Summary() {
        ScratchFile out;
        EXPECT_NE(out.file, nullptr);
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used in one that returns
        // a value, so a null stream needs its own way out.
        if (!out.file) return "";
        ComputeSummaries();
        WriteMips(out.file);
        return out.Bytes();
    }
};

TEST_F(ReportMips, ConvertsIntegerSpeedsWithTheFixedFactors) {
    // The expected results are 3200 times 0.34375, 0.4375 and 0.75; these factors are exact in
    // binary, so exact comparison works.
    EXPECT_EQ(DotMips(3200), 1100.0);
    EXPECT_EQ(AddMips(3200), 1400.0);
    EXPECT_EQ(CopyMips(3200), 2400.0);
}

TEST_F(ReportMips, PrintsTheMaximumMflopsOfBothDotProductsLast) {
    SetRun(1, 45, 45, 45);
    resultsTable.maxDoubleDot = 1600;
    resultsTable.maxSingleDot = 1600;
    const std::string text = Summary();
    EXPECT_EQ(resultsTable.maxDoubleMflops, 200.0);
    EXPECT_EQ(resultsTable.maxSingleMflops, 400.0);
    const std::string tail = "\r\n\r\n Maximum MFLOPS     200 DP,     400 SP\r\n\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

struct RowCase {
    int row;
    double dot, add, copy;
    double average;
    const char *line;
};

void PrintTo(const RowCase &test, std::ostream *os) {
    *os << "row " << test.row << " with " << test.dot << ", " << test.add << ", " << test.copy;
}

class ReportMipsRow : public ReportMips, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ReportMipsRow, AveragesHarmonicallyAndComparesWithTheRowsReference) {
    const RowCase &test = GetParam();
    SetRun(test.row + 1, test.dot, test.add, test.copy);
    const std::vector<std::string> lines = Lines(Summary());
    ASSERT_GT(lines.size(), static_cast<size_t>(4 + test.row));
    EXPECT_EQ(lines[static_cast<size_t>(4 + test.row)], test.line);
    EXPECT_NEAR(resultsTable.mips[test.row][3], test.average, 1e-9);
}

// 3 / 0.04 = 75, not the arithmetic 83; row 0's reference is 45, row 1's 50.
INSTANTIATE_TEST_SUITE_P(
    Averages, ReportMipsRow,
    ::testing::Values(
        RowCase{0, 100, 50, 100, 75, "      4     100      50     100       75     167 "},
        RowCase{0, 45, 45, 45, 45, "      4      45      45      45       45     100 "},
        RowCase{1, 45, 45, 45, 45, "      8      45      45      45       45      90 "},
        RowCase{12, 17, 34, 34, 25.5, "  16384      17      34      34       26     150 "}));

struct CoverCase {
    int rows;
    int printed;
};

void PrintTo(const CoverCase &test, std::ostream *os) {
    *os << test.rows << " rows";
}

class ReportMipsCover : public ReportMips, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ReportMipsCover, PrintsOneLinePerRowUpToThirteen) {
    const CoverCase &test = GetParam();
    SetRun(test.rows, 45, 45, 45);
    // Row 13 is the first past the printed thirteen. SetRun leaves columns 3 and 4 alone, so these
    // marks survive only if the summary stops in time, which the 19-row case puts to the test.
    resultsTable.mips[13][3] = -1;
    resultsTable.mips[13][4] = -2;
    const std::string text = Summary();
    EXPECT_EQ(resultsTable.summaryRows, test.printed);
    ASSERT_EQ(text.compare(0, sizeof mipsHeading - 1, mipsHeading), 0);
    const std::vector<std::string> lines = Lines(text);
    // Eight lines besides the rows: four of heading, two empty ones, the MFLOPS line and a last
    // empty one.
    ASSERT_EQ(lines.size(), static_cast<size_t>(test.printed + 8));
    for (int j = 0; j < test.printed; ++j) {
        char size[16];
        std::snprintf(size, sizeof size, "%7d ", 4 << j);
        EXPECT_EQ(lines[static_cast<size_t>(4 + j)].substr(0, 8), size) << "row " << j;
    }
    EXPECT_EQ(lines[static_cast<size_t>(4 + test.printed)], "");
    EXPECT_EQ(lines[static_cast<size_t>(5 + test.printed)], "");
    EXPECT_EQ(resultsTable.mips[13][3], -1);
    EXPECT_EQ(resultsTable.mips[13][4], -2);
}

INSTANTIATE_TEST_SUITE_P(Runs, ReportMipsCover,
                         ::testing::Values(CoverCase{1, 1}, CoverCase{5, 5}, CoverCase{13, 13},
                                           CoverCase{19, 13}));

}  // namespace
