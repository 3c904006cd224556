// The page's sound: the speaker's timeline, as the worker hands it over (frames of 1/48000 s),
// played on the browser's audio thread by the speaker worklet (speaker_worklet.js) through the
// speaker module (speaker.wasm): the window's renderer and filters, at the window's loudness.
// The page sets the timeline's start once against the audio context's clock; the worklet plays
// it a fixed delay behind, as the window's audio thread does, and holds it while the machine is
// frozen.

const RATE = 48000;

// The module's bytes, fetched as the page loads.
const speakerModule = fetch('speaker.wasm').then(function (response) {
  if (!response.ok) {
    throw new Error('speaker.wasm: ' + response.status + ' ' + response.statusText);
  }
  return response.arrayBuffer();
});

// The speaker on an audio context (at 48 kHz), given the items so far: its worklet node,
// connected to the context's output. window.plimMakeSpeaker, for the tests.
export async function makeSpeaker(audio, items) {
  await audio.audioWorklet.addModule('speaker_worklet.js');
  const node = new AudioWorkletNode(audio, 'plim-speaker', {
    numberOfInputs: 0,
    outputChannelCount: [1],
    processorOptions: { module: await speakerModule, items: items },
  });
  node.connect(audio.destination);
  return node;
}
window.plimMakeSpeaker = makeSpeaker;

let audio = null;
let node = null;         // the speaker, once its worklet is loaded
let pending = [];        // the items for the speaker not yet handed to it
let timelineStart = null;  // performance.now()'s milliseconds, until set on the audio clock
let flushing = false;

// Hands the speaker the items of one message of the worker together.
function send(item) {
  pending.push(item);
  if (node && !flushing) {
    flushing = true;
    queueMicrotask(function () {
      flushing = false;
      node.port.postMessage(pending);
      pending = [];
    });
  }
}

// How long the audio clock is read, once it runs, to set the timeline's start against it, and
// how often. It moves a callback of the device at a time, some 10 ms: the reading just after a
// step says best where it stands.
const CLOCK_READINGS = 20;
const CLOCK_READING_MS = 5;

// Sets the frame of the audio clock at which the timeline starts: where the context renders at
// that moment of performance.now(). The context may say it runs a good while before its clock
// moves: the clock is read once it does.
function setTimelineStart() {
  if (timelineStart === null || audio.state !== 'running') {
    return;
  }
  const startMs = timelineStart;
  timelineStart = null;
  const first = audio.currentTime;
  let ahead = -Infinity;  // of the audio clock over performance.now(), in seconds
  let readings = 0;
  (function read() {
    if (audio.currentTime > first) {
      ahead = Math.max(ahead, audio.currentTime - performance.now() / 1000);
      ++readings;
    }
    if (readings < CLOCK_READINGS) {
      setTimeout(read, CLOCK_READING_MS);
      return;
    }
    send(['origin', Math.round((ahead + startMs / 1000) * RATE)]);
  })();
}

export function soundStart(originMs) {
  timelineStart = originMs;
  if (audio) {
    setTimelineStart();
  }
}

export function tone(startFrame, endFrame, frequency) {
  send(['tone', startFrame, endFrame, frequency]);
}

export function setSound(on) {
  send(['sound', on]);
}

// The machine froze: the timeline stands still with it, a tone cut short included, ...
export function holdSound() {
  send(['hold']);
}

// ... and goes on, `frames` further behind the audio clock.
export function resumeSound(frames) {
  send(['resume', frames]);
}

// Starts the sound, from the player's gesture that starts the game.
export function startSound() {
  if (audio) {
    return;
  }
  const Audio = window.AudioContext || window.webkitAudioContext;
  audio = new Audio({ sampleRate: RATE, latencyHint: 'interactive' });
  audio.addEventListener('statechange', setTimelineStart);
  // Never waited for: without a gesture the promise may never settle.
  audio.resume().catch(function () {});
  makeSpeaker(audio, pending).then(function (made) {
    node = made;
    pending = [];
  }).catch(function (error) {
    console.error('The game plays without sound: ' + error.message);
  });
}
