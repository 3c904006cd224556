// Fuzzes the PCX decoder with whole files.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pcx_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> file(reinterpret_cast<const std::byte*>(data), size);
    (void)plim::platform::decode_pcx(file);
    return 0;
}
