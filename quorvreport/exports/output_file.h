// Where QuorvReport's output goes: never onto one of the files it reads, and onto the named
// file only once it is whole, so that a failed or interrupted report leaves the old file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What names a regular file whatever path leads to it: device and inode, or volume serial
// number and file index.
struct FileIdentity {
    int32_t known;    // 1 when the path or stream is a regular file that could be asked
    uint64_t volume;  // st_dev, or the volume serial number
    uint64_t index;   // st_ino, or the file index
};

// The identity of the regular file at `path`, links followed; known 0 for anything else.
FileIdentity IdentityOfPath(const std::string &path);
// The identity of the regular file behind an open stream (standard output).
FileIdentity IdentityOfStream(FILE *stream);
// True when both identities are known and name the same file.
inline bool SameFile(const FileIdentity &a, const FileIdentity &b) {
    return a.known && b.known && a.volume == b.volume && a.index == b.index;
}

// An output being written. A regular file or a new name is written through a temporary file
// in the same folder; a device or a pipe is written in place, since it cannot be replaced.
struct OutputFile {
    std::string target;     // the path to leave the output at (a link's target for a link)
    std::string temporary;  // the file being written; empty when writing the target itself
    FILE *stream;           // open for writing in binary mode
};

// Opens `path` for output as above. Returns 0, or the errno of the call that failed.
int32_t OpenOutputFile(const std::string &path, OutputFile *file);
// Flushes and closes the stream and, when every byte reached the file, puts the temporary
// file in the target's place. Returns 0, or the errno of the first call that failed, in
// which case the target is as it was before. A write that failed before is the caller's to
// tell (its errno is gone by now): the caller discards the output instead.
int32_t CommitOutputFile(OutputFile *file);
// Closes the stream and removes the temporary file: the target stays as it was.
void DiscardOutputFile(OutputFile *file);
