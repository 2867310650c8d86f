// The command-line text after the program name, as WinMain hands it to StoreCommandLine.
#include <gtest/gtest.h>

#include "shell/win32/win32_shell.h"

// Checks that the program name and the blanks and tabs after it are skipped, whether the name is
// quoted or plain, and that the rest comes back unchanged.
TEST(CommandTail, QuotedNameRunsToTheNextQuote) {
    EXPECT_STREQ(CommandTail("\"C:\\Program Files\\QuorvRun.exe\" Auto, KB 64"), "Auto, KB 64");
    EXPECT_STREQ(CommandTail("\"C:\\a b\\QuorvRun.exe\"KB 8"), "KB 8");
}

TEST(CommandTail, PlainNameRunsToTheFirstBlank) {
    EXPECT_STREQ(CommandTail("QuorvRun.exe \t  msecs 200"), "msecs 200");
    EXPECT_STREQ(CommandTail("C:\\x\\QuorvRun.exe\tAuto"), "Auto");
}

TEST(CommandTail, NoArgumentsLeaveAnEmptyText) {
    EXPECT_STREQ(CommandTail("QuorvRun.exe"), "");
    EXPECT_STREQ(CommandTail("\"QuorvRun.exe\"   "), "");
    // Without a closing quote the name takes up the whole text, so no arguments are left.
    EXPECT_STREQ(CommandTail("\"QuorvRun.exe"), "");
    EXPECT_STREQ(CommandTail(""), "");
}

TEST(CommandTail, KeepsBlanksInsideAndAfterTheArguments) {
    EXPECT_STREQ(CommandTail("q.exe a  b "), "a  b ");
}
