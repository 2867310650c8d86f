// The run settings, size table and shell state, and the two start-up operations that fill
// the settings from the command line and the installed RAM.
#include "core/settings.h"

#include <cstring>

#include "resources/program_text.h"

namespace {

const RunSettings initialRunSettings = {0.1, 10, 0, "", 0, 0, 0, 0, 0};

// Sizes in a run by memory: a line counts when the memory in KB is above its threshold, and
// the last line that counts wins.
struct RamRule {
    int32_t ramKBAbove;
    int32_t sizeCount;
};
const RamRule ramRules[] = {
    {14000, 11},  {30000, 12},   {60000, 13},   {120000, 14},  {250000, 15},
    {500000, 16}, {1000000, 17}, {2000000, 18}, {4000000, 19},
};

const int maxTokens = 5;
const size_t tokenSlotBytes = 256;    // 255 characters and the terminating zero
const size_t rebuiltTextBytes = 256;  // likewise
const char tokenDelimiters[] = " ,";

bool IsDelimiter(char c) {
    return c != 0 && std::strchr(tokenDelimiters, c) != nullptr;
}

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal number from `text` the way sscanf's "%d" does: leading white space, an
// optional sign, the digits up to the first other character. The value is clamped to the
// int32 range rather than overflowing. Returns 0 and leaves *target unchanged when there was
// no digit; else stores the value and returns scanWhole when it is the whole of the text, or
// scanPart when the text says more (8.5, 1E0) or the value was clamped.
enum ScanResult { scanNone, scanWhole, scanPart };

ScanResult ScanDecimal(const char *text, int32_t *target) {
    while (IsScanSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return scanNone;
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    bool clamped = false;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit) {
            magnitude = limit;
            clamped = true;
        }
    }
    *target = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return clamped || *text ? scanPart : scanWhole;
}

// Appends `text` to the zero-terminated `buffer` of `size` bytes, `*used` of them in use;
// what does not fit is dropped.
void AppendBounded(char *buffer, size_t size, size_t *used, const char *text) {
    while (*text && *used + 1 < size) buffer[(*used)++] = *text++;
    buffer[*used] = 0;
}

// Bytes in units of 1024, saturated at INT32_MAX.
int32_t KBOf(uint64_t bytes) {
    uint64_t kb = bytes >> 10;
    return kb > uint64_t(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(kb);
}

// The command line as a program takes it: runs of non-delimiters, at most five. Each is cut
// to its slot's 255 characters; the rebuilt text (every slot followed by one space) stops at
// 255.
struct CommandTokens {
    char tokens[maxTokens][tokenSlotBytes];
    int count;
    char rebuilt[rebuiltTextBytes];
};

void SplitTokens(const char *text, CommandTokens *split) {
    size_t rebuiltUsed = 0;
    split->count = 0;
    split->rebuilt[0] = 0;
    const char *scan = text;
    while (split->count < maxTokens) {
        while (IsDelimiter(*scan)) ++scan;
        if (!*scan) break;
        char *slot = split->tokens[split->count++];
        size_t length = 0;
        for (; *scan && !IsDelimiter(*scan); ++scan) {
            if (length < tokenSlotBytes - 1) slot[length++] = *scan;
        }
        slot[length] = 0;
        AppendBounded(split->rebuilt, sizeof split->rebuilt, &rebuiltUsed, slot);
        AppendBounded(split->rebuilt, sizeof split->rebuilt, &rebuiltUsed, " ");
    }
}

// What the keywords ask for; 0 where a number was not given (or not above 0).
struct Keywords {
    int32_t batchMode;
    int32_t kbLimit;
    int32_t milliseconds;
};

// Notes keyword `i` and the word after it; whether it is ignored is settled at the end.
void NoteKeyword(const CommandTokens &split, int i, IgnoredKeyword *note) {
    note->ignored = 1;
    note->readInPart = 0;
    std::strcpy(note->keyword, split.tokens[i]);
    std::strcpy(note->value, i + 1 < split.count ? split.tokens[i + 1] : "");
}

// A token starting with A asks for batch mode; one starting with K or M takes the number in
// the token after it. The last K and M are noted in ignoredKeywords, kept there when no
// value above 0 came of them.
Keywords ReadKeywords(const CommandTokens &split) {
    Keywords keywords = {0, 0, 0};
    ignoredKeywords = IgnoredKeywords();
    for (int i = 0; i < split.count; ++i) {
        bool hasNext = i + 1 < split.count;
        switch (split.tokens[i][0]) {
            case 'A':
                keywords.batchMode = 1;
                break;
            case 'K':
                NoteKeyword(split, i, &ignoredKeywords.kbLimit);
                if (hasNext)
                    ignoredKeywords.kbLimit.readInPart =
                        ScanDecimal(split.tokens[i + 1], &keywords.kbLimit) == scanPart ? 1 : 0;
                break;
            case 'M':
                NoteKeyword(split, i, &ignoredKeywords.milliseconds);
                if (hasNext)
                    ignoredKeywords.milliseconds.readInPart =
                        ScanDecimal(split.tokens[i + 1], &keywords.milliseconds) == scanPart ? 1
                                                                                             : 0;
                break;
            default:
                break;
        }
    }
    if (keywords.kbLimit > 0) ignoredKeywords.kbLimit.ignored = 0;
    if (keywords.milliseconds > 0) ignoredKeywords.milliseconds.ignored = 0;
    ignoredKeywords.kbLimit.valueRead = keywords.kbLimit;
    ignoredKeywords.milliseconds.valueRead = keywords.milliseconds;
    return keywords;
}

// Sizes in a run: by the memory the run can have (plannedKB), unless a KB limit is given;
// then the largest number of sizes whose largest row, 4 * 2^(count - 1) KB, fits the limit.
int32_t SizeCountFor(int32_t plannedKB, int32_t kbLimit) {
    int32_t count = initialRunSettings.sizeCount;
    for (const RamRule &rule : ramRules) {
        if (plannedKB > rule.ramKBAbove) count = rule.sizeCount;
    }
    if (kbLimit > 0) {
        count = 1;
        for (int32_t threshold = 8; threshold <= 1048576; threshold *= 2) {
            if (threshold <= kbLimit) ++count;
        }
    }
    return count;
}

}  // namespace

