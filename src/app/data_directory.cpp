/*
 * Builds an ordered list of directories from the hints, then picks one by trying to read the
 * pictures in each. `missing_pictures` is the test behind the choice, and it reads through
 * `DirectoryDisk`, so names match here by the same rules as in that class. The two describe
 * functions turn the same candidate list into text for the user.
 */
#include "app/data_directory.h"

#include <algorithm>
#include <system_error>

#include "app/directory_disk.h"

namespace plim::app {
namespace {

// "A", "A and B", "A, B and C".
template <typename Names>
std::string listed(const Names& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes in front of each name but the first: with three names, ", " before
        // the second and " and " before the third.
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

std::vector<std::filesystem::path> data_directory_candidates(const DataDirectoryHints& hints) {
    // A directory given outright has no fallback, even when it lacks pictures.
    if (hints.given) {
        return {*hints.given};
    }
    std::vector<std::filesystem::path> candidates;
    // A relative XDG_DATA_HOME is passed over as if unset, and the home directory is used instead.
    if (hints.xdg_data_home && hints.xdg_data_home->is_absolute()) {
        candidates.push_back(*hints.xdg_data_home / "plim");
    } else if (hints.home && !hints.home->empty()) {
        candidates.push_back(*hints.home / ".local/share/plim");
    }
    candidates.emplace_back(PLIM_INSTALLED_DATA_DIR);
    // An empty path would turn into a plain relative "data", which depends on the current
    // directory.
    if (!hints.executable.empty()) {
        candidates.push_back(hints.executable.parent_path() / "data");
    }
    return candidates;
}

std::filesystem::path choose_data_directory(const std::vector<std::filesystem::path>& candidates) {
    const auto complete = std::find_if(candidates.begin(), candidates.end(),
                                       [](const auto& c) { return missing_pictures(c).empty(); });
    if (complete != candidates.end()) {
        return *complete;
    }
    for (const auto& candidate : candidates) {
        // With an error code the check gives false for a path that cannot be examined, where the
        // other overload would throw.
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return candidates.empty() ? std::filesystem::path{} : candidates.front();
}

std::vector<std::string_view> missing_pictures(const std::filesystem::path& directory) {
    const DirectoryDisk disk(directory);
    std::vector<std::string_view> missing;
    for (const std::string_view name : kPictureNames) {
        // A picture counts as present once its bytes can be read; they are not decoded here. The
        // names returned are views into `kPictureNames`, so they stay valid after the call.
        if (!disk.read(name)) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string describe_missing(const std::vector<std::string_view>& missing,
                             const std::vector<std::filesystem::path>& candidates) {
    std::string text = listed(missing) + " not found (looked in ";
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        text += (i == 0 ? "" : ", ") + candidates[i].string();
    }
    return text + ")";
}

std::string describe_candidates(const std::vector<std::filesystem::path>& candidates) {
    std::string text = "The pictures " + listed(kPictureNames) +
                       " are looked for in, the first that holds them all first:\n";
    for (const auto& candidate : candidates) {
        text += "  " + candidate.string() + "\n";
    }
    return text;
}

}  // namespace plim::app
