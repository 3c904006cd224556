/*
 * Reads a PCX file from the page's files, decodes it, converts it to RGBA with its own palette and
 * draws it over the whole canvas.
 */
#include "hosts/web/page_picture.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "hosts/picture/rgba_picture.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_disk.h"
#include "platform/pcx_decoder.h"

namespace plim::web {

bool draw_picture(std::string_view dos_name) {
    const auto bytes = PageDisk().read(dos_name);
    if (!bytes) {
        return false;
    }
    const auto decoded = platform::decode_pcx(*bytes);
    const auto* picture = std::get_if<platform::IndexedPicture>(&decoded);
    // The size has to match before the copy below, which goes by the number of decoded pixels and
    // does not look at the frame's size; a 320 x 200 picture is refused.
    if (!picture || picture->width != platform::kScreenWidth ||
        picture->height != platform::kScreenHeight) {
        return false;
    }
    const auto screen = std::make_unique<platform::Framebuffer>();
    std::copy(picture->pixels.begin(), picture->pixels.end(), screen->begin());
    const picture::Rect whole{0, 0, platform::kScreenWidth, platform::kScreenHeight};
    picture::RgbaPicture rgba;
    rgba.update(*screen, picture->palette, whole);
    plim_page_draw(rgba.data(), whole.x, whole.y, whole.width, whole.height);
    return true;
}

}  // namespace plim::web
