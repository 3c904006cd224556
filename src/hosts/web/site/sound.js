// The page's sound: the speaker's tones, as the worker hands them over, on WebAudio.

const VOLUME = 0.12;
// Tones are scheduled this far behind the program's clock, which runs a little ahead of the
// wall clock and hands its tones over in batches.
const AUDIO_LEAD_SECONDS = 0.03;
// Tones whose end and start lie closer than this follow each other without a gap.
const TONE_JOIN_SECONDS = 1e-6;

let speaker = null;
let soundOn = true;

// The speaker on an audio context: one square wave whose frequency and level change at the
// tones' times, so that back-to-back tones follow each other without a gap.
export function makeSpeaker(audio) {
  const oscillator = audio.createOscillator();
  oscillator.type = 'square';
  const level = audio.createGain();
  level.gain.value = 0;
  const volume = audio.createGain();
  volume.gain.value = VOLUME;
  oscillator.connect(level);
  level.connect(volume);
  volume.connect(audio.destination);
  oscillator.start();
  // Where the last tone ends. A tone that starts there, to within rounding, starts exactly
  // there and replaces that end: else the end, a hair later, would silence it.
  let lastEnd = -1;
  return {
    audio: audio,
    volume: volume,
    // A tone (frequency above 0) or silence (0) from `at` seconds of the audio clock.
    toneAt: function (at, length, frequency) {
      const start = Math.abs(at - lastEnd) < TONE_JOIN_SECONDS ? lastEnd : at;
      level.gain.cancelScheduledValues(start);
      if (frequency === 0) {
        level.gain.setValueAtTime(0, start);
        lastEnd = start;
        return;
      }
      oscillator.frequency.setValueAtTime(frequency, start);
      level.gain.setValueAtTime(1, start);
      level.gain.setValueAtTime(0, start + length);
      lastEnd = start + length;
    },
  };
}
window.plimMakeSpeaker = makeSpeaker;

// Emulated times, as milliseconds after `originMs` on performance.now(), on the audio clock:
// one anchor a origin, so that the tones keep the program's spacing exactly.
let anchor = null;
export function tone(originMs, startMs, lengthMs, frequency) {
  if (!speaker) {
    return;
  }
  const now = speaker.audio.currentTime;
  if (!anchor || anchor.origin !== originMs) {
    anchor = {
      origin: originMs,
      time: now + (originMs - performance.now()) / 1000 + AUDIO_LEAD_SECONDS,
    };
  }
  speaker.toneAt(Math.max(anchor.time + startMs / 1000, now), lengthMs / 1000, frequency);
}

// Starts the sound, from the player's gesture that starts the game.
export function startSound() {
  if (speaker) {
    return;
  }
  const Audio = window.AudioContext || window.webkitAudioContext;
  speaker = makeSpeaker(new Audio({ latencyHint: 'interactive' }));
  speaker.volume.gain.value = soundOn ? VOLUME : 0;
  // Never waited for: without a gesture the promise may never settle.
  speaker.audio.resume().catch(function () {});
}

export function setSound(on) {
  soundOn = on;
  if (speaker) {
    speaker.volume.gain.value = on ? VOLUME : 0;
  }
}

// The machine froze: the audio clock stands still with it, a tone cut short included.
export function holdSound() {
  if (speaker) {
    speaker.audio.suspend().catch(function () {});
  }
}

export function resumeSound() {
  if (speaker) {
    speaker.audio.resume().catch(function () {});
  }
}
