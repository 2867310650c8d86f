// The last line feed of a file, found block by block from its end.
#include "platform/line_end.h"

int64_t EndOfLastLine(void *file, ReadAtFunction readAt, int64_t size, int64_t keepBytes) {
    char block[4096];
    const int64_t blockBytes = static_cast<int64_t>(sizeof block);
    for (int64_t end = size; end > keepBytes;) {
        const int64_t start = end - blockBytes > keepBytes ? end - blockBytes : keepBytes;
        if (!readAt(file, start, block, static_cast<size_t>(end - start))) return -1;
        for (int64_t i = end - start; i > 0; --i)
            if (block[i - 1] == '\n') return start + i;
        end = start;
    }
    return keepBytes;
}
