#pragma once
// Where the game's pictures are found.

#include <filesystem>
#include <optional>
#include <vector>

namespace plim::app {

// The places looked at, in order: the --data-dir given, the "data" directory next to the
// executable (the build tree), the installed data directory.
std::vector<std::filesystem::path> data_directory_candidates(
    const std::optional<std::filesystem::path>& given, const std::filesystem::path& executable);

// The first candidate that exists, else the first candidate (whose pictures will then be
// reported missing by the viewer).
std::filesystem::path choose_data_directory(const std::vector<std::filesystem::path>& candidates);

}  // namespace plim::app
