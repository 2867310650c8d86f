// Run settings from the command line and the installed RAM: one table of command lines and
// their settings, the size table, upper-casing, and command lines far beyond the buffers.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const uint64_t KiB = 1024;
const uint64_t oneGiB = KiB * KiB * KiB;  // ramKB 1048576: 17 sizes by the RAM rule

// Starts the records afresh, then stores `commandLine` and derives the settings; by default
// for a process that can address more than any machine holds.
void Apply(const std::string &commandLine, uint64_t installedBytes,
           uint64_t availVirtualBytes = UINT64_MAX) {
    std::vector<char> text(commandLine.begin(), commandLine.end());
    text.push_back(0);
    ResetShellRecords();
    StoreCommandLine(text.data());
    InitRunSettings(installedBytes, availVirtualBytes);
}

struct SettingsCase {
    const char *commandLine;
    uint64_t installedBytes;
    int32_t batchMode;
    int32_t sizeCount;
    double testSeconds;
    const char *commandText;
    int32_t maxTestedKB;
    int32_t ramKB;
};

const SettingsCase settingsCases[] = {
    // No token.
    {"", oneGiB, 0, 17, 0.1, "None", 262144, 1048576},
    {" ,, ,", oneGiB, 0, 17, 0.1, "None", 262144, 1048576},
    // Batch mode: the first character, after upper-casing.
    {"auto", oneGiB, 1, 17, 0.1, "AUTO ", 262144, 1048576},
    {"Auto", oneGiB, 1, 17, 0.1, "AUTO ", 262144, 1048576},
    {"AUTO", oneGiB, 1, 17, 0.1, "AUTO ", 262144, 1048576},
    {"Anything", oneGiB, 1, 17, 0.1, "ANYTHING ", 262144, 1048576},
    {"batch", oneGiB, 0, 17, 0.1, "BATCH ", 262144, 1048576},
    {"Auto, KB 1000, msecs 200", oneGiB, 1, 8, 0.2, "AUTO KB 1000 MSECS 200 ", 512, 1048576},
    {",,  auto,,kb,,,64,,", oneGiB, 1, 5, 0.1, "AUTO KB 64 ", 64, 1048576},
    // The KB limit.
    {"KB 1", oneGiB, 0, 1, 0.1, "KB 1 ", 4, 1048576},
    {"KB 7", oneGiB, 0, 1, 0.1, "KB 7 ", 4, 1048576},
    {"KB 8", oneGiB, 0, 2, 0.1, "KB 8 ", 8, 1048576},
    {"KB 2047", oneGiB, 0, 9, 0.1, "KB 2047 ", 1024, 1048576},
    {"KB 2048", oneGiB, 0, 10, 0.1, "KB 2048 ", 2048, 1048576},
    {"KB 1048575", oneGiB, 0, 18, 0.1, "KB 1048575 ", 524288, 1048576},
    {"KB 1048576", oneGiB, 0, 19, 0.1, "KB 1048576 ", 1048576, 1048576},
    {"KB 2000000000", oneGiB, 0, 19, 0.1, "KB 2000000000 ", 1048576, 1048576},
    {"KB 99999999999", oneGiB, 0, 19, 0.1, "KB 99999999999 ", 1048576, 1048576},
    {"KB 100000", 65536 * KiB, 0, 15, 0.1, "KB 100000 ", 65536, 65536},
    {"", 65536 * KiB, 0, 13, 0.1, "None", 16384, 65536},
    {"K 64", oneGiB, 0, 5, 0.1, "K 64 ", 64, 1048576},
    {"kilo +64x", oneGiB, 0, 5, 0.1, "KILO +64X ", 64, 1048576},
    {"KB \t64", oneGiB, 0, 5, 0.1, "KB \t64 ", 64, 1048576},
    {"KB 5 KB 100", oneGiB, 0, 5, 0.1, "KB 5 KB 100 ", 64, 1048576},
    {"KB 100 KB xyz", oneGiB, 0, 5, 0.1, "KB 100 KB XYZ ", 64, 1048576},
    {"KB 100 KB 0", oneGiB, 0, 17, 0.1, "KB 100 KB 0 ", 262144, 1048576},
    // What changes nothing.
    {"KB", oneGiB, 0, 17, 0.1, "KB ", 262144, 1048576},
    {"KB xyz", oneGiB, 0, 17, 0.1, "KB XYZ ", 262144, 1048576},
    // No number either, but ABC is examined as a keyword too, and starts with A.
    {"KB abc", oneGiB, 1, 17, 0.1, "KB ABC ", 262144, 1048576},
    {"KB 0", oneGiB, 0, 17, 0.1, "KB 0 ", 262144, 1048576},
    {"KB -5", oneGiB, 0, 17, 0.1, "KB -5 ", 262144, 1048576},
    {"KB -99999999999", oneGiB, 0, 17, 0.1, "KB -99999999999 ", 262144, 1048576},
    {"KB - 5", oneGiB, 0, 17, 0.1, "KB - 5 ", 262144, 1048576},
    {"msecs", oneGiB, 0, 17, 0.1, "MSECS ", 262144, 1048576},
    {"msecs 0", oneGiB, 0, 17, 0.1, "MSECS 0 ", 262144, 1048576},
    {"msecs -200", oneGiB, 0, 17, 0.1, "MSECS -200 ", 262144, 1048576},
    // The value token is a keyword in its own turn.
    {"KB AUTO", oneGiB, 1, 17, 0.1, "KB AUTO ", 262144, 1048576},
    {"KB MSECS 300", oneGiB, 0, 17, 0.3, "KB MSECS 300 ", 262144, 1048576},
    // Five tokens at most.
    {"a b c d e auto", oneGiB, 1, 17, 0.1, "A B C D E ", 262144, 1048576},
    {"x y z w v auto", oneGiB, 0, 17, 0.1, "X Y Z W V ", 262144, 1048576},
    {"x y z kb 16 kb 4", oneGiB, 0, 3, 0.1, "X Y Z KB 16 ", 16, 1048576},
    {"x y z w kb 16", oneGiB, 0, 17, 0.1, "X Y Z W KB ", 262144, 1048576},
    // The test time.
    {"msecs 1", oneGiB, 0, 17, 0.001, "MSECS 1 ", 262144, 1048576},
    {"m 200", oneGiB, 0, 17, 0.2, "M 200 ", 262144, 1048576},
    {"msecs 99999999999", oneGiB, 0, 17, 2147483.647, "MSECS 99999999999 ", 262144, 1048576},
    // The RAM rule.
    {"", 0, 0, 10, 0.1, "None", 2048, 0},
    {"", 14000 * KiB, 0, 10, 0.1, "None", 2048, 14000},
    {"", 14001 * KiB, 0, 11, 0.1, "None", 4096, 14001},
    {"", 14001 * KiB - 1, 0, 10, 0.1, "None", 2048, 14000},
    {"", 30001 * KiB, 0, 12, 0.1, "None", 8192, 30001},
    {"", 60001 * KiB, 0, 13, 0.1, "None", 16384, 60001},
    {"", 120001 * KiB, 0, 14, 0.1, "None", 32768, 120001},
    {"", 250001 * KiB, 0, 15, 0.1, "None", 65536, 250001},
    {"", 500001 * KiB, 0, 16, 0.1, "None", 131072, 500001},
    {"", 1000001 * KiB, 0, 17, 0.1, "None", 262144, 1000001},
    {"", 2000001 * KiB, 0, 18, 0.1, "None", 524288, 2000001},
    {"", 4000000 * KiB, 0, 18, 0.1, "None", 524288, 4000000},
    {"", 4000001 * KiB, 0, 19, 0.1, "None", 1048576, 4000001},
    // True 64-bit totals: 8 GB, and ramKB saturated rather than wrapped to a negative value.
    {"", 8 * oneGiB, 0, 19, 0.1, "None", 1048576, 8388608},
    {"", (uint64_t(INT32_MAX) + 1) * KiB, 0, 19, 0.1, "None", 1048576, INT32_MAX},
    {"", UINT64_MAX, 0, 19, 0.1, "None", 1048576, INT32_MAX},
    {"KB 8", 0, 0, 2, 0.1, "KB 8 ", 8, 0},
};

