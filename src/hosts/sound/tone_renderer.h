#pragma once
// Renders the speaker's timeline into samples: each tone a band-limited square wave of its
// frequency from its start frame to its end frame, back-to-back tones joined without a gap and
// with the phase running on, short ramps where the sound starts from or falls to silence, then a
// DC blocker and an optional small-speaker low-pass. Silence is level 0, and cheap once the
// filters have come to rest. The timeline can be steered against the frames rendered: at once in
// silence, and, when it has strayed only a little, during a tone too, a frame now and then, so
// that no tone changes length by more than half a millisecond.

#include <array>
#include <cstdint>
#include <span>

#include "hosts/sound/band_limited_square.h"
#include "hosts/sound/sound_settings.h"
#include "hosts/sound/speaker_filters.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sound {

class ToneRenderer {
  public:
    // Frames of the ramp at a start from silence and at a fall to silence (1 ms).
    static constexpr int kRampFrames = 48;
    // The most tone starts kept of one render; a 20 ms buffer holds at most a dozen tones.
    static constexpr std::size_t kStartsKept = 32;
    // While a tone sounds the timeline moves on or holds a frame at most once in this many
    // frames (0.5 %), at most kMostStretchFrames in one tone, and only while it has strayed by
    // no more than kMostStrayStretched (2 ms: a drift of the device's clock; more, from a tone
    // queued late or a stall, waits for silence).
    static constexpr int kStretchSpacing = 200;
    static constexpr int kMostStretchFrames = 24;
    static constexpr std::int64_t kMostStrayStretched = 96;

    // The first frame rendered is `first_frame` of the timeline.
    ToneRenderer(SoundSettings settings, std::int64_t first_frame);

    // The timeline frame that the next rendered frame belongs to (the wave itself comes out
    // BandLimitedSquare::kStepHalfWidth frames later).
    std::int64_t position() const { return position_; }

    // Renders the next frames of the timeline, taking the events that fall due from the queue.
    // A tone queued after its start was rendered still plays whole, from now: the timeline steps
    // back to its start.
    void render(std::span<float> out, ToneQueue& queue);

    // The audible tones that began in the last render, in order (the first kStartsKept).
    std::span<const ToneStart> starts() const { return std::span(starts_).first(starts_count_); }

    // How many frames the timeline should move on (or back, below 0) beyond the frames rendered
    // from now on. In silence it moves at once, but never past the start of an event still
    // queued; while a tone sounds, a frame at a time as above.
    void set_correction(std::int64_t frames) { correction_ = frames; }

  private:
    bool sounding() const;
    // Nothing sounds and the last fall to silence is over: the timeline may jump.
    bool silent() const { return envelope_ == 0 && !sounding(); }
    void jump(const ToneQueue& queue);
    // How far the timeline moves over the next frame: 1, or 2 or 0 to steer it during a tone.
    std::int64_t step(const ToneQueue& queue);
    // Whether the output is 0 until the next tone: silent, the oscillator's last step has come
    // out and the filters have settled.
    bool at_rest() const;
    void take_due_events(ToneQueue& queue, std::size_t index);
    float next_frame(const ToneQueue& queue);

    SoundSettings settings_;
    BandLimitedSquare square_;
    DcBlocker dc_blocker_;
    OnePoleLowPass low_pass_;
    std::int64_t position_;
    int frequency_hz_ = 0;        // of the latest tone
    std::int64_t end_frame_ = 0;  // where the latest tone ends
    double sounding_hz_ = 0;      // what the oscillator plays, kept through the fall to silence
    float envelope_ = 0;
    std::int64_t quiet_frames_ = 0;  // since the envelope reached 0
    std::int64_t correction_ = 0;
    int since_stretch_ = 0;      // frames
    int stretched_in_tone_ = 0;  // frames, of the latest tone
    std::array<ToneStart, kStartsKept> starts_{};
    std::size_t starts_count_ = 0;
};

}  // namespace plim::sound
