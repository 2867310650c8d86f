// The median view: the statistics of one cell over repeats, which sections count as repeats
// of one run, and the group a file's sections become.
#include "quorvreport/runs/median_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "quorvreport/levels/cache_levels.h"

namespace {

// Checks how repeated runs are reduced to one, first on plain lists of figures, then on whole
// sections that go through AddToGroups and come out of FinishGroups as runs. The sections are
// synthetic: the speeds of two repeats differ by one offset, so an expected median, lowest or
// highest speed is the base figure plus a known offset. AddToGroups returns the place that
// AddThreadToGroup takes, so a run goes in before its thread sections, and the groups are finished
// last. Latency figures, start and end texts and the choice of the best over the median follow the
// same path.
struct StatisticsCase {
    std::vector<double> figures;
    double median, low, high;
    int32_t count;
};

TEST(MedianGroups, StatisticsOfACell) {
    const double inf = INFINITY;
    // The figures come unsorted, so the result may not depend on their order: 0, 8000, 8300, 8040
    // has 8000 and 8040 in the middle once sorted, which gives 8020. In the last case NaN and
    // infinity drop out of the count too, leaving 1 and 3 with the median 2.
    const std::vector<StatisticsCase> cases = {
        {{5}, 5, 5, 5, 1},
        {{3, 1, 2}, 2, 1, 3, 3},
        {{40, 10, 30, 20}, 25, 10, 40, 4},                // even: the mean of the middle two
        {{26895, 53709, 27000}, 27000, 26895, 53709, 3},  // one wild attempt moves no median
        {{7, 7, 7, 7, 7}, 7, 7, 7, 5},
        {{0, 8000, 8300, 8040}, 8020, 0, 8300, 4},  // 0 is a figure the file printed
        {{1, std::nan(""), 3, inf}, 2, 1, 3, 2},    // no number, no figure
    };
    for (const StatisticsCase &c : cases) {
        const CellStatistics s = Statistics(c.figures);
        EXPECT_EQ(s.median, c.median) << c.figures.size();
        EXPECT_EQ(s.low, c.low) << c.figures.size();
        EXPECT_EQ(s.high, c.high) << c.figures.size();
        EXPECT_EQ(s.count, c.count) << c.figures.size();
    }
    // With no usable figure the count is 0 and the rest is NaN. NaN equals nothing, itself
    // included, so isnan is needed here where the cases above compare with EXPECT_EQ.
    const CellStatistics none = Statistics({std::nan("")});
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(std::isnan(none.median) && std::isnan(none.low) && std::isnan(none.high));
}

const char amd[] = " CPU AuthenticAMD, Features Code 178BFBFD, Model Code 00A00F11, 2445 MHz";

// Makes a run whose speed in column c is 1000 * (c + 1) + offset at every size, so offset 300
// gives 1300 in column 0. The same offset moves the MIPS and MFLOPS figures. The defaults describe
// a completed run of three sizes, and a test overrides just the property whose effect on grouping
// it wants to see.
ResultsSection Section(int32_t index, double offset, const char *cpu = amd, double seconds = 0.1,
                       int32_t rows = 3, int32_t status = sectionCompleted) {
    ResultsSection section = ResultsSection();
    section.index = index;
    section.status = status;
    section.testSeconds = seconds;
    section.table.rowsMeasured = rows;
    section.table.summaryRows = rows;
    for (int32_t r = 0; r < rows; ++r) {
        // Sizes follow from the row number alone, 4000, 8000, 16000 and so on, so two sections
        // with equal row counts have equal sizes.
        section.table.usedBytes[r] = 4000 << r;
        for (int32_t c = 0; c < resultColumns; ++c)
            section.table.speeds[r][c] = 1000.0 * (c + 1) + offset;
        section.table.mips[r][3] = 100 + offset;
    }
    section.table.maxDoubleMflops = 50 + offset;
    // Only a completed section gets a CPU line; a cancelled one therefore differs from it in its
    // machine part as well as in its status.
    section.hasMachine = status == sectionCompleted;
    if (section.hasMachine)
        std::snprintf(section.machine.cpuLine, sizeof section.machine.cpuLine, "%s", cpu);
    return section;
}

// Adds the sections in order and finishes them, checking on the way that FinishGroups leaves no
// group behind. The places AddToGroups returns are dropped, so tests with thread sections fill
// their groups themselves and use FinishedGroups.
std::vector<ReportRun> Grouped(const std::vector<ResultsSection> &sections) {
    MedianGroups groups;
    for (const ResultsSection &section : sections) AddToGroups(&groups, section);
    std::vector<ReportRun> runs;
    FinishGroups(&groups, "f.txt", &runs);
    EXPECT_TRUE(groups.groups.empty());
    return runs;
}

// Finishes groups that the test has filled itself, either because it needed the place of each run
// for its thread sections or because it set best first.
std::vector<ReportRun> FinishedGroups(MedianGroups *groups) {
    std::vector<ReportRun> runs;
    FinishGroups(groups, "f.txt", &runs);
    return runs;
}

// The other section is added after Section(1, 0), and joins tells whether the two must end up as
// one run.
struct GroupingCase {
    const char *what;
    ResultsSection other;
    bool joins;
};

TEST(MedianGroups, RepeatsShareProcessorSecondsAndSizes) {
    // The clock may differ, 2446 against 2445 MHz, and the run still joins, while a model code
    // that differs in its last digit keeps it out. The offset of 10 in each case shows that
    // different speeds alone do not part two runs.
    const std::vector<GroupingCase> cases = {
        {"a repeat", Section(2, 10), true},
        {"another clock figure",
         Section(2, 10,
                 " CPU AuthenticAMD, Features Code 178BFBFD, "
                 "Model Code 00A00F11, 2446 MHz"),
         true},
        {"another processor",
         Section(2, 10,
                 " CPU AuthenticAMD, Features Code 178BFBFD, "
                 "Model Code 00A00F12, 2445 MHz"),
         false},
        {"another kind of CPU line", Section(2, 10, " CPU Type 80486"), false},
        {"other seconds per test", Section(2, 10, amd, 0.02), false},
        {"fewer sizes", Section(2, 10, amd, 0.1, 2), false},
        {"cancelled", Section(2, 10, amd, 0.1, 3, sectionCancelled), false},
    };
    for (const GroupingCase &c : cases) {
        const std::vector<ReportRun> runs = Grouped({Section(1, 0), c.other});
        // An ASSERT, because runs[0] is read next.
        ASSERT_EQ(runs.size(), c.joins ? 1u : 2u) << c.what;
        // When the other section does not join, the first run still comes first, as a group of
        // one.
        const std::vector<int32_t> members =
            c.joins ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1};
        EXPECT_EQ(runs[0].members, members) << c.what;
    }
    // Two cancelled runs are never taken for repeats of each other.
    EXPECT_EQ(Grouped({Section(1, 0, amd, 0.1, 2, sectionCancelled),
                       Section(2, 0, amd, 0.1, 2, sectionCancelled)})
                  .size(),
              2u);
}

