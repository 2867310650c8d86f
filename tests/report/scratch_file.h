// A results file of the test's own in the build tree, and its bytes once it is closed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report/results_file.h"
#include "support/test_paths.h"

// The scratch file's path, unique per test so that tests may run side by side.
inline std::string ScratchPath(const char *suffix = "") {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("report-") + info->test_suite_name() + "-" + info->name();
    for (char &c : name)
        if (c == '/') c = '_';
    return BuildPath(name + suffix + ".txt");
}

// Opens a fresh scratch file for a test; Bytes closes it and returns what was written.
struct ScratchFile {
    std::string path;
    FILE *file;

    explicit ScratchFile(const char *suffix = "") : path(ScratchPath(suffix)) {
        std::remove(path.c_str());
        file = OpenResultsFile(path.c_str());
    }
    ~ScratchFile() {
        if (file) std::fclose(file);
    }
    std::string Bytes() {
        if (file) std::fclose(file);
        file = nullptr;
        return ReadFileBytes(path);
    }
};
