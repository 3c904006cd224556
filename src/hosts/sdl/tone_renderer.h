#pragma once
// Renders the speaker's timeline into samples: each tone a band-limited square wave of its
// frequency from its start frame to its end frame, back-to-back tones joined without a gap and
// with the phase running on, short ramps where the sound starts from or falls to silence, then a
// DC blocker and an optional small-speaker low-pass. Silence is level 0.

#include <cstdint>
#include <span>

#include "hosts/sdl/band_limited_square.h"
#include "hosts/sdl/speaker_filters.h"
#include "hosts/sdl/tone_timeline.h"

namespace plim::sdl {

struct SoundSettings {
    float level = 0.25f;   // the square's height, of full scale
    bool low_pass = true;  // roll off the highs like a small speaker
};

class ToneRenderer {
  public:
    // Frames of the ramp at a start from silence and at a fall to silence (1 ms).
    static constexpr int kRampFrames = 48;
    // How far the timeline may stray from where it should be before it is moved back, and how
    // far before it is moved even in the middle of a tone.
    static constexpr std::int64_t kDeadBandFrames = 480;
    static constexpr std::int64_t kFarOffFrames = 4800;

    explicit ToneRenderer(SoundSettings settings);

    // The timeline frame that the next rendered frame belongs to (the wave itself comes out
    // BandLimitedSquare::kStepHalfWidth frames later).
    std::int64_t position() const { return position_; }

    // Renders the next frames of the timeline, taking the events that fall due from the queue.
    void render(std::span<float> out, ToneQueue& queue);

    // Moves the timeline to `target`, the frame that should be heard next, when it has strayed
    // beyond the dead band: only while silent, so no tone is cut or stretched, unless it is far
    // off. Never skips over an event still queued.
    void follow(std::int64_t target, const ToneQueue& queue);

  private:
    float next_frame(ToneQueue& queue);

    SoundSettings settings_;
    BandLimitedSquare square_;
    DcBlocker dc_blocker_;
    OnePoleLowPass low_pass_;
    std::int64_t position_ = 0;
    int frequency_hz_ = 0;        // of the latest tone
    std::int64_t end_frame_ = 0;  // where the latest tone ends
    double sounding_hz_ = 0;      // what the oscillator plays, kept through the fall to silence
    float envelope_ = 0;
    std::int64_t quiet_frames_ = 0;  // since the envelope reached 0
};

}  // namespace plim::sdl
