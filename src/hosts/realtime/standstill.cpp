/*
 * Keeps a banner over the machine's last screen and sleeps until a key, a click or a quit settles
 * what comes next. Each turn of hold() looks for a quit, presents what has changed, waits, and
 * then reads what the wait put in the inbox. Every way out passes through take_banner_off(), which
 * readies the display and the note for what follows. After a quit by key, present_now() also puts
 * the bare screen up before the exit code goes back.
 */
#include "hosts/realtime/standstill.h"

#include <algorithm>

#include "hosts/realtime/host_keys.h"

namespace plim::realtime {

using platform::kForever;
using platform::Nanoseconds;

Standstill::Standstill(Surroundings surroundings, FramePace& frames, SoundNote& note)
    : clock_(surroundings.clock),
      events_(surroundings.events),
      display_(surroundings.display),
      sound_(surroundings.sound),
      pointing_(surroundings.pointing),
      frames_(frames),
      note_(note) {}

std::optional<int> Standstill::hold(const platform::Machine& machine, State state,
                                    const hosts::Banner& end_banner,
                                    platform::PointerPosition pointer, Inbox& inbox) {
    const auto banner = [&] {
        return state == State::Frozen ? hosts::pause_banner(sound_.sound_on(), pointing_)
                                      : end_banner;
    };
    // A finger points only while it touches: no pointer stays over the banner where it last was.
    const auto players = [&](platform::PointerPosition at) {
        return pointing_ == hosts::Pointing::Touch ? hosts::no_pointer()
                                                   : hosts::players_pointer(at);
    };
    display_.show_banner(banner());
    display_.show_pointer(players(inbox.pointer.value_or(pointer)));
    bool to_show = true;
    // Input from before the banner must not answer it: a click still in the inbox would end the
    // standstill after the first wait. A quit code is kept, and the loop looks for it first.
    inbox.keys.clear();
    inbox.clicked = false;
    for (;;) {
        // A quit may have come with the request to stand still, in the same wait.
        if (inbox.quit_exit_code) {
            take_banner_off(Next::End);
            return inbox.quit_exit_code;
        }
        const Nanoseconds wall = clock_.now();
        // expire() stands on the left so that it runs even when a frame is already owed; the other
        // way round, the short circuit would skip it.
        to_show = note_.expire(wall) || to_show;
        Nanoseconds wake = note_.deadline();
        // While the display is not shown, to_show stays set, so the change is presented on the
        // first pass that finds it shown.
        if (display_.shown() && (to_show || display_.needs_repaint())) {
            const Nanoseconds frame_due = frames_.present(machine, wall);
            // A finite time means that the frame still waits for its turn, so it stays owed and
            // the sleep ends by then: with the note due at 900 and the frame at 400, the wait ends
            // at 400.
            to_show = frame_due != kForever;
            wake = std::min(wake, frame_due);  // the picture once the display's refresh allows
        }
        events_.wait_until(wake, inbox);
        if (inbox.pointer) {
            display_.show_pointer(players(*inbox.pointer));
            to_show = true;
        }
        bool go_on = inbox.clicked;
        bool quit = false;
        // The whole batch is read before anything is decided, so a quit wins over a click or
        // another key from the same wait.
        for (const platform::Key& key : inbox.keys) {
            // Tested ahead of the ordinary keys, or switching the sound while frozen would also
            // play on.
            if (is_key(key, kSoundKey)) {
                note_.toggle(clock_.now());
                display_.show_banner(banner());
                to_show = true;
            } else if (is_key(key, kQuitKey) || (state == State::Ended && is_key(key, kPauseKey))) {
                quit = true;
            } else if (key.kind == platform::KeyKind::Ordinary) {
                // Frozen, any key plays on; after the end, Enter plays again.
                go_on = go_on || state == State::Frozen || is_key(key, kPlayAgainKey);
            }
        }
        // Emptied before either return, so that no key or click which made the choice reaches the
        // play that follows.
        inbox.keys.clear();
        inbox.clicked = false;
        inbox.went_away = false;
        if (quit) {
            // What stays on the screen is what the program left there.
            take_banner_off(Next::End);
            present_now(machine, inbox);
            return 0;
        }
        if (go_on) {
            take_banner_off(state == State::Frozen ? Next::PlayOn : Next::NewGame);
            return std::nullopt;
        }
    }
}

void Standstill::take_banner_off(Next next) {
    display_.show_banner({});
    display_.show_pointer(next == Next::End ? hosts::no_pointer() : hosts::machines_pointer());
    if (next != Next::PlayOn) {
        note_.take_off();
    }
}

void Standstill::present_now(const platform::Machine& machine, Inbox& inbox) {
    // An event may end the wait before the frame is due, so each turn reads the clock anew and
    // tries again until nothing is held back.
    while (display_.shown() && !inbox.quit_exit_code) {
        const Nanoseconds frame_due = frames_.present(machine, clock_.now());
        if (frame_due == kForever) {
            return;
        }
        events_.wait_until(frame_due, inbox);
    }
}

}  // namespace plim::realtime
