#pragma once
// The emulated PC's current directory: the files its programs may read, by DOS name.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace plim::platform {

class Disk {
public:
    virtual ~Disk() = default;
    // The file's bytes, looked up without regard to case, or nothing when there is no such file.
    virtual std::optional<std::vector<std::byte>> read(std::string_view dos_name) const = 0;
};

// A disk with no files on it.
class EmptyDisk final : public Disk {
public:
    std::optional<std::vector<std::byte>> read(std::string_view) const override {
        return std::nullopt;
    }
};

}  // namespace plim::platform
