// The list-box stops, the cells of the batch console and the scrolling of a list window.
#include "shell/text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks tab stops, line layout and scroll arithmetic against literal results, with no window
// open. The LayoutCells tests send tabbed text through Layout, which builds both sets of stops:
// the list-box columns decide which field a cell falls in, and the console columns decide where it
// is written. The tests share no changing state, so they can run in any order.
const int stopCount = 10;
const int dialogStops[stopCount] = {1, 30, 60, 90, 120, 150, 180, 210, 240, 270};

struct Stops {
    int columns[stopCount];
    Stops() { TabStopColumns(dialogStops, stopCount, columns); }
};

TEST(TabStops, ThreeTenthsOfACharacterPerDialogUnitTruncated) {
    Stops stops;
    const int expected[stopCount] = {0, 9, 18, 27, 36, 45, 54, 63, 72, 81};
    for (int i = 0; i < stopCount; ++i) EXPECT_EQ(stops.columns[i], expected[i]) << i;
    EXPECT_EQ(TabStopColumn(29), 8);
    EXPECT_EQ(TabStopColumn(31), 9);
}

// The batch console's stops: eight columns to a field.
struct ConsoleStops {
    int columns[stopCount];
    ConsoleStops() { ConsoleStopColumns(columns, stopCount); }
};

// outSize must not exceed the 1024 bytes of `out`, nor be 0: nothing would be written then, and
// `out` would be returned unset.
std::string Layout(const char *line, int width, int outSize = 1024) {
    Stops from;
    ConsoleStops to;
    char out[1024];
    LayoutCells(line, from.columns, to.columns, stopCount, width, out, outSize);
    return out;
}

std::string RowLine(double first, double last) {
    char line[256];
    snprintf(line, sizeof line,
             "%6d \t%7.0f \t%7.0f \t%7.0f \t%7.0f \t%7.0f \t%7.0f \t%7.0f \t%7.0f \t%7.0f", 1048576,
             first, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, last);
    return line;
}

TEST(LayoutCells, ARowOfNineFiguresFitsSeventyNineColumns) {
    const std::string laid = Layout(RowLine(1234567, 7654321).c_str(), 79);
    EXPECT_EQ(laid,
              "1048576 1234567       2       3       4       5       6       7       8 7654321");
    EXPECT_EQ(laid.size(), 79u);
}

TEST(LayoutCells, HeadingsKeepTheFieldsTheyStandOver) {
    // `Memory` ends at list column 6, so its tab leads to stop 1 at 9. The next 21 characters end
    // at 30 and lead to stop 4 at 36; 16 more end at 52, and two tabs lead to stop 7. On the
    // console these stops are 8, 32 and 56.
    const std::string h3 =
        Layout("Memory\t  s=s+x[m]*y[m] Int+ \t  x[m]=x[m]+y[m]\t\t  x[m]=y[m]", 79);
    EXPECT_EQ(h3.find("  s=s+"), 8u);
    EXPECT_EQ(h3.find("  x[m]=x"), 32u);
    EXPECT_EQ(h3.find("  x[m]=y"), 56u);
    EXPECT_EQ(Layout("KBytes\t Dble\t Sngl\t  Int", 79), "KBytes   Dble    Sngl     Int");
}

TEST(LayoutCells, ANarrowConsoleGetsWholeFiguresOnMoreLines) {
    // Five cells take 7 + 4 * 8 = 39 columns and a sixth would need 47. Continuation lines leave
    // the first field blank.
    const std::string laid = Layout(RowLine(1234567, 7654321).c_str(), 40);
    EXPECT_EQ(laid,
              "1048576 1234567       2       3       4\n"
              "              5       6       7       8\n"
              "        7654321");
    EXPECT_EQ(Layout(RowLine(1, 9).c_str(), 16, 1024).find('\n'), 15u);
}

// As in the list box, a figure wider than its field takes the next field's stop as well.
TEST(LayoutCells, AWideFigureTakesTwoFieldsAsInTheListBox) {
    // The figure and its blank run from list column 9 to exactly 18, a stop already reached, so
    // the tab goes on to 27, console column 24.
    EXPECT_EQ(Layout("     4 \t12345678 \t      2 \t      3", 0),
              "     4  12345678              2       3");
}

TEST(LayoutCells, TextReachingPastAStopKeepsABlankBeforeTheNextCell) {
    // The 17 letters end at console column 25, past the 24 of the next cell's stop, so one blank
    // is put in.
    EXPECT_EQ(Layout("abc\tdefghijklmnopqrst\tX", 0), "abc     defghijklmnopqrst X");
    EXPECT_EQ(Layout("abc\tdefghijklmnopqrs \tX", 0), "abc     defghijklmnopqrs X");
}

TEST(LayoutCells, BlankFieldsAtTheEndLeaveNoBlanksAndNoExtraLine) {
    EXPECT_EQ(Layout("     4 \t   1000 \t        \t        \t       ", 16), "     4     1000");
}

TEST(LayoutCells, PlainTextIsCopiedWhole) {
    const std::string wide(90, 'w');
    EXPECT_EQ(Layout((wide + " \x01").c_str(), 40), wide + " ?");
}

TEST(LayoutCells, CutsToTheBufferAndTerminates) {
    // Eleven characters fit, but those after the seven digits would be blanks, and the text ends
    // without them.
    EXPECT_EQ(Layout(RowLine(1, 9).c_str(), 79, 12), "1048576");
    Stops from;
    ConsoleStops to;
    char out[4] = "XYZ";
    EXPECT_EQ(LayoutCells("a\tb", from.columns, to.columns, stopCount, 0, out, 0), 1);
    EXPECT_STREQ(out, "XYZ");
}

TEST(ScrollTop, FollowsTheSelectionBothWays) {
    EXPECT_EQ(ScrollTop(0, 15, 11, 30), 5);   // below the window: last row
    EXPECT_EQ(ScrollTop(10, 3, 11, 30), 3);   // above: first row
    EXPECT_EQ(ScrollTop(4, 8, 11, 30), 4);    // in view: unchanged
    EXPECT_EQ(ScrollTop(0, 29, 11, 30), 19);  // the last line at the bottom
}

TEST(ScrollTop, NoEmptyRowsBelowTheEndAndNoneAboveTheStart) {
    // A selection of -1 means none, so only the list's end limits the top: 30 - 11 = 19.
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
