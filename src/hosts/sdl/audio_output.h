#pragma once
// The audio device: SDL's audio thread plays the speaker's timeline from the tones that the main
// thread queues, a fixed delay behind the wall clock, from the moment the device starts taking
// samples.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "hosts/sdl/frame_stats.h"
#include "hosts/sound/audio_playback.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sdl {

class AudioOutput {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens and starts the default device, or says on `err` in one line why there is no sound
    // and gives nothing. `stats`, when given, takes the timing of each buffer. `on_start` is
    // called on the audio thread when the device first asks for samples of its running clock
    // (after any it takes at once to fill its own buffer), and again each time it plays after a
    // restart(); it must be quick.
    static std::unique_ptr<AudioOutput> open(sound::ToneFeed& feed, sound::SoundSettings sound,
                                             FrameStats* stats, std::ostream& err,
                                             std::function<void()> on_start);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    SDL_AudioDeviceID device() const { return device_; }
    // When the device first asked for samples: the moment timeline frame 0 is due. Any thread.
    std::optional<Clock::time_point> started_at() const;

    // The machine froze: the timeline stands still, a tone cut short waiting to go on, and the
    // device stops: SDL feeds it silence without asking for buffers.
    void hold();
    // The device asks for buffers again, silence while the timeline still stands still; running()
    // once it has taken the first.
    void restart();
    bool running() const { return running_.load(std::memory_order_acquire); }
    // Plays on where the timeline stood, now `frames` further behind the device's clock.
    void resume(std::int64_t frames);
    // Silence, or the sound again; the timeline runs on either way.
    void set_muted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

  private:
    AudioOutput(sound::ToneFeed& feed, sound::SoundSettings sound, FrameStats* stats,
                std::function<void()> on_start)
        : feed_(feed), playback_(sound), stats_(stats), on_start_(std::move(on_start)) {}
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fill(float* frames, int count);

    static constexpr Clock::rep kNotStarted = -1;

    sound::ToneFeed& feed_;
    sound::SpeakerPlayback playback_;
    FrameStats* stats_;
    std::function<void()> on_start_;
    std::atomic<Clock::rep> started_ticks_{kNotStarted};  // since the steady clock's epoch
    std::atomic<bool> holding_{false};
    // Whether the device has taken a buffer since it started or was last restarted, and whether
    // its next buffer is the first after a restart.
    std::atomic<bool> running_{false};
    std::atomic<bool> restarting_{false};
    // Frames the timeline stood still in all, behind the device's clock; written before
    // `holding_` is cleared, so the audio thread that sees it cleared sees them. Of those, the
    // timeline has taken `held_taken_` (the audio thread's own).
    std::atomic<std::int64_t> held_frames_{0};
    std::int64_t held_taken_ = 0;
    std::atomic<bool> muted_{false};
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace plim::sdl
