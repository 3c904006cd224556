#pragma once
// The PC's timer chip and BIOS tick counter: emulated time, clock ticks and the time of day.

#include <cstdint>
#include <limits>

namespace plim::platform {

// Emulated time in nanoseconds since the program started.
using Nanoseconds = std::int64_t;
inline constexpr Nanoseconds kForever = std::numeric_limits<Nanoseconds>::max();
inline constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;

// The timer chip's input clock; the tick is its count divided by 65536 (about 18.2 a second).
inline constexpr std::int64_t kPitHz = 1'193'182;
inline constexpr std::int64_t kPitClocksPerTick = 65'536;
// The BIOS tick counter wraps to 0 at midnight after this many ticks.
inline constexpr std::int64_t kTicksPerDay = 0x1800B0;

// The time of day the clock starts at when nothing else is given: noon, in hundredths of a
// second since midnight.
inline constexpr std::int64_t kNoonHundredths = 12 * 3600 * 100;

// Length of a number of timer-chip input clocks, rounded to the nearest nanosecond.
Nanoseconds pit_clocks_to_ns(std::int64_t clocks);

class Timer {
  public:
    // `time_of_day_hundredths`: hundredths of a second since midnight when the program starts.
    explicit Timer(std::int64_t time_of_day_hundredths = kNoonHundredths);

    Nanoseconds now() const { return now_; }
    // The time of day the clock was started at, in hundredths of a second since midnight.
    std::int64_t start_time_of_day_hundredths() const { return start_time_of_day_; }
    // Only the host moves time, and only forward.
    void advance_to(Nanoseconds t) {
        if (t > now_) {
            now_ = t;
            if (now_ >= next_tick_at_) {
                count_ticks();
            }
        }
    }

    // Ticks since the midnight before the start, not wrapped: the count that waits use.
    std::int64_t ticks() const { return ticks_; }
    // The BIOS tick counter: ticks since the last midnight.
    std::int64_t ticks_since_midnight() const { return ticks() % kTicksPerDay; }
    std::uint8_t tick_low_byte() const { return static_cast<std::uint8_t>(ticks()); }
    // When the unwrapped tick count reaches `tick` (the tick's start, not before now).
    Nanoseconds time_of_tick(std::int64_t tick) const;

    // The time of day as the system clock gives it: derived from the tick counter.
    std::int64_t time_of_day_hundredths() const;

  private:
    // The tick count at the current time, and when the next tick begins.
    void count_ticks();

    std::int64_t start_time_of_day_ = 0;
    Nanoseconds midnight_offset_ = 0;  // from the midnight before the start to the start
    Nanoseconds now_ = 0;
    // Kept as time moves, so that reading the clock costs no division: most moves stay within a
    // tick.
    std::int64_t ticks_ = 0;
    Nanoseconds next_tick_at_ = 0;
};

}  // namespace plim::platform
