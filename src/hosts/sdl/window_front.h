#pragma once
// What the player sees and hears of the machine in the window: the frames, the speaker through
// the audio device, and the meaning of the window's events for the program.

#include <SDL.h>

#include <memory>
#include <optional>
#include <ostream>
#include <span>

#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/realtime/surroundings.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/frame_stats.h"
#include "hosts/sdl/window.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sdl {

class WindowFront final : public realtime::Front {
  public:
    // `audio` may be missing (no sound); `stats` too (no figures kept).
    WindowFront(Window& window, std::unique_ptr<AudioOutput> audio, sound::ToneFeed& tones,
                const realtime::SteadyWallClock& clock, FrameStats* stats, std::ostream& err);

    std::optional<platform::Nanoseconds> start_moment() override;
    bool shown() const override { return window_.shown(); }
    bool needs_repaint() const override { return window_.repaint_pending(); }
    platform::Nanoseconds frame_period() const override { return frame_period_; }
    bool present(const platform::Machine& machine) override;
    void play(std::span<const platform::SpeakerChange> changes,
              platform::Nanoseconds origin) override;
    void show_banner(const hosts::Banner& banner) override { window_.show_banner(banner); }
    bool sound_on() const override { return sound_on_; }
    void set_sound_on(bool on) override;
    void hold_sound() override;
    void resume_sound(platform::Nanoseconds frozen) override;

    // Takes an event of the window: what it means for the program goes into `inbox`.
    void handle(const SDL_Event& event, realtime::Inbox& inbox);
    // Closes the audio device (before the window goes).
    void close_audio() { audio_.reset(); }

  private:
    void handle_window_event(const SDL_WindowEvent& event, realtime::Inbox& inbox);

    Window& window_;
    std::unique_ptr<AudioOutput> audio_;
    sound::ToneFeed& tones_;
    const realtime::SteadyWallClock& clock_;
    FrameStats* stats_;
    std::ostream& err_;
    platform::Nanoseconds frame_period_;
    bool sound_on_ = true;
    // Wall time the machine stood frozen in all: the speaker's timeline is that much behind the
    // device's clock.
    platform::Nanoseconds frozen_in_all_ = 0;
};

}  // namespace plim::sdl
