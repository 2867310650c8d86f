// How far repeats disagree, in the group's line and in words: repeats with known phases.
#include "quorvreport/page/repeat_spread.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvreport/runs/median_groups.h"

namespace {

// A slow phase in one repeat: the cells of `operation` at row `row` divided by `factor`.
struct Phase {
    // Counted from 0, while the section built for that repeat gets index `repeat` + 1.
    int32_t repeat;
    int32_t operation;
    // From 0 to 2, for 4, 8 and 16 KB: GroupOf fills three rows and uses this index unchecked.
    int32_t row;
    double factor;
};

// Builds repeats that differ only by the phases, passes them one at a time to AddToGroups and
// returns the first run that FinishGroups gives. `best` leaves the sections' speeds as they are
// and is set on the group alone.
ReportRun GroupOf(int32_t repeats, const std::vector<Phase> &phases, int32_t best) {
    MedianGroups groups;
    groups.best = best;
    for (int32_t i = 0; i < repeats; ++i) {
        ResultsSection section = ResultsSection();
        section.index = i + 1;
        section.status = sectionCompleted;
        section.testSeconds = 0.02;
        section.table.rowsMeasured = 3;
        section.hasMachine = 1;
        // Speeds depend on the column alone, so a cell no phase touches is equal in each repeat
        // and its highest/lowest ratio is exactly 1.
        for (int32_t r = 0; r < 3; ++r) {
            section.table.usedBytes[r] = 4096 << r;
            for (int32_t c = 0; c < resultColumns; ++c)
                section.table.speeds[r][c] = 10000.0 * (c + 1);
        }
        // A phase slows the operation's cells of every type alike, so they tie: with factor 1.9
        // each gives x / (x / 1.9) = 1.9, and the expected texts name the double one. Two phases
        // on one cell of one repeat would multiply.
        for (const Phase &phase : phases)
            if (phase.repeat == i)
                for (int32_t type = 0; type < resultTypes; ++type)
                    section.table.speeds[phase.row][ColumnOf(phase.operation, type)] /=
                        phase.factor;
        AddToGroups(&groups, section);
    }
    std::vector<ReportRun> runs;
    FinishGroups(&groups, "f.txt", &runs);
    return runs.at(0);
}

struct SpreadCase {
    const char *what;
    int32_t repeats;
    std::vector<Phase> phases;
    int32_t best;
    std::string spread;
    // Empty also where the repeats differ too little for the machine to be called disturbed.
    std::string disagreement;
};

TEST(RepeatSpread, TheGroupLineAndTheSentenceOnRepeatsThatDisagree) {
    const std::string median = "; --best shows the undisturbed figure";
    const std::string best = "; the figures here are the best of them, the undisturbed figure";
    // The cases close in on the limit: 1.15 gives no sentence, while copy at 1.16 is named.
    // Operations are listed as dot, add, copy whatever the order of the phases, and where add at 8
    // KB and copy at 16 KB tie at 1.9, the line names add.
    const std::vector<SpreadCase> cases = {
        {"all alike",
         3,
         {},
         0,
         "spread of the 3 runs up to 1.00\u00d7 (highest/lowest), "
         "the most in double dot at 4 KB",
         ""},
        {"add and copy halved in one run, copy slowed in another",
         3,
         {{1, addOperation, 1, 1.9}, {1, copyOperation, 2, 1.9}, {2, copyOperation, 0, 1.35}},
         0,
         "spread of the 3 runs up to 1.90\u00d7 (highest/lowest), the most in double add at 8 KB",
         "the 3 runs differ by up to 1.9\u00d7 in add and copy: the machine was disturbed" +
             median},
        {"the same, with --best",
         3,
         {{1, addOperation, 1, 1.9}, {1, copyOperation, 2, 1.9}, {2, copyOperation, 0, 1.35}},
         1,
         "spread of the 3 runs up to 1.90\u00d7 (highest/lowest), the most in double add at 8 KB",
         "the 3 runs differ by up to 1.9\u00d7 in add and copy: the machine was disturbed" + best},
        {"dot alone, 20 %",
         2,
         {{0, dotOperation, 2, 1.2}},
         0,
         "spread of the 2 runs up to 1.20\u00d7 (highest/lowest), the most in double dot at 16 KB",
         "the 2 runs differ by up to 1.2\u00d7 in dot: the machine was disturbed" + median},
        {"every operation",
         4,
         {{3, dotOperation, 0, 1.5}, {0, addOperation, 1, 1.3}, {2, copyOperation, 2, 1.16}},
         0,
         "spread of the 4 runs up to 1.50\u00d7 (highest/lowest), the most in double dot at 4 KB",
         "the 4 runs differ by up to 1.5\u00d7 in dot, add and copy: the machine was disturbed" +
             median},
        {"15 % is no disturbance",
         3,
         {{1, copyOperation, 1, 1.15}},
         0,
         "spread of the 3 runs up to 1.15\u00d7 (highest/lowest), the most in double copy at 8 KB",
         ""},
        {"a run alone", 1, {}, 0, "", ""},
    };
    for (const SpreadCase &c : cases) {
        const ReportRun run = GroupOf(c.repeats, c.phases, c.best);
        EXPECT_EQ(RepeatSpreadText(run), c.spread) << c.what;
        EXPECT_EQ(DisagreementText(run), c.disagreement) << c.what;
    }
}

// Add is slowed in two repeats at different rows, by 1.9 and 1.4, and its figure must be the
// larger one. Dot's 1.05 is still reported, though the sentence on disagreement would leave it
// out.
TEST(RepeatSpread, TheWorstCellOfEachOperation) {
    const ReportRun run = GroupOf(
        3, {{1, addOperation, 1, 1.9}, {2, addOperation, 2, 1.4}, {2, dotOperation, 0, 1.05}}, 0);
    const RepeatSpread spread = SpreadOfRepeats(run);
    EXPECT_DOUBLE_EQ(spread.worst, 1.9);
    EXPECT_EQ(spread.row, 1);
    EXPECT_EQ(spread.column, ColumnOf(addOperation, doubleType));
    EXPECT_DOUBLE_EQ(spread.byOperation[dotOperation], 1.05);
    EXPECT_DOUBLE_EQ(spread.byOperation[addOperation], 1.9);
    // Untouched by any phase, so the ratio is 1, not 0.
    EXPECT_DOUBLE_EQ(spread.byOperation[copyOperation], 1);
}

}  // namespace
