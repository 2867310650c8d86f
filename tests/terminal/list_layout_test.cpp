// The screen lines of the Running Log and the Test Panel: rows of nine figures whole on 80
// columns, the heading block kept above the rows, plain text wrapped to the window.
#include "shell/terminal/list_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/kernel_facts.h"
#include "core/settings.h"
#include "report/results_table.h"
#include "shell/panels.h"
#include "shell/text_layout.h"

namespace {

// Builds panel texts, lays them out for a given window width and compares the screen lines
// character by character, then checks which of them a window of a given height shows. FinishedLog
// fills the global panel from made-up results, LayOutList turns one of its lists into the global
// shown, and PlaceWindow and ShownLineAt map window rows to indexes in shown. Text reads shown as
// well, so a layout must come before it, and a new layout replaces the one before.
PanelContents panel;
ShownList shown;

// A Running Log of `rows` finished rows of six-figure speeds (a fast machine's cache rows),
// the largest of 1048576 KB when there are 19.
void FinishedLog(int rows) {
    // The heading prints this as "0.100 seconds", so the wrapped title expected below depends on
    // it.
    runSettings.testSeconds = 0.1;
    runSettings.maxTestedKB = 1048576;
    resultsTable = ResultsTable();
    resultsTable.resultsAvailable = 1;
    resultsTable.rowsMeasured = rows;
    resultsTable.rowsFinished = rows;
    for (int r = 0; r < rows; ++r) {
        // The log shows this divided by 1000: 4000 gives 4 KB, and row 18 gives 4000 << 18 =
        // 1048576000 bytes, or 1048576 KB.
        resultsTable.usedBytes[r] = 4000 << r;
        // Each column gets its own speed, so a swapped column shows. Storage groups the columns by
        // type and the screen by operation, so a row reads columns 0, 3, 6, 1, 4, 7, 2, 5, 8:
        // 123456, 123459, 123462 and so on.
        for (int c = 0; c < resultColumns; ++c) resultsTable.speeds[r][c] = 123456.0 + c;
    }
    BuildRunningLog(&panel, pendingBlank);
}

std::string Text(int index) {
    return shown.lines[index].text;
}

// The numbers of a screen line, one blank between them.
std::string Figures(const std::string &text) {
    std::string figures;
    char copy[shownTextSize];
    // strtok writes into its input, so it works on a copy. Runs of blanks collapse, which lets a
    // test compare the figures apart from their alignment.
    std::snprintf(copy, sizeof copy, "%s", text.c_str());
    for (char *word = std::strtok(copy, " "); word; word = std::strtok(nullptr, " ")) {
        if (!figures.empty()) figures += ' ';
        figures += word;
    }
    return figures;
}

TEST(LayOutList, EveryRowOfNineFiguresFitsEightyColumnsWhole) {
    FinishedLog(19);
    LayOutList(panel.results, panelHeadingLines, 80, &shown);
    int rowsShown = 0;
    for (int i = 0; i < shown.count; ++i) {
        const ShownLine &line = shown.lines[i];
        if (line.line < panelHeadingLines) continue;
        ++rowsShown;
        // Consecutive numbers prove that no row was wrapped: a continuation line would carry the
        // number of its row again.
        EXPECT_EQ(line.line, panelHeadingLines + rowsShown - 1);
        EXPECT_TRUE(line.scrolls);
        EXPECT_LE(line.width, 79) << Text(i);
        EXPECT_EQ(Figures(Text(i)), std::to_string(4 << (rowsShown - 1)) +
                                        " 123456 123459 123462 123457 123460 123463 123458 "
                                        "123461 123464");
    }
    EXPECT_EQ(rowsShown, 19);
    EXPECT_EQ(Text(shown.count - 1),
              "1048576  123456  123459  123462  123457  123460  123463  123458  123461  123464");
    // Seven columns for the memory size and nine fields of eight make 79, so a full row fits.
    EXPECT_LE(shown.widest, 80) << "the rows would scroll sideways on 80 columns";
}

TEST(LayOutList, CellsStandInTheBatchConsolesFields) {
    FinishedLog(1);
    LayOutList(panel.results, panelHeadingLines, 80, &shown);
    // The heading's first line is wrapped, so the column headings start on screen line 3.
    EXPECT_EQ(Text(3), "Memory    s=s+x[m]*y[m] Int+      x[m]=x[m]+y[m]          x[m]=y[m]");
    EXPECT_EQ(Text(4),
              "KBytes   Dble    Sngl     Int    Dble    Sngl     Int    Dble    Sngl     Int");
    EXPECT_EQ(Text(5),
              "  Used   MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S");
    EXPECT_EQ(Text(7),
              "     4   123456  123459  123462  123457  123460  123463  123458  123461  123464");
}

// Whatever the kernels, each operation's formula starts its heading in the field of its first
// type's speed, so that it stands over its own columns.
TEST(LayOutList, EveryFormulaStandsOverItsOwnColumns) {
    FinishedLog(1);
    LayOutList(panel.results, panelHeadingLines, 200, &shown);
    int heading = 0;
    while (heading < shown.count && std::strncmp(Text(heading).c_str(), "Memory ", 7) != 0)
        ++heading;
    ASSERT_LT(heading, shown.count);
    const std::string line = Text(heading);
    for (int32_t op = 0; op < resultOperations; ++op) {
        // Field 0 is the memory size, and each operation then takes one field per type. In the
        // 80-column heading above, the formulas start in columns 10, 34 and 58, counted from 0:
        // fields 1, 4 and 7 of width 8, plus the two blanks.
        const size_t field = static_cast<size_t>((1 + op * resultTypes) * consoleFieldWidth);
        const std::string formula = std::string("  ") + operationFacts[op].formula;
        EXPECT_EQ(line.compare(field, formula.size(), formula), 0)
            << operationFacts[op].formula << " in \"" << line << "\"";
    }
}

TEST(LayOutList, ALongPlainLineWrapsAtABlankIndentedAsItsFirst) {
    FinishedLog(1);
    LayOutList(panel.results, panelHeadingLines, 80, &shown);
    EXPECT_EQ(Text(0),
              " Memory Speed Test Version 3.12 by Orvek Stellamere     0.100 seconds minimum");
    // The first piece is 77 columns wide and " per" would make it 81, so the break falls before
    // that word; the continuation repeats the title's indent of one blank.
    EXPECT_EQ(Text(1), " per test");
    EXPECT_FALSE(shown.lines[0].scrolls);
    // A continuation keeps the index of the panel line it came from, here 0. The wrap also brings
    // the fixed heading block to seven screen lines.
    EXPECT_EQ(shown.lines[1].line, 0);
    EXPECT_EQ(shown.fixedCount, 7);

    LayOutList(panel.notes, 0, 80, &shown);
    ASSERT_EQ(shown.count, 4);
    // This piece is exactly 80 columns wide: a line may fill the window completely.
    EXPECT_EQ(Text(1),
              "Flashing disk light suggest insufficient RAM and paging activity to/from RAM and");
    EXPECT_EQ(Text(2), "disk.");
    EXPECT_EQ(shown.lines[2].line, 1);
    EXPECT_EQ(shown.widest, 0) << "wrapped text gives no reason to scroll sideways";
}

TEST(LayOutList, AWordWiderThanTheWindowIsCutAtItsEdge) {
    PanelList list = {};
    list.count = 1;
    std::snprintf(list.lines[0], panelLineSize, "  abcdefghij klm");
    // The indent of two leaves four columns for text, so the ten-letter word is cut into 4, 4 and
    // 2. "ij klm" would need eight columns, so "klm" gets a line of its own, indented like the
    // rest.
    LayOutList(list, 0, 6, &shown);
    ASSERT_EQ(shown.count, 4);
    EXPECT_EQ(Text(0), "  abcd");
    EXPECT_EQ(Text(1), "  efgh");
    EXPECT_EQ(Text(2), "  ij");
    EXPECT_EQ(Text(3), "  klm");
}

TEST(LayOutList, ANarrowWindowKeepsRowsWholeToScrollSideways) {
    FinishedLog(3);
    LayOutList(panel.results, panelHeadingLines, 40, &shown);
    const ShownLine &last = shown.lines[shown.count - 1];
    EXPECT_EQ(last.line, panelHeadingLines + 2);
    // Rows are not wrapped at 40 columns; widest then tells how far the view can scroll sideways.
    EXPECT_EQ(last.width, 79);
    EXPECT_EQ(shown.widest, 79);
}

TEST(PlaceWindow, TheHeadingStaysAboveTheLastRow) {
    FinishedLog(19);
    LayOutList(panel.results, panelHeadingLines, 80, &shown);
    ASSERT_EQ(panel.results.selected, panelHeadingLines + 18);
    // Of 13 window rows the heading takes 7 and leaves 6 for the 19 log rows. Bringing the last
    // row, 18, into view therefore shows rows 13 to 18.
    const ListWindow window = PlaceWindow(shown, 0, panel.results.selected, 13);
    EXPECT_EQ(window.fixed, 7);
    EXPECT_EQ(window.scrollRows, 6);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(ShownLineAt(shown, window, r), r);
    EXPECT_EQ(shown.lines[ShownLineAt(shown, window, 7)].line, panelHeadingLines + 13);
    EXPECT_EQ(shown.lines[ShownLineAt(shown, window, 12)].line, panelHeadingLines + 18);
    // The window's rows are 0 to 12; a row below them has no line.
    EXPECT_EQ(ShownLineAt(shown, window, 13), -1);
}

TEST(PlaceWindow, WithNoRoomBelowThemTheFixedLinesScrollToo) {
    FinishedLog(19);
    LayOutList(panel.results, panelHeadingLines, 80, &shown);
    // Seven rows would be used up by the heading block alone and the selected row could not be
    // seen, so nothing is held fixed and the last row stands at the bottom.
    const ListWindow window = PlaceWindow(shown, 0, panel.results.selected, 7);
    EXPECT_EQ(window.fixed, 0);
    EXPECT_EQ(shown.lines[ShownLineAt(shown, window, 6)].line, panelHeadingLines + 18);
}

TEST(PlaceWindow, AWrappedSelectionComesWholeIntoView) {
    PanelList list = {};
    list.count = 12;
    for (int i = 0; i < 11; ++i) std::snprintf(list.lines[i], panelLineSize, "line %d", i);
    std::snprintf(list.lines[11], panelLineSize, "one two three four");
    LayOutList(list, 0, 9, &shown);
    ASSERT_EQ(shown.count, 14);
    ListWindow window = PlaceWindow(shown, 0, 11, 4);
    EXPECT_EQ(window.top, 10);
    EXPECT_EQ(Text(ShownLineAt(shown, window, 1)), "one two");
    EXPECT_EQ(Text(ShownLineAt(shown, window, 3)), "four");
    // Moved up, the start of the selection comes first; with no selection the view stays.
    window = PlaceWindow(shown, 12, 11, 2);
    EXPECT_EQ(Text(ShownLineAt(shown, window, 0)), "one two");
    EXPECT_EQ(PlaceWindow(shown, 5, -1, 4).top, 5);
    // A top beyond the end is pulled back to 14 - 4 = 10, so that the last window is full.
    EXPECT_EQ(PlaceWindow(shown, 40, -1, 4).top, 10);
}

}  // namespace
