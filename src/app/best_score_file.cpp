/*
 * Keeps one number in a text file and holds it in memory while the program runs. The constructor
 * loads it through parse_score, and offer raises the number in memory, then has write replace the
 * file. The state directory from the environment leads to either one lasting file or one file for
 * each date.
 */
#include "app/best_score_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace plim::app {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The number the file's text holds, nothing when it holds anything else.
std::optional<int> parse_score(std::string_view text) {
    // On blank text the search gives npos, which min cuts down to the size, so the view becomes
    // empty instead of the removal running past its end.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the trimmed text: " 150\n" gives 150, but "12 3" stops at the inner
    // blank and is refused, as are a negative number and one too large for an int.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Writes all of `text` to the descriptor.
bool write_all(int descriptor, std::string_view text) {
    // One write may take only part of the text, so the loop drops what was taken and goes on with
    // the rest; a call interrupted by a signal is simply made again.
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The game's state directory, nothing when the environment names none.
std::optional<std::filesystem::path> state_directory() {
    // A variable set to the empty string counts as unset, otherwise the path would become relative
    // to the current directory.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "plim";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "state" / "plim";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> BestScoreFile::default_path() {
    const auto state = state_directory();
    return state ? std::optional(*state / "best-score") : std::nullopt;
}

std::optional<std::filesystem::path> BestScoreFile::daily_path(const hosts::CalendarDate& date) {
    const auto state = state_directory();
    return state ? std::optional(*state / "day-best" / hosts::date_text(date)) : std::nullopt;
}

BestScoreFile::BestScoreFile(std::filesystem::path path, std::ostream& err)
    : path_(std::move(path)), err_(err) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        return;  // none kept yet
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (const auto score = parse_score(text.str())) {
        best_ = *score;
    } else {
        err_ << "plim: the best score in " << path_.string()
             << " cannot be read; the next better score replaces it\n";
    }
}

void BestScoreFile::offer(int score) {
    if (score <= best_) {
        return;
    }
    // Raised before the write, so a failing disk is reported once for each better score and not
    // again for lower ones.
    best_ = score;
    if (const std::error_code error = write(score)) {
        err_ << "plim: cannot keep the best score in " << path_.string() << " (" << error.message()
             << "); playing on\n";
    }
}

std::error_code BestScoreFile::write(int score) const {
    std::error_code error;
    std::filesystem::create_directories(path_.parent_path(), error);
    if (error) {
        return error;
    }
    const auto failure = [] { return std::error_code(errno, std::generic_category()); };
    // The temporary file sits beside the target because a rename replaces a file in one step only
    // within one file system; mkstemp fills in the X's with a unique ending.
    std::string temporary = path_.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return failure();
    }
    // The data is forced to the disk before the rename, so that a crash cannot leave the final
    // name on a file whose contents never arrived.
    if (!write_all(descriptor, std::to_string(score) + "\n") || fsync(descriptor) != 0) {
        error = failure();
    }
    // Closed even after a failed write, to free the descriptor; the first error is the one kept.
    if (close(descriptor) != 0 && !error) {
        error = failure();
    }
    if (!error && std::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = failure();
    }
    if (error) {
        unlink(temporary.c_str());
    }
    return error;
}

}  // namespace plim::app
