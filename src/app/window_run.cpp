#include "app/window_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>

#include "app/run_setup.h"
#include "game/driver.h"
#include "hosts/headless/trace_writer.h"
#include "hosts/sdl/window_host.h"
#include "services/services.h"

namespace plim::app {
namespace {

constexpr int kUsageExit = 2;

// Hundredths of a second since the last local midnight.
std::int64_t local_time_of_day_hundredths() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    const int second = std::min(local.tm_sec, 59);  // a leap second counts as the one before
    return ((std::int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + second) * 100 +
           milliseconds / 10;
}

sdl::Settings window_settings(const Options& options) {
    sdl::Settings settings;
    settings.scale_mode = options.scale_fit ? sdl::ScaleMode::Fit : sdl::ScaleMode::Whole;
    settings.window_scale = options.window_scale;
    settings.fullscreen = options.fullscreen;
    settings.sound = options.sound;
    settings.volume_percent = options.volume_percent;
    return settings;
}

// Writes the program's events to the trace on their way to the window's host. The tones and
// keys stay with the window's host, which plays and takes them.
class TracingHost final : public platform::Host {
  public:
    TracingHost(platform::Host& host, std::ostream& trace) : host_(host), trace_(trace) {}

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override {
        host_.run_until(machine, deadline, wake);
    }
    void record(platform::Machine& machine, const platform::Event& event) override {
        trace_.event(machine.timer.now(), event);
        host_.record(machine, event);
    }

  private:
    platform::Host& host_;
    headless::TraceWriter trace_;
};

}  // namespace

int run_window(const Options& options) {
    std::ofstream trace;
    if (!open_trace(options, trace)) {
        return kUsageExit;
    }
    platform::Machine machine(machine_setup(
        options, options.clock_given ? options.clock_hundredths : local_time_of_day_hundredths()));
    const auto requests_per_second = options.requests_per_second;
    const int exit_code = sdl::run_in_window(
        window_settings(options), machine, [&](platform::Machine& m, platform::Host& host) {
            if (!options.trace) {
                return services::run_program(m, host, game::run_game, requests_per_second);
            }
            TracingHost tracing(host, trace);
            return services::run_program(m, tracing, game::run_game, requests_per_second);
        });
    trace.flush();
    if (options.trace && !trace) {
        std::cerr << "plim: cannot write the trace " << options.trace->string() << "\n";
        return exit_code == 0 ? 1 : exit_code;
    }
    return exit_code;
}

}  // namespace plim::app
