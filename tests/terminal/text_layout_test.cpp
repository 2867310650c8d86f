// TAB expansion to the list-box stops and the scrolling of a list window.
#include "shell/terminal/text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const int stopCount = 10;
const int dialogStops[stopCount] = {1, 30, 60, 90, 120, 150, 180, 210, 240, 270};

struct Stops {
    int columns[stopCount];
    Stops() { TabStopColumns(dialogStops, stopCount, columns); }
};

std::string Expand(const char *line, int outSize = 512) {
    Stops stops;
    char out[512];
    ExpandTabs(line, stops.columns, stopCount, out, outSize);
    return out;
}

TEST(TabStops, ThreeTenthsOfACharacterPerDialogUnitTruncated) {
    Stops stops;
    const int expected[stopCount] = {0, 9, 18, 27, 36, 45, 54, 63, 72, 81};
    for (int i = 0; i < stopCount; ++i) EXPECT_EQ(stops.columns[i], expected[i]) << i;
    EXPECT_EQ(TabStopColumn(29), 8);
    EXPECT_EQ(TabStopColumn(31), 9);
}

TEST(ExpandTabs, RowFieldsEachKeepAStopOfTheirOwn) {
    char line[256];
    snprintf(line, sizeof line, "%6d %c%7.0f %c%7.0f %c%7.0f", 16, '\t', 12345.4, '\t', 7.0, '\t',
             1234567.0);
    // Fields at the stops 9, 18 and 27, each right-aligned in its 7 columns.
    EXPECT_EQ(Expand(line), std::string("    16   ") + "  12345  " + "      7  " + "1234567");
}

TEST(ExpandTabs, ColumnHeadingsLandOnTheStopsOfTheirFields) {
    EXPECT_EQ(Expand("KBytes\t Dble\t Sngl\t  Int"), "KBytes    Dble     Sngl      Int");
    // Two TABs after the add heading reach the copy group's first stop.
    const std::string h3 = Expand("Memory\t  s=s+x[m]*y[m] Int+ \t  x[m]=x[m]+y[m]\t\t  x[m]=y[m]");
    EXPECT_EQ(h3.find("  s=s+"), 9u);
    EXPECT_EQ(h3.find("  x[m]=x"), 36u);
    EXPECT_EQ(h3.find("  x[m]=y"), 63u);
}

TEST(ExpandTabs, TabAtAStopMovesOnToTheNextOne) {
    EXPECT_EQ(Expand("\tA"), std::string(9, ' ') + "A");
    EXPECT_EQ(Expand("123456789\tB"), std::string("123456789") + std::string(9, ' ') + "B");
}

TEST(ExpandTabs, PastTheLastStopATabIsOneSpace) {
    const std::string wide(85, 'w');
    EXPECT_EQ(Expand((wide + "\t\tx").c_str()), wide + "  x");
}

TEST(ExpandTabs, ControlAndEightBitBytesShowAsOneQuestionMarkEach) {
    EXPECT_EQ(Expand("a\x01z\x7f\xe9!"),
              "a?z?"
              "?!");
}

TEST(ExpandTabs, CutsToTheBufferButCountsTheWholeWidth) {
    Stops stops;
    char out[6];
    std::memset(out, 'X', sizeof out);
    EXPECT_EQ(ExpandTabs("ab\tcd", stops.columns, stopCount, out, sizeof out), 11);
    EXPECT_STREQ(out, "ab   ");
    EXPECT_EQ(ExpandTabs("abc", stops.columns, stopCount, out, 0), 3);
    EXPECT_EQ(out[0], 'a');
}

TEST(ScrollTop, FollowsTheSelectionBothWays) {
    EXPECT_EQ(ScrollTop(0, 15, 11, 30), 5);   // below the window: last row
    EXPECT_EQ(ScrollTop(10, 3, 11, 30), 3);   // above: first row
    EXPECT_EQ(ScrollTop(4, 8, 11, 30), 4);    // in view: unchanged
    EXPECT_EQ(ScrollTop(0, 29, 11, 30), 19);  // the last line at the bottom
}

TEST(ScrollTop, NoEmptyRowsBelowTheEndAndNoneAboveTheStart) {
    EXPECT_EQ(ScrollTop(25, -1, 11, 30), 19);
    EXPECT_EQ(ScrollTop(5, -1, 11, 4), 0);
    EXPECT_EQ(ScrollTop(-3, -1, 11, 30), 0);
    EXPECT_EQ(ScrollTop(7, 2, 0, 30), 0);
}

TEST(ClampOffset, StopsWhereTheWidestLineEnds) {
    EXPECT_EQ(ClampOffset(40, 88, 76), 12);
    EXPECT_EQ(ClampOffset(5, 88, 76), 5);
    EXPECT_EQ(ClampOffset(-4, 88, 76), 0);
    EXPECT_EQ(ClampOffset(8, 60, 76), 0);  // everything fits: no scrolling
}

TEST(MoveSelection, StaysInsideTheList) {
    EXPECT_EQ(MoveSelection(-1, 1, 5), 0);
    EXPECT_EQ(MoveSelection(-1, -1, 5), 0);
    EXPECT_EQ(MoveSelection(3, 11, 5), 4);
    EXPECT_EQ(MoveSelection(3, -11, 5), 0);
    EXPECT_EQ(MoveSelection(2, 1, 0), -1);
}

}  // namespace
