#pragma once
// The picture data of a PCX file as a stream of scanlines: each holds the bytes of every plane
// of one row, padding included. Run-length encoded data is one continuous stream, so a run may
// carry on from one scanline into the next.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/pcx_header.h"

namespace plim::platform {

// The problem of data that stops before the picture is complete.
PcxProblem data_ends_early();

// False when `data` cannot hold the picture however well it is packed, so that a damaged file
// is turned down before memory is set aside for its picture.
bool may_hold_picture(const PcxHeader& header, std::span<const std::byte> data);

class PcxScanlines {
  public:
    // `data`: the bytes after the header, up to the 256-colour palette if the file has one.
    PcxScanlines(const PcxHeader& header, std::span<const std::byte> data);

    // Fills `line` (header.scanline_bytes() long) with the next scanline, or tells why not.
    std::optional<PcxProblem> read(std::span<std::uint8_t> line);
    // After the last scanline: a problem if a run goes on past the picture's end.
    std::optional<PcxProblem> finish() const;

  private:
    std::optional<std::uint8_t> next_byte();

    std::span<const std::byte> data_;
    std::size_t position_ = 0;
    bool run_length_encoded_ = false;
    std::uint8_t run_value_ = 0;
    std::size_t run_left_ = 0;
};

}  // namespace plim::platform
