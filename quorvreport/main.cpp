// QuorvReport: reads results files and shows their runs as a listing, CSV, JSON, an HTML
// page with charts, or the charts alone. Exit status 0, 1 (nothing to show), 2 (usage).
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/settings.h"
#include "quorvreport/binary_output.h"
#include "quorvreport/exports/output_file.h"
#include "quorvreport/exports/outputs.h"
#include "quorvreport/runs/run_comparison.h"
#include "quorvreport/runs/run_selection.h"
#include "resources/program_text.h"

namespace {

const char programName[] = "QuorvReport";

// "Usage: QuorvReport [--csv | --json | ...] ...", the formats from their table.
std::string UsageLine() {
    std::string line = std::string("Usage: ") + programName + " [";
    for (int i = 0; i < outputFormatCount; ++i)
        line += std::string(i > 0 ? " | " : "") + outputFormats[i].flag;
    return line +
           "] [-o FILE | --output FILE] [--last] [--section N]... [--median | --best] [--compare] "
           "FILE...";
}

// CLI11's help with our usage line in place of its own.
std::string HelpText(const CLI::App &app) {
    std::string help = app.help();
    const size_t at = help.find("Usage: ");
    if (at != std::string::npos) help.replace(at, help.find('\n', at) - at, UsageLine());
    if (!help.empty() && help.back() != '\n') help += '\n';
    return help;
}

struct Options {
    bool chosen[outputFormatCount] = {};  // by outputFormats
    bool last = false;
    bool median = false;
    bool best = false;
    bool compare = false;
    std::string output;
    std::vector<int32_t> sections;
    std::vector<std::string> files;
};

// Parses the command line; -1 to go on, otherwise the exit status.
int ParseCommandLine(int argc, char **argv, Options *options) {
    CLI::App app{"Reads QuorvRun results files (" QR_RESULTS_FILE_NAME
                 ") and shows every run in them: completed, "
                 "cancelled, failed. Without an option, one line per run.",
                 programName};
    CLI::Option *formats[outputFormatCount];
    for (int i = 0; i < outputFormatCount; ++i)
        formats[i] = app.add_flag(outputFormats[i].flag, options->chosen[i], outputFormats[i].help);
    for (CLI::Option *a : formats)
        for (CLI::Option *b : formats)
            if (a != b) a->excludes(b);
    app.add_option("-o,--output", options->output, "write to FILE instead of standard output")
        ->type_name("FILE");
    app.add_flag("--last", options->last, "only the last completed section of each file");
    app.add_option("--section", options->sections,
                   "only section N of each file (1 is the first); may be repeated")
        ->type_name("N")
        ->allow_extra_args(false)
        ->check(CLI::Range(1, 1000000));
    app.add_flag(
        "--median", options->median,
        "repeats of one run in a file (completed, same CPU line but for the MHz, seconds "
        "per test and sizes) as one: the median of each figure, with the lowest and highest");
    app.add_flag("--best", options->best,
                 "the same repeats as one, their best figures: each cell the highest speed (the "
                 "lowest time per load), with the lowest and highest")
        ->excludes("--median");
    app.add_flag("--compare", options->compare,
                 "every run beside the first selected (the base): its figures divided by the "
                 "base's at each size both have, and per cache level of the base; with --median "
                 "or --best, each group is a run");
    app.add_option("FILE", options->files, "results files")->required()->type_name("FILE");
    app.footer(
        "Sections are numbered within each file, 1 for the first. Exit status: 0 when there was "
        "something to show, 1 when no file could be read or no section was found, 2 for a usage "
        "error.");
    // A path such as /data/Z.txt is a file in every build, not a Windows-style option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string(programName) + " " + versionText);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        std::fputs(HelpText(app).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion &e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError &e) {
        std::fprintf(stderr, "%s: %s (see %s --help)\n", programName, e.what(), programName);
        return 2;
    }
    return -1;
}

// The output under way: the runs go to it as they are read, one at a time.
struct Streaming {
    const OutputFormat *format;
    FILE *out;
    int32_t
        surveying;    // 1 while the runs only go to the format's survey and the comparison's count
    int32_t holding;  // 1 when the runs are held for a survey that cannot reread
    std::vector<ReportRun> held;  // those runs
    int64_t runs;                 // runs given to the output so far
    int32_t writeError;  // the errno of the first write that failed; then nothing more is written
    // The bytes the survey read of each file: the second reading stops there, so that a file
    // that grows meanwhile gives the runs of the one state the survey saw.
    std::vector<int64_t> surveyed;
};

