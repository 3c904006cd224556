#pragma once
// A square-wave oscillator whose edges are band-limited steps (a windowed-sinc step, added where
// each edge falls between two samples), so that even tones near the top of the range do not
// alias. The steps reach a few samples before each edge, so the wave comes out a fixed number of
// frames late.

#include <array>
#include <cstdint>

namespace plim::sound {

class BandLimitedSquare {
  public:
    // Half the width of a band-limited step, in frames; also the oscillator's latency.
    static constexpr int kStepHalfWidth = 16;

    explicit BandLimitedSquare(double sample_rate_hz) : sample_rate_hz_(sample_rate_hz) {}

    // Adds one frame of the wave at `frequency_hz` (below half the sample rate) at `level`, and
    // returns the frame kStepHalfWidth frames earlier. The phase runs on across changes of
    // frequency and level, so back-to-back tones join without a step; level 0 gives silence.
    float next(double frequency_hz, float level);

  private:
    static constexpr std::size_t kBufferFrames = 64;  // a power of two above 2 x kStepHalfWidth
    // Adds a band-limited step of `size` at `edge`, a frame number with a fraction.
    void add_step(double edge, float size);

    double sample_rate_hz_;
    double phase_ = 0;  // at frame_, in periods: high below 0.5, low from 0.5
    std::int64_t frame_ = 0;
    std::array<float, kBufferFrames> pending_{};
};

}  // namespace plim::sound
