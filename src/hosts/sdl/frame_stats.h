#pragma once
// Timings of the window host for the benchmarks, kept only when the environment variable
// PLIM_STATS names a file: what each present cost, how long a pointer move waited for the present
// that showed it, and when each audio buffer, and each tone's first sample, was handed to the
// device, by the system's clock and by the device's own smoothed clock. Kept in memory reserved at
// the start (the audio thread never allocates) and written as JSON Lines when the window closes.
// Times are of the system's steady clock, in nanoseconds since its epoch, even where a test runs
// the window's wall clock faster (the benchmarks never do).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "hosts/sound/tone_timeline.h"
#include "platform/mouse_driver.h"

namespace plim::sdl {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    // The figures to keep, when PLIM_STATS asks for them; else nothing, and nothing is measured.
    static std::unique_ptr<FrameStats> from_environment();
    explicit FrameStats(std::filesystem::path file);

    // The main thread. A pointer move taken from the events, and a present from `began` to
    // `ended` with the pointer at `pointer` when `pointer_visible`: one that drew a frame
    // (`drawn`), or showed the pointer as the desktop's cursor (`as_cursor`), or both.
    void pointer_moved(Clock::time_point at);
    void presented(Clock::time_point began, Clock::time_point ended, bool drawn, bool as_cursor,
                   bool pointer_visible, platform::PointerPosition pointer);

    // The audio thread. The device's running clock started at `at`: timeline frame 0 was due
    // then. A buffer of `frames` handed over at `handed`, when by the device's smoothed clock
    // `due_frame` was due, holding the timeline from `first_frame`, in which `starts` began.
    void audio_started(Clock::time_point at);
    void audio_buffer(Clock::time_point handed, std::int64_t first_frame, std::int64_t due_frame,
                      int frames, std::span<const sound::ToneStart> starts);

    // Writes the file; says on `err` in one line when it cannot. After the audio has stopped.
    void write(std::ostream& err) const;

  private:
    struct Present {
        std::int64_t began_ns = 0;
        std::int64_t ended_ns = 0;
        std::int64_t moved_ns = 0;  // the first pointer move since the last present, 0 for none
        platform::PointerPosition pointer{};
        bool pointer_visible = false;
        bool drawn = false;
        bool as_cursor = false;
    };
    struct AudioBuffer {
        std::int64_t handed_ns = 0;
        std::int64_t first_frame = 0;
        std::int64_t due_frame = 0;
        int frames = 0;
    };
    // A tone's first sample, handed to the device with its buffer, at the device's rate after the
    // buffer's first; by the wall clock, and by the device's smoothed clock (`device_ns`, from
    // the buffer's due frame: a buffer handed over late by the audio thread, which the device
    // had room for, still plays then).
    struct AudioToneStart {
        std::int64_t handed_ns = 0;
        std::int64_t device_ns = 0;
        std::int64_t start_frame = 0;
        int frequency_hz = 0;
    };

    std::filesystem::path file_;
    std::int64_t created_ns_ = 0;
    std::int64_t pending_move_ns_ = 0;
    std::vector<Present> presents_;
    std::int64_t audio_started_ns_ = -1;
    std::vector<AudioBuffer> audio_buffers_;
    std::vector<AudioToneStart> tone_starts_;
};

}  // namespace plim::sdl
