// The page's sound: the speaker's timeline, as the worker hands it over (frames of 1/48000 s),
// played on the browser's audio thread by the speaker worklet (speaker_worklet.js) through the
// speaker module (speaker.wasm): the window's renderer and filters, at the player's loudness.
// The page reads the audio context's clock against performance.now() now and then, and hands the
// readings and the timeline's start to the speaker, which sets the one against the other; it
// plays the timeline a fixed delay behind, as the window's audio thread does, and holds it while
// the machine is frozen. The player's gesture that starts the game opens the
// audio context; the program then says whether the page makes its speaker or plays no sound,
// and its time starts once the speaker plays, as the window's starts with its audio device.

const RATE = 48000;

// The module's bytes, fetched as the page loads.
const speakerModule = fetch('speaker.wasm').then(function (response) {
  if (!response.ok) {
    throw new Error('speaker.wasm: ' + response.status + ' ' + response.statusText);
  }
  return response.arrayBuffer();
});

// The speaker on an audio context (at 48 kHz), given the items so far, at the loudness of
// `volume` (0 to 100; none: the default): its worklet node, connected to the context's output.
// window.plimMakeSpeaker, for the tests.
export async function makeSpeaker(audio, items, volume) {
  await audio.audioWorklet.addModule('speaker_worklet.js');
  const node = new AudioWorkletNode(audio, 'plim-speaker', {
    numberOfInputs: 0,
    outputChannelCount: [1],
    processorOptions: { module: await speakerModule, items: items, volume: volume },
  });
  node.connect(audio.destination);
  return node;
}
window.plimMakeSpeaker = makeSpeaker;

let audio = null;
let node = null;         // the speaker, once its worklet is loaded
let pending = [];        // the items for the speaker not yet handed to it; null: no speaker
let flushing = false;

// Hands the speaker the items of one message of the worker together.
function send(item) {
  if (!pending) {
    return;
  }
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

// How the audio clock is read against performance.now(): a few readings in a row once it moves,
// the one just after a step of the clock (it moves a callback of the device at a time, some
// 10 ms) saying best where it stands; again now and then, for the speaker to follow the device's
// clock where it strays from performance.now().
const CLOCK_READINGS = 20;
const CLOCK_READING_MS = 5;
const CLOCK_FOLLOW_MS = 10000;

// Gives `done` how far the audio clock is ahead of performance.now(), in seconds, once it moves.
function readClock(done) {
  const first = audio.currentTime;
  let ahead = -Infinity;
  let readings = 0;
  (function read() {
    if (audio.currentTime > first) {
      ahead = Math.max(ahead, audio.currentTime - performance.now() / 1000);
      ++readings;
    }
    if (readings < CLOCK_READINGS) {
      // A context that stopped (the browser may stop one) is looked at again later.
      setTimeout(read, audio.state === 'running' ? CLOCK_READING_MS : CLOCK_FOLLOW_MS);
      return;
    }
    done(ahead);
  })();
}

// Hands the speaker the audio clock as read now, and again every CLOCK_FOLLOW_MS.
function followClock(read) {
  readClock(function (ahead) {
    send(['clock', ahead]);
    if (read) {
      read();
    }
    setTimeout(followClock, CLOCK_FOLLOW_MS);
  });
}

export function soundStart(originMs) {
  send(['start', originMs]);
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

// Opens the audio context, from the player's gesture that starts the game, which the browser
// asks for.
export function openAudio() {
  if (audio) {
    return;
  }
  const Audio = window.AudioContext || window.webkitAudioContext;
  audio = new Audio({ sampleRate: RATE, latencyHint: 'interactive' });
  // Never waited for: without a gesture the promise may never settle.
  audio.resume().catch(function () {});
}

// Makes the speaker at the loudness of `volume` (0 to 100; none: the default), or (`make`
// false) closes the audio context and plays no sound: as the program says, once. `running` is
// called once the speaker has rendered its first samples and the audio clock is read (the
// program's time starts then), or once the speaker cannot be made.
export function startSpeaker(make, volume, running) {
  if (!make) {
    pending = null;
    audio.close().catch(function () {});
    return;
  }
  makeSpeaker(audio, pending, Number.isInteger(volume) ? volume : undefined).then(function (made) {
    node = made;
    pending = [];
    node.port.onmessage = function () {
      followClock(running);
    };
  }).catch(function (error) {
    console.error('The game plays without sound: ' + error.message);
    pending = null;
    running();
  });
}
