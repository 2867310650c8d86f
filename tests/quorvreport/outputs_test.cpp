// The outputs made of runs whose texts are hostile or odd: nothing of a file's text reaches
// a page as markup, JSON stays valid UTF-8, CSV fields stay fields, and every chart draws
// one series per run and data type that has a speed.
#include "quorvreport/exports/outputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quorvreport/levels/cache_levels.h"
#include "quorvreport/page/page_parts.h"
#include "quorvreport/runs/report_runs.h"
#include "quorvreport/text/text_clean.h"

namespace {

// A completed run of `rows` rows with the given CPU line, as the reader would give it.
ReportRun CompletedRun(const std::string &file, int32_t rows, const char *cpu) {
    ReportRun run;
    run.file = file;
    run.section = ResultsSection();
    run.section.index = 1;
    run.section.status = sectionCompleted;
    std::snprintf(run.section.startText, sizeof run.section.startText, "Tue Dec 22 14:17:50 2026");
    ResultsTable &table = run.section.table;
    table.resultsAvailable = 1;
    table.rowsMeasured = rows;
    for (int32_t r = 0; r < rows; ++r) {
        table.usedBytes[r] = (16 * 250) << r;
        for (int c = 0; c < resultColumns; ++c) table.speeds[r][c] = r > 12 ? 5000 : 20000 + c;
    }
    run.section.hasMachine = 1;
    std::snprintf(run.section.machine.cpuLine, sizeof run.section.machine.cpuLine, "%s", cpu);
    FindCacheLevels(table, &run.levels);
    return run;
}

std::string Output(void (*write)(FILE *, const std::vector<ReportRun> &),
                   const std::vector<ReportRun> &runs) {
    FILE *file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    write(file, runs);
    std::string bytes(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(&bytes[0], 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

size_t Count(const std::string &text, const std::string &what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

const char hostileCpu[] = " CPU <script>alert(1)</script> & \"Q\" 'x' \x01\xe9";

TEST(QuorvReportOutputs, PageAndChartsShowTheFilesTextAsTextOnly) {
    const std::vector<ReportRun> runs = {CompletedRun("a<b>.txt", 19, hostileCpu)};
    for (const std::string &page : {Output(WriteHtml, runs), Output(WriteSvg, runs)}) {
        EXPECT_EQ(Count(page, "<script"), 0u);
        EXPECT_EQ(Count(page, "<b>"), 0u);
        EXPECT_EQ(Count(page, "</b>"), 0u);
        // The page's own markup is closed as it is opened.
        for (const char *tag : {"strong", "small", "li", "p", "table", "section", "ul"})
            EXPECT_EQ(Count(page, std::string("<") + tag + ">") +
                          Count(page, std::string("<") + tag + " "),
                      Count(page, std::string("</") + tag + ">"))
                << tag;
        EXPECT_NE(page.find("CPU &lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;Q&quot; "
                            "&#39;x&#39; ?\xc3\xa9"),
                  std::string::npos);
        EXPECT_NE(page.find("a&lt;b&gt;.txt #1"), std::string::npos);
    }
}

// A page of more runs than it draws holds and draws the first maxPageRuns, and says how many
// it left out and how to choose; the JSON of as many runs has them all, each once.
TEST(QuorvReportOutputs, APageOfManyRunsDrawsSomeAndSaysHowManyItLeftOut) {
    std::vector<ReportRun> runs;
    for (int i = 0; i < 150; ++i) {
        runs.push_back(CompletedRun("many.txt", 2, " CPU x"));
        runs.back().section.index = i + 1;
    }
    const char note[] =
        "Drawn: the first 100 of 150 runs; 50 left out. Choose the runs to draw with --last or "
        "--section N.";
    const std::string html = Output(WriteHtml, runs);
    EXPECT_EQ(Count(html, "<section class=\"run\">"), 100u);
    EXPECT_EQ(Count(html, note), 1u);
    EXPECT_NE(html.find("many.txt #100<"), std::string::npos);
    EXPECT_EQ(html.find("many.txt #101<"), std::string::npos);
    const std::string svg = Output(WriteSvg, runs);
    EXPECT_EQ(Count(svg, note), 1u);
    EXPECT_EQ(svg.find("many.txt #101"), std::string::npos);
    EXPECT_EQ(pageRuns.runs.size(), maxPageRuns);
    EXPECT_EQ(pageRuns.leftOut, 50);
    // Exactly as many as it draws: no note.
    runs.resize(maxPageRuns);
    EXPECT_EQ(Count(Output(WriteHtml, runs), "left out"), 0u);
    EXPECT_EQ(Count(Output(WriteSvg, runs), "left out"), 0u);
    const nlohmann::json json = nlohmann::json::parse(Output(WriteJson, runs));
    ASSERT_EQ(json["sections"].size(), maxPageRuns);
    EXPECT_EQ(json["sections"][99]["section"], 100);
}

// Vector thread sections beyond those a page draws are counted as left out, never drawn
// among the scalar thread sections.
TEST(QuorvReportOutputs, APageLeavesOutVectorThreadSectionsBeyondItsCount) {
    ReportRun run = CompletedRun("vector.txt", 2, " CPU x");
    ResultsSection vector = run.section;
    vector.kind = threadSection;
    vector.hasVector = 1;
    vector.threads.threadCount = 2;
    run.threadSections.assign(maxPageThreadSections + 1, vector);
    const std::string html = Output(WriteHtml, {run});
    ASSERT_EQ(pageRuns.runs.size(), 1u);
    EXPECT_EQ(pageRuns.runs[0].vectorThreadSections.size(), maxPageThreadSections);
    EXPECT_TRUE(pageRuns.runs[0].threadSections.empty());
    EXPECT_EQ(pageRuns.threadsLeftOut, 1);
    EXPECT_EQ(Count(html, "1 left out"), 1u);
}

TEST(QuorvReportOutputs, JsonIsValidUtf8WithTheFiguresAndLevels) {
    const std::vector<ReportRun> runs = {CompletedRun("m.txt", 19, hostileCpu)};
    const nlohmann::json json = nlohmann::json::parse(Output(WriteJson, runs));
    const nlohmann::json &section = json["sections"][0];
    EXPECT_EQ(section["machine"]["cpu"], " CPU <script>alert(1)</script> & \"Q\" 'x' ?\xc3\xa9");
    EXPECT_EQ(section["rows"].size(), 19u);
    EXPECT_EQ(section["rows"][0]["copy"]["integer"], 20008);
    EXPECT_EQ(section["cacheLevels"].size(), 2u);
    EXPECT_EQ(section["cacheLevels"][1]["level"], "RAM");
    EXPECT_EQ(section["cacheLevels"][1]["fromKB1000"], 32768);
    EXPECT_TRUE(section["summaries"]["memoryRatio"].is_null());
}

// The JSON is written in pieces, most of it straight as text: the whole must be the library's
// own dump of the document it reads back, whatever the figures and texts, of a run with its
// latency part and a thread section, alone and as a median group.
TEST(QuorvReportOutputs, JsonIsTheLibrarysDumpOfWhatItHolds) {
    ReportRun run = CompletedRun("q\"\\ \xc3\xa9.txt", 5, " CPU \"x\" \\ y \xc3\xa9");
    const double figures[] = {0.5, -0.0,     1e-7,      1e17,   9007199254740993.0,
                              NAN, INFINITY, -INFINITY, 61650.5};
    const int figureCount = static_cast<int>(sizeof figures / sizeof figures[0]);
    for (int c = 0; c < resultColumns; ++c)
        run.section.table.speeds[1][c] = figures[c % figureCount];
    run.section.testSeconds = 0.1;
    run.section.hasLatency = 1;
    LatencyResults &latency = run.section.latency;
    latency.status = sectionCompleted;
    latency.testSeconds = 0.25;
    std::snprintf(latency.startText, sizeof latency.startText, "Tue \"Dec\" 22 \\ \xc3\xa9");
    std::snprintf(latency.endText, sizeof latency.endText, "Tue Dec 22 14:18:00 2026");
    std::snprintf(latency.table.cachesText, sizeof latency.table.cachesText, "L1d \"48\" KB");
    latency.table.rowsMeasured = 2;
    for (int32_t r = 0; r < 2; ++r) {
        latency.table.usedBytes[r] = 4000 << r;
        latency.table.nanoseconds[r][randomChainColumn] = 1.23 * (r + 1);
        latency.table.nanoseconds[r][pageChainColumn] = r == 0 ? NAN : 17;
    }
    ResultsSection thread = run.section;
    thread.kind = threadSection;
    thread.threads.threadCount = 2;
    thread.threads.rowsMeasured = 2;
    thread.threads.ended = 1;
    thread.threads.worstSpread = 2.25;
    for (int32_t r = 0; r < 2; ++r) {
        thread.threads.usedBytes[r] = 8000 << r;
        thread.threads.rowSpread[r] = r == 0 ? 1.5 : 2.25;
        for (int c = 0; c < resultColumns; ++c) thread.threads.speeds[r][c] = figures[(c + r) % 9];
    }
    run.threadSections = {thread};
    ReportRun median = run;
    median.members = {1, 2};
    std::shared_ptr<CellSpread> spread = std::make_shared<CellSpread>();
    for (int32_t r = 0; r < 5; ++r)
        for (int c = 0; c < resultColumns; ++c) {
            spread->low[r][c] = run.section.table.speeds[r][c] - 0.25;
            spread->high[r][c] = run.section.table.speeds[r][c] + 700;
            spread->count[r][c] = 2;
        }
    median.spread = spread;
    const std::vector<std::vector<ReportRun>> cases = {{run}, {median}, {run, median}};
    for (const std::vector<ReportRun> &runs : cases) {
        const std::string json = Output(WriteJson, runs);
        const nlohmann::ordered_json read = nlohmann::ordered_json::parse(json);
        EXPECT_EQ(read.dump(2) + "\n", json);
        const nlohmann::ordered_json &section = read["sections"][runs.size() - 1];
        const nlohmann::ordered_json &dot = section["rows"][1]["dot"]["double"];
        EXPECT_EQ(runs.back().spread ? dot["median"] : dot, 0.5);
        // The file's own texts are taken as Latin-1.
        EXPECT_EQ(section["latency"]["start"], "Tue \"Dec\" 22 \\ \xc3\x83\xc2\xa9");
        EXPECT_TRUE(section["latency"]["rows"][0]["page"].is_null());
        EXPECT_EQ(section["threadSections"][0]["rows"][1]["spread"], 2.25);
    }
    // With --compare each item holds its comparison with the first, before its thread sections.
    StartComparison(1);
    const std::string json = Output(WriteJson, {run, median});
    StartComparison(0);
    const nlohmann::ordered_json read = nlohmann::ordered_json::parse(json);
    EXPECT_EQ(read.dump(2) + "\n", json);
    const nlohmann::ordered_json &compared = read["sections"][1]["comparison"];
    EXPECT_EQ(compared["base"]["section"], run.section.index);
    EXPECT_EQ(compared["sizes"][1]["ratioToBase"]["dot"]["double"], 1);
    EXPECT_EQ(compared["sizes"][1]["ratioToBase"]["latency"]["random"], 1);
    EXPECT_EQ(read["sections"][1]["threadSections"].size(), 1u);
}

// The fields of a CSV line, quoted ones with their commas taken as one.
size_t CsvFieldCount(const std::string &line) {
    size_t fields = 1;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) ++fields;
    }
    return fields;
}

// A run-end section of the run: the loaded-latency section, with `rows` rows.
std::shared_ptr<const ResultsSection> LoadedSection(int32_t rows) {
    std::shared_ptr<ResultsSection> section = std::make_shared<ResultsSection>();
    section->kind = loadedLatencySection;
    section->index = 1;
    section->status = sectionCompleted;
    LoadedLatency &loaded = section->loaded;
    loaded.begun = 1;
    loaded.chaseKB = 65536;
    loaded.loadThreads = 3;
    loaded.rowsFinished = rows;
    for (int32_t r = 0; r < rows; ++r) {
        loaded.loadMBs[r] = 1000.0 * (r + 1);
        loaded.nanoseconds[r] = 90.0 + r;
    }
    return section;
}

// Each mix of parts in two runs, the first with them and the second without: every line of
// the CSV has the heading's columns (each part leaving the others' figure columns blank), the
// JSON is the library's dump with each part's key where the run has it, and the listing gives
// a run-end section's line after its run's thread lines.
TEST(QuorvReportOutputs, EveryMixOfPartsGivesWholeLines) {
    enum { latency = 1, loaded = 2, threads = 4, machine = 8, vector = 16, mixes = 32 };
    for (int mix = 0; mix < mixes; ++mix) {
        ReportRun with = CompletedRun("with.txt", 3, " CPU Q");
        if (mix & latency) {
            with.section.hasLatency = 1;
            LatencyTable &table = with.section.latency.table;
            table.rowsMeasured = 2;
            for (int32_t r = 0; r < 2; ++r) {
                table.usedBytes[r] = 4000 << r;
                table.nanoseconds[r][randomChainColumn] = 1.5 + r;
            }
        }
        if (mix & loaded) with.endSections = {LoadedSection(mix & latency ? 24 : 2)};
        if (mix & threads) {
            ResultsSection thread = with.section;
            thread.kind = threadSection;
            thread.threads.threadCount = 2;
            thread.threads.rowsMeasured = 2;
            for (int32_t r = 0; r < 2; ++r) {
                thread.threads.usedBytes[r] = 8000 << r;
                thread.threads.rowSpread[r] = 1.25;
                for (int c = 0; c < resultColumns; ++c) thread.threads.speeds[r][c] = 300 + c;
            }
            with.threadSections = {thread};
        }
        if (mix & machine) {
            with.machineLine.present = 1;
            std::snprintf(with.machineLine.cpuName, sizeof with.machineLine.cpuName, "Q, 1");
        }
        if (mix & vector) {
            with.section.hasVector = 1;
            VectorSection &table = with.section.vector.table;
            std::snprintf(table.instructionSet, sizeof table.instructionSet, "AVX2");
            table.rowsMeasured = 2;
            for (int32_t r = 0; r < 2; ++r) {
                table.usedBytes[r] = 4000 << r;
                table.streamed[r] = 1;
                for (int c = 0; c < resultColumns; ++c) table.speeds[r][c] = 700 + c;
            }
        }
        const std::vector<ReportRun> runs = {with, CompletedRun("without.txt", 2, " CPU R")};

        const std::string csv = Output(WriteCsv, runs);
        const size_t headingEnd = csv.find('\n');
        const std::string heading = csv.substr(0, headingEnd);
        EXPECT_EQ(heading.find(",ns_per_load") != std::string::npos,
                  (mix & (latency | loaded)) != 0)
            << heading;
        EXPECT_EQ(heading.find(",delay_ns") != std::string::npos, (mix & loaded) != 0) << heading;
        size_t loadedLines = 0;
        for (size_t at = headingEnd + 1; at < csv.size();) {
            const size_t end = csv.find('\n', at);
            const std::string line = csv.substr(at, end - at);
            EXPECT_EQ(CsvFieldCount(line), CsvFieldCount(heading)) << "mix " << mix << ": " << line;
            if (line.find(",loaded,") != std::string::npos) ++loadedLines;
            at = end + 1;
        }
        EXPECT_EQ(loadedLines, mix & loaded ? (mix & latency ? 24u : 2u) : 0u) << "mix " << mix;

        const std::string json = Output(WriteJson, runs);
        const nlohmann::ordered_json read = nlohmann::ordered_json::parse(json);
        EXPECT_EQ(read.dump(2) + "\n", json) << "mix " << mix;
        const nlohmann::ordered_json &first = read["sections"][0];
        EXPECT_EQ(first.contains("latency"), (mix & latency) != 0) << "mix " << mix;
        EXPECT_EQ(first.contains("vector"), (mix & vector) != 0) << "mix " << mix;
        EXPECT_EQ(first.contains("threadSections"), (mix & threads) != 0) << "mix " << mix;
        ASSERT_EQ(first.contains("loadedLatency"), (mix & loaded) != 0) << "mix " << mix;
        if (mix & loaded) {
            EXPECT_EQ(first.back(), first["loadedLatency"]) << "mix " << mix;
            EXPECT_EQ(first["loadedLatency"]["rows"].size(), mix & latency ? 24u : 2u);
        }
        EXPECT_FALSE(read["sections"][1].contains("loadedLatency")) << "mix " << mix;

        const std::string listing = Output(WriteListing, runs);
        const size_t loadedLine = listing.find("with.txt #1 loaded latency");
        EXPECT_EQ(loadedLine != std::string::npos, (mix & loaded) != 0) << listing;
        if (mix & loaded) {
            EXPECT_LT(loadedLine, listing.find("without.txt")) << listing;
            if (mix & threads) {
                EXPECT_GT(loadedLine, listing.find(", 2 threads")) << listing;
            }
        }
    }
}

// A text field that a spreadsheet would take for a formula begins with an apostrophe inside
// its quotes; the figures, negative ones too, stay as they are.
TEST(QuorvReportOutputs, CsvKeepsFormulasOutOfTextFields) {
    struct Case {
        const char *file;
        const char *start;
        const char *front;  // the first four fields as written
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\").txt", "Tue Dec 22 14:17:50 2026",
         "\"'=HYPERLINK(\"\"http://x\"\").txt\",1,Tue Dec 22 14:17:50 2026,completed,"},
        {"+1.txt", "=1+2", "\"'+1.txt\",1,\"'=1+2\",completed,"},
        {"-2.txt", "@SUM(A1)", "\"'-2.txt\",1,\"'@SUM(A1)\",completed,"},
        {"\tcmd.txt", "\rx", "?cmd.txt,1,?x,completed,"},  // control bytes are '?' already
        {"a=b.txt", "x-1", "a=b.txt,1,x-1,completed,"},    // only the first character counts
    };
    for (const Case &test : cases) {
        ReportRun run = CompletedRun(test.file, 1, " CPU x");
        std::snprintf(run.section.startText, sizeof run.section.startText, "%s", test.start);
        run.section.table.speeds[0][0] = -12;
        const std::string csv = Output(WriteCsv, {run});
        const size_t line = csv.find('\n') + 1;
        EXPECT_EQ(csv.substr(line, std::strlen(test.front)), test.front) << test.file;
        const std::string rest = "0.000,1,,,,,4,,dot,double,-12,-12\n";
        EXPECT_EQ(csv.substr(line + std::strlen(test.front), rest.size()), rest) << test.file;
    }
}

TEST(QuorvReportOutputs, CsvQuotesFieldsThatHoldCommasOrQuotes) {
    const std::string csv = Output(WriteCsv, {CompletedRun("runs, \"lab\".txt", 1, " CPU x")});
    EXPECT_EQ(csv,
              "file,section,start,status,seconds_per_test,threads,cpu_vendor,model_code,cpu_mhz,"
              "ram_kb_1024,size_kb_1000,level,operation,type,mb_per_s,moved_mb_per_s\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,dot,double,20000,"
              "20000\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,dot,single,20003,"
              "20003\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,dot,integer,20006,"
              "20006\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,add,double,20001,"
              "30001.5\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,add,single,20004,"
              "30006\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,add,integer,20007,"
              "30010.5\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,copy,double,20002,"
              "40004\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,copy,single,20005,"
              "40010\n"
              "\"runs, \"\"lab\"\".txt\",1,Tue Dec 22 14:17:50 "
              "2026,completed,0.000,1,,,,,4,,copy,integer,20008,"
              "40016\n");
}

TEST(QuorvReportOutputs, EachChartHasASeriesPerRunAndTypeWithSpeeds) {
    ReportRun failed = CompletedRun("f.txt", 0, "");
    failed.section.status = sectionFailed;
    ReportRun odd = CompletedRun("o.txt", 5, "");
    // A speed that is no number is left out of its series, not drawn as a point.
    odd.section.table.speeds[2][ColumnOf(1, 0)] = std::nan("");
    const std::vector<ReportRun> runs = {CompletedRun("a.txt", 19, ""), failed, odd};
    // Both layouts draw every series, point and tooltip.
    for (const ChartFrame *frame : {&sizeChartFrame, &narrowSizeFrame})
        for (int operation = 0; operation < 3; ++operation) {
            int height = 0;
            const std::string chart = ChartSvg(*frame, runs, operation, 0, 1, &height);
            EXPECT_EQ(Count(chart, "<g class=\"series\""), 6u) << operation;
            EXPECT_EQ(Count(chart, "<g class=\"series\" data-run=\"2\""), 0u) << operation;
            // The 5-size run found no step where the first found one: nothing is shaded.
            EXPECT_EQ(Count(chart, "class=\"cache-label\""), 0u) << operation;
            EXPECT_EQ(Count(ChartSvg(*frame, {runs[0], failed}, operation, 0, 1, &height),
                            "class=\"cache-label\""),
                      2u)
                << operation;
            EXPECT_EQ(Count(chart, "<g class=\"legend-entry\""), 3u) << operation;
            // Every point drawn has its tooltip.
            EXPECT_EQ(Count(chart, "<title>run "), 19u * 3 + 5 * 3 - (operation == 1 ? 1 : 0));
            EXPECT_EQ(Count(chart, "nan"), 0u);
        }
}

TEST(QuorvReportOutputs, AMedianGroupIsDrawnWithItsBandAndTabledWithItsSpread) {
    ReportRun group = CompletedRun("g.txt", 4, "");
    group.members = {1, 2, 3};
    std::shared_ptr<CellSpread> spread = std::make_shared<CellSpread>();
    for (int32_t r = 0; r < 4; ++r)
        for (int c = 0; c < resultColumns; ++c) {
            spread->low[r][c] = group.section.table.speeds[r][c] - 500;
            spread->high[r][c] = group.section.table.speeds[r][c] + 700;
            spread->count[r][c] = 3;
        }
    group.spread = spread;
    ReportRun alone = CompletedRun("g.txt", 4, "");
    alone.members = {4};
    std::shared_ptr<CellSpread> one = std::make_shared<CellSpread>(*spread);
    for (int32_t r = 0; r < 4; ++r)
        for (int c = 0; c < resultColumns; ++c) one->count[r][c] = 1;
    alone.spread = one;
    int height = 0;
    const std::string chart = ChartSvg(sizeChartFrame, {group, alone}, 2, 0, 1, &height);
    EXPECT_EQ(Count(chart, "<polygon class=\"band\""), 3u);
    const std::string page = Output(WriteHtml, {group, alone});
    EXPECT_NE(page.find("<td>20002<br><small>19502\u201320702</small></td>"), std::string::npos);
    EXPECT_NE(page.find("g.txt #1-3 (median of 3)"), std::string::npos);
    EXPECT_EQ(Count(page, "</small></td>"), 4u * 9);
}

TEST(QuorvReportOutputs, APageOfManyRunsPointsToTheMedianView) {
    const std::vector<ReportRun> ten(10, CompletedRun("m.txt", 4, ""));
    std::vector<ReportRun> eleven = ten;
    eleven.push_back(CompletedRun("m.txt", 4, ""));
    EXPECT_EQ(Count(Output(WriteHtml, ten), "QuorvReport --median"), 0u);
    EXPECT_EQ(Count(Output(WriteHtml, eleven), "QuorvReport --median"), 1u);
}

TEST(QuorvReportOutputs, PointsTellRunSizeKernelAndFigure) {
    ReportRun run = CompletedRun("t.txt", 3, "");
    run.section.table.speeds[1][ColumnOf(addOperation, singleType)] = 12345;
    int height = 0;
    const std::string chart = ChartSvg(sizeChartFrame, {run}, addOperation, 0, 1, &height);
    EXPECT_NE(chart.find("<title>run 1: t.txt #1, 8 KB, single add, 12345 MB/s</title>"),
              std::string::npos);
}

}  // namespace

// A file name passes as it is when it is UTF-8; any other byte above 0x7f is Latin-1, as in
// the texts of a file, and a name is never cleaned twice into mojibake.
TEST(QuorvReportOutputs, FileNamesPassAsUtf8WhenTheyAreUtf8) {
    struct Name {
        const char *name;
        const char *shown;
    };
    const Name names[] = {
        {"r\xc3\xa9sum\xc3\xa9-\xe6\x9c\xba\xe5\x99\xa8.txt",
         "r\xc3\xa9sum\xc3\xa9-\xe6\x9c\xba\xe5\x99\xa8.txt"},
        {"\xf0\x9f\x93\x88.txt", "\xf0\x9f\x93\x88.txt"},      // beyond the BMP
        {"caf\xe9.txt", "caf\xc3\xa9.txt"},                    // Latin-1
        {"\xc0\xaf.txt", "\xc3\x80\xc2\xaf.txt"},              // overlong '/'
        {"\xed\xa0\x80.txt", "\xc3\xad\xc2\xa0\xc2\x80.txt"},  // a surrogate
        {"\xe6\x9c.txt", "\xc3\xa6\xc2\x9c.txt"},              // cut off
        {"a\tb\xc3\xa9", "a?b\xc3\xa9"},                       // a control byte
    };
    for (const Name &n : names) {
        EXPECT_EQ(CleanName(n.name), n.shown) << n.name;
        ReportRun run;
        run.file = n.name;
        run.section.index = 2;
        EXPECT_EQ(RunName(run), std::string(n.shown) + " #2") << n.name;
    }
    EXPECT_EQ(HtmlEscaped("<\xc3\xa9>"), "&lt;\xc3\xa9&gt;");
    EXPECT_EQ(CsvQuoted("a,\xc3\xa9"), "\"a,\xc3\xa9\"");
}

namespace {

struct BelowCase {
    const char *caches;  // the caches line of the latency section
    int32_t l3LastRow;   // the last size of the measured L3
    const char *line;    // what the page says, "" for nothing
};

// A measured level that ends two sizes or more before the size the machine reports for it is
// said in a line with the usual causes; one that ends within a size of it is not.
TEST(QuorvReportOutputs, AMeasuredLevelWellBelowTheReportedSizeIsExplained) {
    const BelowCase cases[] = {
        {"L1d 32 KB, L2 512 KB, L3 32768 KB", 11,
         "The measured L3 ends at 8192 KB, well below "
         "the 32768 KB reported: usually a cache shared"},
        {"L1d 32 KB, L2 512 KB, L3 32768 KB", 10, "The measured L3 ends at 4096 KB"},
        {"L1d 32 KB, L2 512 KB, L3 32768 KB", 12, ""},
        {"L1d 32 KB, L2 512 KB, L3 65536 KB", 12, "The measured L3 ends at 16384 KB"},
        {"L1d 32 KB, L2 512 KB", 11, ""},
        {"none", 11, ""},
    };
    for (const BelowCase &test : cases) {
        ReportRun run = CompletedRun("a.txt", 15, "CPU AuthenticAMD");
        run.section.hasLatency = 1;
        LatencyTable &table = run.section.latency.table;
        table.rowsMeasured = table.rowsFinished = 15;
        table.begun = 1;
        for (int32_t r = 0; r < 15; ++r) table.usedBytes[r] = (16 * 250) << r;
        std::snprintf(table.cachesText, sizeof table.cachesText, "%s", test.caches);
        // L1 4-32 KB, L2 64-512 KB, L3 to the case's size, then RAM.
        run.levels = CacheLevels{4,
                                 {0, 4, 8, test.l3LastRow + 1},
                                 {3, 7, test.l3LastRow, 14},
                                 {"L1", "L2", "L3", "RAM"}};
        const std::string html = LatencyTablesHtml(run);
        if (test.line[0])
            EXPECT_NE(html.find(test.line), std::string::npos) << test.caches << ": " << html;
        else
            EXPECT_EQ(html.find("level-below"), std::string::npos) << test.caches << ": " << html;
    }
}

}  // namespace
