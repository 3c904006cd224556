#pragma once
// Writes a canvas as a 16-colour PCX file: version 5, 1 bit x 4 planes, run-length encoded,
// with the standard palette in its header.

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace plim::pictures {

std::vector<std::uint8_t> encode_pcx(const Canvas& canvas);

}  // namespace plim::pictures
