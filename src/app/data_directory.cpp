#include "app/data_directory.h"

#include <system_error>

namespace plim::app {

std::vector<std::filesystem::path> data_directory_candidates(const DataDirectoryHints& hints) {
    if (hints.given) {
        return {*hints.given};
    }
    std::vector<std::filesystem::path> candidates;
    if (hints.xdg_data_home && hints.xdg_data_home->is_absolute()) {
        candidates.push_back(*hints.xdg_data_home / "plim");
    } else if (hints.home && !hints.home->empty()) {
        candidates.push_back(*hints.home / ".local/share/plim");
    }
    candidates.emplace_back(PLIM_INSTALLED_DATA_DIR);
    if (!hints.executable.empty()) {
        candidates.push_back(hints.executable.parent_path() / "data");
    }
    return candidates;
}

std::filesystem::path choose_data_directory(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return candidates.empty() ? std::filesystem::path{} : candidates.front();
}

std::string describe_candidates(const std::vector<std::filesystem::path>& candidates) {
    std::string text = "The pictures GRID4.PCX and HAPPY.PCX are looked for in, first found first:\n";
    for (const auto& candidate : candidates) {
        text += "  " + candidate.string() + "\n";
    }
    return text;
}

}  // namespace plim::app
