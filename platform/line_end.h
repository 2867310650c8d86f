// Where the last whole line of a file ends, read back from its end; shared by both platform
// files.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads `count` bytes at `offset` of `file` (the platform's own handle) into `bytes`; true
// when all of them were read.
typedef bool (*ReadAtFunction)(void *file, int64_t offset, char *bytes, size_t count);

// Just after the last line feed of a file of `size` bytes that lies beyond its first
// `keepBytes`; `keepBytes` when there is none there; -1 when a read fails.
int64_t EndOfLastLine(void *file, ReadAtFunction readAt, int64_t size, int64_t keepBytes);