Streaming streaming;

void WriteRun(const ReportRun &run) {
    if (streaming.writeError) return;
    errno = 0;
    if (streaming.runs++ == 0) streaming.format->start(streaming.out);
    streaming.format->run(streaming.out, run);
    // The errno of the write that failed, before anything else can change it.
    if (std::ferror(streaming.out)) streaming.writeError = errno ? errno : EIO;
}

// A step of the output, unless a write has failed; the errno of the write that fails.
template <typename Step>
void WriteStep(Step step) {
    if (streaming.writeError) return;
    errno = 0;
    step();
    if (std::ferror(streaming.out)) streaming.writeError = errno ? errno : EIO;
}

void TakeRun(const ReportRun &run, void *) {
    if (streaming.surveying) {
        if (streaming.holding) streaming.held.push_back(run);
        return;
    }
    WriteRun(run);
}

void TakeThread(const ReportRun &run, const ResultsSection &section, const CellSpread *spread,
                void *) {
    if (streaming.surveying) {
        if (!streaming.holding) return;
        ReportRun &held = streaming.held.back();
        held.threadSections.push_back(section);
        held.threadSpreads.push_back(spread ? std::make_shared<const CellSpread>(*spread)
                                            : nullptr);
        return;
    }
    WriteStep([&] { streaming.format->thread(streaming.out, run, section, spread); });
}

void TakeRunEnd(const ReportRun &run, void *) {
    if (streaming.surveying) {
        if (streaming.holding) streaming.held.back().endSections = run.endSections;
        if (streaming.format->survey) streaming.format->survey(run);
        if (comparison.on) CountComparedRun(run);
        return;
    }
    WriteStep([&] { streaming.format->runEnd(streaming.out, run); });
}

const RunSink outputSink = {TakeRun, TakeThread, TakeRunEnd, nullptr};

// Reads every file into the output, telling on standard error (when `tell` is 1) what each
// could not give.
void ReadFiles(const Options &options, int32_t tell) {
    Selection selection;
    selection.lastOnly = options.last ? 1 : 0;
    selection.sections = options.sections;
    selection.median = options.median || options.best ? 1 : 0;
    selection.best = options.best ? 1 : 0;
    const bool surveying = streaming.surveying != 0;
    if (surveying) streaming.surveyed.clear();
    for (size_t i = 0; i < options.files.size(); ++i) {
        const std::string &file = options.files[i];
        const int64_t limit =
            !surveying && i < streaming.surveyed.size() ? streaming.surveyed[i] : wholeFile;
        const FileOutcome outcome = SelectFromFile(file, selection, limit, outputSink);
        if (surveying) streaming.surveyed.push_back(outcome.bytesRead);
        if (!tell) continue;
        if (outcome.readError) {
            std::fprintf(stderr, "%s: cannot read %s: %s\n", programName, file.c_str(),
                         std::strerror(outcome.readError));
        } else if (outcome.sectionsFound == 0) {
            std::fprintf(stderr, "%s: %s: no results section in it\n", programName, file.c_str());
        } else {
            if (options.last && outcome.completedFound == 0)
                std::fprintf(stderr, "%s: %s: no completed run in it for --last\n", programName,
                             file.c_str());
            for (int32_t n : options.sections)
                if (n > outcome.sectionsFound)
                    std::fprintf(stderr, "%s: %s: no section %d (it has %d)\n", programName,
                                 file.c_str(), n, outcome.sectionsFound);
        }
    }
}

// A survey reads the files twice; a pipe or a terminal cannot be read again, so then the
// runs are held from the first reading (memory grows with them).
bool AllRereadable(const Options &options) {
    for (const std::string &file : options.files)
        if (!IdentityOfPath(file).known) return false;
    return true;
}

// Why --compare cannot go on with the runs the survey counted, "" when it can.
std::string CompareRefusal(const Options &options) {
    if (!comparison.on || comparison.runs >= 2) return "";
    const char *grouped = options.median ? " (--median takes the repeats of a run as one)"
                          : options.best ? " (--best takes the repeats of a run as one)"
                                         : "";
    return std::string(programName) +
           ": --compare needs two runs or more, the first as the base; the files give " +
           std::to_string(comparison.runs) + grouped + "; nothing written\n";
}

