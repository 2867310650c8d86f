// The run settings, size table and shell state, and the two start-up operations that fill
// the settings from the command line and the installed RAM.
#include "shell/settings.h"

#include <cstring>

namespace {

const RunSettings initialRunSettings = {0.1, 10, 0, "", 0, 0, 0, 0, 0};

// Sizes in a run by memory: a line counts when the memory in KB is above its threshold, and
// the last line that counts wins.
struct RamRule {
    int32_t ramKBAbove;
    int32_t sizeCount;
};
const RamRule ramRules[] = {
    {14000, 11},   {30000, 12},   {60000, 13},   {120000, 14},  {250000, 15},
    {500000, 16},  {1000000, 17}, {2000000, 18}, {4000000, 19},
};

const int maxTokens = 5;
const size_t tokenSlotBytes = 256;    // 255 characters and the terminating zero
const size_t rebuiltTextBytes = 256;  // likewise
const char tokenDelimiters[] = " ,";

bool IsDelimiter(char c) { return c != 0 && std::strchr(tokenDelimiters, c) != nullptr; }

bool IsScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal number from `text` the way sscanf's "%d" does: leading white space, an
// optional sign, the digits up to the first other character. The value is clamped to the
// int32 range rather than overflowing. Returns 1 and stores the value when there was a
// digit, else returns 0 and leaves *target unchanged.
int ScanDecimal(const char *text, int32_t *target) {
    while (IsScanSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    if (*text < '0' || *text > '9') return 0;
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit) magnitude = limit;
    }
    *target = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return 1;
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

}  // namespace

const char versionText[] = "Version 3.12";

RunSettings runSettings = initialRunSettings;
SizeTable sizeTable;
ShellState shellState;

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
    for (int r = 0; r < maxSizeCount; ++r) sizeTable.elementCount[r] = int32_t(250) << r;

    // A 32-bit process addresses 2 to 4 GB whatever the machine holds: its sizes follow
    // the smaller figure, so that both buffers of the largest row can be mapped.
    const int32_t plannedKB =
        KBOf(availVirtualBytes < totalPhysBytes ? availVirtualBytes : totalPhysBytes);
    runSettings.sizeCount = initialRunSettings.sizeCount;
    for (const RamRule &rule : ramRules) {
        if (plannedKB > rule.ramKBAbove) runSettings.sizeCount = rule.sizeCount;
    }

    // Tokens: runs of non-delimiters, at most five. Each is cut to its slot's 255
    // characters; the rebuilt text (every slot followed by one space) stops at 255.
    char tokens[maxTokens][tokenSlotBytes];
    char rebuilt[rebuiltTextBytes] = "";
    size_t rebuiltUsed = 0;
    int tokenCount = 0;
    const char *scan = runSettings.commandText;
    while (tokenCount < maxTokens) {
        while (IsDelimiter(*scan)) ++scan;
        if (!*scan) break;
        char *slot = tokens[tokenCount++];
        size_t length = 0;
        for (; *scan && !IsDelimiter(*scan); ++scan) {
            if (length < tokenSlotBytes - 1) slot[length++] = *scan;
        }
        slot[length] = 0;
        AppendBounded(rebuilt, sizeof rebuilt, &rebuiltUsed, slot);
        AppendBounded(rebuilt, sizeof rebuilt, &rebuiltUsed, " ");
    }
    std::strcpy(runSettings.commandText, tokenCount > 0 ? rebuilt : "None");

    int32_t kbLimit = 0;
    int32_t milliseconds = 0;
    runSettings.batchMode = 0;
    for (int i = 0; i < tokenCount; ++i) {
        bool hasNext = i + 1 < tokenCount;
        switch (tokens[i][0]) {
            case 'A':
                runSettings.batchMode = 1;
                break;
            case 'K':
                if (hasNext) ScanDecimal(tokens[i + 1], &kbLimit);
                break;
            case 'M':
                if (hasNext) ScanDecimal(tokens[i + 1], &milliseconds);
                break;
            default:
                break;
        }
    }

    // The largest number of sizes whose largest row, 4 * 2^(count - 1) KB, fits the limit.
    if (kbLimit > 0) {
        runSettings.sizeCount = 1;
        for (int32_t threshold = 8; threshold <= 1048576; threshold *= 2) {
            if (threshold <= kbLimit) ++runSettings.sizeCount;
        }
    }
    if (milliseconds > 0) runSettings.testSeconds = milliseconds * 0.001;

    runSettings.maxTestedKB = sizeTable.elementCount[runSettings.sizeCount - 1] * 16 / 1000;
}

void ResetShellRecords() {
    runSettings = initialRunSettings;
    std::memset(&sizeTable, 0, sizeof sizeTable);
    std::memset(&shellState, 0, sizeof shellState);
}
