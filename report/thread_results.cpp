// The record of a run's thread sections and its stores.
#include "report/thread_results.h"

// Hands out the slots of one fixed array in order, then folds each kernel's spread into its row's
// largest and the section's largest.
ThreadResults threadResults;

ThreadSection *BeginThreadSection(int32_t threadCount) {
    if (threadResults.sectionCount >= maxThreadSections) return nullptr;
    ThreadSection *section = &threadResults.sections[threadResults.sectionCount++];
    *section = ThreadSection();
    section->threadCount = threadCount;
    return section;
}

void StoreThreadSpeed(ThreadSection *section, int32_t row, int32_t column, double speed,
                      double spread) {
    section->speeds[row][column] = speed;
    section->spreads[row][column] = spread;
    // Assigns rowSpread instead of comparing, so this column must come first: 1.10 here, then 1.25
    // elsewhere keeps 1.25; the reverse order would leave 1.10.
    if (column == doubleDotColumn) {
        section->rowsMeasured = row + 1;
        section->rowSpread[row] = spread;
    } else if (spread > section->rowSpread[row]) {
        section->rowSpread[row] = spread;
    }
    if (section->rowSpread[row] > section->worstSpread)
        section->worstSpread = section->rowSpread[row];
}

void ClearThreadResults() {
    // Old figures stay in the slots until BeginThreadSection zeroes each one it takes.
    threadResults.sectionCount = 0;
}
