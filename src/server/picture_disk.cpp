/*
 * Loads each picture named in app::kPictureNames into a map under its upper-case name, and answers
 * later reads from that map with the same folding, so "a.pic" and "A.PIC" find one entry. One
 * failed read gives up the whole disk.
 */
#include "server/picture_disk.h"

#include <algorithm>
#include <cctype>

#include "app/data_directory.h"
#include "app/directory_disk.h"

namespace plim::server {
namespace {

std::string upper_case(std::string_view name) {
    std::string upper(name);
    // The lambda takes unsigned char because toupper is undefined for the negative values a plain
    // char may hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

std::optional<std::vector<std::byte>> PictureDisk::read(std::string_view dos_name) const {
    const auto found = files_.find(upper_case(dos_name));
    return found == files_.end() ? std::nullopt : std::optional(found->second);
}

std::shared_ptr<const PictureDisk> load_pictures(const std::filesystem::path& directory) {
    const app::DirectoryDisk disk(directory);
    std::map<std::string, std::vector<std::byte>> files;
    for (const std::string_view name : app::kPictureNames) {
        auto bytes = disk.read(name);
        if (!bytes) {
            return nullptr;
        }
        files.emplace(upper_case(name), std::move(*bytes));
    }
    return std::make_shared<const PictureDisk>(std::move(files));
}

}  // namespace plim::server
