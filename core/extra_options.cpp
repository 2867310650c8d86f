// Takes the options out of the command line and checks their values, before the keyword
// rules see what is left.
#include "core/extra_options.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "resources/program_text.h"

namespace {

// Longest part of a refused word quoted in the refusal, so that the line stays one line.
const int quotedWordLength = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsSeparator(char c) {
    return IsBlank(c) || c == ',';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A span of the command line: `length` bytes at `start`.
struct Word {
    char *start;
    size_t length;
};

bool IsWord(const Word &word, const char *name) {
    size_t i = 0;
    for (; i < word.length && name[i]; ++i) {
        if (Lower(word.start[i]) != name[i]) return false;
    }
    return i == word.length && name[i] == 0;
}

const int optionCount = static_cast<int>(sizeof extraOptionTable / sizeof extraOptionTable[0]);

// Longest option name, dashes aside, that a mistyped one is measured against.
const size_t longestOptionName = 16;

constexpr size_t NameLength(const char *name) {
    size_t length = 0;
    while (name[length]) ++length;
    return length;
}

// The generic path sets a flag's field: a flag row without one (or another row with one) would
// set nothing or the wrong field, and a longer name would never be suggested.
constexpr bool RowsAreWhole() {
    for (const ExtraOption &option : extraOptionTable) {
        if ((option.kind == flagOption) != (option.flag != nullptr)) return false;
        if (NameLength(option.name) > longestOptionName + 2) return false;
    }
    return true;
}
static_assert(RowsAreWhole(), "every flag row names its field, only flags do, names fit");

// Keeps the first refusal: `before`, the word (its first quotedWordLength bytes), `after`.
void Refuse(const char *before, const Word &word, const char *after) {
    if (extraOptions.refusal[0]) return;
    const int shown =
        word.length < size_t(quotedWordLength) ? static_cast<int>(word.length) : quotedWordLength;
    std::snprintf(extraOptions.refusal, sizeof extraOptions.refusal, "%s%.*s%s", before, shown,
                  word.start, after);
}

// Edits (insert, delete, replace) that turn a[0, an) into b[0, bn), case aside; at most
// 99 when either is longer than the longest option name.
size_t EditDistance(const char *a, size_t an, const char *b, size_t bn) {
    if (an > longestOptionName || bn > longestOptionName) return 99;
    size_t row[longestOptionName + 1];
    for (size_t j = 0; j <= bn; ++j) row[j] = j;
    for (size_t i = 1; i <= an; ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= bn; ++j) {
            const size_t above = row[j];
            const size_t replace = diagonal + (Lower(a[i - 1]) == b[j - 1] ? 0 : 1);
            const size_t shorter = (above < row[j - 1] ? above : row[j - 1]) + 1;
            row[j] = replace < shorter ? replace : shorter;
            diagonal = above;
        }
    }
    return row[bn];
}

// The option a mistyped name most likely meant, or nullptr. Dashes aside: a name that begins
// only one option (--thr), a letter that begins several the first of them listed (-v), else
// the one it begins with (--threadsall) or the nearest within two edits, fewer for a short
// name (--thread, --latncy, -latency).
const char *NearestOption(const Word &name) {
    size_t skip = 0;
    while (skip < name.length && name.start[skip] == '-') ++skip;
    const char *typed = name.start + skip;
    const size_t typedLength = name.length - skip;
    if (typedLength == 0) return nullptr;
    const char *begun = nullptr;
    int begunCount = 0;
    const char *nearest = nullptr;
    size_t nearestDistance = 3;
    for (const ExtraOption &option : extraOptionTable) {
        const char *bare = option.name + (option.name[1] == '-' ? 2 : 1);
        const size_t bareLength = std::strlen(bare);
        bool begins = typedLength <= bareLength;
        for (size_t i = 0; begins && i < typedLength; ++i) begins = Lower(typed[i]) == bare[i];
        if (begins) {
            if (!begun || typedLength > 1) begun = option.name;
            ++begunCount;
        }
        bool extends = typedLength > bareLength;
        for (size_t i = 0; extends && i < bareLength; ++i) extends = Lower(typed[i]) == bare[i];
        const size_t distance = extends ? 1 : EditDistance(typed, typedLength, bare, bareLength);
        if (distance < nearestDistance && 3 * distance <= bareLength) {
            nearest = option.name;
            nearestDistance = distance;
        }
    }
    return begunCount == 1 || (begun && typedLength == 1) ? begun : nearest;
}

void RefuseUnknown(const Word &word, const Word &name) {
    const char *nearest = NearestOption(name);
    char after[96];
    if (nearest) {
        std::snprintf(after, sizeof after, "; did you mean %s?", nearest);
    } else {
        std::snprintf(after, sizeof after, " (QuorvRun --help lists the options)");
    }
    Refuse("unknown option ", word, after);
}

// A count written in decimal digits only, at most nine of them; -1 for anything else.
int32_t CountOf(const char *text, size_t length) {
    if (length == 0 || length > 9) return -1;
    int32_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The value of --threads: a count, all, or counts separated by commas, none twice.
void TakeThreadList(const Word &list, int32_t usableCpus) {
    int32_t counts[maxThreadCounts];
    int32_t taken = 0;
    size_t at = 0;
    while (true) {
        size_t end = at;
        while (end < list.length && list.start[end] != ',') ++end;
        const Word item = {list.start + at, end - at};
        int32_t count = IsWord(item, "all") ? usableCpus : CountOf(item.start, item.length);
        if (count < 0) {
            Refuse("--threads: \"", item.length ? item : list,
                   "\" is not a thread count (a count, all, or counts separated by commas)");
            return;
        }
        if (count == 0 || count > usableCpus) {
            char after[80];
            std::snprintf(after, sizeof after, " threads, but this process may use 1 to %d CPUs",
                          static_cast<int>(usableCpus));
            Refuse("--threads: ", item, after);
            return;
        }
        if (taken == maxThreadCounts) {
            char before[64];
            std::snprintf(before, sizeof before, "--threads: more than %d counts in \"",
                          static_cast<int>(maxThreadCounts));
            Refuse(before, list, "\"");
            return;
        }
        for (int32_t i = 0; i < taken; ++i) {
            if (counts[i] != count) continue;
            char before[64];
            std::snprintf(before, sizeof before, "--threads: the count %d is given twice in \"",
                          static_cast<int>(count));
            Refuse(before, list, "\" (each count makes one section)");
            return;
        }
        counts[taken++] = count;
        if (end == list.length) break;
        at = end + 1;
    }
    std::memcpy(extraOptions.threadCounts, counts, sizeof counts[0] * size_t(taken));
    extraOptions.threadCountCount = taken;
}

void TakeRepeat(const Word &value) {
    const int32_t count = CountOf(value.start, value.length);
    if (count < 1 || count > maxRepeatCount) {
        char after[64];
        std::snprintf(after, sizeof after, "\" is not a number of runs from 1 to %d",
                      static_cast<int>(maxRepeatCount));
        Refuse("--repeat: \"", value, after);
        return;
    }
    extraOptions.repeatCount = count;
}

// The file name of --results; in double quotes the quotes are not part of it.
void TakeResultsPath(Word value) {
    if (value.length >= 2 && value.start[0] == '"' && value.start[value.length - 1] == '"') {
        ++value.start;
        value.length -= 2;
    }
    if (value.length == 0 || value.start[0] == '-' || std::memchr(value.start, '"', value.length)) {
        Refuse("--results: \"", value, "\" is not a file name");
        return;
    }
    if (value.length >= sizeof extraOptions.resultsPath) {
        Refuse("--results: the file name \"", value, "...\" is too long");
        return;
    }
    std::memcpy(extraOptions.resultsPath, value.start, value.length);
    extraOptions.resultsPath[value.length] = 0;
}

void RefuseMissingValue(const char *name) {
    static char nothing[] = "";
    const Word none = {nothing, 0};
    if (std::strcmp(name, "--threads") == 0) {
        Refuse(
            "--threads needs a list of thread counts (a count, all, or counts separated by "
            "commas)",
            none, "");
    } else if (std::strcmp(name, "--repeat") == 0) {
        Refuse("--repeat needs a number of runs", none, "");
    } else {
        Refuse("--results needs a file name", none, "");
    }
}

void TakeValue(const char *name, const Word &value, int32_t usableCpus) {
    if (std::strcmp(name, "--threads") == 0) {
        TakeThreadList(value, usableCpus);
    } else if (std::strcmp(name, "--repeat") == 0) {
        TakeRepeat(value);
    } else {
        TakeResultsPath(value);
    }
}

// The value written after an option's name (the name ends at `at`): after `=` or a comma, the
// rest of the blank-separated word; else the next such word; with `toComma`, only up to a
// comma. A double quote opens a value that runs to the next double quote. Its length is 0
// when the line ends first.
Word ValueAfter(char *at, bool toComma) {
    if (*at == '=' || *at == ',') {
        ++at;
    } else {
        while (IsBlank(*at)) ++at;
    }
    Word value = {at, 0};
    if (*at == '"') {
        const char *close = std::strchr(at + 1, '"');
        value.length = close ? size_t(close - at) + 1 : std::strlen(at);
        return value;
    }
    while (at[value.length] && !IsBlank(at[value.length]) && !(toComma && at[value.length] == ','))
        ++value.length;
    return value;
}

// A word beginning with a dash that the keyword rules read as a number ("-5", "-.5").
bool IsNegativeNumber(const Word &word) {
    return word.length >= 2 &&
           (word.start[1] == '.' || (word.start[1] >= '0' && word.start[1] <= '9'));
}

// Takes the option word at `word`; returns where the scan goes on (the text after it, which
// has moved down to `word.start` when the option was cut out).
char *TakeOption(const Word &word, int32_t usableCpus, int32_t *given) {
    Word name = {word.start, 0};
    while (name.length < word.length && name.start[name.length] != '=') ++name.length;
    int found = -1;
    for (int i = 0; i < optionCount; ++i) {
        if (IsWord(name, extraOptionTable[i].name)) found = i;
    }
    if (found < 0) {
        RefuseUnknown(word, name);
        return word.start + word.length;
    }
    const ExtraOption &option = extraOptionTable[found];
    char *end = word.start + word.length;
    if (option.kind == valueOption) {
        // A list of counts holds commas, and a file name may; a number of runs does not.
        const Word value =
            ValueAfter(name.start + name.length, std::strcmp(option.name, "--repeat") == 0);
        if (value.length == 0) {
            RefuseMissingValue(option.name);
            return value.start;
        }
        if (given[found]) Refuse("", name, " is given twice; give it once");
        TakeValue(option.name, value, usableCpus);
        end = value.start + value.length;
    } else if (name.length < word.length) {
        Refuse("", name, " takes no value; give it alone");
        return word.start + word.length;
    } else if (option.kind == answerOption) {
        // The first asked for is answered.
        if (extraOptions.answer == answerNone)
            extraOptions.answer =
                std::strcmp(option.name, "--version") == 0 ? answerVersion : answerHelp;
    } else {
        if (given[found]) Refuse("", name, " is given twice; give it once");
        const char *refusal = option.check ? option.check(usableCpus) : nullptr;
        if (refusal) {
            Refuse("", name, refusal);
        } else {
            extraOptions.*option.flag = 1;
        }
    }
    given[found] = 1;
    std::memmove(word.start, end, std::strlen(end) + 1);
    return word.start;
}

}  // namespace

ExtraOptions extraOptions;

int32_t TakeExtraOptions(char *commandLine, int32_t usableCpus) {
    if (!commandLine) return 1;
    int32_t given[optionCount] = {};
    char *scan = commandLine;
    while (true) {
        while (IsSeparator(*scan)) ++scan;
        if (!*scan) break;
        Word word = {scan, 0};
        while (scan[word.length] && !IsSeparator(scan[word.length])) ++word.length;
        // `=` joins a value to its option, commas included (--threads=1,2).
        if (word.start[0] == '-' && std::memchr(word.start, '=', word.length)) {
            while (scan[word.length] && !IsBlank(scan[word.length])) ++word.length;
        }
        if (word.start[0] != '-' || IsNegativeNumber(word)) {
            scan += word.length;
            continue;
        }
        scan = TakeOption(word, usableCpus, given);
    }
    return extraOptions.refusal[0] ? 0 : 1;
}

int32_t CheckThreadCountsFit() {
    const int32_t largest = sizeTable.elementCount[runSettings.sizeCount - 1];
    for (int32_t i = 0; i < extraOptions.threadCountCount; ++i) {
        const int32_t threads = extraOptions.threadCounts[i];
        if (RowFitsThreads(largest, threads)) continue;
        int32_t row = 0;
        while (row < maxSizeCount - 1 && !RowFitsThreads(ElementCountOfRow(row), threads)) ++row;
        const int32_t perThreadKB = RowBytesOf(ElementCountOfRow(0)) / 1000;
        std::snprintf(extraOptions.refusal, sizeof extraOptions.refusal,
                      "--threads %d: no size of this run (the largest is %d KB) gives every "
                      "thread %d KB; KB %d is the smallest that does",
                      static_cast<int>(threads), static_cast<int>(runSettings.maxTestedKB),
                      static_cast<int>(perThreadKB),
                      static_cast<int>(RowBytesOf(ElementCountOfRow(row)) / 1000));
        return 0;
    }
    return 1;
}

const char *ResultsFilePath() {
    return extraOptions.resultsPath[0] ? extraOptions.resultsPath : QR_RESULTS_FILE_NAME;
}

void ResetExtraOptions() {
    extraOptions = ExtraOptions();
}
