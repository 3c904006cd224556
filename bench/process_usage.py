"""What a running process has used, read from /proc: processor time and wake-ups per thread, and
peak memory."""

import os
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


class CpuWindow:
    """The processor time and the wake-ups of a process and of each of its threads between
    start() and stop()."""

    def __init__(self, pid):
        self.pid = pid

    def start(self):
        self._before = thread_usage(self.pid)
        self._began = time.monotonic_ns()
        return self

    def stop(self):
        after = thread_usage(self.pid)
        self.wall_ns = time.monotonic_ns() - self._began
        self.threads = []
        for tid, (name, ns, sleeps) in after.items():
            _, ns_before, sleeps_before = self._before.get(tid, (name, 0, 0))
            self.threads.append((name, ns - ns_before, sleeps - sleeps_before))
        self.cpu_ns = sum(ns for _, ns, _ in self.threads)
        return self

    def percent(self):
        return 100 * self.cpu_ns / self.wall_ns

    def thread_percents(self):
        """Each thread's share of one core, largest first."""
        return [(name, share) for name, share, _ in self.thread_figures()]

    def thread_figures(self):
        """Each thread's share of one core and its wake-ups a second, largest share first."""
        seconds = self.wall_ns / 1e9
        return sorted(((name, 100 * ns / self.wall_ns, sleeps / seconds)
                       for name, ns, sleeps in self.threads), key=lambda item: -item[1])


def peak_rss_kb(pid):
    """The process's peak resident set size so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")