TEST(RunSettings, FromCommandLineAndInstalledMemory) {
    for (const SettingsCase &c : settingsCases) {
        SCOPED_TRACE(testing::Message() << "command line \"" << c.commandLine << "\", "
                                        << c.installedBytes << " bytes");
        Apply(c.commandLine, c.installedBytes);
        EXPECT_EQ(runSettings.batchMode, c.batchMode);
        EXPECT_EQ(runSettings.sizeCount, c.sizeCount);
        EXPECT_DOUBLE_EQ(runSettings.testSeconds, c.testSeconds);
        EXPECT_STREQ(runSettings.commandText, c.commandText);
        EXPECT_EQ(runSettings.maxTestedKB, c.maxTestedKB);
        EXPECT_EQ(runSettings.ramKB, c.ramKB);
    }
}

// A 32-bit process on a large machine: the sizes follow what it can still address, so that
// both buffers of the largest row fit; the notes keep the installed memory.
TEST(RunSettings, SizesFollowTheSmallerOfMemoryAndAddressSpace) {
    struct Case {
        const char *commandLine;
        uint64_t installedBytes;
        uint64_t availVirtualBytes;
        int32_t sizeCount;
        int32_t maxTestedKB;
    };
    const uint64_t MiB = KiB * KiB;
    const Case cases[] = {
        // 24 GB installed; 2 GB, 3 GB and 4 GB address spaces less what the program uses.
        {"Auto", 24 * oneGiB, 2 * oneGiB - 100 * MiB, 17, 262144},
        {"Auto", 24 * oneGiB, 2 * oneGiB - 40 * MiB, 18, 524288},
        {"Auto", 24 * oneGiB, 3 * oneGiB - 40 * MiB, 18, 524288},
        {"Auto", 24 * oneGiB, 4 * oneGiB - 40 * MiB, 19, 1048576},
        {"", 24 * oneGiB, 0, 10, 2048},
        // The smaller figure counts either way round.
        {"", 512 * MiB, 4 * oneGiB - 40 * MiB, 16, 131072},
        {"", 4000001 * KiB, 4000000 * KiB, 18, 524288},
        {"", 4000000 * KiB, 4000001 * KiB, 18, 524288},
        // An explicit KB limit still stands on its own.
        {"KB 1048576", 24 * oneGiB, 2 * oneGiB - 40 * MiB, 19, 1048576},
        {"KB 64", 24 * oneGiB, 2 * oneGiB - 40 * MiB, 5, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "command line \"" << c.commandLine << "\", " << c.installedBytes
                     << " bytes installed, " << c.availVirtualBytes << " addressable");
        Apply(c.commandLine, c.installedBytes, c.availVirtualBytes);
        EXPECT_EQ(runSettings.sizeCount, c.sizeCount);
        EXPECT_EQ(runSettings.maxTestedKB, c.maxTestedKB);
        EXPECT_EQ(runSettings.ramKB, static_cast<int32_t>(c.installedBytes / KiB));
    }
}

