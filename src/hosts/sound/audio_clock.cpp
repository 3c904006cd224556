/*
 * Works out which frame of the timeline each audio buffer starts at, from the times when the
 * device takes its buffers. It passes over the quick first buffers, lets the timing settle, and
 * then names one buffer as frame 0. After that `follow` fits a line through how late the buffers
 * come against the nominal sample rate, so that jitter is smoothed while steady drift is followed.
 * A restart begins a new run at the frame the wall clock has reached.
 */
#include "hosts/sound/audio_clock.h"

#include <cmath>

#include "hosts/sound/audio_format.h"

namespace plim::sound {
namespace {

// Each buffer weighs this much less for every newer one: a memory of about a second of buffers.
constexpr double kKeep = 1.0 - 1.0 / 50;

double nanoseconds(AudioClock::Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

}  // namespace

// Keeps weighted sums for a straight line, with frame positions measured from the newest buffer.
// Moving that origin by `step` changes each sum from the old values of the others, so the order of
// the first three lines matters. One buffer of weight 1, moved by 512, gives -512 for `frames_`
// and 262,144 for `frames_squared_`, before all sums fade.
void AudioClock::Course::advance(std::int64_t frames) {
    const auto step = static_cast<double>(frames);
    frames_squared_ += step * (step * weight_ - 2 * frames_);
    frames_offset_ -= step * offset_;
    frames_ -= step * weight_;
    weight_ *= kKeep;
    frames_ *= kKeep;
    frames_squared_ *= kKeep;
    offset_ *= kKeep;
    frames_offset_ *= kKeep;
}

// The new buffer lies at position 0, so the sums that involve frames stay as they are.
void AudioClock::Course::add(double offset_ns) {
    weight_ += 1;
    offset_ += offset_ns;
}

// The fitted line's height at the newest buffer. At least one `add` must have come since the sums
// were cleared, or the weight is zero.
double AudioClock::Course::offset_ns() const {
    const double spread = weight_ * frames_squared_ - frames_ * frames_;
    if (spread <= 1e-6 * weight_ * frames_squared_) {
        return offset_ / weight_;  // the buffers so far lie too close for a slope
    }
    return (offset_ * frames_squared_ - frames_ * frames_offset_) / spread;
}

std::int64_t AudioClock::start_running(Clock::time_point now, int frames,
                                       std::int64_t first_frame) {
    run_started_at_ = now;
    run_first_frame_ = first_frame;
    frames_taken_ = 0;
    last_frames_ = frames;
    course_.clear();
    course_.add(0);
    off_course_buffers_ = 0;
    return first_frame;
}

// True while buffers are still being taken in a rush to fill the device. A gap of half the
// previous buffer's length ends that: after a 10 ms buffer, 5 ms or more. The count ends it too if
// no such gap comes.
bool AudioClock::priming(Clock::time_point now, int frames) {
    const bool waited = last_taken_ && nanoseconds(now - *last_taken_) >=
                                           static_cast<double>(time_of_frame(last_frames_)) / 2;
    last_taken_ = now;
    last_frames_ = frames;
    return !waited && ++priming_buffers_ <= kMostPrimingBuffers;
}

std::optional<std::int64_t> AudioClock::buffer_taken(Clock::time_point now, int frames) {
    if (settling_buffers_ < 0) {
        if (priming(now, frames)) {
            return std::nullopt;
        }
        settling_buffers_ = kSettlingBuffers;
        start_running(now, frames, 0);
        return std::nullopt;
    }
    if (!started_at_) {
        follow(now, frames);
        if (--settling_buffers_ > 0) {
            return std::nullopt;
        }
        // Frame 0 here, where the course has this buffer's frames.
        settled_offset_ns_ = course_.offset_ns();
        // Makes this buffer frame 0: with 4800 frames taken the run began at -4800, and 480 frames
        // later the count stands at 480, plus any drift.
        run_first_frame_ = -frames_taken_;
        // The start is the fitted time of this buffer, not `now`, which may be early or late by
        // chance.
        started_at_ =
            run_started_at_ +
            std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(std::llround(
                settled_offset_ns_ + static_cast<double>(time_of_frame(frames_taken_)))));
        return 0;
    }
    if (restarting_) {
        restarting_ = false;
        settled_offset_ns_ = 0;
        // The frames that would have played since the start by the wall clock: 2 s on, twice the
        // sample rate. The new course starts at 0, and so does its settled offset.
        return start_running(now, frames,
                             std::llround(nanoseconds(now - *started_at_) * kSampleRateHz / 1e9));
    }
    return follow(now, frames);
}

std::int64_t AudioClock::follow(Clock::time_point now, int frames) {
    // Adds the previous buffer's frames, since the current buffer starts where that one ended.
    frames_taken_ += last_frames_;
    course_.advance(last_frames_);
    last_frames_ = frames;
    const double offset = nanoseconds(now - run_started_at_) -
                          static_cast<double>(frames_taken_) * 1e9 / kSampleRateHz;
    // Nominal count plus the drift since settling: a course 1 ms later than the settled one adds a
    // thousandth of the sample rate.
    const auto due = [&] {
        return run_first_frame_ + frames_taken_ +
               std::llround((course_.offset_ns() - settled_offset_ns_) * kSampleRateHz / 1e9);
    };
    if (std::abs(offset - course_.offset_ns()) > static_cast<double>(kStepNs)) {
        // Stray buffers are left out of the fit. When `kStepBuffers` come in a row, the timing has
        // really moved, and the course starts afresh from the current one.
        if (++off_course_buffers_ < kStepBuffers) {
            return due();  // a buffer taken late or early, once: the course holds
        }
        course_.clear();
    }
    off_course_buffers_ = 0;
    course_.add(offset);
    return due();
}

}  // namespace plim::sound
