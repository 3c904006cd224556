#include "hosts/sound/speaker_filters.h"

#include <cmath>
#include <numbers>

namespace plim::sound {
namespace {

// Far below the least step of a 16-bit device (3e-5): a filter's decay ends at 0 when it gets
// here, in about 0.4 s after a tone, and silence from then on costs nothing to render.
constexpr float kNegligible = 1e-6f;

}  // namespace

DcBlocker::DcBlocker(double corner_hz, double sample_rate_hz)
    : pole_(static_cast<float>(std::exp(-2 * std::numbers::pi * corner_hz / sample_rate_hz))) {}

float DcBlocker::next(float in) {
    previous_out_ = in - previous_in_ + pole_ * previous_out_;
    previous_in_ = in;
    if (std::abs(previous_out_) < kNegligible) {
        previous_out_ = 0;
    }
    return previous_out_;
}

OnePoleLowPass::OnePoleLowPass(double corner_hz, double sample_rate_hz)
    : coefficient_(
          static_cast<float>(1 - std::exp(-2 * std::numbers::pi * corner_hz / sample_rate_hz))) {}

float OnePoleLowPass::next(float in) {
    state_ += coefficient_ * (in - state_);
    if (std::abs(state_) < kNegligible) {
        state_ = 0;
    }
    return state_;
}

}  // namespace plim::sound
