#pragma once
// The audio device's clock set against the wall clock. The buffers a device takes at once, before
// it waits for its first, only prime it; the first it asks for after a wait starts its running
// clock. From then on the frames it has taken say where it is, and the moments it took them,
// smoothed (they are jittery), say how far its clock has strayed from the wall clock: together,
// which timeline frame is due at each buffer. The first buffers of the running clock only let
// that course settle (a device may take them in bursts, at a pace of its own); timeline frame 0
// is due where the settled course puts the buffer after them. A device stopped for a while and
// started again starts its running clock anew, at the frame then due.

#include <chrono>
#include <cstdint>
#include <optional>

namespace plim::sound {

class AudioClock {
  public:
    using Clock = std::chrono::steady_clock;

    // Buffers taken in a row without a wait, at most, before the clock is taken as running.
    static constexpr int kMostPrimingBuffers = 8;
    // A buffer this far from where the clock's smoothed course puts it is a stall, or a jolt of
    // the device, and the course follows it once it holds for kStepBuffers buffers in a row.
    static constexpr std::int64_t kStepNs = 10'000'000;
    static constexpr int kStepBuffers = 3;
    // Buffers of the running clock taken before timeline frame 0: half a second of the window's.
    static constexpr int kSettlingBuffers = 25;

    // A buffer of `frames` taken at `now`: nothing while it only primes the device or lets the
    // clock settle, else the timeline frame due at the moment it was taken.
    std::optional<std::int64_t> buffer_taken(Clock::time_point now, int frames);

    // When timeline frame 0 is due, once the clock has settled.
    std::optional<Clock::time_point> started_at() const { return started_at_; }

    // The device stopped taking buffers and starts again: its next buffer, taken at once, starts
    // the running clock anew at the timeline frame that the wall clock has due then.
    void restart() { restarting_ = true; }

  private:
    // The smoothed course of the device's clock: a straight line through how far the moments
    // the buffers were taken lie from where the frames taken put them, fitted by least squares
    // with the older buffers weighing less. Frames are counted from the latest buffer.
    class Course {
      public:
        // The course moved on by `frames` frames since the latest buffer.
        void advance(std::int64_t frames);
        void add(double offset_ns);
        // The course's offset at the latest buffer, in nanoseconds.
        double offset_ns() const;
        void clear() { *this = Course(); }

      private:
        // Sums over the buffers of weight, and of weight times frames, frames squared, offset,
        // and frames times offset.
        double weight_ = 0;
        double frames_ = 0;
        double frames_squared_ = 0;
        double offset_ = 0;
        double frames_offset_ = 0;
    };

    bool priming(Clock::time_point now, int frames);
    // The running clock starts with a buffer of `frames` taken at `now`, with `first_frame` due.
    std::int64_t start_running(Clock::time_point now, int frames, std::int64_t first_frame);
    // The frame due at a buffer of `frames` taken at `now`, the course followed.
    std::int64_t follow(Clock::time_point now, int frames);

    std::optional<Clock::time_point> last_taken_;
    int last_frames_ = 0;
    int priming_buffers_ = 0;
    std::optional<Clock::time_point> started_at_;
    bool restarting_ = false;
    int settling_buffers_ = -1;  // still to come; -1 before the running clock
    // The settled course's offset, which timeline frame 0 leaves out.
    double settled_offset_ns_ = 0;
    // When the running clock last started, and the timeline frame due then.
    Clock::time_point run_started_at_;
    std::int64_t run_first_frame_ = 0;
    std::int64_t frames_taken_ =
        0;  // since the running clock last started, before the latest buffer
    Course course_;
    int off_course_buffers_ = 0;
};

}  // namespace plim::sound
