// The keys typed during a run: which of them cancel it.
#include "shell/terminal/key_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds `bytes`, one burst; a '|' stands for a pause of escapeDelayMs with nothing typed.
// Returns how many cancels the scan reported.
int Cancels(const std::string &bytes) {
    KeyScan scan = {scanGround};
    int cancels = 0;
    for (char byte : bytes) {
        if (byte == '|') {
            cancels += ScanPause(&scan);
        } else {
            cancels += ScanKey(&scan, static_cast<unsigned char>(byte));
        }
    }
    return cancels + ScanPause(&scan);
}

struct Case {
    const char *name;
    std::string bytes;
    int cancels;
};

TEST(KeyScan, OnlyALoneEscOrCtrlCCancels) {
    const Case cases[] = {
        {"lone ESC", "\x1b", 1},
        {"ESC then a pause then a letter", "\x1b|o", 1},
        {"Ctrl-C", "\x03", 1},
        {"Ctrl-C inside a sequence", "\x1b[1\x03", 1},
        {"Alt+o", "\x1bo", 0},
        {"Alt+h, Alt+x", "\x1bh|\x1bx", 0},
        {"Alt+O alone", "\x1bO", 0},
        {"F1 in SS3 form", "\x1bOP", 0},
        {"cursor up in CSI form", "\x1b[A", 0},
        {"Ctrl+F5 with parameters", "\x1b[15;5~", 0},
        {"Alt+Up as ESC ESC [ A", "\x1b\x1b[A", 0},
        {"a CSI cut short, then a letter", "\x1b[1|a", 0},
        {"two sequences, then a lone ESC", "\x1b[B\x1bOQ\x1b", 1},
        {"a sequence, a pause, a lone ESC", "\x1b[6~|\x1b|", 1},
        {"ESC ESC then silence", "\x1b\x1b", 1},
        {"plain keys", "ax \r\t", 0},
        {"Alt+Ctrl-A", "\x1b\x01", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(Cancels(c.bytes), c.cancels) << c.name;
}

TEST(KeyScan, CursesKeyCodesEndASequence) {
    KeyScan scan = {scanGround};
    EXPECT_EQ(ScanKey(&scan, 27), 0);
    EXPECT_TRUE(ScanPending(&scan));
    EXPECT_EQ(ScanKey(&scan, 0x109), 0);  // a function key curses decoded after the ESC
    EXPECT_FALSE(ScanPending(&scan));
    EXPECT_EQ(ScanPause(&scan), 0);
}

}  // namespace
