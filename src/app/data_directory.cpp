#include "app/data_directory.h"

#include <system_error>

namespace plim::app {

std::vector<std::filesystem::path> data_directory_candidates(
    const std::optional<std::filesystem::path>& given, const std::filesystem::path& executable) {
    if (given) {
        return {*given};
    }
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "data");
    }
    candidates.emplace_back(PLIM_INSTALLED_DATA_DIR);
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

}  // namespace plim::app