TEST(MedianGroups, AGroupHoldsTheMedianAndSpreadOfEveryCell) {
    // Section 3 has other seconds per test and stands apart, yet it does not close the group:
    // sections 4 and 5 still join 1 and 2. The offsets of the group are 0, 300, -100 and 40, which
    // sort to -100, 0, 40, 300, so the median offset is (0 + 40) / 2 = 20.
    const std::vector<ReportRun> runs =
        Grouped({Section(1, 0), Section(2, 300), Section(3, 0, amd, 0.02), Section(4, -100),
                 Section(5, 40)});
    ASSERT_EQ(runs.size(), 2u);
    const ReportRun &group = runs[0];
    EXPECT_EQ(group.members, (std::vector<int32_t>{1, 2, 4, 5}));
    // Neighbouring numbers are drawn together, so members 1, 2, 4, 5 read as 1-2,4-5 and the gap
    // left by section 3 stays visible.
    EXPECT_EQ(RunName(group), "f.txt #1-2,4-5 (median of 4)");
    EXPECT_EQ(SectionNumbers(runs[1]), "3");
    ASSERT_TRUE(group.spread);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < resultColumns; ++c) {
            EXPECT_EQ(group.section.table.speeds[r][c], 1000.0 * (c + 1) + 20) << r << c;
            EXPECT_EQ(group.spread->low[r][c], 1000.0 * (c + 1) - 100) << r << c;
            EXPECT_EQ(group.spread->high[r][c], 1000.0 * (c + 1) + 300) << r << c;
            EXPECT_EQ(group.spread->count[r][c], 4) << r << c;
        }
        EXPECT_EQ(group.section.table.mips[r][3], 120);
    }
    // The figures outside the speed table take their median too: 50 + 20 here, and 100 + 20 for
    // the MIPS above.
    EXPECT_EQ(group.section.table.maxDoubleMflops, 70);
    // The group goes by the number of its first member.
    EXPECT_EQ(group.section.index, 1);
}

