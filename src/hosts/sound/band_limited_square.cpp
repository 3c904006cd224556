#include "hosts/sound/band_limited_square.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace plim::sound {
namespace {

// The band-limited unit step, tabulated from -kStepHalfWidth to +kStepHalfWidth frames around
// the edge: the running integral of a Kaiser-windowed sinc whose cut-off lies a little below half
// the sample rate, so that what lies above it is gone before it could fold back.
class StepTable {
  public:
    static constexpr int kHalfWidth = BandLimitedSquare::kStepHalfWidth;
    static constexpr int kPointsPerFrame = 64;
    static constexpr double kCutOff = 0.45;  // of the sample rate
    static constexpr double kKaiserBeta = 8.6;

    StepTable() : values_(2 * kHalfWidth * kPointsPerFrame + 1) {
        // Trapezoidal integration on a grid eight times finer than the table.
        constexpr int kSubSteps = 8;
        const double dx = 1.0 / (kPointsPerFrame * kSubSteps);
        double sum = 0;
        double previous = impulse(-kHalfWidth);
        values_[0] = 0;
        for (std::size_t i = 1; i < values_.size(); ++i) {
            for (int s = 1; s <= kSubSteps; ++s) {
                const double x = -kHalfWidth + ((static_cast<double>(i) - 1) * kSubSteps + s) * dx;
                const double current = impulse(x);
                sum += (previous + current) * dx / 2;
                previous = current;
            }
            values_[i] = sum;
        }
        for (auto& value : values_) {
            value /= sum;  // the step ends at exactly 1
        }
    }

    // How far the band-limited step differs from the plain step at `x` frames from the edge.
    double residual(double x) const {
        const double position = (x + kHalfWidth) * kPointsPerFrame;
        const auto index = static_cast<std::size_t>(position);
        if (index + 1 >= values_.size()) {
            return 0;
        }
        const double fraction = position - static_cast<double>(index);
        const double step = values_[index] + (values_[index + 1] - values_[index]) * fraction;
        return step - (x >= 0 ? 1.0 : 0.0);
    }

  private:
    static double bessel_i0(double x) {
        double term = 1;
        double sum = 1;
        for (int k = 1; k < 50 && term > 1e-12 * sum; ++k) {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    }

    static double impulse(double x) {
        const double relative = x / kHalfWidth;
        if (std::abs(relative) >= 1) {
            return 0;
        }
        const double window =
            bessel_i0(kKaiserBeta * std::sqrt(1 - relative * relative)) / bessel_i0(kKaiserBeta);
        const double arg = 2 * kCutOff * x;
        const double sinc =
            arg == 0 ? 1 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
        return 2 * kCutOff * sinc * window;
    }

    std::vector<double> values_;
};

const StepTable& step_table() {
    static const StepTable table;
    return table;
}

}  // namespace

void BandLimitedSquare::add_step(double edge, float size) {
    // The step reaches kStepHalfWidth frames to either side of the edge, which lies after frame_.
    const auto& table = step_table();
    const auto last = static_cast<std::int64_t>(std::floor(edge)) + kStepHalfWidth;
    for (std::int64_t n = last - 2 * kStepHalfWidth + 1; n <= last; ++n) {
        const double correction = table.residual(static_cast<double>(n) - edge);
        pending_[static_cast<std::size_t>(n) & (kBufferFrames - 1)] +=
            static_cast<float>(size * correction);
    }
}

float BandLimitedSquare::next(double frequency_hz, float level) {
    pending_[static_cast<std::size_t>(frame_) & (kBufferFrames - 1)] +=
        phase_ < 0.5 ? level : -level;
    // The edge, if any, on the way to the next frame: at most one, as the frequency stays below
    // half the sample rate.
    const double increment = frequency_hz / sample_rate_hz_;
    const double before = phase_;
    phase_ += increment;
    if (before < 0.5 && phase_ >= 0.5) {
        add_step(static_cast<double>(frame_) + (0.5 - before) / increment, -2 * level);
    } else if (phase_ >= 1) {
        add_step(static_cast<double>(frame_) + (1 - before) / increment, 2 * level);
        phase_ -= 1;
    }
    // Nothing later reaches back this far: the frame is complete.
    auto& out = pending_[static_cast<std::size_t>(frame_ - kStepHalfWidth) & (kBufferFrames - 1)];
    const float sample = out;
    out = 0;
    ++frame_;
    return sample;
}

}  // namespace plim::sound
