#pragma once
// The game's pictures, read once at start and kept in memory: the disk of every replay's
// machine, so that a replay opens no file.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/disk.h"

namespace plim::server {

class PictureDisk final : public platform::Disk {
  public:
    explicit PictureDisk(std::map<std::string, std::vector<std::byte>> files)
        : files_(std::move(files)) {}

    std::optional<std::vector<std::byte>> read(std::string_view dos_name) const override;

  private:
    std::map<std::string, std::vector<std::byte>> files_;  // by upper-case name
};

// The game's pictures from `directory`, or nothing when one of them cannot be read.
std::shared_ptr<const PictureDisk> load_pictures(const std::filesystem::path& directory);

}  // namespace plim::server
