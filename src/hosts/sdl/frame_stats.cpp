#include "hosts/sdl/frame_stats.h"

#include <cstdlib>
#include <fstream>

namespace plim::sdl {
namespace {

// Room for about eighteen minutes of presents at 60 a second and of 512-frame audio buffers;
// what comes after is not kept.
constexpr std::size_t kPresentsKept = 1 << 16;
constexpr std::size_t kAudioBuffersKept = 1 << 17;

std::int64_t steady_ns(FrameStats::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<FrameStats> FrameStats::from_environment() {
    const char* file = std::getenv("PLIM_STATS");
    if (!file || !*file) {
        return nullptr;
    }
    return std::make_unique<FrameStats>(file);
}

FrameStats::FrameStats(std::filesystem::path file)
    : file_(std::move(file)), created_ns_(steady_ns(Clock::now())) {
    presents_.reserve(kPresentsKept);
    audio_buffers_.reserve(kAudioBuffersKept);
}

void FrameStats::pointer_moved(Clock::time_point at) {
    if (pending_move_ns_ == 0) {
        pending_move_ns_ = steady_ns(at);
    }
}

void FrameStats::presented(Clock::time_point began, Clock::time_point ended, bool frame_is_new,
                           bool pointer_visible, platform::PointerPosition pointer) {
    if (presents_.size() < presents_.capacity()) {
        presents_.push_back({steady_ns(began), steady_ns(ended), pending_move_ns_, pointer,
                             frame_is_new, pointer_visible});
    }
    pending_move_ns_ = 0;
}

void FrameStats::audio_buffer(std::int64_t wall_ns, std::int64_t first_frame,
                              std::int64_t lag_frames, std::int64_t onset_frame) {
    if (audio_buffers_.size() < audio_buffers_.capacity()) {
        audio_buffers_.push_back({wall_ns, first_frame, lag_frames, onset_frame});
    }
}

void FrameStats::write(std::ostream& err) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << "{\"ev\":\"start\",\"at_ns\":" << created_ns_ << "}\n";
    for (const Present& p : presents_) {
        out << "{\"ev\":\"present\",\"began_ns\":" << p.began_ns << ",\"ended_ns\":" << p.ended_ns
            << ",\"moved_ns\":" << p.moved_ns << ",\"new\":" << p.frame_is_new
            << ",\"visible\":" << p.pointer_visible << ",\"x\":" << p.pointer.x
            << ",\"y\":" << p.pointer.y << "}\n";
    }
    for (const AudioBuffer& b : audio_buffers_) {
        out << "{\"ev\":\"audio\",\"wall_ns\":" << b.wall_ns << ",\"first_frame\":" << b.first_frame
            << ",\"lag_frames\":" << b.lag_frames << ",\"onset_frame\":" << b.onset_frame << "}\n";
    }
    out.flush();
    if (!out) {
        err << "plim: cannot write the figures to " << file_.string() << "\n";
    }
}

}  // namespace plim::sdl
