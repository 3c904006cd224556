// The page's speaker on the browser's audio thread: a processor that renders each quantum of the
// audio context with the speaker module (speaker.wasm, from src/hosts/web/speaker_module.cpp),
// the window's renderer and filters. The page hands it the module's bytes and the items so far
// when it makes the node (processorOptions: { module, items }), later items through its port, a
// list a message; an item is [what, ...values]: ['start', ms] (the timeline starts at that moment
// of performance.now()), ['clock', ahead] (the context's clock is that many seconds ahead of
// performance.now()), ['tone', startFrame, endFrame, frequency], ['hold'],
// ['resume', frames], ['sound', on]. It tells the page through its port, once, that it has
// rendered its first quantum: the context's clock has begun to move.
'use strict';

// Frames of a quantum, which the module renders at a time.
const QUANTUM = 128;

class SpeakerProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { module, items, volume } = options.processorOptions;
    const imports = {
      // What the module would call only on a fault of its own (a failed allocation).
      wasi_snapshot_preview1: {
        proc_exit: function (code) {
          throw new Error('the speaker module stopped (' + code + ')');
        },
      },
    };
    const calls = new WebAssembly.Instance(new WebAssembly.Module(module), imports).exports;
    calls._initialize();
    this.calls = calls;
    // Nothing when the context does not run at the renderer's rate: then it stays silent.
    this.speaker = calls.plim_speaker_new(sampleRate, Number.isInteger(volume) ? volume : -1);
    if (this.speaker) {
      this.quantum = new Float32Array(calls.memory.buffer, calls.plim_speaker_quantum(this.speaker),
                                      QUANTUM);
    }
    const speaker = this.speaker;
    this.handlers = {
      start: (ms) => calls.plim_speaker_start(speaker, ms),
      clock: (ahead) => calls.plim_speaker_clock(speaker, ahead),
      tone: (start, end, frequency) => calls.plim_speaker_tone(speaker, start, end, frequency),
      hold: () => calls.plim_speaker_hold(speaker),
      resume: (frames) => calls.plim_speaker_resume(speaker, frames),
      sound: (on) => calls.plim_speaker_sound(speaker, on ? 1 : 0),
    };
    this.take(items);
    this.port.onmessage = (event) => this.take(event.data);
    this.rendered = false;
  }

  take(items) {
    if (!this.speaker) {
      return;
    }
    for (const [what, ...values] of items) {
      this.handlers[what](...values);
    }
  }

  process(inputs, outputs) {
    if (this.speaker) {
      this.calls.plim_speaker_render(this.speaker, currentFrame);
      outputs[0][0].set(this.quantum);
    }
    if (!this.rendered) {
      this.rendered = true;
      this.port.postMessage('rendered');
    }
    return true;
  }
}

registerProcessor('plim-speaker', SpeakerProcessor);
