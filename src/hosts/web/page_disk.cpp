/*
 * Asks the size first, then has the page fill a buffer of that size; an empty file gives an empty
 * vector.
 */
#include "hosts/web/page_disk.h"

#include <string>

#include "hosts/web/page_calls.h"

namespace plim::web {

std::optional<std::vector<std::byte>> PageDisk::read(std::string_view dos_name) const {
    // The view need not end in a zero; the C string must.
    const std::string name(dos_name);
    const int size = plim_page_file_size(name.c_str());
    if (size < 0) {
        return std::nullopt;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    plim_page_file_copy(name.c_str(), reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

}  // namespace plim::web
