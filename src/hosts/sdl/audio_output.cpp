/*
 * Opens SDL's default audio device and fills its buffers from the tone timeline on SDL's audio
 * thread. The main thread's calls do not touch the timeline: they leave requests in atomics, which
 * fill() takes up at the start of its next buffer. A freeze goes through hold(), restart() and
 * resume() in that order. In the other direction, fill() publishes the start time and the running
 * state for the main thread to read.
 */
#include "hosts/sdl/audio_output.h"

#include <algorithm>
#include <span>

#include "hosts/sound/audio_format.h"

namespace plim::sdl {

std::unique_ptr<AudioOutput> AudioOutput::open(sound::ToneFeed& feed, sound::SoundSettings sound,
                                               FrameStats* stats, std::ostream& err,
                                               std::function<void()> on_start) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err << "plim: no sound (" << SDL_GetError() << "); playing on without it\n";
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(feed, sound, stats, std::move(on_start)));
    SDL_AudioSpec wanted{};
    wanted.freq = sound::kSampleRateHz;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = sound::kBufferFrames;
    wanted.callback = &AudioOutput::fill;
    // The callback gets this bare pointer, so the object must keep its address and outlive the
    // open device.
    wanted.userdata = output.get();
    // No changes allowed: SDL converts to whatever the device plays.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (output->device_ == 0) {
        err << "plim: no sound (" << SDL_GetError() << "); playing on without it\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused, so no buffer is asked for until this call, when device_ is
    // already set.
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    // Closing ends the callbacks before the members they use are destroyed.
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
    // The size comes in bytes and there is one channel: 2048 bytes are 512 floats, and so 512
    // frames.
    static_cast<AudioOutput*>(self)->fill(reinterpret_cast<float*>(stream),
                                          bytes / static_cast<int>(sizeof(float)));
}

void AudioOutput::hold() {
    holding_.store(true, std::memory_order_release);
    SDL_PauseAudioDevice(device_, 1);
    // Cleared after the pause, so that a buffer taken just before it cannot leave the flag set.
    running_.store(false, std::memory_order_release);
}

void AudioOutput::restart() {
    // Set before the device runs again, so that its first buffer already finds the request.
    restarting_.store(true, std::memory_order_release);
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::resume(std::int64_t frames) {
    held_frames_.fetch_add(frames, std::memory_order_relaxed);
    holding_.store(false, std::memory_order_release);
}

void AudioOutput::fill(float* frames, int count) {
    const auto now = Clock::now();
    const std::span<float> out(frames, static_cast<std::size_t>(count));
    if (restarting_.exchange(false, std::memory_order_acq_rel)) {
        playback_.restart();
    }
    // What the main thread asked of the timeline, as the timeline takes it.
    sound::TimelinePlayback& timeline = playback_.timeline();
    // Read once, so that one buffer is held or played as a whole even if the main thread changes
    // the flag meanwhile.
    const bool holding = holding_.load(std::memory_order_acquire);
    if (holding) {
        timeline.hold();
    } else {
        const std::int64_t held = held_frames_.load(std::memory_order_relaxed);
        // The total only grows, and the timeline gets what is new in it: after holds of 480 and
        // 960 frames the total is 1440, of which 480 were taken, so 960 go on. Without a new hold
        // the difference is 0.
        timeline.resume(held - held_taken_);
        held_taken_ = held;
    }
    timeline.set_heard(!muted_.load(std::memory_order_relaxed));
    const auto rendered = playback_.fill(out, now, feed_.events);
    // A buffer without a result counts neither as the start nor as running, and leaves no figures.
    if (!rendered) {
        return;
    }
    if (!running_.load(std::memory_order_relaxed)) {
        // True once only: the start time stays the same through later restarts, while running_ and
        // on_start_ come round again after each hold.
        if (started_ticks_.load(std::memory_order_relaxed) == kNotStarted) {
            const Clock::time_point started = *playback_.started_at();
            started_ticks_.store(started.time_since_epoch().count(), std::memory_order_release);
            if (stats_) {
                stats_->audio_started(started);
            }
        }
        // Stored before the call, so that whoever on_start_ wakes finds running() true.
        running_.store(true, std::memory_order_release);
        if (on_start_) {
            on_start_();
        }
    }
    if (stats_ && !holding) {
        stats_->audio_buffer(now, rendered->first_frame, rendered->due_frame, count,
                             rendered->starts);
    }
}

}  // namespace plim::sdl