// The keyword values the rules leave aside are noted, with the words as given, so that the
// program can say so; the settings themselves stay as the rules make them.
struct IgnoredCase {
    const char *commandLine;
    const char *kbWords;  // "KEYWORD|VALUE" of an ignored KB, "" when none is ignored
    const char *msWords;
};

std::string Noted(const IgnoredKeyword &note) {
    return note.ignored ? std::string(note.keyword) + "|" + note.value : "";
}

TEST(RunSettings, IgnoredKeywordValuesAreNoted) {
    const IgnoredCase cases[] = {
        {"Auto KB 0.5", "KB|0.5", ""},
        {"Auto KB abc", "KB|ABC", ""},
        {"Auto msecs -3", "", "MSECS|-3"},
        {"Auto msecs 0 KB 0", "KB|0", "MSECS|0"},
        {"Auto KB", "KB|", ""},
        {"Auto Kilo Auto", "KILO|AUTO", ""},
        {"Auto KB 16 KB 0", "KB|0", ""},
        {"Auto KB 0 KB 16", "", ""},
        {"Auto KB 16 KB abc", "", ""},
        {"Auto KB 1 msecs 1", "", ""},
        {"Auto KB 12abc", "", ""},
        {"Auto", "", ""},
        {"a b c d e KB 0", "", ""},
    };
    for (const IgnoredCase &c : cases) {
        Apply(c.commandLine, oneGiB);
        EXPECT_EQ(Noted(ignoredKeywords.kbLimit), c.kbWords) << c.commandLine;
        EXPECT_EQ(Noted(ignoredKeywords.milliseconds), c.msWords) << c.commandLine;
    }
    Apply("Auto KB abc", oneGiB);
    EXPECT_EQ(runSettings.sizeCount, 17);
    ResetShellRecords();
    EXPECT_EQ(ignoredKeywords.kbLimit.ignored, 0);
}

