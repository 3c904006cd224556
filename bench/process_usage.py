"""What a running process has used, read from /proc: processor time and wake-ups per thread, and
peak memory."""

import os
import statistics
import time


def thread_usage(pid):
    """For each thread so far, by thread id: (name, processor ns, times it went to sleep)."""
    threads = {}
    task_dir = f"/proc/{pid}/task"
    for tid in os.listdir(task_dir):
        try:
            with open(f"{task_dir}/{tid}/schedstat") as stat:
                ns = int(stat.read().split()[0])
            with open(f"{task_dir}/{tid}/comm") as comm:
                name = comm.read().strip()
            with open(f"{task_dir}/{tid}/status") as status:
                sleeps = next(int(line.split()[1]) for line in status
                              if line.startswith("voluntary_ctxt_switches"))
        except (OSError, StopIteration):
            continue  # the thread ended meanwhile
        threads[int(tid)] = (name + (" (main)" if int(tid) == pid else ""), ns, sleeps)
    return threads


class CpuSpan:
    """The processor time and the wake-ups of a process, and of each of its threads, between two
    readings of thread_usage taken at monotonic times `began_ns` and `ended_ns`."""

    def __init__(self, began_ns, before, ended_ns, after):
        self.wall_ns = ended_ns - began_ns
        self.threads = []
        for tid, (name, ns, sleeps) in after.items():
            _, ns_before, sleeps_before = before.get(tid, (name, 0, 0))
            self.threads.append((name, ns - ns_before, sleeps - sleeps_before))
        self.cpu_ns = sum(ns for _, ns, _ in self.threads)

    def percent(self):
        return 100 * self.cpu_ns / self.wall_ns


class CpuSampler:
    """Readings of a process's threads taken with mark(): the use over the whole time from the
    first to the last, and over each stretch between two marks."""

    def __init__(self, pid):
        self.pid = pid
        self._marks = []

    def mark(self):
        self._marks.append((time.monotonic_ns(), thread_usage(self.pid)))
        return self

    def whole(self):
        return CpuSpan(*self._marks[0], *self._marks[-1])

    def slices(self):
        return [CpuSpan(*a, *b) for a, b in zip(self._marks, self._marks[1:])]


class CpuFigures:
    """The measurements of one program's samplers (in one session or several) taken together:
    the median of all their short stretches, which a moment of other work on the machine moves
    little, and each thread's share and wake-ups over all their time."""

    def __init__(self, samplers):
        self.slices = [span for sampler in samplers for span in sampler.slices()]
        self._wholes = [sampler.whole() for sampler in samplers]

    def median_percent(self):
        return statistics.median(span.percent() for span in self.slices)

    def percent_range(self):
        percents = [span.percent() for span in self.slices]
        return min(percents), max(percents)

    def thread_figures(self):
        """Each thread's share of one core and its wake-ups a second, by thread name, largest
        share first."""
        wall_ns = sum(whole.wall_ns for whole in self._wholes)
        totals = {}
        for whole in self._wholes:
            for name, ns, sleeps in whole.threads:
                ns_so_far, sleeps_so_far = totals.get(name, (0, 0))
                totals[name] = (ns_so_far + ns, sleeps_so_far + sleeps)
        return sorted(((name, 100 * ns / wall_ns, sleeps / (wall_ns / 1e9))
                       for name, (ns, sleeps) in totals.items()), key=lambda item: -item[1])


def peak_rss_kb(pid):
    """The process's peak resident set size so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")
