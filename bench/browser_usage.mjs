// What a whole browser uses of the processor, read from /proc: every process descended from the
// browser's own (renderers, the GPU process, utilities such as the audio service, zygotes), each
// the sum of its threads' time on a processor (/proc/PID/task/TID/schedstat), as the window's
// figures are read. A thread that ends within a stretch loses that stretch's share of it; one
// that begins within it counts whole.

import { readdirSync, readFileSync } from 'node:fs';

function parentOf(pid) {
    try {
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
        return null;  // ended meanwhile
    }
}

// The kind of a browser process, from its command line: browser, renderer, gpu-process,
// utility (with its sub-type), zygote.
function kindOf(pid) {
    try {
        // Chromium's processes rewrite their command line as one line, spaces between.
        const line = readFileSync(`/proc/${pid}/cmdline`, 'utf8').replaceAll('\0', ' ');
        const value = (name) => line.match(new RegExp(`--${name}=(\\S+)`))?.[1];
        const type = value('type') ?? 'browser';
        const sub = value('utility-sub-type');
        return sub ? `${type} ${sub.replace(/\.mojom\..*$/, '')}` : type;
    } catch {
        return null;
    }
}

// Each thread's processor time so far, by thread id.
function threadsNs(pid) {
    const threads = new Map();
    try {
        for (const tid of readdirSync(`/proc/${pid}/task`)) {
            try {
                threads.set(tid, Number(
                    readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]));
            } catch {
                // the thread ended meanwhile
            }
        }
    } catch {
        return null;
    }
    return threads;
}

// The browser's process `root` and all its descendants: { pid: { kind, threads } }, threads
// as threadsNs gives them.
export function treeUsage(root) {
    const parents = new Map();
    for (const name of readdirSync('/proc')) {
        if (/^\d+$/.test(name)) {
            parents.set(Number(name), parentOf(Number(name)));
        }
    }
    const inTree = new Set([root]);
    let grew = true;
    while (grew) {
        grew = false;
        for (const [pid, parent] of parents) {
            if (!inTree.has(pid) && inTree.has(parent)) {
                inTree.add(pid);
                grew = true;
            }
        }
    }
    const usage = {};
    for (const pid of inTree) {
        const threads = threadsNs(pid);
        const kind = kindOf(pid);
        if (threads !== null && kind !== null) {
            usage[pid] = { kind, threads };
        }
    }
    return usage;
}

// Readings of the tree taken with mark(), at monotonic times; each stretch between two marks is
// the processor time of the processes' threads over it, in all and by kind, over wall time.
export class TreeSampler {
    constructor(root) {
        this.root = root;
        this.marks = [];
    }

    mark() {
        this.marks.push({ at: process.hrtime.bigint(), usage: treeUsage(this.root) });
        return this;
    }

    // [{ percent, byKind: { kind: percent } }], one a stretch.
    slices() {
        const slices = [];
        for (let i = 1; i < this.marks.length; ++i) {
            const before = this.marks[i - 1];
            const after = this.marks[i];
            const wallNs = Number(after.at - before.at);
            const byKind = {};
            let total = 0;
            for (const [pid, { kind, threads }] of Object.entries(after.usage)) {
                const earlier = before.usage[pid]?.threads ?? new Map();
                let used = 0;
                for (const [tid, ns] of threads) {
                    used += ns - (earlier.get(tid) ?? 0);
                }
                byKind[kind] = (byKind[kind] ?? 0) + (100 * used) / wallNs;
                total += (100 * used) / wallNs;
            }
            slices.push({ percent: total, byKind });
        }
        return slices;
    }
}
