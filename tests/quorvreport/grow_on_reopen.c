/* Preloaded into QuorvReport by cli_test.sh: the second time the program opens the file
   GROW_PATH, the bytes of GROW_WITH are appended to it first, as a run that goes on writing
   between the two readings of a file would append them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef FILE *(*OpenFunction)(const char *, const char *);

static int opensOfPath;

static void GrowOnSecondOpen(OpenFunction realOpen, const char *path) {
    const char *target = getenv("GROW_PATH");
    const char *with = getenv("GROW_WITH");
    if (!target || !with || strcmp(path, target) != 0 || ++opensOfPath != 2) return;
    FILE *from = realOpen(with, "rb");
    FILE *to = realOpen(path, "ab");
    char block[4096];
    size_t got;
    while (from && to && (got = fread(block, 1, sizeof block, from)) > 0) fwrite(block, 1, got, to);
    if (from) fclose(from);
    if (to) fclose(to);
}

FILE *fopen(const char *path, const char *mode) {
    OpenFunction realOpen = (OpenFunction)dlsym(RTLD_NEXT, "fopen");
    GrowOnSecondOpen(realOpen, path);
    return realOpen(path, mode);
}

FILE *fopen64(const char *path, const char *mode) {
    OpenFunction realOpen = (OpenFunction)dlsym(RTLD_NEXT, "fopen64");
    GrowOnSecondOpen(realOpen, path);
    return realOpen(path, mode);
}
