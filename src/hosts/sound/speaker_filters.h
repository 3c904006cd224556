#pragma once
// The two gentle filters of the speaker's sound: a DC blocker far below the lowest tone (37 Hz),
// and a one-pole low-pass in the region where a small speaker rolls off.

namespace plim::sound {

class DcBlocker {
  public:
    DcBlocker(double corner_hz, double sample_rate_hz);
    float next(float in);
    // Whether it gives 0 for as long as it is given 0.
    bool at_rest() const { return previous_in_ == 0 && previous_out_ == 0; }

  private:
    float pole_;
    float previous_in_ = 0;
    float previous_out_ = 0;
};

class OnePoleLowPass {
  public:
    OnePoleLowPass(double corner_hz, double sample_rate_hz);
    float next(float in);
    // Whether it gives 0 for as long as it is given 0.
    bool at_rest() const { return state_ == 0; }

  private:
    float coefficient_;
    float state_ = 0;
};

}  // namespace plim::sound
