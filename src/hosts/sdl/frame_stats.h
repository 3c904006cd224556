#pragma once
// Timings of the window host for the benchmarks, kept only when the environment variable
// PLIM_STATS names a file: what each present cost, how long a pointer move waited for the present
// that showed it, and how far behind the emulated clock each audio buffer was handed over. Kept in
// memory reserved at the start (the audio thread never allocates) and written as JSON Lines when
// the window closes. Times are of the steady clock, in nanoseconds since its epoch.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/mouse_driver.h"

namespace plim::sdl {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    // The figures to keep, when PLIM_STATS asks for them; else nothing, and nothing is measured.
    static std::unique_ptr<FrameStats> from_environment();
    explicit FrameStats(std::filesystem::path file);

    // The window's thread. A pointer move taken from the events, and a present from `began` to
    // `ended` with the pointer composed at `pointer` when `pointer_visible`.
    void pointer_moved(Clock::time_point at);
    void presented(Clock::time_point began, Clock::time_point ended, bool frame_is_new,
                   bool pointer_visible, platform::PointerPosition pointer);

    // The audio thread: a buffer handed over at `wall_ns` after the start whose first frame is
    // `first_frame` of the timeline, emulated time lagging by `lag_frames`; `onset_frame` is where
    // the first tone queued for it starts, or -1 when none does.
    void audio_buffer(std::int64_t wall_ns, std::int64_t first_frame, std::int64_t lag_frames,
                      std::int64_t onset_frame);

    // Writes the file; says on `err` in one line when it cannot. After the audio has stopped.
    void write(std::ostream& err) const;

  private:
    struct Present {
        std::int64_t began_ns = 0;
        std::int64_t ended_ns = 0;
        std::int64_t moved_ns = 0;  // the first pointer move since the last present, 0 for none
        platform::PointerPosition pointer{};
        bool frame_is_new = false;
        bool pointer_visible = false;
    };
    struct AudioBuffer {
        std::int64_t wall_ns = 0;
        std::int64_t first_frame = 0;
        std::int64_t lag_frames = 0;
        std::int64_t onset_frame = -1;
    };

    std::filesystem::path file_;
    std::int64_t created_ns_ = 0;
    std::int64_t pending_move_ns_ = 0;
    std::vector<Present> presents_;
    std::vector<AudioBuffer> audio_buffers_;
};

}  // namespace plim::sdl
