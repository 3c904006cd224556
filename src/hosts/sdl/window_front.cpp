/*
 * Joins the window, the optional audio output and the wall clock: it presents frames, places the
 * speaker's changes on the audio timeline and sorts SDL events into the inbox or acts on them.
 * Tones are placed relative to the moment the device started, less all the time spent frozen, so
 * resume_sound must add each freeze before later tones are played. Audio may be missing from the
 * beginning or dropped when its device is removed, and each sound method checks for that.
 */
#include "hosts/sdl/window_front.h"

#include "hosts/sdl/key_mapping.h"
#include "hosts/sound/audio_format.h"

namespace plim::sdl {

using platform::Nanoseconds;

WindowFront::WindowFront(Window& window, std::unique_ptr<AudioOutput> audio, sound::ToneFeed& tones,
                         const realtime::SteadyWallClock& clock, FrameStats* stats,
                         std::ostream& err)
    : window_(window),
      audio_(std::move(audio)),
      tones_(tones),
      clock_(clock),
      stats_(stats),
      err_(err),
      frame_period_(window.refresh_period()) {}

// The wall time at which the audio device started, or nothing while it has not. Without audio
// there is no device to wait for, so the present moment serves.
std::optional<Nanoseconds> WindowFront::start_moment() {
    if (!audio_) {
        return clock_.now();
    }
    const auto started = audio_->started_at();
    if (!started) {
        return std::nullopt;
    }
    return realtime::SteadyWallClock::wall_of(*started);
}

bool WindowFront::present(const platform::Machine& machine) {
    const auto began = realtime::SteadyWallClock::Clock::now();
    const bool presented =
        window_.present(machine.vga.framebuffer(), machine.vga.palette(), machine.mouse.shape(),
                        machine.mouse.visible(), machine.mouse.position());
    // A call that drew nothing is not counted as a frame; for the others the measured span covers
    // the whole of Window::present.
    if (stats_ && presented) {
        stats_->presented(began, realtime::SteadyWallClock::Clock::now(), machine.mouse.visible(),
                          machine.mouse.position());
    }
    return presented;
}

void WindowFront::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    if (!audio_) {
        return;
    }
    const auto started = audio_->started_at();
    if (!started) {
        return;  // the device never started: nothing would hear the tones
    }
    // Frames of the speaker's timeline, which starts when the device took its first samples and
    // stands still while the machine is frozen.
    const Nanoseconds offset =
        origin - realtime::SteadyWallClock::wall_of(*started) - frozen_in_all_;
    // With the origin at 5 s, the device started at 2 s and 1 s frozen, the offset is 2 s, and a
    // change starting at 10 ms lands on the frame for 2.010 s. Start and end are each converted
    // from the full time, not from a length in frames, so a change that begins exactly where the
    // one before ends gets the same frame, with no gap or overlap from rounding.
    for (const auto& change : changes) {
        // A full queue means the audio thread has stalled; the tone is dropped, not waited for.
        tones_.events.push({sound::frame_at(offset + change.start),
                            sound::frame_at(offset + change.start + change.length),
                            change.frequency_hz});
    }
}

// The choice is stored even when there is no audio output to mute.
void WindowFront::set_sound_on(bool on) {
    sound_on_ = on;
    if (audio_) {
        audio_->set_muted(!on);
    }
}

void WindowFront::hold_sound() {
    if (audio_) {
        audio_->hold();
    }
}

void WindowFront::resume_sound(Nanoseconds frozen) {
    // The output gets the difference of two converted totals, not the converted length of this
    // freeze, so rounding errors never add up and the output stays in step with the offset used in
    // play. If frames were rounded down, two freezes of 1.5 frames would pass on 1 and then 2,
    // making 3; converted singly they would make only 2.
    const std::int64_t held_before = sound::frame_at(frozen_in_all_);
    frozen_in_all_ += frozen;
    if (audio_) {
        audio_->resume(sound::frame_at(frozen_in_all_) - held_before);
    }
}

void WindowFront::handle(const SDL_Event& event, realtime::Inbox& inbox) {
    switch (event.type) {
        case SDL_QUIT:
            inbox.quit_exit_code = 0;
            break;
        case SDL_KEYDOWN:
            // Only the first press of a held key counts, so the full-screen key toggles once.
            if (event.key.repeat != 0) {
                break;
            }
            if (toggles_fullscreen(event.key.keysym)) {
                window_.toggle_fullscreen();
            } else {
                inbox.keys.push_back(machine_key(event.key.keysym));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A flag, not a count: several clicks before the inbox is cleared are one.
            inbox.clicked = true;
            break;
        case SDL_MOUSEMOTION:
            inbox.pointer = window_.pointer_at(event.motion.x, event.motion.y);
            if (stats_) {
                stats_->pointer_moved(realtime::SteadyWallClock::Clock::now());
            }
            break;
        case SDL_WINDOWEVENT:
            handle_window_event(event.window, inbox);
            break;
        case SDL_AUDIODEVICEREMOVED:
            // Removal is announced for any device, so the identifier must match the one in use,
            // and recording devices are ruled out first.
            if (audio_ && event.adevice.iscapture == 0 && event.adevice.which == audio_->device()) {
                // From here on play, hold_sound and resume_sound send nothing to a device, and
                // start_moment answers with the current time.
                audio_.reset();
                err_ << "plim: the sound device went away; playing on without sound\n";
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            window_.recreate_textures();
            break;
        case SDL_RENDER_TARGETS_RESET:
            window_.repaint_all();
            break;
        default:
            break;
    }
}

void WindowFront::handle_window_event(const SDL_WindowEvent& event, realtime::Inbox& inbox) {
    switch (event.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            inbox.went_away = true;
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // The new display may refresh at another rate, and the period is otherwise read only
            // in the constructor.
            frame_period_ = window_.refresh_period();
            window_.repaint_all();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            window_.repaint_all();
            break;
        default:
            break;
    }
}

}  // namespace plim::sdl
