// What the tests of whole runs share: a fresh working folder per test, the results file split
// at its CR LF line ends, and a platform whose allocations fail on cue and are counted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// `bytes` split at CR LF; a last piece without one is a line of its own.
std::vector<std::string> SplitCrLf(const std::string &bytes);

// The index of the first of `lines` that begins with `prefix`; lines.size() when none does.
size_t IndexOf(const std::vector<std::string> &lines, const std::string &prefix);

// Counts of the counting platform; the team's threads allocate and release too.
struct FakePlatform {
    std::atomic<int32_t> allocationsLeft;  // that succeed before the next fails; -1: all succeed
    std::atomic<int32_t> held;             // blocks allocated and not yet released
    std::atomic<int32_t> releases;         // release calls
    // nullptr: a huge-page block is a counted block of 4 KB pages standing in for one; else
    // none can be had, for this reason.
    const char *hugeAbsent;
};

extern FakePlatform fakePlatform;

// Puts the real platform back with a counting allocation and release in it (of huge-page
// blocks too), counts cleared, every allocation succeeding and huge pages to be had.
void UseCountingPlatform();

// Makes a fresh folder below the build tree, named after `group` and the running test, the
// working folder; returns the folder that was the working folder before.
std::string EnterFreshFolder(const std::string &group);

// A command line as the program gets it: the keyword rules and the settings of a 1 GB machine,
// and a start-up memory line that tests can compare with.
void ConfigureRun(const char *commandLine);

#ifndef _WIN32
// The process's limit on the size of a file it writes, for a test's time: SIGXFSZ ignored, so
// that a write past the limit fails with EFBIG instead of ending the test. The limit and the
// signal's handling are put back by Lift and at the end.
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    // Limits files to `bytes`; false when the system refuses.
    bool Set(size_t bytes);
    void Lift();

private:
    struct Saved;
    Saved *saved;
};
#endif
