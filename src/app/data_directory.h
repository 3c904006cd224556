#pragma once
// Where the game's pictures are found.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plim::app {

// The pictures the game shows, as the game names them.
inline constexpr std::array<std::string_view, 2> kPictureNames{"GRID4.PCX", "HAPPY.PCX"};
// The board, of those.
inline constexpr std::string_view kBoardPictureName = kPictureNames[0];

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

// The first candidate that holds every picture, else the first that exists, else the first
// (whose missing pictures the viewer then reports on the screen).
std::filesystem::path choose_data_directory(const std::vector<std::filesystem::path>& candidates);

// The pictures that the game cannot read from `directory`, found as the game finds them.
std::vector<std::string_view> missing_pictures(const std::filesystem::path& directory);

// The one line that says which pictures are missing and every place they were looked for in,
// without "plim: " and the line's end.
std::string describe_missing(const std::vector<std::string_view>& missing,
                             const std::vector<std::filesystem::path>& candidates);

// One line a candidate, for --help.
std::string describe_candidates(const std::vector<std::filesystem::path>& candidates);

}  // namespace plim::app
