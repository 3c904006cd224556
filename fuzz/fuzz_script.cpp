// Fuzzes the parser of headless input scripts: whatever it reads, its canonical recording reads
// back the same script and writes out the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hosts/common/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = plim::hosts::parse_script(text);
    if (const auto* script = std::get_if<plim::hosts::Script>(&parsed)) {
        const std::string canonical = plim::hosts::recording_text(*script);
        const auto again = plim::hosts::parse_script(canonical);
        const auto* same = std::get_if<plim::hosts::Script>(&again);
        if (same == nullptr || !(*same == *script) ||
            plim::hosts::recording_text(*same) != canonical) {
            std::abort();
        }
    }
    return 0;
}
