// The page's speaker: a WebAssembly module of its own, without JavaScript glue, that the page's
// audio worklet (site/speaker_worklet.js) runs on the browser's audio thread. It plays the
// speaker's timeline through the window's renderer and filters (hosts/sound), each render
// quantum when the audio context's frame clock has it due. Its functions take frames as doubles,
// which JavaScript numbers hold exactly.

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>

#include "hosts/sound/audio_format.h"
#include "hosts/sound/context_origin.h"
#include "hosts/sound/sound_settings.h"
#include "hosts/sound/timeline_playback.h"
#include "hosts/sound/tone_timeline.h"

namespace {

using plim::sound::kSampleRateHz;

// Frames of the audio worklet's render quantum.
constexpr int kQuantumFrames = 128;

struct Speaker {
    explicit Speaker(int volume_percent)
        : playback(plim::sound::SoundSettings{.level = plim::sound::level_at(volume_percent)}) {}

    plim::sound::TimelinePlayback playback;
    plim::sound::ToneQueue tones;
    plim::sound::ContextOrigin origin;
    float quantum[kQuantumFrames] = {};
};

std::int64_t whole(double frames) {
    return static_cast<std::int64_t>(frames);
}

}  // namespace

extern "C" {

// A speaker for a context that renders at `sample_rate_hz`, as loud as `volume_percent` (0 to
// 100; below 0, the default): nothing unless that is the renderer's rate.
__attribute__((export_name("plim_speaker_new"))) Speaker* plim_speaker_new(int sample_rate_hz,
                                                                           int volume_percent) {
    if (sample_rate_hz != kSampleRateHz) {
        return nullptr;
    }
    return new (std::nothrow)
        Speaker(volume_percent < 0 ? plim::sound::kDefaultVolumePercent : volume_percent);
}

// The timeline starts at `wall_ms` of the page's clock (performance.now()).
__attribute__((export_name("plim_speaker_start"))) void plim_speaker_start(Speaker* speaker,
                                                                           double wall_ms) {
    speaker->origin.start_at(wall_ms);
}

// The context's clock is `ahead_s` seconds ahead of the page's, as last read.
__attribute__((export_name("plim_speaker_clock"))) void plim_speaker_clock(Speaker* speaker,
                                                                           double ahead_s) {
    speaker->origin.clock_read(ahead_s);
}

// A tone (frequency above 0) from timeline frame `start` to `end`, or silence from `start` (0),
// after those queued before. A full queue drops it.
__attribute__((export_name("plim_speaker_tone"))) void plim_speaker_tone(Speaker* speaker,
                                                                         double start, double end,
                                                                         int frequency_hz) {
    speaker->tones.push({whole(start), whole(end), frequency_hz});
}

// The machine froze: silence, and the timeline stands still, a tone cut short waiting...
__attribute__((export_name("plim_speaker_hold"))) void plim_speaker_hold(Speaker* speaker) {
    speaker->playback.hold();
}

// ... to go on where it stood, the timeline now `frames` further behind the context's clock.
__attribute__((export_name("plim_speaker_resume"))) void plim_speaker_resume(Speaker* speaker,
                                                                             double frames) {
    speaker->playback.resume(whole(frames));
}

// Silence, or the sound again (`on`); the timeline runs on either way.
__attribute__((export_name("plim_speaker_sound"))) void plim_speaker_sound(Speaker* speaker,
                                                                           int on) {
    speaker->playback.set_heard(on != 0);
}

// Renders the quantum that begins at frame `frame` of the context's clock into the buffer that
// plim_speaker_quantum gives; silence until the timeline's start on it is known.
__attribute__((export_name("plim_speaker_render"))) void plim_speaker_render(Speaker* speaker,
                                                                             double frame) {
    const std::span<float> out(speaker->quantum);
    const auto origin = speaker->origin.frame();
    if (!origin) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    speaker->playback.fill(out, whole(frame) - *origin, speaker->tones);
}

// Where plim_speaker_render puts its kQuantumFrames samples, in the module's memory.
__attribute__((export_name("plim_speaker_quantum"))) float* plim_speaker_quantum(Speaker* speaker) {
    return speaker->quantum;
}
}