TEST(MedianGroups, LatencyFiguresTakeTheirMedianAndTheLevelsFromThem) {
    // The run itself always has six sizes, while rows sets the length of the latency part alone,
    // so a shorter latency part is the one difference. The offset moves the random chain by a
    // hundredth of itself, 30 giving 0.3 ns more, and leaves the page chain as it is.
    auto withLatency = [](int32_t index, double offset, int32_t rows = 6) {
        ResultsSection section = Section(index, offset, amd, 0.1, 6);
        section.hasLatency = 1;
        section.latency.status = sectionCompleted;
        section.latency.table.rowsMeasured = rows;
        for (int32_t r = 0; r < rows; ++r) {
            section.latency.table.usedBytes[r] = 4000 << r;
            // 1 ns to 32 KB, then 5 ns, then 100 ns: three levels of loads.
            const double ns = r < 3 ? 1.0 : r < 5 ? 5.0 : 100.0;
            section.latency.table.nanoseconds[r][randomChainColumn] = ns + offset / 100;
            section.latency.table.nanoseconds[r][pageChainColumn] = ns;
        }
        return section;
    };
    // Sections 1 to 3 group, with first random-chain times of 1.0, 1.3 and 1.1 ns and so a median
    // of 1.1. Section 4 has no latency part and section 5 has five latency sizes instead of six,
    // so each of them is a run of its own.
    const std::vector<ReportRun> runs =
        Grouped({withLatency(1, 0), withLatency(2, 30), withLatency(3, 10),
                 Section(4, 0, amd, 0.1, 6), withLatency(5, 0, 5)});
    ASSERT_EQ(runs.size(), 3u) << "no latency part, or a shorter one, repeats nothing";
    EXPECT_EQ(runs[0].members, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(runs[0].section.latency.table.nanoseconds[0][randomChainColumn], 1.1);
    EXPECT_DOUBLE_EQ(runs[0].section.latency.table.nanoseconds[5][randomChainColumn], 100.1);
    // The levels must be those found in the median latency table. The speeds here are the same at
    // every size and show no step, and the check for more than 0 regions keeps two empty results
    // from passing as equal.
    CacheLevels fromLatency;
    FindLatencyLevels(runs[0].section.latency.table, &fromLatency);
    EXPECT_EQ(runs[0].levels.regionCount, fromLatency.regionCount);
    EXPECT_GT(runs[0].levels.regionCount, 0);
}

// The thread sections of a group's members: those of one thread count that ended alike over
// the same sizes are one, each cell their median, lowest and highest; others stand apart.
TEST(MedianGroups, ThreadSectionsOfOneCountAreTakenTogether) {
    // Makes a thread section with sizes 8000, 16000 and so on, and speeds of 2000 * (c + 1) +
    // offset. The spreads move by a thousandth of the offset, and ended is set only for a
    // completed section.
    auto thread = [](int32_t count, double offset, int32_t rows = 2,
                     int32_t status = sectionCompleted) {
        ResultsSection section = ResultsSection();
        section.kind = threadSection;
        section.status = status;
        section.threads.threadCount = count;
        section.threads.rowsMeasured = rows;
        section.threads.ended = status == sectionCompleted;
        for (int32_t r = 0; r < rows; ++r) {
            section.threads.usedBytes[r] = 8000 << r;
            for (int32_t c = 0; c < resultColumns; ++c)
                section.threads.speeds[r][c] = 2000.0 * (c + 1) + offset;
            section.threads.rowSpread[r] = 1.0 + offset / 1000;
        }
        section.threads.worstSpread = 1.5 + offset / 1000;
        return section;
    };
    MedianGroups groups;
    const double offsets[3] = {0, 300, -100};
    for (int32_t i = 0; i < 3; ++i) {
        const size_t place = AddToGroups(&groups, Section(i + 1, 0));
        // All three runs are repeats, so each lands in group 0; the two sections added after the
        // loop rely on that place.
        ASSERT_EQ(place, 0u);
        AddThreadToGroup(&groups, place, thread(2, offsets[i]));
        // Offsets ten times as large for four threads, 0, 3000 and -1000, make any mixing with the
        // two-thread figures show.
        AddThreadToGroup(&groups, place, thread(4, 10 * offsets[i]));
    }
    AddThreadToGroup(&groups, 0, thread(4, 0, 1, sectionCancelled));  // ended otherwise
    AddThreadToGroup(&groups, 0, thread(4, 0, 1));                    // over fewer sizes
    const std::vector<ReportRun> runs = FinishedGroups(&groups);
    ASSERT_EQ(runs.size(), 1u);
    const ReportRun &run = runs[0];
    ASSERT_EQ(run.threadSections.size(), 4u);
    ASSERT_EQ(run.threadSpreads.size(), 4u);
    // Thread groups stand in the order in which their first section was added. The two odd
    // sections of four threads keep their own entries at the end, with one repeat each.
    const int32_t counts[4] = {2, 4, 4, 4};
    const int32_t repeats[4] = {3, 3, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(run.threadSections[i].threads.threadCount, counts[i]) << i;
        EXPECT_EQ(run.threadSpreads[i]->repeats, repeats[i]) << i;
    }
    EXPECT_EQ(run.threadSections[2].status, sectionCancelled);
    const ThreadSection &two = run.threadSections[0].threads;
    const CellSpread &spread = *run.threadSpreads[0];
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < resultColumns; ++c) {
            // The median of the offsets 0, 300 and -100 is 0, so the base speed comes out
            // unchanged.
            EXPECT_EQ(two.speeds[r][c], 2000.0 * (c + 1)) << r << c;
            EXPECT_EQ(spread.low[r][c], 2000.0 * (c + 1) - 100) << r << c;
            EXPECT_EQ(spread.high[r][c], 2000.0 * (c + 1) + 300) << r << c;
            EXPECT_EQ(spread.count[r][c], 3) << r << c;
        }
    EXPECT_EQ(run.threadSections[1].threads.speeds[0][0], 2000.0);
    // 2000 in column 0 plus the largest offset, 3000.
    EXPECT_EQ(run.threadSpreads[1]->high[0][0], 5000.0);
    // The spreads take their median like the speeds: 1.5, 1.8 and 1.4 give 1.5, and for the second
    // row 1.0, 1.3 and 0.9 give 1.0.
    EXPECT_DOUBLE_EQ(two.worstSpread, 1.5);
    EXPECT_DOUBLE_EQ(two.rowSpread[1], 1.0);
}

