#pragma once
// The audio device: SDL's audio thread renders the speaker's timeline a fixed delay behind the
// emulated clock, from the tones that the program's thread queues.

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "hosts/sdl/frame_stats.h"
#include "hosts/sdl/tone_renderer.h"
#include "hosts/sdl/tone_timeline.h"

namespace plim::sdl {

class AudioOutput {
  public:
    // Opens the default device, or says on `err` in one line why there is no sound and gives
    // nothing. `start`: the wall-clock moment at which emulated time 0 falls; `stats`, when
    // given, takes the timing of each buffer.
    static std::unique_ptr<AudioOutput> open(ToneFeed& feed, SoundSettings sound,
                                             FrameStats* stats, std::ostream& err,
                                             std::function<void()> on_start);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    SDL_AudioDeviceID device() const { return device_; }
    std::optional<std::chrono::steady_clock::time_point> started_at() const;

  private:
    AudioOutput(ToneFeed& feed, SoundSettings sound, FrameStats* stats,
                std::function<void()> on_start)
        : feed_(feed), renderer_(sound), stats_(stats), on_start_(std::move(on_start)) {}
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void fill(float* frames, int count);

    ToneFeed& feed_;
    ToneRenderer renderer_;
    FrameStats* stats_;
    std::function<void()> on_start_;
    std::atomic<std::int64_t> started_ns_{-1};
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace plim::sdl
