"""The speaker's tones found in a recording of it (mono float samples at 48 kHz), set against the
tones the program asked for: where the sound is up, and, inside a run of back-to-back tones,
where each tone gives way to the next, found from the wave's own zero crossings (the phase runs
on from tone to tone, so the lines through two tones' crossings meet where they join).
"""

import array
import bisect

RATE_HZ = 48000
RAMP_FRAMES = 48  # the rise from silence and the fall to it: half the level is reached halfway
BRIDGED = 8  # frames below half the level that a stretch of sound may hold: the wave's edges
MARGIN = 72  # frames left out at either end of a tone when its crossings are fitted


def read_samples(path):
    """The float32 samples of a raw file."""
    samples = array.array("f")
    with open(path, "rb") as raw:
        data = raw.read()
    samples.frombytes(data[:len(data) - len(data) % 4])
    return samples


def loud_stretches(samples, level):
    """(first, last) frame of each stretch of sound at least half `level`."""
    threshold = level / 2
    stretches = []
    first = last = None
    for n, sample in enumerate(samples):
        if -threshold < sample < threshold:
            continue
        if first is not None and n - last <= BRIDGED + 1:
            last = n
            continue
        if first is not None:
            stretches.append((first, last))
        first = last = n
    if first is not None:
        stretches.append((first, last))
    return stretches


def zero_crossings(samples, first, last):
    """Where the sound crosses zero between frames `first` and `last`, interpolated."""
    crossings = []
    for n in range(max(first, 0), min(last, len(samples) - 1)):
        a, b = samples[n], samples[n + 1]
        if (a < 0) != (b < 0):
            crossings.append(n + a / (a - b))
    return crossings


def fit_line(points):
    """Least squares (intercept, slope) of y over x through (x, y) points, or None."""
    count = len(points)
    if count < 3:
        return None
    mean_x = sum(x for x, _ in points) / count
    mean_y = sum(y for _, y in points) / count
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    if sxx == 0:
        return None
    slope = sum((x - mean_x) * (y - mean_y) for x, y in points) / sxx
    return mean_y - slope * mean_x, slope


def runs_of(tones):
    """The tones grouped into runs of back-to-back tones; each tone is (start_s, f, length_s).
    Back-to-back tones of one frequency sound as one, and are taken as one."""
    runs = []
    for tone in tones:
        if runs and abs(runs[-1][-1][0] + runs[-1][-1][2] - tone[0]) < 1e-6:
            last = runs[-1][-1]
            if last[1] == tone[1]:
                runs[-1][-1] = (last[0], last[1], last[2] + tone[2])
            else:
                runs[-1].append(tone)
        else:
            runs.append([tone])
    return runs


def run_joins(samples, stretch, run):
    """Where each tone of `run` begins as heard in the loud `stretch`, and where the last ends
    (frames, one more than the tones), with the line through each tone's zero crossings (intercept,
    slope, or None where it has too few): (joins, lines), or None where two tones cannot be told
    apart."""
    start = stretch[0] - RAMP_FRAMES / 2
    end = stretch[1] - RAMP_FRAMES / 2
    first_s = run[0][0]
    planned = [start + (tone[0] - first_s) * RATE_HZ for tone in run] + [end]
    crossings = list(enumerate(zero_crossings(samples, int(start), int(end) + 1)))
    lines = []
    for i in range(len(run)):
        low = planned[i] + (RAMP_FRAMES if i == 0 else 0) + MARGIN
        high = planned[i + 1] - MARGIN
        lines.append(fit_line([(x, k) for k, x in crossings if low <= x <= high]))
    joins = [start]
    for a, b in zip(lines, lines[1:]):
        if a is None or b is None or a[1] == b[1]:
            return None  # too short to find where they join
        joins.append((b[0] - a[0]) / (a[1] - b[1]))
    joins.append(end)
    return joins, lines


def measure_run(samples, stretch, run):
    """Each tone of `run` as heard in the loud `stretch`: [(length_s, frequency_hz or None)]."""
    found = run_joins(samples, stretch, run)
    if found is None:
        return None
    joins, lines = found
    return [((joins[i + 1] - joins[i]) / RATE_HZ, line[1] * RATE_HZ / 2 if line else None)
            for i, line in enumerate(lines)]


def timing_errors(samples, tones):
    """How far each tone begins in the recording from where it should against the first, for a
    recording that holds `tones` whole (check_tones): [(start_s, error_s)], the error positive
    for a tone heard late."""
    stretches = loud_stretches(samples, plateau_level(samples))
    first_heard = stretches[0][0] - RAMP_FRAMES / 2
    first_s = tones[0][0]
    errors = []
    for run, stretch in zip(runs_of(tones), stretches):
        joins, _ = run_joins(samples, stretch, run)
        for tone, join in zip(run, joins):
            errors.append((tone[0], (join - first_heard) / RATE_HZ - (tone[0] - first_s)))
    return errors