// The runs into the output: a survey first when the format has one or the runs are compared,
// then every run. Returns CompareRefusal: then nothing is written.
std::string StreamRuns(const Options &options) {
    const OutputFormat &format = *streaming.format;
    StartComparison(options.compare ? 1 : 0);
    if (!format.survey && !comparison.on) {
        ReadFiles(options, 1);
    } else {
        if (format.survey) format.startSurvey();
        streaming.surveying = 1;
        streaming.holding = AllRereadable(options) ? 0 : 1;
        ReadFiles(options, 1);
        streaming.surveying = 0;
        const std::string refusal = CompareRefusal(options);
        if (!refusal.empty()) return refusal;
        if (streaming.holding) {
            for (const ReportRun &run : streaming.held) {
                WriteRun(run);
                for (size_t i = 0; i < run.threadSections.size(); ++i)
                    TakeThread(run, run.threadSections[i], run.threadSpreads[i].get(), nullptr);
                TakeRunEnd(run, nullptr);
            }
            streaming.held.clear();
        } else {
            ReadFiles(options, 0);
        }
    }
    if (streaming.runs > 0 && !streaming.writeError) {
        errno = 0;
        format.end(streaming.out);
        if (std::ferror(streaming.out)) streaming.writeError = errno ? errno : EIO;
    }
    return "";
}

// Names the first input that the output (the -o file, or standard output) is; a report
// written there would destroy the runs it shows. Returns 0 when there is none.
int RefuseOutputOntoInput(const Options &options) {
    const bool toFile = !options.output.empty();
    const FileIdentity output = toFile ? IdentityOfPath(options.output) : IdentityOfStream(stdout);
    if (!output.known) return 0;
    for (const std::string &file : options.files) {
        if (!SameFile(output, IdentityOfPath(file))) continue;
        if (toFile)
            std::fprintf(stderr, "%s: output %s is the same file as input %s; nothing written\n",
                         programName, options.output.c_str(), file.c_str());
        else
            std::fprintf(stderr,
                         "%s: standard output is the same file as input %s; nothing written\n",
                         programName, file.c_str());
        return 2;
    }
    return 0;
}

const OutputFormat &ChosenFormat(const Options &options) {
    for (int i = 0; i < outputFormatCount; ++i)
        if (options.chosen[i]) return outputFormats[i];
    return listingFormat;
}

// Reads the files into the output and finishes it. Returns the exit status.
int Report(const Options &options) {
    const bool toFile = !options.output.empty();
    const char *name = toFile ? options.output.c_str() : "standard output";
    OutputFile file{name, std::string(), stdout};
    if (toFile) {
        const int32_t error = OpenOutputFile(options.output, &file);
        if (error) {
            std::fprintf(stderr, "%s: cannot write %s: %s\n", programName, name,
                         std::strerror(error));
            return 1;
        }
    }
    streaming.format = &ChosenFormat(options);
    streaming.out = file.stream;
    std::string refusal;
    try {
        refusal = StreamRuns(options);
    } catch (const std::bad_alloc &) {
        if (toFile) DiscardOutputFile(&file);
        std::fprintf(stderr, "%s: out of memory after %lld runs; nothing more written\n",
                     programName, static_cast<long long>(streaming.runs));
        return 1;
    }
    if (!refusal.empty()) {
        if (toFile) DiscardOutputFile(&file);
        std::fputs(refusal.c_str(), stderr);
        return comparison.runs == 0 ? 1 : 2;
    }
    int32_t error = streaming.writeError;
    if (toFile) {
        if (error || streaming.runs == 0)
            DiscardOutputFile(&file);
        else
            error = CommitOutputFile(&file);
    } else if (!error && std::fflush(stdout) != 0) {
        error = errno ? errno : EIO;
    }
    if (error) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", programName, name, std::strerror(error));
        return 1;
    }
    return streaming.runs > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    UseBinaryMode(stdout);
    try {
        Options options;
        const int status = ParseCommandLine(argc, argv, &options);
        if (status >= 0) return status;
        const int refused = RefuseOutputOntoInput(options);
        if (refused) return refused;
        return Report(options);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "%s: out of memory\n", programName);
        return 1;
    }
}
