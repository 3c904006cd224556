/*
 * Finds, replaces and reads small files for the classes that keep scores, games and settings.
 * Failures come back as values, and the callers decide what to report.
 */
#include "hosts/files/user_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace plim::files {
namespace {

// Writes all of `text` to the descriptor.
bool write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        // A signal that interrupts the call before anything is written is no failure; the same
        // bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        // One call may take only part of the text, so the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> user_file(const char* variable,
                                               const std::filesystem::path& under_home,
                                               const char* name) {
    std::filesystem::path directory;
    // A variable set to an empty string counts as unset.
    if (const char* named = std::getenv(variable); named && *named) {
        directory = named;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        directory = std::filesystem::path(home) / under_home;
    } else {
        return std::nullopt;
    }
    return directory / "plim" / name;
}

std::error_code replace_file(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return error;
    }
    const auto failure = [] { return std::error_code(errno, std::generic_category()); };
    std::string temporary = path.string() + ".XXXXXX";
    // mkstemp replaces the X's in the string itself, which then holds the real name. Being in the
    // same directory keeps the rename within one file system.
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return failure();
    }
    // Synced before the rename, so that after a crash the final name does not stand for text that
    // never reached the disk.
    if (!write_all(descriptor, text) || fsync(descriptor) != 0) {
        error = failure();
    }
    // Closed even after a failed write, and the first error is the one kept.
    if (close(descriptor) != 0 && !error) {
        error = failure();
    }
    if (!error && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = failure();
    }
    // After any failure the temporary file is removed, and `path` still has its old text.
    if (error) {
        unlink(temporary.c_str());
    }
    return error;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, not nothing, so callers can tell it from a missing one.
    text << in.rdbuf();
    return text.str();
}

}  // namespace plim::files
