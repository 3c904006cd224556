#pragma once
// The site's static files, served only from under the site's directory: no "..", no name that
// leads out of the tree by a link, nothing but regular files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plim::server {

struct SiteFile {
    std::string content_type;
    std::string cache_control;
    std::string body;
    std::string etag;  // quoted, from the file's size and time of change
};

class SiteFiles {
  public:
    // Throws std::filesystem::filesystem_error when the directory cannot be resolved.
    explicit SiteFiles(const std::filesystem::path& directory);

    // The file at the URL path ("/" is index.html), or nothing: not found, or not allowed.
    std::optional<SiteFile> find(std::string_view url_path) const;

  private:
    std::filesystem::path root_;  // canonical
};

// The content type of a file by its name's extension.
std::string content_type_of(const std::filesystem::path& file);

}  // namespace plim::server