const char versionText[] = QR_VERSION_TEXT;

RunSettings runSettings = initialRunSettings;
SizeTable sizeTable;
ShellState shellState;
IgnoredKeywords ignoredKeywords;

void StoreCommandLine(char *text) {
    if (!text) {
        runSettings.commandText[0] = 0;
        return;
    }
    for (char *c = text; *c; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    size_t length = std::strlen(text);
    if (length > sizeof runSettings.commandText - 1) length = sizeof runSettings.commandText - 1;
    std::memcpy(runSettings.commandText, text, length);
    runSettings.commandText[length] = 0;
}

void InitRunSettings(uint64_t totalPhysBytes, uint64_t availVirtualBytes) {
    runSettings.ramKB = KBOf(totalPhysBytes);

    for (int k = 1; k <= maxSizeCount; ++k) sizeTable.bufferBytes[k] = int32_t(1024) << k;
    for (int r = 0; r < maxSizeCount; ++r) sizeTable.elementCount[r] = ElementCountOfRow(r);

    // A 32-bit process addresses 2 to 4 GB whatever the machine holds: its sizes follow
    // the smaller figure, so that both buffers of the largest row can be mapped.
    const int32_t plannedKB =
        KBOf(availVirtualBytes < totalPhysBytes ? availVirtualBytes : totalPhysBytes);

    CommandTokens split;
    SplitTokens(runSettings.commandText, &split);
    std::strcpy(runSettings.commandText, split.count > 0 ? split.rebuilt : "None");

    const Keywords keywords = ReadKeywords(split);
    runSettings.batchMode = keywords.batchMode;
    runSettings.sizeCount = SizeCountFor(plannedKB, keywords.kbLimit);
    if (keywords.milliseconds > 0) runSettings.testSeconds = keywords.milliseconds * 0.001;

    runSettings.maxTestedKB = RowBytesOf(sizeTable.elementCount[runSettings.sizeCount - 1]) / 1000;
}

void ResetShellRecords() {
    runSettings = initialRunSettings;
    std::memset(&sizeTable, 0, sizeof sizeTable);
    std::memset(&shellState, 0, sizeof shellState);
    ignoredKeywords = IgnoredKeywords();
}
