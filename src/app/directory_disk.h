#pragma once
// The emulated PC's current directory backed by a directory of the host, read-only. Names are
// matched without regard to case, as DOS matches them; nothing outside the directory is reachable.

#include <filesystem>

#include "platform/disk.h"

namespace plim::app {

class DirectoryDisk final : public platform::Disk {
public:
    explicit DirectoryDisk(std::filesystem::path directory) : directory_(std::move(directory)) {}

    std::optional<std::vector<std::byte>> read(std::string_view dos_name) const override;

private:
    std::filesystem::path directory_;
};

}  // namespace plim::app
