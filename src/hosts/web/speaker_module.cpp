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
    plim::sound::TimelineStandstill standstill;
    bool origin_known = false;
    std::int64_t origin_frame = 0;  // of the context's clock, at which timeline frame 0 is due
    bool muted = false;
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

// Timeline frame 0 is due at frame `frame` of the context's clock (before the playback delay).
__attribute__((export_name("plim_speaker_origin"))) void plim_speaker_origin(Speaker* speaker,
                                                                             double frame) {
    speaker->origin_known = true;
    speaker->origin_frame = whole(frame);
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
    speaker->standstill.holding = true;
}

// ... to go on where it stood, the timeline now `frames` further behind the context's clock.
__attribute__((export_name("plim_speaker_resume"))) void plim_speaker_resume(Speaker* speaker,
                                                                             double frames) {
    speaker->standstill.holding = false;
    speaker->standstill.held_frames += whole(frames);
}

// Silence, or the sound again (`on`); the timeline runs on either way.
__attribute__((export_name("plim_speaker_sound"))) void plim_speaker_sound(Speaker* speaker,
                                                                           int on) {
    speaker->muted = on == 0;
}

// Renders the quantum that begins at frame `frame` of the context's clock into the buffer that
// plim_speaker_quantum gives; silence until the origin is known.
__attribute__((export_name("plim_speaker_render"))) void plim_speaker_render(Speaker* speaker,
                                                                             double frame) {
    const std::span<float> out(speaker->quantum);
    if (!speaker->origin_known) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    speaker->playback.fill(out, whole(frame) - speaker->origin_frame, speaker->tones,
                           speaker->standstill);
    if (speaker->muted) {
        std::fill(out.begin(), out.end(), 0.0f);
    }
}

// Where plim_speaker_render puts its kQuantumFrames samples, in the module's memory.
__attribute__((export_name("plim_speaker_quantum"))) float* plim_speaker_quantum(Speaker* speaker) {
    return speaker->quantum;
}
}
