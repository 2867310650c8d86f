// The warnings about a command line that still makes a run: KB and msecs values ignored or
// read in part, and a line longer than the keyword rules read. Both programs say them.
#include "shell/command_warnings.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"

namespace {

// One line: the keyword and its value as given, why they count for nothing, what is used.
void WarnIgnored(const IgnoredKeyword &note, const char *instead, SayLine say) {
    char line[768];
    if (note.value[0]) {
        std::snprintf(line, sizeof line,
                      "QuorvRun: ignored %s \"%s\": not a whole number above 0; %s", note.keyword,
                      note.value, instead);
    } else {
        std::snprintf(line, sizeof line, "QuorvRun: ignored %s: no number follows it; %s",
                      note.keyword, instead);
    }
    say(line);
}

// A value the keyword rules read in part (8.5 as 8) or clamped: what they took, what it gives.
void WarnReadInPart(const IgnoredKeyword &note, const char *gives, SayLine say) {
    char line[768];
    std::snprintf(line, sizeof line, "QuorvRun: %s \"%s\" is read as %d; %s", note.keyword,
                  note.value, note.valueRead, gives);
    say(line);
}

}  // namespace

void SayKeywordWarnings(SayLine say) {
    char instead[128];
    const IgnoredKeyword &kb = ignoredKeywords.kbLimit;
    const IgnoredKeyword &msecs = ignoredKeywords.milliseconds;
    if (kb.ignored) {
        std::snprintf(instead, sizeof instead, "sizes go up to %d KB, as the memory allows",
                      runSettings.maxTestedKB);
        WarnIgnored(kb, instead, say);
    } else if (kb.readInPart) {
        std::snprintf(instead, sizeof instead, "sizes go up to %d KB", runSettings.maxTestedKB);
        WarnReadInPart(kb, instead, say);
    }
    if (msecs.ignored) {
        std::snprintf(instead, sizeof instead, "each test takes at least %.0f msecs",
                      runSettings.testSeconds * 1000);
        WarnIgnored(msecs, instead, say);
    } else if (msecs.readInPart) {
        std::snprintf(instead, sizeof instead, "each test takes at least %d msecs",
                      msecs.valueRead);
        WarnReadInPart(msecs, instead, say);
    }
}

void SayIfCut(const char *commandLine, SayLine say) {
    const size_t length = std::strlen(commandLine);
    const size_t kept = sizeof runSettings.commandText - 1;
    if (length <= kept) return;
    char line[256];
    std::snprintf(line, sizeof line,
                  "QuorvRun: the command line is cut to its first %u characters of %u for the "
                  "keywords; the words after \"%.20s\" count for nothing",
                  static_cast<unsigned>(kept), static_cast<unsigned>(length),
                  commandLine + kept - 20);
    say(line);
}
