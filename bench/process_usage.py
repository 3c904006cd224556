"""What a running process has used, read from /proc: processor time per thread and peak memory."""

import os
import time


def thread_cpu_ns(pid):
    """Processor time of each thread so far, in nanoseconds, by thread id: (name, ns)."""
    threads = {}
    task_dir = f"/proc/{pid}/task"
    for tid in os.listdir(task_dir):
        try:
            with open(f"{task_dir}/{tid}/schedstat") as stat:
                ns = int(stat.read().split()[0])
            with open(f"{task_dir}/{tid}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue  # the thread ended meanwhile
        threads[int(tid)] = (name + (" (main)" if int(tid) == pid else ""), ns)
    return threads


class CpuWindow:
    """The processor time a process and each of its threads take between start() and stop()."""

    def __init__(self, pid):
        self.pid = pid

    def start(self):
        self._before = thread_cpu_ns(self.pid)
        self._began = time.monotonic_ns()
        return self

    def stop(self):
        after = thread_cpu_ns(self.pid)
        self.wall_ns = time.monotonic_ns() - self._began
        self.threads = []
        for tid, (name, ns) in after.items():
            self.threads.append((name, ns - self._before.get(tid, (name, 0))[1]))
        self.cpu_ns = sum(ns for _, ns in self.threads)
        return self

    def percent(self):
        return 100 * self.cpu_ns / self.wall_ns

    def thread_percents(self):
        """Each thread's share of one core, largest first."""
        return sorted(((name, 100 * ns / self.wall_ns) for name, ns in self.threads),
                      key=lambda item: -item[1])


def peak_rss_kb(pid):
    """The process's peak resident set size so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmHWM for process {pid}")
