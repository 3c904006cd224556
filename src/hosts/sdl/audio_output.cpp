#include "hosts/sdl/audio_output.h"

#include <span>

#include "hosts/sdl/audio_format.h"

namespace plim::sdl {

std::unique_ptr<AudioOutput> AudioOutput::open(ToneFeed& feed, SoundSettings sound,
                                               FrameStats* stats, std::ostream& err,
                                               std::function<void()> on_start) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err << "plim: no sound (" << SDL_GetError() << "); playing on without it\n";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(feed, sound, stats, std::move(on_start)));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioOutput::fill;
    wanted.userdata = output.get();
    // No changes allowed: SDL converts to whatever the device plays.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->device_ == 0) {
        err << "plim: no sound (" << SDL_GetError() << "); playing on without it\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    feed.listening.store(true);
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    feed_.listening.store(false);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->fill(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

std::optional<std::chrono::steady_clock::time_point> AudioOutput::started_at() const {
    const std::int64_t ns = started_ns_.load(std::memory_order_acquire);
    if (ns < 0) {
        return std::nullopt;
    }
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

void AudioOutput::fill(float* frames, int count) {
    const std::int64_t now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
    if (started_ns_.load(std::memory_order_relaxed) < 0) {
        started_ns_.store(now_ns, std::memory_order_release);
        if (on_start_) {
            on_start_();
        }
    }
    const std::int64_t wall = now_ns - started_ns_.load(std::memory_order_relaxed);
    const std::int64_t lag = 0;
    const std::int64_t due = frame_at(wall) - kPlaybackDelayFrames;
    renderer_.follow(due, feed_.events);
    if (stats_) {
        const ToneEvent* next = feed_.events.front();
        const bool onset =
            next && next->frequency_hz != 0 && next->start_frame < renderer_.position() + count;
        stats_->audio_buffer(wall, renderer_.position(), lag, onset ? next->start_frame : -1);
    }
    renderer_.render(std::span<float>(frames, static_cast<std::size_t>(count)), feed_.events);
}

}  // namespace plim::sdl
