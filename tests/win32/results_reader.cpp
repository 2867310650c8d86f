// The results file as the GUI scenarios read it back: its lines, and a section's figures
// put into the results record so that the panels can be built from them.
#include "results_reader.h"

#include <cstdio>
#include <cstring>

#include "gui_harness.h"
#include "report/results_table.h"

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

}  // namespace

bool StartsWith(const std::string &text, const char *prefix) {
    return text.compare(0, strlen(prefix), prefix) == 0;
}

bool ReadSection(Section *section) {
    std::string bytes = ReadResultsFile();
    Lines lines;
    Check(SplitCrLf(bytes, &lines), "the results file has a line feed without CR");
    *section = Section{};
    memset(&resultsTable, 0, sizeof resultsTable);
    int state = 0;  // 0 heading, 1 rows, 2 end, 3 MIPS table, 4 after MFLOPS
    for (const std::string &line : lines) {
        int kb = 0;
        double v[9];
        if (state <= 1 && sscanf(line.c_str(), "%d %lf%lf%lf%lf%lf%lf%lf%lf%lf", &kb, &v[0], &v[1],
                                 &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]) == 10) {
            int r = section->rows++;
            if (r >= resultRows) return false;
            resultsTable.usedBytes[r] = kb * 1000;
            for (int i = 0; i < 9; ++i) resultsTable.speeds[r][reportColumnOrder[i]] = v[i];
            state = 1;
        } else if (StartsWith(line, "                End of test ")) {
            section->ended = true;
            state = 2;
        } else if (StartsWith(line, " Original to 2MB ")) {
            section->ratioBlock = true;
            sscanf(line.c_str() + 17, "%lf %lf %lf %lf", &resultsTable.ratioAverage[1],
                   &resultsTable.ratioStdDev[1], &resultsTable.ratioAverage[0],
                   &resultsTable.ratioStdDev[0]);
        } else if (StartsWith(line, " New one to 16MB ")) {
            sscanf(line.c_str() + 17, "%lf %lf %lf %lf", &resultsTable.ratioAverage[3],
                   &resultsTable.ratioStdDev[3], &resultsTable.ratioAverage[2],
                   &resultsTable.ratioStdDev[2]);
        } else if (StartsWith(line, "  MemKB ")) {
            state = 3;
        } else if (state == 3 && sscanf(line.c_str(), "%d %lf %lf %lf %lf %lf", &kb, &v[0], &v[1],
                                        &v[2], &v[3], &v[4]) == 6) {
            int j = section->mipsLines++;
            if (j >= resultRows) return false;
            for (int i = 0; i < 5; ++i) resultsTable.mips[j][i] = v[i];
        } else if (sscanf(line.c_str(), " Maximum MFLOPS %lf DP, %lf SP", &v[0], &v[1]) == 2) {
            section->mflops = true;
            resultsTable.maxDoubleMflops = v[0];
            resultsTable.maxSingleMflops = v[1];
            state = 4;
        } else if (state == 4 && !line.empty()) {
            ++section->systemLines;
        }
    }
    resultsTable.rowsMeasured = section->rows;
    resultsTable.rowsFinished = section->rows;
    resultsTable.resultsAvailable = 1;
    resultsTable.summaryRows = section->mipsLines;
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
