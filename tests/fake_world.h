#pragma once
// The surroundings of a real-time host in one fake, for the tests of the pacing core and the
// session: a wall clock that moves only when the host waits (at the system's pace or, as a
// test's clock, a whole number of times faster), an event wait that hands over the happenings of
// a list at their wall times, a display and a sound that note what they were told.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/realtime/surroundings.h"

namespace plim::testing {

using platform::Nanoseconds;

inline constexpr Nanoseconds kMs = 1'000'000;
inline constexpr Nanoseconds kSecond = platform::kNanosecondsPerSecond;

struct Quit {
    int exit_code = 0;
};
struct Stall {
    Nanoseconds length = 0;  // the wall clock jumps on by this much
};
struct Hide {
    bool hidden = true;
};
struct Click {};
struct Touch {
    platform::PointerPosition at;  // a finger moved the pointer there
};
struct GoAway {};  // hidden or the keyboard focus lost, as far as the freeze goes
// What a present showed.
struct Frame {
    Nanoseconds at = 0;  // wall time since the start
    hosts::Banner banner;
    hosts::Banner note;
    hosts::ShownPointer pointer;
    platform::PointerPosition machine_pointer;
};
// Something that happens in the world at a wall time (since the start).
struct Happening {
    Nanoseconds at = 0;
    std::variant<platform::PointerPosition, platform::Key, Quit, Stall, Hide, Click, GoAway, Touch>
        what;
};

class FakeWorld final : public realtime::WallClock,
                        public realtime::EventWait,
                        public realtime::Display,
                        public realtime::Sound {
  public:
    static constexpr Nanoseconds kEpoch = 1000 * kSecond;

    explicit FakeWorld(std::vector<Happening> happenings, Nanoseconds sound_starts = 0,
                       std::int64_t speed = 1);

    Nanoseconds now() const override { return wall_; }
    std::int64_t speed() const override { return speed_; }
    Nanoseconds since_start() const { return wall_ - kEpoch; }

    void wait_until(Nanoseconds until, realtime::Inbox& inbox) override;

    std::optional<Nanoseconds> start_moment() override {
        if (since_start() < sound_starts_) {
            return std::nullopt;
        }
        return kEpoch + sound_starts_;
    }
    bool shown() const override { return !hidden_; }
    bool needs_repaint() const override { return false; }
    Nanoseconds frame_period() const override { return 16'666'667; }
    bool present(const platform::Machine& machine) override;
    void play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) override;
    void new_machine() override { ++new_machines; }
    void show_banner(const hosts::Banner& shown) override { banner = shown; }
    void show_note(const hosts::Banner& shown) override { note = shown; }
    void show_pointer(const hosts::ShownPointer& shown) override { pointer = shown; }
    void show_title(std::string_view shown) override { titles.emplace_back(shown); }
    void hold_sound() override {
        EXPECT_FALSE(sound_held);
        sound_held = true;
        ++holds;
    }
    // The device plays again `restart_takes` after it was asked to, with a wake-up then.
    void restart_sound() override {
        EXPECT_TRUE(sound_held);
        restarted_at_ = wall_ + restart_takes;
    }
    bool sound_restarted() override { return !restarted_at_ || wall_ >= *restarted_at_; }
    void resume_sound(Nanoseconds frozen) override {
        EXPECT_TRUE(sound_held);
        EXPECT_TRUE(restarted_at_ && wall_ >= *restarted_at_) << "resumed before the device played";
        sound_held = false;
        restarted_at_.reset();
        frozen_in_all += frozen;
    }

    int waits = 0;
    int presents = 0;
    int new_machines = 0;  // told before each game
    int tones = 0;
    hosts::Banner banner;                          // to be shown
    hosts::Banner shown_banner;                    // shown by the last present
    std::vector<hosts::Banner> presented_banners;  // each once as long as it stayed
    hosts::Banner note;                            // to be shown
    hosts::ShownPointer pointer;                   // to be shown
    std::vector<Frame> frames;                     // every present that drew
    std::vector<std::string> titles;               // as shown, in order
    bool sound_held = false;
    int holds = 0;
    Nanoseconds frozen_in_all = 0;
    Nanoseconds restart_takes = 0;
    int held_forever_waits = 0;
    int held_timed_waits = 0;

  private:
    void hear(bool /*on*/) override {}
    // Puts what has happened by now into `inbox`; whether anything had.
    bool deliver(realtime::Inbox& inbox);

    Nanoseconds wall_ = kEpoch;
    std::deque<Happening> happenings_;
    Nanoseconds sound_starts_;
    std::optional<Nanoseconds> restarted_at_;  // when the device plays again after a freeze
    std::int64_t speed_;
    bool hidden_ = false;
    Nanoseconds last_present_ = 0;
    platform::Framebuffer shown_{};
};

}  // namespace plim::testing
