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
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<AudioOutput::Clock::time_point> AudioOutput::started_at() const {
    const Clock::rep ticks = started_ticks_.load(std::memory_order_acquire);
    if (ticks == kNotStarted) {
        return std::nullopt;
    }
    return Clock::time_point(Clock::duration(ticks));
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int bytes) {
    static_cast<AudioOutput*>(self)->fill(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::fill(float* frames, int count) {
    const auto now = Clock::now();
    const auto rendered = playback_.fill(std::span<float>(frames, static_cast<std::size_t>(count)),
                                         now, feed_.events);
    if (!rendered) {
        return;
    }
    if (started_ticks_.load(std::memory_order_relaxed) == kNotStarted) {
        const Clock::time_point started = *playback_.started_at();
        started_ticks_.store(started.time_since_epoch().count(), std::memory_order_release);
        if (stats_) {
            stats_->audio_started(started);
        }
        if (on_start_) {
            on_start_();
        }
    }
    if (stats_) {
        stats_->audio_buffer(now, rendered->first_frame, rendered->due_frame, count,
                             rendered->starts);
    }
}

}  // namespace plim::sdl
