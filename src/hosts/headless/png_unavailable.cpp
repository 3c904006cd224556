// The screenshots of a build without libpng (the WebAssembly build): every one is a problem.

#include "hosts/headless/png_writer.h"

namespace plim::headless {

std::string write_png(const std::filesystem::path& path, const platform::Framebuffer& /*pixels*/,
                      const platform::Palette& /*palette*/) {
    return path.string() + ": this build writes no PNG screenshots";
}

}  // namespace plim::headless
