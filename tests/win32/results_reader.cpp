// The results file as the GUI scenarios read it back: its lines with their CR LF checked,
// and its last section read by the program's own reader into the results record, so that
// the panels can be built from it and a change of layout shows in one reader only.
#include "results_reader.h"

#include <cstdio>
#include <cstring>

#include "gui_harness.h"
#include "report/latency_table.h"
#include "report/results_reader.h"
#include "report/results_table.h"
#include "report/vector_section.h"

std::string ReadResultsFile() {
    std::string bytes;
    FILE *file = fopen("ZiraVEDO.txt", "rb");
    if (!file) return bytes;
    char block[4096];
    size_t got;
    while ((got = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    fclose(file);
    return bytes;
}

namespace {

// The file's lines, without their CR LF; false when a line feed comes without its CR.
bool SplitCrLf(const std::string &bytes, Lines *lines) {
    bool crlf = true;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        if (i == 0 || bytes[i - 1] != '\r') crlf = false;
        size_t end = (i > start && bytes[i - 1] == '\r') ? i - 1 : i;
        lines->push_back(bytes.substr(start, end - start));
        start = i + 1;
    }
    if (start < bytes.size()) lines->push_back(bytes.substr(start));
    return crlf;
}

// The last section of the file, as the program's own reader gives it.
struct LastSection {
    bool found;
    ResultsSection section;
};

void KeepLast(const ResultsSection &section, void *context) {
    LastSection *last = static_cast<LastSection *>(context);
    last->found = true;
    last->section = section;
}

}  // namespace

bool ReadSection(Section *section) {
    std::string bytes = ReadResultsFile();
    Lines lines;
    Check(SplitCrLf(bytes, &lines), "the results file has a line feed without CR");
    *section = Section{};
    memset(&resultsTable, 0, sizeof resultsTable);
    static LastSection last;
    last.found = false;
    SectionReader reader;
    StartReading(&reader, KeepLast, &last);
    ReadBytes(&reader, bytes.data(), bytes.size());
    FinishReading(&reader);
    if (!last.found) return false;
    const ResultsSection &read = last.section;
    resultsTable = read.table;
    // Its latency section, for the panels to show below the results.
    latencyTable = read.hasLatency ? read.latency.table : LatencyTable();
    // And its vector section.
    ClearVectorResults();
    if (read.hasVector) vectorResults.sections[vectorResults.sectionCount++] = read.vector.table;
    section->rows = read.table.rowsMeasured;
    section->ended = read.status == sectionCompleted;
    section->ratioBlock = read.ratioLines > 0;
    section->mipsLines = read.table.summaryRows;
    section->mflops = read.hasMflops != 0;
    section->machineLines = read.hasMachine != 0;
    size_t lastText = bytes.find_last_not_of("\r\n");
    section->tail = lastText == std::string::npos ? bytes : bytes.substr(lastText + 1);
    section->lastLine = lines.empty() ? std::string() : lines.back();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->empty()) {
            section->lastLine = *line;
            break;
        }
    }
    return true;
}
