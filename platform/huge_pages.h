// Blocks in 2 MB pages for the platform record (allocateHuge, releaseHuge); one file per OS.
#pragma once

#include <cstddef>

void *AllocateHuge(size_t bytes, char *why, size_t whySize);
void ReleaseHuge(void *block, size_t bytes);
