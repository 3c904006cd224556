/*
 * Moves a fake wall clock through a list of happenings and fails the test when the host acts at a
 * wrong moment. Time passes only through wait_until, which jumps to the deadline or the next
 * wake-up, and through a stall met in deliver, which hands over what has fallen due. present and
 * play read the same clock to judge the pace of frames and the lateness of tones. The happenings
 * must come in order of time, since only the front one is looked at.
 */
#include "fake_world.h"

#include <tuple>

namespace plim::testing {

using platform::kForever;

FakeWorld::FakeWorld(std::vector<Happening> happenings, Nanoseconds sound_starts,
                     std::int64_t speed)
    : happenings_(happenings.begin(), happenings.end()),
      sound_starts_(sound_starts),
      speed_(speed) {
    // Happenings at 0 take hold before the first wait, so a world can begin hidden; input among
    // them goes into an inbox that is dropped.
    realtime::Inbox before_the_start;
    deliver(before_the_start);
}

void FakeWorld::wait_until(Nanoseconds until, realtime::Inbox& inbox) {
    ++waits;
    if (sound_held) {
        (until == kForever ? held_forever_waits : held_timed_waits) += 1;
    }
    // What is already due ends the wait with no time passing, and so does a deadline already
    // reached, which keeps the clock from going back.
    if (deliver(inbox) || until <= wall_) {
        return;
    }
    Nanoseconds next = happenings_.empty() ? kForever : kEpoch + happenings_.front().at;
    if (since_start() < sound_starts_) {
        next = std::min(next, kEpoch + sound_starts_);  // the audio thread's wake-up
    }
    if (restarted_at_ && wall_ < *restarted_at_) {
        next = std::min(next, *restarted_at_);  // and again after a restart
    }
    if (until == kForever && next == kForever) {
        ADD_FAILURE() << "the host waits for ever at " << since_start();
        // Nothing could end this wait, so a quit gives the host a way out instead of a test that
        // hangs.
        inbox.quit_exit_code = 99;
        return;
    }
    wall_ = std::min(until, next);
    deliver(inbox);
}

bool FakeWorld::present(const platform::Machine& machine) {
    if (hidden_) {
        ADD_FAILURE() << "a frame presented while hidden";
    }
    const Frame frame{since_start(), banner, note, pointer, machine.mouse.position()};
    if (machine.vga.framebuffer() == shown_ && !frames.empty() &&
        std::tie(frame.banner, frame.note, frame.pointer, frame.machine_pointer) ==
            std::tie(frames.back().banner, frames.back().note, frames.back().pointer,
                     frames.back().machine_pointer)) {
        // A repeat of the last frame counts as no present, so the pace check below never sees it.
        return false;
    }
    // The display refreshes at the system's pace, whatever the clock's.
    if (presents > 0 && wall_ - last_present_ < frame_period() * speed_ * 9 / 10) {
        // At speed 1 the least gap is 16 666 667 * 9 / 10 = 15 000 000 ns; at speed 10 it is 150
        // 000 003 ns.
        ADD_FAILURE() << "two frames within a display refresh at " << since_start();
    }
    if (banner.shown() && banner != shown_banner) {
        presented_banners.push_back(banner);
    }
    // Noted for a hidden banner too, so one that goes and comes back is listed twice.
    shown_banner = banner;
    frames.push_back(frame);
    shown_ = machine.vga.framebuffer();
    last_present_ = wall_;
    ++presents;
    return true;
}

void FakeWorld::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    for (const auto& change : changes) {
        // A tone reaches the front before the wall clock reaches its start.
        EXPECT_LE(wall_, origin + change.start) << "tone of " << change.frequency_hz << " Hz";
        ++tones;
    }
}

bool FakeWorld::deliver(realtime::Inbox& inbox) {
    bool any = false;
    while (!happenings_.empty() && kEpoch + happenings_.front().at <= wall_) {
        // A copy, because the pointers taken from it below must outlive the pop.
        const auto what = happenings_.front().what;
        happenings_.pop_front();
        any = true;
        if (const auto* position = std::get_if<platform::PointerPosition>(&what)) {
            inbox.pointer = *position;
        } else if (const auto* key = std::get_if<platform::Key>(&what)) {
            inbox.keys.push_back(*key);
        } else if (const auto* quit = std::get_if<Quit>(&what)) {
            inbox.quit_exit_code = quit->exit_code;
        } else if (const auto* stall = std::get_if<Stall>(&what)) {
            // The loop reads the clock afresh: a 50 ms stall at 100 ms also brings in a key due at
            // 120 ms.
            wall_ += stall->length;
        } else if (const auto* hide = std::get_if<Hide>(&what)) {
            hidden_ = hide->hidden;
        } else if (std::holds_alternative<Click>(what)) {
            inbox.clicked = true;
        } else if (const auto* touch = std::get_if<Touch>(&what)) {
            inbox.pointer = touch->at;
            inbox.touched = true;
        } else {
            inbox.went_away = true;
        }
    }
    return any;
}

}  // namespace plim::testing