def plateau_level(samples):
    """The square's height: the middle of the sound's magnitude where there is sound (the edges
    overshoot it, the DC blocker tilts it a little either way)."""
    peak = max(max(samples, default=0), -min(samples, default=0))
    loud = sorted(abs(s) for s in samples if abs(s) > peak / 5)
    return loud[len(loud) // 2] if loud else 0


def check_tones(samples, tones):
    """How well the recording holds `tones`, taken run by run in order (what lies between runs,
    the silences, may be longer or shorter: the timeline catches up there): (problems, worst
    length error in seconds, worst frequency error as a fraction), each problem a line of text."""
    problems = []
    worst_length = worst_frequency = 0
    level = plateau_level(samples)
    stretches = loud_stretches(samples, level) if level > 0 else []
    next_stretch = 0
    for run in runs_of(tones):
        names = (f"tones at {run[0][0]:.3f} s to {run[-1][0]:.3f} s" if len(run) > 1
                 else f"the tone at {run[0][0]:.3f} s")
        if next_stretch == len(stretches):
            problems.append(f"{names} ({run[0][1]} Hz): not heard")
            continue
        stretch = stretches[next_stretch]
        next_stretch += 1
        run_end = stretch[0] + (run[-1][0] + run[-1][2] - run[0][0]) * RATE_HZ
        if next_stretch < len(stretches) and stretches[next_stretch][0] < run_end:
            gap = (stretches[next_stretch][0] - stretch[1]) / RATE_HZ
            problems.append(f"{names}: a gap of {1e3 * gap:.1f} ms after "
                            f"{1e3 * (stretch[1] - stretch[0]) / RATE_HZ:.1f} ms of sound")
            while next_stretch < len(stretches) and stretches[next_stretch][0] < run_end:
                next_stretch += 1
            continue
        run_s = run[-1][0] + run[-1][2] - run[0][0]
        heard_s = (stretch[1] - stretch[0]) / RATE_HZ
        if abs(heard_s - run_s) > 0.001 * len(run):
            problems.append(f"{names}: heard for {1e3 * heard_s:.2f} ms, not {1e3 * run_s:.2f} ms")
            continue
        measured = measure_run(samples, stretch, run)
        if measured is None:
            problems.append(f"{names}: not every tone sounds where it should in the run")
            continue
        for tone, (length_s, frequency) in zip(run, measured):
            length_error = abs(length_s - tone[2])
            worst_length = max(worst_length, length_error)
            if length_error > 0.001:
                problems.append(f"the tone at {tone[0]:.3f} s lasts {1e3 * length_s:.2f} ms, "
                                f"not {1e3 * tone[2]:.2f} ms")
            if frequency is None:
                continue
            frequency_error = abs(frequency / tone[1] - 1)
            worst_frequency = max(worst_frequency, frequency_error)
            if frequency_error > 0.01:
                problems.append(f"the tone at {tone[0]:.3f} s sounds at {frequency:.1f} Hz, "
                                f"not {tone[1]} Hz")
    if not stretches:
        problems = ["no sound recorded"]
    return problems, worst_length, worst_frequency


def frame_of(seconds):
    """The frame at which a time of the recording falls."""
    return round(seconds * RATE_HZ)


def offset_of(stretches, tones):
    """Where `tones` (start_s, frequency_hz, length_s) of one stretch of play lie in a recording
    whose loud stretches are `stretches`: the frame offset from a tone's time to its place that
    puts the most runs of the tones at the start of a stretch (to a millisecond), with how many
    of the runs it puts there: (offset, runs placed, runs)."""
    starts = sorted(first - RAMP_FRAMES // 2 for first, _ in stretches)
    runs = [frame_of(run[0][0]) for run in runs_of(tones)]

    def placed(offset):
        count = 0
        for run in runs:
            i = bisect.bisect_left(starts, run + offset - RATE_HZ // 1000)
            count += i < len(starts) and starts[i] <= run + offset + RATE_HZ // 1000
        return count

    best = max(((placed(start - run), start - run) for run in runs for start in starts),
               default=(0, 0))
    return best[1], best[0], len(runs)


def peak(samples, first, last):
    """The loudest sample's magnitude in frames `first` to `last`."""
    return max((abs(s) for s in samples[max(first, 0):last + 1]), default=0)

