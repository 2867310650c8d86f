// The CR LF writer, the time stamp's form under any locale, the system lines and the
// results file's append-only opening.
#include "report/results_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <ostream>
#include <string>

#include "scratch_file.h"
#include "sysinfo/system_description.h"

namespace {

// Checks the text that goes into the results file byte by byte: line ends, time stamps, system
// lines and the opening of the file. Most tests write through the report functions to a scratch
// file and compare its raw bytes, so a line end translated twice or not at all shows up. The time
// tests work on text buffers instead, first with fixed dates and then with the current time.
// timestampText, systemDescription and the C locale are shared by the whole process, so tests that
// depend on them set or restore them.
struct CrLfCase {
    const char *text;
    const char *expected;
};

// Prints the length only, so that control characters such as CR or 0x1a do not reach the test log.
void PrintTo(const CrLfCase &test, std::ostream *os) {
    *os << std::strlen(test.text) << " bytes";
}

class ReportCrLf : public ::testing::TestWithParam<CrLfCase> {};

TEST_P(ReportCrLf, TurnsEveryLineFeedIntoCrLfAndNothingElse) {
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    // The text goes in as an argument of "%s", so its line feeds are converted only if the
    // conversion works on the formatted result and not just on the format string.
    WriteResults(out.file, "%s", GetParam().text);
    EXPECT_EQ(out.Bytes(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReportCrLf,
                         ::testing::Values(CrLfCase{"", ""}, CrLfCase{"plain", "plain"},
                                           CrLfCase{"\n", "\r\n"},
                                           CrLfCase{"\n\n\n", "\r\n\r\n\r\n"},
                                           CrLfCase{"a\nb\n", "a\r\nb\r\n"},
                                           CrLfCase{"cr\r stays\x1a", "cr\r stays\x1a"}));

// A stream that refuses writes: the failure is seen and nothing more is tried.
TEST(ReportWriteResults, SeesARefusedWriteAndWritesNothingAfterIt) {
    const std::string path = ScratchPath();
    {
        FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("kept\r\n", file);
        std::fclose(file);
    }
    // The file exists but is opened for reading only, so the C library refuses the write and the
    // bytes already there must stay as they were.
    FILE *file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ResultsWriteFailed(file), 0);
    WriteResults(file, "refused\n");
    std::fflush(file);
    EXPECT_EQ(ResultsWriteFailed(file), 1);
    std::fclose(file);
    EXPECT_EQ(ReadFileBytes(path), "kept\r\n");

    ScratchFile good;
    ASSERT_NE(good.file, nullptr);
    WriteResults(good.file, "line\n");
    EXPECT_EQ(ResultsWriteFailed(good.file), 0);
    EXPECT_EQ(std::fclose(good.file), 0);
    // A closed stream must not be used or closed again, so the pointer is cleared while good still
    // lives; its path is needed for the check below.
    good.file = nullptr;
    EXPECT_EQ(ReadFileBytes(good.path), "line\r\n");
}

TEST(ReportWriteResults, FormatsLinesLongerThanItsBufferWhole) {
    std::string text;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        text += "0123456789abcdefghijklmnopqrstuvwxyz\n";
        expected += "0123456789abcdefghijklmnopqrstuvwxyz\r\n";
    }
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    // 300 lines of 37 bytes make 11100 bytes before the "|42"; finding that tail in the output
    // shows that the end was not cut off.
    WriteResults(out.file, "%s|%d\n", text.c_str(), 42);
    EXPECT_EQ(out.Bytes(), expected + "|42\r\n");
}

std::string TimeText(const std::tm &time) {
    char text[64];
    FormatTimeText(time, text, sizeof text);
    return text;
}

struct DateCase {
    int year, month, day, hour, minute, second;
    const char *expected;
};

void PrintTo(const DateCase &date, std::ostream *os) {
    *os << date.year << "-" << date.month << "-" << date.day;
}

class ReportTimeTextDates : public ::testing::TestWithParam<DateCase> {};

// mktime supplies the day of the week, so the names are checked against the calendar.
TEST_P(ReportTimeTextDates, PrintsTheCtimeFormWithEnglishNames) {
    const DateCase &date = GetParam();
    std::tm time = {};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    time.tm_year = date.year - 1900;
    time.tm_mon = date.month - 1;
    time.tm_mday = date.day;
    time.tm_hour = date.hour;
    time.tm_min = date.minute;
    time.tm_sec = date.second;
    // A negative value lets mktime work out whether daylight saving time applies; 0 would claim
    // standard time and could shift the hour of a summer date.
    time.tm_isdst = -1;
    ASSERT_NE(std::mktime(&time), static_cast<std::time_t>(-1));
    EXPECT_EQ(TimeText(time), date.expected);
}

// Every month and every day of the week, single-digit days and times.
INSTANTIATE_TEST_SUITE_P(
    Calendar, ReportTimeTextDates,
    ::testing::Values(DateCase{2026, 1, 1, 0, 0, 0, "Thu Jan  1 00:00:00 2026\n"},
                      DateCase{2026, 2, 1, 9, 5, 7, "Sun Feb  1 09:05:07 2026\n"},
                      DateCase{2026, 3, 1, 12, 0, 0, "Sun Mar  1 12:00:00 2026\n"},
                      DateCase{2026, 4, 1, 23, 59, 59, "Wed Apr  1 23:59:59 2026\n"},
                      DateCase{2026, 5, 1, 1, 2, 3, "Fri May  1 01:02:03 2026\n"},
                      DateCase{2026, 6, 1, 10, 20, 30, "Mon Jun  1 10:20:30 2026\n"},
                      DateCase{2026, 7, 1, 11, 11, 11, "Wed Jul  1 11:11:11 2026\n"},
                      DateCase{2026, 8, 1, 8, 8, 8, "Sat Aug  1 08:08:08 2026\n"},
                      DateCase{2026, 9, 10, 13, 14, 15, "Thu Sep 10 13:14:15 2026\n"},
                      DateCase{2026, 10, 31, 16, 17, 18, "Sat Oct 31 16:17:18 2026\n"},
                      DateCase{2026, 11, 9, 19, 20, 21, "Mon Nov  9 19:20:21 2026\n"},
                      DateCase{2026, 12, 22, 14, 17, 50, "Tue Dec 22 14:17:50 2026\n"},
                      DateCase{1999, 12, 31, 23, 59, 59, "Fri Dec 31 23:59:59 1999\n"}));

std::tm TuesdayAfternoon() {
    std::tm time = {};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 22;
    // Nothing calls mktime on this value, so the day of the week is set by hand; 2 is Tuesday,
    // which fits 22 December 2026.
    time.tm_wday = 2;
    time.tm_hour = 14;
    time.tm_min = 17;
    time.tm_sec = 50;
    return time;
}

TEST(ReportTimeText, NamesADayOrMonthOutOfRangeWithQuestionMarks) {
    std::tm time = TuesdayAfternoon();
    // Valid days are 0 to 6 and months 0 to 11, so 7 and -1 lie just outside either end. Only the
    // two names are replaced; the other fields still print.
    time.tm_wday = 7;
    time.tm_mon = -1;
    EXPECT_EQ(TimeText(time), "??? ??? 22 14:17:50 2026\n");
}

TEST(ReportTimeText, CutsToASmallBufferKeepingTheLineFeed) {
    char text[10];
    // Filling the buffer with 'x' leaves no zero byte in it, so the terminator must come from
    // FormatTimeText. Of the ten bytes, eight hold "Tue Dec ", one the line feed and one the
    // terminator.
    std::memset(text, 'x', sizeof text);
    FormatTimeText(TuesdayAfternoon(), text, sizeof text);
    EXPECT_STREQ(text, "Tue Dec \n");
}

// FormatTimestamp's text must be the local time of some second within [before, after].
void ExpectCurrentLocalTime(std::time_t before, std::time_t after) {
    ASSERT_EQ(std::strlen(timestampText), 24u + 1u);
    // The clock may tick between the caller's reading and the formatting, so each second of the
    // span is tried and one match is enough.
    for (std::time_t t = before; t <= after; ++t) {
        if (TimeText(*std::localtime(&t)) == timestampText) return;
    }
    ADD_FAILURE() << "not the local time: " << timestampText;
}

TEST(ReportTimestamp, HoldsTheCurrentLocalTimeWithItsLineFeed) {
    const std::time_t before = std::time(nullptr);
    FormatTimestamp();
    ExpectCurrentLocalTime(before, std::time(nullptr));
}

// Whether `name` is one of the three-letter names run together in `names`.
bool IsNameIn(const std::string &names, const std::string &name) {
    // Steps of three keep to the name boundaries: "nMo" occurs inside "SunMon" but is not
    // accepted.
    for (size_t at = 0; at + 3 <= names.size(); at += 3)
        if (names.compare(at, 3, name) == 0) return true;
    return false;
}

TEST(ReportTimestamp, KeepsEnglishNamesUnderAForeignLocale) {
    const char *const candidates[] = {"de_DE.UTF-8", "de_DE",  "fr_FR.UTF-8", "fr_FR",
                                      "German",      "French", "de-DE"};
    const char *chosen = nullptr;
    for (const char *name : candidates) {
        // setlocale returns null and changes nothing when a locale is missing, so the first name
        // this system knows stays in force.
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no German or French locale on this system";
    const std::time_t before = std::time(nullptr);
    FormatTimestamp();
    const std::time_t after = std::time(nullptr);
    // The "C" locale comes back before any check, so the expected text is built under it and later
    // tests do not inherit the foreign one.
    std::setlocale(LC_ALL, "C");
    ExpectCurrentLocalTime(before, after);
    const std::string stamp = timestampText;
    EXPECT_TRUE(IsNameIn("SunMonTueWedThuFriSat", stamp.substr(0, 3))) << stamp;
    // The month starts at offset 4, after the three-letter day and a space.
    EXPECT_TRUE(IsNameIn("JanFebMarAprMayJunJulAugSepOctNovDec", stamp.substr(4, 3))) << stamp;
}

struct FreeMemoryCase {
    uint64_t availBytes;
    const char *shownKB;
};

void PrintTo(const FreeMemoryCase &test, std::ostream *os) {
    *os << test.availBytes << " bytes";
}

class ReportSystemLines : public ::testing::TestWithParam<FreeMemoryCase> {};

TEST_P(ReportSystemLines, PrintTheFreeMemoryInWholeKB) {
    // Clears what an earlier test left in the shared description, so the output depends only on
    // the fields set here.
    systemDescription = SystemDescription();
    std::snprintf(systemDescription.osLine, sizeof systemDescription.osLine, "os");
    std::snprintf(systemDescription.cpuLine, sizeof systemDescription.cpuLine, "cpu");
    std::snprintf(systemDescription.startMemoryLine, sizeof systemDescription.startMemoryLine,
                  "memory");
    systemDescription.availPhysBytes = GetParam().availBytes;
    ScratchFile out;
    ASSERT_NE(out.file, nullptr);
    WriteSystemLines(out.file);
    // The division rounds down: 1023 bytes show as 0 KB. 5 << 40 bytes are 5368709120 KB, which
    // cut to 32 bits would read 1073741824.
    EXPECT_EQ(out.Bytes(),
              std::string("os\r\ncpu\r\nmemory, at end ") + GetParam().shownKB + " KB\r\n\r\n\r\n");
}

// Beyond 2^31 KB the figure must not wrap as a 32-bit int would.
INSTANTIATE_TEST_SUITE_P(Sizes, ReportSystemLines,
                         ::testing::Values(FreeMemoryCase{0, "0"}, FreeMemoryCase{1023, "0"},
                                           FreeMemoryCase{(3ULL << 30) + 1023, "3145728"},
                                           FreeMemoryCase{5ULL << 40, "5368709120"}));

TEST(ReportOpenFile, CreatesAMissingFile) {
    const std::string path = ScratchPath();
    // The file must be absent for the opening to create it; the result is ignored, as there may be
    // nothing to remove.
    std::remove(path.c_str());
    FILE *file = OpenResultsFile(path.c_str());
    ASSERT_NE(file, nullptr);
    WriteCancelMark(file);
    std::fclose(file);
    EXPECT_EQ(ReadFileBytes(path), "\r\n\r\n\r\n");
}

TEST(ReportOpenFile, FailsWhereNoFileCanBeMade) {
    // Opening a file does not create its folder, so the missing one makes the call fail.
    FILE *file = OpenResultsFile(BuildPath("no-such-folder/results.txt").c_str());
    EXPECT_EQ(file, nullptr);
    if (file) std::fclose(file);
}

}  // namespace
