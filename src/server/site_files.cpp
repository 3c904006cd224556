#include "server/site_files.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace plim::server {
namespace {

// The site names no file by a hash of its contents, so every file is checked with the server
// each time it is used (the service worker's and the page's alike): ETag answers it cheaply.
constexpr std::string_view kCacheControl = "no-cache";

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".pcx", "application/octet-stream"},
    {".txt", "text/plain; charset=utf-8"},
    {".data", "application/octet-stream"},
    {".map", "application/json"},
}};

// Whether every segment of the path is a plain name: none empty-but-last, ".", "..", or holding
// a backslash or a NUL.
bool plain_path(std::string_view path) {
    if (!path.starts_with('/')) {
        return false;
    }
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view segment = path.substr(at, end - at);
        if (segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos ||
            (segment.empty() && end != path.size())) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

std::string content_type_of(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    for (const auto& [known, type] : kContentTypes) {
        if (extension == known) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

SiteFiles::SiteFiles(const std::filesystem::path& directory)
    : root_(std::filesystem::canonical(directory)) {}

std::optional<SiteFile> SiteFiles::find(std::string_view url_path) const {
    if (!plain_path(url_path)) {
        return std::nullopt;
    }
    std::string relative(url_path.substr(1));
    if (relative.empty() || relative.ends_with('/')) {
        relative += "index.html";
    }
    std::error_code error;
    // Links are followed, and what they lead to must still lie under the root.
    const std::filesystem::path file = std::filesystem::canonical(root_ / relative, error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto [end, rest] = std::mismatch(root_.begin(), root_.end(), file.begin(), file.end());
    if (end != root_.end() || rest == file.end()) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    if (!in) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, error);
    const auto changed = std::filesystem::last_write_time(file, error).time_since_epoch().count();
    std::string etag = std::to_string(size);
    etag.append("-").append(std::to_string(changed));
    return SiteFile{
        .content_type = content_type_of(file),
        .cache_control = std::string(kCacheControl),
        .body = std::move(body).str(),
        .etag = '"' + etag + '"',
    };
}

}  // namespace plim::server
