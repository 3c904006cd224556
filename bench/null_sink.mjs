// A private PulseAudio server whose only sink is a null sink, which takes samples at the pace of
// the system clock as a sound card would (as bench/audio_sink.py makes for the window): where a
// browser started with its environment plays the page's sound.

import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const SCRIPT = 'load-module module-native-protocol-unix\n' +
    'load-module module-null-sink sink_name=bench rate=48000 channels=2\n' +
    'set-default-sink bench\n';

// Gives { env, close } once the server listens; env is null when PulseAudio does not start.
export async function startNullSink() {
    const work = mkdtempSync(join(tmpdir(), 'plim-pulse-'));
    const runtime = join(work, 'run');
    mkdirSync(runtime, { mode: 0o700 });
    writeFileSync(join(work, 'bench.pa'), SCRIPT);
    const server = spawn('pulseaudio', ['-n', '-F', join(work, 'bench.pa'), '--exit-idle-time=-1',
                                        '--daemonize=no', '--log-target=stderr'],
                         { env: { ...process.env, XDG_RUNTIME_DIR: runtime, HOME: work },
                           stdio: 'ignore' });
    server.on('error', () => {});
    const socket = join(runtime, 'pulse', 'native');
    for (let i = 0; i < 50 && !existsSync(socket); ++i) {
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const close = async () => {
        if (server.pid && server.exitCode === null) {
            const ended = new Promise((resolve) => server.once('exit', resolve));
            server.kill('SIGTERM');
            await ended;
        }
        rmSync(work, { recursive: true, force: true });
    };
    return { env: existsSync(socket) ? { PULSE_SERVER: `unix:${socket}` } : null, close };
}
