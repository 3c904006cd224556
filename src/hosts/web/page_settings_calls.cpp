// What the page's worker asks of the player's settings that the page keeps, by the program's own
// reading and writing of their text (PlayerSettings): the volume for the page's speaker, the
// scale for the page's layout, and the text with the scale the player chose on the page. Text
// that cannot be read counts as the defaults, as the program takes it.

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>

#include "hosts/realtime/player_settings.h"

namespace {

using namespace plim;

realtime::PlayerSettings read_settings(const char* text, int length) {
    const auto parsed =
        realtime::parse_settings(std::string_view(text, static_cast<std::size_t>(length)));
    const auto* settings = std::get_if<realtime::PlayerSettings>(&parsed);
    return settings ? *settings : realtime::PlayerSettings{};
}

}  // namespace

// The volume, 0 to 100, of the settings' text (`length` bytes of UTF-8 at `text`).
extern "C" int plim_settings_volume(const char* text, int length) {
    return read_settings(text, length).volume_percent;
}

// 1 where the settings' text scales the picture by whole factors, 0 where it fits it.
extern "C" int plim_settings_scale_whole(const char* text, int length) {
    return read_settings(text, length).scale == picture::ScaleMode::Whole ? 1 : 0;
}

// The settings' text with the scale `whole` (1) or fit (0), written to `answer` (at most
// `capacity` bytes with the terminating zero); gives its length.
extern "C" int plim_settings_with_scale(const char* text, int length, int whole, char* answer,
                                        int capacity) {
    realtime::PlayerSettings settings = read_settings(text, length);
    settings.scale = whole != 0 ? picture::ScaleMode::Whole : picture::ScaleMode::Fit;
    const std::string written = realtime::settings_text(settings);
    const std::size_t size = std::min(written.size(), static_cast<std::size_t>(capacity - 1));
    written.copy(answer, size);
    answer[size] = '\0';
    return static_cast<int>(size);
}
