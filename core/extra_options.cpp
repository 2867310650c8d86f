// Takes --latency, --threads LIST and --repeat N out of the command line and checks their
// values, before the keyword rules see what is left.
#include "core/extra_options.h"

#include <cstdio>
#include <cstring>

namespace {

const ExtraOptions initialExtraOptions = {0, {}, 0, 1, ""};

// Longest part of a refused word quoted in the refusal, so that the line stays one line.
const int quotedWordLength = 40;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A word of the command line: `length` bytes at `start`.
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

// The word starting at or after `scan`; its length is 0 at the end of the text.
Word NextWord(char *scan) {
    while (IsBlank(*scan)) ++scan;
    Word word = {scan, 0};
    while (scan[word.length] && !IsBlank(scan[word.length])) ++word.length;
    return word;
}

void Blank(const Word &word) {
    std::memset(word.start, ' ', word.length);
}

// Keeps the first refusal: `before`, the word (its first quotedWordLength bytes), `after`.
void Refuse(const char *before, const Word &word, const char *after) {
    if (extraOptions.refusal[0]) return;
    const int shown =
        word.length < size_t(quotedWordLength) ? static_cast<int>(word.length) : quotedWordLength;
    std::snprintf(extraOptions.refusal, sizeof extraOptions.refusal, "%s%.*s%s", before, shown,
                  word.start, after);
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

// The value of --threads: a count, all, or counts separated by commas.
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

}  // namespace

ExtraOptions extraOptions = initialExtraOptions;

int32_t TakeExtraOptions(char *commandLine, int32_t usableCpus) {
    if (!commandLine) return 1;
    for (Word word = NextWord(commandLine); word.length > 0;
         word = NextWord(word.start + word.length)) {
        const bool threads = IsWord(word, "--threads");
        const bool repeat = IsWord(word, "--repeat");
        if (IsWord(word, "--latency")) {
            extraOptions.latency = 1;
            Blank(word);
        } else if (threads || repeat) {
            Blank(word);
            const Word value = NextWord(word.start + word.length);
            if (value.length == 0) {
                Refuse(threads ? "--threads needs a list of thread counts (a count, all, or "
                                 "counts separated by commas)"
                               : "--repeat needs a number of runs",
                       value, "");
                break;
            }
            if (threads) {
                TakeThreadList(value, usableCpus);
            } else {
                TakeRepeat(value);
            }
            Blank(value);
            word = value;
        }
    }
    return extraOptions.refusal[0] ? 0 : 1;
}

void ResetExtraOptions() {
    extraOptions = initialExtraOptions;
}
