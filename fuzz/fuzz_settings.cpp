// Fuzzes the parser of the player's settings text, which a player may edit or a crash may cut
// short: whatever it reads, written again, reads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "hosts/realtime/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using plim::realtime::PlayerSettings;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = plim::realtime::parse_settings(text);
    if (const auto* settings = std::get_if<PlayerSettings>(&read)) {
        const auto again = plim::realtime::parse_settings(plim::realtime::settings_text(*settings));
        if (!std::holds_alternative<PlayerSettings>(again) ||
            std::get<PlayerSettings>(again) != *settings) {
            std::abort();
        }
    }
    return 0;
}
