#pragma once
// The program's side of the window host: spends emulated time in step with the wall clock,
// sleeping while the program is ahead, hands over frames and tones, and takes the input that the
// window collected. It makes no SDL call: it runs on the program's thread.

#include <memory>
#include <optional>
#include <ostream>

#include "hosts/sdl/pacer.h"
#include "hosts/sdl/thread_exchange.h"
#include "hosts/sdl/tone_timeline.h"
#include "platform/host.h"

namespace plim::sdl {

class RealTimeHost final : public platform::Host {
  public:
    // `start`: the wall-clock moment at which emulated time 0 falls. Printed text goes to `out`,
    // run-time errors to `err`.
    RealTimeHost(ThreadExchange& exchange, ToneFeed& tones,
                 ThreadExchange::WallClock::time_point start, std::ostream& out, std::ostream& err);

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override;
    void record(platform::Machine& machine, const platform::Event& event) override;

  private:
    platform::Nanoseconds wall_now() const;
    // Returns whether a key was pressed.
    bool take_input(platform::Machine& machine);
    void send_tones(platform::Machine& machine);
    void offer_frame_when_due(const platform::Machine& machine, platform::Nanoseconds wall);
    // When the screen is next looked at for a frame to offer.
    platform::Nanoseconds next_frame_check() const;

    ThreadExchange& exchange_;
    ToneFeed& tones_;
    ThreadExchange::WallClock::time_point start_;
    std::ostream& out_;
    std::ostream& err_;
    Pacer pacer_;
    // Whether the program may have changed the screen since the last frame was considered.
    bool screen_touched_ = true;
    platform::Nanoseconds next_frame_due_ = 0;
    // Since when the pointer has been hidden, while the last frame offered showed it.
    std::optional<platform::Nanoseconds> hidden_since_;
    std::unique_ptr<FrameSnapshot> last_frame_;
};

}  // namespace plim::sdl