// A value the rules read otherwise than it was typed is used as read and noted with the value
// used; one typed as the rules read it is not.
TEST(RunSettings, ValuesReadInPartAreNoted) {
    struct Case {
        const char *commandLine;
        int32_t kbReadInPart, kbValue, msReadInPart, msValue;
        int32_t sizeCount;
    };
    const Case cases[] = {
        {"Auto KB 8.5", 1, 8, 0, 0, 2},
        {"Auto KB 12abc", 1, 12, 0, 0, 2},
        {"Auto KB 99999999999999999999", 1, INT32_MAX, 0, 0, 19},
        {"Auto msecs 1e0", 0, 0, 1, 1, 17},
        {"Auto msecs 2.9 KB 8", 0, 8, 1, 2, 2},
        {"Auto KB 8 msecs 1", 0, 8, 0, 1, 2},
        {"Auto KB +8 msecs 007", 0, 8, 0, 7, 2},
        {"Auto KB 8.5 KB 16", 0, 16, 0, 0, 3},
        // Read as 0, which the rules ignore: the warning is that one.
        {"Auto KB 0.5", 1, 0, 0, 0, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        Apply(c.commandLine, oneGiB);
        EXPECT_EQ(ignoredKeywords.kbLimit.readInPart, c.kbReadInPart);
        EXPECT_EQ(ignoredKeywords.kbLimit.valueRead, c.kbValue);
        EXPECT_EQ(ignoredKeywords.milliseconds.readInPart, c.msReadInPart);
        EXPECT_EQ(ignoredKeywords.milliseconds.valueRead, c.msValue);
        EXPECT_EQ(runSettings.sizeCount, c.sizeCount);
    }
}

TEST(RunSettings, StartValuesAndReset) {
    Apply("Auto, KB 64, msecs 5", oneGiB);
    shellState.quitRequested = 1;
    ResetShellRecords();
    EXPECT_DOUBLE_EQ(runSettings.testSeconds, 0.1);
    EXPECT_EQ(runSettings.sizeCount, 10);
    EXPECT_EQ(runSettings.batchMode, 0);
    EXPECT_STREQ(runSettings.commandText, "");
    EXPECT_EQ(runSettings.ramKB, 0);
    EXPECT_EQ(runSettings.maxTestedKB, 0);
    EXPECT_EQ(sizeTable.elementCount[0], 0);
    EXPECT_EQ(shellState.quitRequested, 0);
}

TEST(RunSettings, SizeTable) {
    Apply("", 0);
    const int32_t elementCounts[maxSizeCount] = {
        250,    500,    1000,    2000,    4000,    8000,    16000,    32000,    64000,   128000,
        256000, 512000, 1024000, 2048000, 4096000, 8192000, 16384000, 32768000, 65536000};
    for (int r = 0; r < maxSizeCount; ++r) EXPECT_EQ(sizeTable.elementCount[r], elementCounts[r]);
    EXPECT_EQ(sizeTable.bufferBytes[1], 2048);
    for (int k = 2; k <= maxSizeCount; ++k)
        EXPECT_EQ(sizeTable.bufferBytes[k], 2 * sizeTable.bufferBytes[k - 1]) << k;
    EXPECT_EQ(sizeTable.bufferBytes[19], 536870912);
    // Each buffer holds the largest row's array of doubles.
    for (int k = 1; k <= maxSizeCount; ++k)
        EXPECT_GE(sizeTable.bufferBytes[k], 8 * sizeTable.elementCount[k - 1]) << k;
}

TEST(RunSettings, StoreCommandLineUpperCasesOnlyLatinLetters) {
    char text[256];
    for (int b = 1; b < 256; ++b) text[b - 1] = static_cast<char>(b);
    text[255] = 0;
    ResetShellRecords();
    StoreCommandLine(text);
    for (int b = 1; b < 256; ++b) {
        unsigned char expected = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
        EXPECT_EQ(static_cast<unsigned char>(text[b - 1]), expected) << "byte " << b;
        EXPECT_EQ(static_cast<unsigned char>(runSettings.commandText[b - 1]), expected)
            << "byte " << b;
    }
    EXPECT_EQ(runSettings.commandText[255], 0);
}

TEST(RunSettings, LongCommandLineIsCutToTheTextBuffer) {
    std::string line;
    while (line.size() < 100000) line += "auto, kb 64 ";
    line.resize(100000);
    std::vector<char> text(line.begin(), line.end());
    text.push_back(0);
    ResetShellRecords();
    StoreCommandLine(text.data());
    // All of it is upper-cased in place; 1023 characters are kept.
    EXPECT_EQ(std::string(text.data()).find_first_of("abcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    ASSERT_EQ(std::strlen(runSettings.commandText), 1023u);
    EXPECT_EQ(std::string(runSettings.commandText), std::string(text.data(), 1023));
    InitRunSettings(oneGiB, UINT64_MAX);
    EXPECT_STREQ(runSettings.commandText, "AUTO KB 64 AUTO KB ");
    EXPECT_EQ(runSettings.batchMode, 1);
    EXPECT_EQ(runSettings.sizeCount, 5);
}

TEST(RunSettings, LongTokenIsCutToItsSlotAndTheRebuiltText) {
    // A 10,000-digit value: the slot keeps 255 digits, which still clamp to the largest KB.
    Apply("KB " + std::string(10000, '7'), oneGiB);
    EXPECT_EQ(runSettings.sizeCount, 19);
    EXPECT_EQ(std::string(runSettings.commandText), "KB " + std::string(252, '7'));

    // A 10,000-character first token fills the rebuilt text on its own; the tokens after it
    // are still read as keywords.
    Apply(std::string(10000, 'x') + " kb 64 auto", oneGiB);
    EXPECT_EQ(std::string(runSettings.commandText), std::string(255, 'X'));
    EXPECT_EQ(runSettings.batchMode, 0);  // the rest is beyond the 1023 kept characters

    Apply(std::string(300, 'x') + " kb 64 auto", oneGiB);
    EXPECT_EQ(std::string(runSettings.commandText), std::string(255, 'X'));
    EXPECT_EQ(runSettings.sizeCount, 5);
    EXPECT_EQ(runSettings.batchMode, 1);

    // Five tokens whose rebuilt text passes 255 characters: it stops at 255.
    std::string token(100, 'y');
    Apply(token + " " + token + " " + token + " kb 16", oneGiB);
    EXPECT_EQ(std::string(runSettings.commandText),
              std::string(100, 'Y') + " " + std::string(100, 'Y') + " " + std::string(53, 'Y'));
    EXPECT_EQ(runSettings.sizeCount, 3);
}

}  // namespace
