// The output file: the same file is known by any path that leads to it, and the named file
// holds either its old bytes or the whole new output, never a part.
#include "quorvreport/exports/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_paths.h"

namespace {

// Works on real files under BuildPath to check how an output file is recognized and replaced.
// OpenOutputFile gives a stream on a temporary file, and the output then ends in one of two ways:
// CommitOutputFile gives the target the new bytes, or DiscardOutputFile drops them. The tests read
// the target before and after that step to see when it changes.
std::string Scratch(const char *name) {
    return BuildPath(std::string("output-file-") + name);
}

// Returns void because ASSERT_NE needs it; a failed open ends this helper but not the test that
// called it.
void WriteBytes(const std::string &path, const std::string &bytes) {
    FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

bool Exists(const std::string &path) {
    FILE *file = std::fopen(path.c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

TEST(OutputFile, KnowsOneFileByEverySpellingOfItsPath) {
    const std::string path = Scratch("same.txt");
    const std::string other = Scratch("other.txt");
    WriteBytes(path, "runs\n");
    WriteBytes(other, "runs\n");
    std::string folder = BuildPath("");
    // Takes off the last character, the separator, so that the spellings below can add their own.
    folder.pop_back();
    const FileIdentity identity = IdentityOfPath(path);
    ASSERT_EQ(identity.known, 1);
    EXPECT_TRUE(SameFile(identity, IdentityOfPath(folder + "/./output-file-same.txt")));
    // Goes up one folder and back down by the folder's own name, cut off after the last separator
    // of either kind.
    EXPECT_TRUE(SameFile(
        identity, IdentityOfPath(folder + "/../" + folder.substr(folder.find_last_of("/\\") + 1) +
                                 "/output-file-same.txt")));
    // Equal bytes are not the same file; a folder and a missing file are no file at all.
    EXPECT_FALSE(SameFile(identity, IdentityOfPath(other)));
    EXPECT_EQ(IdentityOfPath(folder).known, 0);
    EXPECT_EQ(IdentityOfPath(Scratch("missing.txt")).known, 0);
    // An unknown identity matches nothing, not even itself.
    EXPECT_FALSE(SameFile(IdentityOfPath(folder), IdentityOfPath(folder)));
}

TEST(OutputFile, TheTargetChangesOnlyWhenTheOutputIsCommitted) {
    const std::string path = Scratch("target.txt");
    WriteBytes(path, "old report\n");
    OutputFile file;
    ASSERT_EQ(OpenOutputFile(path, &file), 0);
    ASSERT_FALSE(file.temporary.empty());
    EXPECT_NE(file.temporary, path);
    std::fputs("new report, line 1\n", file.stream);
    // The flush hands the text to the system; without it the unchanged target could merely mean
    // that the line was still buffered.
    std::fflush(file.stream);
    EXPECT_EQ(ReadFileBytes(path), "old report\n");
    std::fputs("line 2\n", file.stream);
    EXPECT_EQ(CommitOutputFile(&file), 0);
    EXPECT_EQ(ReadFileBytes(path), "new report, line 1\nline 2\n");
    EXPECT_FALSE(Exists(file.temporary));
}

TEST(OutputFile, ADiscardedOutputLeavesTheTargetAndNothingBesideIt) {
    const std::string path = Scratch("kept.txt");
    WriteBytes(path, "old report\n");
    OutputFile file;
    ASSERT_EQ(OpenOutputFile(path, &file), 0);
    std::fputs("half a report", file.stream);
    // The name is copied first, so the check below does not depend on what the discard leaves in
    // file.
    const std::string temporary = file.temporary;
    DiscardOutputFile(&file);
    EXPECT_EQ(ReadFileBytes(path), "old report\n");
    EXPECT_FALSE(Exists(temporary));

    // A new name appears only with the whole output.
    const std::string fresh = Scratch("fresh.txt");
    // A file left by an earlier run would make the name exist before the commit.
    std::remove(fresh.c_str());
    ASSERT_EQ(OpenOutputFile(fresh, &file), 0);
    std::fputs("report", file.stream);
    std::fflush(file.stream);
    EXPECT_FALSE(Exists(fresh));
    EXPECT_EQ(CommitOutputFile(&file), 0);
    EXPECT_EQ(ReadFileBytes(fresh), "report");
}

TEST(OutputFile, AMissingFolderIsAnError) {
    OutputFile file;
    EXPECT_NE(OpenOutputFile(Scratch("no/such/folder/out.txt"), &file), 0);
    // A failed open leaves no stream to close.
    EXPECT_EQ(file.stream, nullptr);
}

}  // namespace
