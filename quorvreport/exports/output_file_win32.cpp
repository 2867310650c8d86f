// The output file on Windows: identity by volume serial number and file index, a temporary
// file made by GetTempFileNameA beside the target and moved over it with MoveFileExA.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "quorvreport/exports/output_file.h"

namespace {

// Accepts an invalid handle, so both callers pass theirs on unchecked. `information` is read only
// after the call that fills it has succeeded. The handle is not closed here; that stays with the
// caller.
FileIdentity IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FileIdentity{0, 0, 0};
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 5 give 4294967301.
    return FileIdentity{
        1, information.dwVolumeSerialNumber,
        (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

// Opens an existing file only to ask about it.
HANDLE OpenToAsk(const std::string &path) {
    // Access 0 asks for attributes without reading or writing, and the full sharing lets others
    // keep the file open. Backup semantics are what allow a folder to be opened, which
    // OpenOutputFile needs to recognise one.
    return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The errno that says best why a call of the system failed.
int32_t ErrnoOf(DWORD error) {
    // Whatever is not listed becomes EIO, which is not 0, so a failure can't be taken for success.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        default:
            return EIO;
    }
}

}  // namespace

FileIdentity IdentityOfPath(const std::string &path) {
    const HANDLE handle = OpenToAsk(path);
    const FileIdentity identity = IdentityOfHandle(handle);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    return identity;
}

FileIdentity IdentityOfStream(FILE *stream) {
    // The handle still belongs to the stream, so it is not closed here.
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

int32_t OpenOutputFile(const std::string &path, OutputFile *file) {
    file->target = path;
    file->temporary.clear();
    file->stream = nullptr;
    const HANDLE handle = OpenToAsk(path);
    if (handle != INVALID_HANDLE_VALUE) {
        // What is not a disk file, or is a folder, goes to a plain fopen; for a folder that fails
        // and its errno is returned.
        const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
        BY_HANDLE_FILE_INFORMATION information;
        const bool folder = disk && GetFileInformationByHandle(handle, &information) &&
                            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        CloseHandle(handle);
        if (!disk || folder) {
            file->stream = std::fopen(path.c_str(), "wb");
            return file->stream ? 0 : errno;
        }
    }
    char full[MAX_PATH];
    char *base = nullptr;
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, &base);
    if (length == 0) return ErrnoOf(GetLastError());
    // A device name (CON, NUL, COM1, ...) that could not be opened only to ask comes back as
    // \\.\NAME: it has no folder for a temporary file, and is written directly.
    if (length < sizeof full && std::strncmp(full, "\\\\.\\", 4) == 0) {
        file->stream = std::fopen(path.c_str(), "wb");
        return file->stream ? 0 : errno;
    }
    // With too small a buffer the call returns the size needed, so a length of sizeof full or more
    // means `full` holds no path. `base` is null when the path ends in a separator and names no
    // file.
    if (length >= sizeof full || !base) return ENAMETOOLONG;
    *base = '\0';
    char name[MAX_PATH];
    // The 0 makes the system pick an unused name and create the file, so it must be deleted if
    // fopen fails.
    if (!GetTempFileNameA(full, "qr", 0, name)) return ErrnoOf(GetLastError());
    file->stream = std::fopen(name, "wb");
    if (!file->stream) {
        const int32_t error = errno;
        DeleteFileA(name);
        return error;
    }
    // Set only once the stream is open: an empty name tells commit and discard that there is
    // nothing to move or delete.
    file->temporary = name;
    return 0;
}

int32_t CommitOutputFile(OutputFile *file) {
    int32_t error = 0;
    if (std::fflush(file->stream) != 0) error = errno ? errno : EIO;
    // The data is forced to disk before the move, so the target's name is not given to a file
    // still partly in the cache.
    if (!error && !file->temporary.empty() &&
        !FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file->stream)))))
        error = ErrnoOf(GetLastError());
    // Closed even after an error, and before the move, which an open stream would block.
    if (std::fclose(file->stream) != 0 && !error) error = errno;
    file->stream = nullptr;
    if (file->temporary.empty()) return error;
    if (!error && !MoveFileExA(file->temporary.c_str(), file->target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = ErrnoOf(GetLastError());
    if (error) DeleteFileA(file->temporary.c_str());
    return error;
}

// Closing comes first because Windows refuses to delete a file that the C library holds open.
void DiscardOutputFile(OutputFile *file) {
    if (file->stream) std::fclose(file->stream);
    file->stream = nullptr;
    if (!file->temporary.empty()) DeleteFileA(file->temporary.c_str());
}
