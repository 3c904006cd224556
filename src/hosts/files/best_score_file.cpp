/*
 * Holds one non-negative score in memory and mirrors it in a text file. The constructor reads the
 * file once; after that `best` answers from memory, and `keep` changes memory first and then the
 * file.
 */
#include "hosts/files/best_score_file.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "hosts/files/user_files.h"

namespace plim::files {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// The number the file's text holds, nothing when it holds anything else.
std::optional<int> parse_score(std::string_view text) {
    // For blank text the search gives npos, and the minimum caps it at the size, so everything is
    // removed. On the then empty text npos + 1 wraps to 0 and the next line removes nothing. "
    // 42\n" loses one character at each end.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "12x", and a number too large for int comes back
    // as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::filesystem::path> BestScoreFile::default_path() {
    return user_file("XDG_STATE_HOME", std::filesystem::path(".local") / "state", "best-score");
}

std::optional<std::filesystem::path> BestScoreFile::daily_path(const hosts::CalendarDate& date) {
    // Here day-best is a directory with one file a date; it need not exist yet, since replace_file
    // makes it.
    const auto days =
        user_file("XDG_STATE_HOME", std::filesystem::path(".local") / "state", "day-best");
    return days ? std::optional(*days / hosts::date_text(date)) : std::nullopt;
}

BestScoreFile::BestScoreFile(std::filesystem::path path, std::ostream& err)
    : path_(std::move(path)), err_(err) {
    const auto text = read_whole_file(path_);
    if (!text) {
        return;  // none kept yet
    }
    if (const auto score = parse_score(*text)) {
        best_ = *score;
    } else {
        err_ << "plim: the best score in " << path_.string()
             << " cannot be read; the next better score replaces it\n";
    }
}

// Nothing is compared here: a lower score would replace a higher one, so the caller must decide
// first.
void BestScoreFile::keep(int score) {
    best_ = score;
    if (const std::error_code error = write(score)) {
        err_ << "plim: cannot keep the best score in " << path_.string() << " (" << error.message()
             << "); playing on\n";
    }
}

std::error_code BestScoreFile::write(int score) const {
    return replace_file(path_, std::to_string(score) + "\n");
}

}  // namespace plim::files
