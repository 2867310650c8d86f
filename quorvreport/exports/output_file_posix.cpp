// The output file on POSIX systems: identity by device and inode, a temporary file made by
// mkstemp beside the target and renamed over it, and removed again if a signal ends the run.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "quorvreport/exports/output_file.h"

namespace {

// The temporary file being written, for the signal handler (which may only unlink it).
char pendingTemporary[PATH_MAX + 32];

// The signals that end a run by default while it writes, and what they did before.
const int endingSignals[4] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
struct sigaction previousActions[4];

void RemovePendingAndDie(int signalNumber) {
    if (pendingTemporary[0]) unlink(pendingTemporary);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Signals that were ignored stay ignored.
void WatchSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i) {
        sigaction(endingSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) sigaction(endingSignals[i], &action, nullptr);
    }
}

void ForgetPending() {
    pendingTemporary[0] = '\0';
    for (int i = 0; i < 4; ++i) sigaction(endingSignals[i], &previousActions[i], nullptr);
}

FileIdentity IdentityOfStat(const struct stat &status) {
    if (!S_ISREG(status.st_mode)) return FileIdentity{0, 0, 0};
    return FileIdentity{1, static_cast<uint64_t>(status.st_dev),
                        static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

FileIdentity IdentityOfPath(const std::string &path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return FileIdentity{0, 0, 0};
    return IdentityOfStat(status);
}

FileIdentity IdentityOfStream(FILE *stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0) return FileIdentity{0, 0, 0};
    return IdentityOfStat(status);
}

int32_t OpenOutputFile(const std::string &path, OutputFile *file) {
    file->target = path;
    file->temporary.clear();
    file->stream = nullptr;
    struct stat status;
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        file->stream = std::fopen(path.c_str(), "wb");
        return file->stream ? 0 : errno;
    }
    // Through a link, the file it leads to is replaced and the link kept.
    if (exists) {
        char *real = realpath(path.c_str(), nullptr);
        if (!real) return errno;
        file->target = real;
        std::free(real);
    }
    const size_t slash = file->target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file->target.substr(0, slash + 1);
    const std::string base =
        slash == std::string::npos ? file->target : file->target.substr(slash + 1);
    std::string name = folder + "." + base + ".XXXXXX";
    if (name.size() >= sizeof pendingTemporary) return ENAMETOOLONG;
    const int descriptor = mkstemp(&name[0]);
    if (descriptor < 0) return errno;
    // The permissions a plain open would have given, or those of the file replaced.
    mode_t mode = status.st_mode & 07777;
    if (!exists) {
        const mode_t mask = umask(022);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(descriptor, mode) != 0 || !(file->stream = fdopen(descriptor, "wb"))) {
        const int error = errno;
        close(descriptor);
        unlink(name.c_str());
        return error;
    }
    file->temporary = name;
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    WatchSignals();
    return 0;
}

int32_t CommitOutputFile(OutputFile *file) {
    int32_t error = 0;
    if (std::fflush(file->stream) != 0) error = errno ? errno : EIO;
    if (!error && !file->temporary.empty() && fsync(fileno(file->stream)) != 0) error = errno;
    if (std::fclose(file->stream) != 0 && !error) error = errno;
    file->stream = nullptr;
    if (file->temporary.empty()) return error;
    if (!error && rename(file->temporary.c_str(), file->target.c_str()) != 0) error = errno;
    if (error) unlink(file->temporary.c_str());
    ForgetPending();
    return error;
}

void DiscardOutputFile(OutputFile *file) {
    if (file->stream) std::fclose(file->stream);
    file->stream = nullptr;
    if (file->temporary.empty()) return;
    unlink(file->temporary.c_str());
    ForgetPending();
}