// A group, and each of its thread groups, ends when its last member ends.
TEST(MedianGroups, AGroupEndsWithItsLastMember) {
    MedianGroups groups;
    for (int32_t i = 0; i < 3; ++i) {
        ResultsSection section = Section(i + 1, 0);
        std::snprintf(section.startText, sizeof section.startText, "start %d", i + 1);
        std::snprintf(section.endText, sizeof section.endText, "end %d", i + 1);
        const size_t place = AddToGroups(&groups, section);
        // These thread sections measure no sizes; the same thread count and status are enough to
        // make them one group, and only their texts matter here.
        ResultsSection thread = ResultsSection();
        thread.kind = threadSection;
        thread.status = sectionCompleted;
        thread.threads.threadCount = 2;
        std::snprintf(thread.startText, sizeof thread.startText, "thread start %d", i + 1);
        std::snprintf(thread.endText, sizeof thread.endText, "thread end %d", i + 1);
        AddThreadToGroup(&groups, place, thread);
    }
    const std::vector<ReportRun> runs = FinishedGroups(&groups);
    ASSERT_EQ(runs.size(), 1u);
    // The start stays that of the first member while the end moves on to the last.
    EXPECT_STREQ(runs[0].section.startText, "start 1");
    EXPECT_STREQ(runs[0].section.endText, "end 3");
    ASSERT_EQ(runs[0].threadSections.size(), 1u);
    EXPECT_STREQ(runs[0].threadSections[0].startText, "thread start 1");
    EXPECT_STREQ(runs[0].threadSections[0].endText, "thread end 3");
}

}  // namespace

