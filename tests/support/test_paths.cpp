// Paths of the source and build trees, given by the build, and a byte-exact file reader.
#include "test_paths.h"

#include <cstdio>

std::string SourcePath(const std::string &relative) {
    return std::string(QR_SOURCE_DIR) + "/" + relative;
}

std::string BuildPath(const std::string &relative) {
    return std::string(QR_BINARY_DIR) + "/" + relative;
}

std::string ReadFileBytes(const std::string &path) {
    std::string bytes;
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}
