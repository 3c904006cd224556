// Fuzzes the parser of headless input scripts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hosts/common/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)plim::hosts::parse_script(text);
    return 0;
}
