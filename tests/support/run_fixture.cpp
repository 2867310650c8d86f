// The shared pieces of the run tests: CR LF lines, the counting platform, the working folder.
#include "run_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "core/settings.h"
#include "platform/platform.h"
#include "sysinfo/system_description.h"
#include "test_paths.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

// Provides the run tests with an allocator that counts and can be told to fail, a working folder
// of their own, fixed settings and a limit on file sizes. UseCountingPlatform puts the counting
// functions into the platform table, and they pass the real work on to realPlatform. Tests steer
// and read them through this shared record.
FakePlatform fakePlatform;

namespace {

void *CountingAllocate(size_t bytes) {
    // A negative count means no limit, zero fails, and a positive one is used up: with 2, two
    // calls succeed and the third returns null.
    int32_t left = fakePlatform.allocationsLeft.load();
    if (left == 0) return nullptr;
    if (left > 0) fakePlatform.allocationsLeft.store(left - 1);
    void *block = realPlatform.allocateZeroed(bytes);
    // Only blocks really obtained are counted, so held returns to 0 once each has been released.
    if (block) ++fakePlatform.held;
    return block;
}

void CountingRelease(void *block, size_t bytes) {
    ++fakePlatform.releases;
    --fakePlatform.held;
    realPlatform.release(block, bytes);
}

void *CountingAllocateHuge(size_t bytes, char *why, size_t whySize) {
    if (fakePlatform.hugeAbsent) {
        std::snprintf(why, whySize, "%s", fakePlatform.hugeAbsent);
        return nullptr;
    }
    // Huge blocks are ordinary ones here and draw on the same allowance, which is why releaseHuge
    // can be CountingRelease as well.
    void *block = CountingAllocate(bytes);
    if (!block) std::snprintf(why, whySize, "no memory for them");
    return block;
}

}  // namespace

std::vector<std::string> SplitCrLf(const std::string &bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Keeps a last line without its CR LF; text that ends in CR LF adds no empty line.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

size_t IndexOf(const std::vector<std::string> &lines, const std::string &prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i;
    // The size stands for "not found", so check it before using it as an index.
    return lines.size();
}

void UseCountingPlatform() {
    // Must come first, as it overwrites the whole table.
    platform = realPlatform;
    fakePlatform.allocationsLeft = -1;
    fakePlatform.held = 0;
    fakePlatform.releases = 0;
    platform.allocateZeroed = CountingAllocate;
    platform.release = CountingRelease;
    fakePlatform.hugeAbsent = nullptr;
    platform.allocateHuge = CountingAllocateHuge;
    platform.releaseHuge = CountingRelease;
}

std::string EnterFreshFolder(const std::string &group) {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    for (char &c : name)
        if (c == '/') c = '-';
    const fs::path work = fs::path(BuildPath(group)) / name;
    fs::remove_all(work);
    fs::create_directories(work);
    // Taken before the change of folder; the caller needs it to go back.
    const std::string home = fs::current_path().string();
    fs::current_path(work);
    return home;
}

void ConfigureRun(const char *commandLine) {
    char text[256];
    std::snprintf(text, sizeof text, "%s", commandLine);
    StoreCommandLine(text);
    // Fixed sizes, so the settings do not vary with the machine's memory.
    InitRunSettings(1ull << 30, 1ull << 30);
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine, "%s",
                  " From GlobalMemoryStatus: Size 1 KB, Free 1 KB");
}

#ifndef _WIN32
struct FileSizeLimit::Saved {
    rlimit limit;
    void (*handler)(int);
};

FileSizeLimit::FileSizeLimit() : saved(new Saved) {
    getrlimit(RLIMIT_FSIZE, &saved->limit);
    // By default this signal ends the process; ignored, it lets a write past the limit fail with
    // an error instead.
    saved->handler = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
    Lift();
    std::signal(SIGXFSZ, saved->handler);
    delete saved;
}

bool FileSizeLimit::Set(size_t bytes) {
    rlimit small = saved->limit;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again
    // in Lift.
    small.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &small) == 0;
}

void FileSizeLimit::Lift() {
    setrlimit(RLIMIT_FSIZE, &saved->limit);
}
#endif
