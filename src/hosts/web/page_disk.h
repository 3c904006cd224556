#pragma once
// The emulated PC's current directory in the page: the files that the page fetched before the
// start, read-only.

#include "platform/disk.h"

namespace plim::web {

class PageDisk final : public platform::Disk {
  public:
    std::optional<std::vector<std::byte>> read(std::string_view dos_name) const override;
};

}  // namespace plim::web
