#pragma once
// Where the game's pictures are found.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plim::app {

struct DataDirectoryHints {
    std::optional<std::filesystem::path> given;          // --data-dir
    std::optional<std::filesystem::path> xdg_data_home;  // $XDG_DATA_HOME
    std::optional<std::filesystem::path> home;           // $HOME
    std::filesystem::path executable;                    // the running program
};

// The places looked at, in order: the --data-dir given (alone), else $XDG_DATA_HOME/plim (by
// default ~/.local/share/plim), the installed data directory, and "data" beside the executable
// (the build tree).
std::vector<std::filesystem::path> data_directory_candidates(const DataDirectoryHints& hints);

// The first candidate that exists, else the first candidate (whose pictures will then be
// reported missing by the viewer).
std::filesystem::path choose_data_directory(const std::vector<std::filesystem::path>& candidates);

// One line a candidate, for --help.
std::string describe_candidates(const std::vector<std::filesystem::path>& candidates);

}  // namespace plim::app