// --best beside --median: over the same repeats (offsets 0, +300, -100, +40 in every speed,
// and in the time of a load) each cell is the highest speed and the lowest time; the spread
// and the row spreads of thread sections stay what they are, and the name says which it is.
TEST(MedianGroups, TheBestOfRepeatsIsTheHighestSpeedAndTheLowestTime) {
    struct Case {
        int32_t best;
        double offset;       // of every speed, MIPS and MFLOPS figure
        double nanoseconds;  // of the load at the smallest size
        const char *name;
    };
    // The offsets sort to -100, 0, 40, 300. The median offset is 20, which makes the load 1 + 20 /
    // 10000 = 1.002 ns. The best speed comes from the second run, +300, but the best time from the
    // third, 1 - 100 / 10000 = 0.99 ns, so the best cells of one group need not come from the same
    // member.
    const Case cases[] = {
        {0, 20, 1.002, "f.txt #1-4 (median of 4)"},
        {1, 300, 0.99, "f.txt #1-4 (best of 4)"},
    };
    const double offsets[4] = {0, 300, -100, 40};
    for (const Case &c : cases) {
        MedianGroups groups;
        // The choice is made on the groups before any section goes in, and it holds for the runs
        // and their thread sections alike.
        groups.best = c.best;
        for (int32_t i = 0; i < 4; ++i) {
            ResultsSection section = Section(i + 1, offsets[i]);
            section.hasLatency = 1;
            section.latency.status = sectionCompleted;
            section.latency.table.rowsMeasured = 1;
            section.latency.table.usedBytes[0] = 4000;
            section.latency.table.nanoseconds[0][randomChainColumn] = 1 + offsets[i] / 10000;
            section.latency.table.nanoseconds[0][pageChainColumn] = 1;
            const size_t place = AddToGroups(&groups, section);
            ResultsSection thread = ResultsSection();
            thread.kind = threadSection;
            thread.status = sectionCompleted;
            thread.threads.threadCount = 2;
            thread.threads.rowsMeasured = 1;
            thread.threads.ended = 1;
            thread.threads.usedBytes[0] = 8000;
            for (int32_t col = 0; col < resultColumns; ++col)
                thread.threads.speeds[0][col] = 2000.0 * (col + 1) + offsets[i];
            thread.threads.rowSpread[0] = 1.0 + offsets[i] / 1000;
            AddThreadToGroup(&groups, place, thread);
        }
        const std::vector<ReportRun> runs = FinishedGroups(&groups);
        ASSERT_EQ(runs.size(), 1u);
        const ReportRun &run = runs[0];
        EXPECT_EQ(RunName(run), c.name);
        ASSERT_TRUE(run.spread);
        EXPECT_EQ(run.spread->best, c.best);
        EXPECT_STREQ(StatisticName(*run.spread), c.best ? "best" : "median");
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t col = 0; col < resultColumns; ++col) {
                EXPECT_EQ(run.section.table.speeds[r][col], 1000.0 * (col + 1) + c.offset)
                    << c.name << r << col;
                // Lowest and highest are the same in both cases; best changes only which figure
                // the cell itself shows.
                EXPECT_EQ(run.spread->low[r][col], 1000.0 * (col + 1) - 100) << c.name;
                EXPECT_EQ(run.spread->high[r][col], 1000.0 * (col + 1) + 300) << c.name;
            }
        EXPECT_EQ(run.section.table.mips[0][3], 100 + c.offset) << c.name;
        EXPECT_EQ(run.section.table.maxDoubleMflops, 50 + c.offset) << c.name;
        EXPECT_DOUBLE_EQ(run.section.latency.table.nanoseconds[0][randomChainColumn], c.nanoseconds)
            << c.name;
        ASSERT_EQ(run.threadSections.size(), 1u);
        EXPECT_EQ(run.threadSections[0].threads.speeds[0][0], 2000.0 + c.offset) << c.name;
        EXPECT_EQ(run.threadSpreads[0]->best, c.best) << c.name;
        // Row spreads stay a median even under best: 1.0, 1.3, 0.9 and 1.04 give (1.0 + 1.04) / 2
        // = 1.02 both times.
        EXPECT_DOUBLE_EQ(run.threadSections[0].threads.rowSpread[0], 1.02) << c.name;
    }
}
