#pragma once
// The player's own files of the window: where the environment puts them, how one is replaced
// whole, so that a reader sees the old text or the new one and never part of either, and how one
// is read back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace plim::files {

// `$variable`/plim/`name`, else `$HOME`/`under_home`/plim/`name`; nothing when neither variable
// is set.
std::optional<std::filesystem::path> user_file(const char* variable,
                                               const std::filesystem::path& under_home,
                                               const char* name);

// Writes `text` to a temporary file beside `path` and renames it over `path`, making the
// directory first as needed; gives why it could not.
std::error_code replace_file(const std::filesystem::path& path, std::string_view text);

// The file's whole text; nothing when it cannot be opened (none kept yet).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace plim::files
