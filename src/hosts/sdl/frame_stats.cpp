/*
 * Collects the window host's timings in memory and writes them out at the end, one JSON object to
 * a line. The main thread records pointer moves and presents, the audio thread its start, buffers
 * and tones. The two write to separate members without a lock, so write(), which reads them all,
 * has to wait until the audio thread is done.
 */
#include "hosts/sdl/frame_stats.h"

#include <cstdlib>
#include <fstream>

#include "hosts/sound/audio_format.h"

namespace plim::sdl {
namespace {

// Room for about eighteen minutes of presents at 60 a second and of audio buffers, and for the
// tones of some 2000 hits; what comes after is not kept.
constexpr std::size_t kPresentsKept = 1 << 16;
constexpr std::size_t kAudioBuffersKept = 1 << 16;
constexpr std::size_t kToneStartsKept = 1 << 15;

std::int64_t steady_ns(FrameStats::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<FrameStats> FrameStats::from_environment() {
    const char* file = std::getenv("PLIM_STATS");
    // A variable that is set but empty counts as not set.
    if (!file || !*file) {
        return nullptr;
    }
    return std::make_unique<FrameStats>(file);
}

FrameStats::FrameStats(std::filesystem::path file)
    : file_(std::move(file)), created_ns_(steady_ns(Clock::now())) {
    // The recording methods compare size with capacity before they add, so the vectors never grow
    // past this room and no recording call allocates.
    presents_.reserve(kPresentsKept);
    audio_buffers_.reserve(kAudioBuffersKept);
    tone_starts_.reserve(kToneStartsKept);
}

void FrameStats::pointer_moved(Clock::time_point at) {
    // Zero stands for no move waiting. Only the first move since the last present is kept, which
    // gives the longest wait: after moves at 100 and 104, a present begun at 110 is recorded with
    // 100.
    if (pending_move_ns_ == 0) {
        pending_move_ns_ = steady_ns(at);
    }
}

void FrameStats::presented(Clock::time_point began, Clock::time_point ended, bool drawn,
                           bool as_cursor, bool pointer_visible,
                           platform::PointerPosition pointer) {
    if (presents_.size() < presents_.capacity()) {
        presents_.push_back({steady_ns(began), steady_ns(ended), pending_move_ns_, pointer,
                             pointer_visible, drawn, as_cursor});
    }
    // Cleared even when the list is full and the present was not kept, since this present used up
    // the move.
    pending_move_ns_ = 0;
}

void FrameStats::audio_started(Clock::time_point at) {
    // Must come before the first buffer with tones, whose device times count from this moment;
    // fill() in the audio output keeps that order.
    audio_started_ns_ = steady_ns(at);
}

void FrameStats::audio_buffer(Clock::time_point handed, std::int64_t first_frame,
                              std::int64_t due_frame, int frames,
                              std::span<const sound::ToneStart> starts) {
    const std::int64_t handed_ns = steady_ns(handed);
    if (audio_buffers_.size() < audio_buffers_.capacity()) {
        audio_buffers_.push_back({handed_ns, first_frame, due_frame, frames});
    }
    // Each tone gets two times. At 48 kHz, with due frame 4800 and offset 48, the first is 1 ms
    // after the handover and the second 101 ms after the device's start, for frame 4848. Tones
    // have their own limit, so they are still kept when the buffer list is full.
    for (const sound::ToneStart& start : starts) {
        if (tone_starts_.size() < tone_starts_.capacity()) {
            tone_starts_.push_back(
                {handed_ns + sound::time_of_frame(start.offset),
                 audio_started_ns_ + sound::time_of_frame(due_frame + start.offset),
                 start.start_frame, start.frequency_hz});
        }
    }
}

void FrameStats::write(std::ostream& err) const {
    // The file is opened only now, and an earlier run's figures in it are replaced.
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << "{\"ev\":\"start\",\"at_ns\":" << created_ns_ << "}\n";
    // The flags come out as 0 or 1, not as true or false. Lines are grouped by kind, so the file
    // as a whole is not in order of time.
    for (const Present& p : presents_) {
        out << "{\"ev\":\"present\",\"began_ns\":" << p.began_ns << ",\"ended_ns\":" << p.ended_ns
            << ",\"moved_ns\":" << p.moved_ns << ",\"visible\":" << p.pointer_visible
            << ",\"x\":" << p.pointer.x << ",\"y\":" << p.pointer.y << ",\"drawn\":" << p.drawn
            << ",\"cursor\":" << p.as_cursor << "}\n";
    }
    // Still -1 when the device never started, and then the line is left out.
    if (audio_started_ns_ >= 0) {
        out << "{\"ev\":\"audio_start\",\"at_ns\":" << audio_started_ns_ << "}\n";
    }
    for (const AudioBuffer& b : audio_buffers_) {
        out << "{\"ev\":\"audio\",\"handed_ns\":" << b.handed_ns
            << ",\"first_frame\":" << b.first_frame << ",\"due_frame\":" << b.due_frame
            << ",\"frames\":" << b.frames << "}\n";
    }
    for (const AudioToneStart& t : tone_starts_) {
        out << "{\"ev\":\"tone_start\",\"handed_ns\":" << t.handed_ns
            << ",\"device_ns\":" << t.device_ns << ",\"frame\":" << t.start_frame
            << ",\"f\":" << t.frequency_hz << "}\n";
    }
    // Flushing first brings out errors of text still buffered. A failed open also leaves the
    // stream in a failed state, so this one check covers opening and writing.
    out.flush();
    if (!out) {
        err << "plim: cannot write the figures to " << file_.string() << "\n";
    }
}

}  // namespace plim::sdl
