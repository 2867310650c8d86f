// The file operations of the platform on POSIX systems: the one-writer lock, the kind and
// size of a path or file, and the close that cuts a torn last line.
#include <errno.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/line_end.h"
#include "platform/platform.h"

// An advisory flock, which belongs to this open of the file and ends with its close.
int32_t LockForOneWriter(FILE *file) {
    if (flock(fileno(file), LOCK_EX | LOCK_NB) == 0) return 1;
    return errno == EWOULDBLOCK ? 0 : 1;
}

int32_t KindOfPath(const char *path) {
    struct stat status;
    if (stat(path, &status) != 0) return pathKeeps;
    if (S_ISFIFO(status.st_mode)) return pathIsPipe;
    if (S_ISSOCK(status.st_mode)) return pathIsSocket;
    return pathKeeps;
}

int64_t RegularFileSize(FILE *file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<int64_t>(status.st_size);
}

namespace {

bool ReadAt(void *file, int64_t offset, char *bytes, size_t count) {
    const int descriptor = *static_cast<int *>(file);
    return pread(descriptor, bytes, count, static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(count);
}

}  // namespace

int32_t CloseCuttingTornLine(FILE *file, int32_t cut, int64_t keepBytes) {
    const bool failed = cut != 0;
    // A second descriptor keeps the file (and its lock, which belongs to the open) past the close.
    const int kept = dup(fileno(file));
    int32_t error = fclose(file) == 0 ? 0 : errno;
    if (kept < 0) return error;
    if (!failed && error == 0) {
        close(kept);
        return 0;
    }
    struct stat status;
    if (fstat(kept, &status) == 0 && S_ISREG(status.st_mode)) {
        int descriptor = kept;
        const int64_t end =
            EndOfLastLine(&descriptor, ReadAt, static_cast<int64_t>(status.st_size), keepBytes);
        if (end < 0 || (end < status.st_size && ftruncate(kept, static_cast<off_t>(end)) != 0))
            if (error == 0) error = errno;
    }
    close(kept);
    return error;
}
