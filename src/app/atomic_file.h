#pragma once
// A file of the player's state written whole or not at all: a temporary file in the same
// directory, made as needed, renamed over it; and a file's whole text read back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace plim::app {

// Writes `text` as the file at `path`; gives why it could not.
std::error_code write_atomically(const std::filesystem::path& path, std::string_view text);

// The file's text; nothing when it cannot be opened (none kept yet).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace plim::app
