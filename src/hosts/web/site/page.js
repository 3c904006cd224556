// The game's page: it fetches the pictures (and a recording when the address names one), hands
// them with the canvas to the program's worker (worker.js), which runs the program (plim.js,
// plim.wasm) and draws; it shows the worker's still title card until the player clicks or taps,
// then starts the program and serves it: the pointer from the mouse or a finger, the keys, the
// tab hidden or shown, passed on to the worker; the tones through WebAudio, the trace in
// window.plimTrace, the best score in localStorage, as the worker asks.
//
// The address takes clock=HH:MM:SS.hh, autoplay=SEED, script=URL and start=now.
// <html data-plim="..."> tells where the page is: loading, ready (the title card waits for a
// click), running, over (the player quit; a click plays again), message (something is missing;
// see #message). The performance marks plim-start (the click) and plim-first-frame (the first
// picture drawn) time the start. window.plimScreen(x, y, width, height) gives the canvas's own
// pixels in an area and when it last changed (performance.now()), for the tests.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const PICTURES = ['GRID4.PCX', 'HAPPY.PCX'];
  const VOLUME = 0.12;
  // Tones are scheduled this far behind the program's clock, which runs a little ahead of the
  // wall clock and hands its tones over in batches.
  const AUDIO_LEAD_SECONDS = 0.03;
  // Tones whose end and start lie closer than this follow each other without a gap.
  const TONE_JOIN_SECONDS = 1e-6;
  const DOUBLE_TAP_MS = 300;
  const DOUBLE_TAP_DISTANCE = 40;
  const BEST_SCORE_KEY = 'plim-best-score';

  const root = document.documentElement;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const messageBox = document.getElementById('message');
  const fullscreenButton = document.getElementById('fullscreen');
  const parameters = new URLSearchParams(window.location.search);

  window.plimTrace = [];

  let worker = null;        // the program's
  let speaker = null;
  let soundOn = true;
  let state = 'loading';
  let phase = '';
  // Where the picture lies in the page, in CSS pixels, as layOut placed it.
  let box = { left: 0, top: 0, width: WIDTH, height: HEIGHT };
  let lastTap = null;
  let printScreenDown = false;

  function setState(name) {
    state = name;
    root.dataset.plim = name;
  }

  function showNote(text) {
    note.textContent = text;
    note.hidden = !text;
  }

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.hidden = false;
    stage.hidden = true;
    setState('message');
  }

  // ---- the picture ----

  // The largest whole scale of device pixels that fits, centred on whole device pixels; below
  // scale 1 (small phones) as large as fits, smoothed.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const scale = Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT));
    const smooth = scale < 1;
    const fit = Math.min(width / WIDTH, height / HEIGHT);
    const shownWidth = smooth ? WIDTH * fit : (WIDTH * scale) / ratio;
    const shownHeight = smooth ? HEIGHT * fit : (HEIGHT * scale) / ratio;
    box = {
      left: Math.round(((width - shownWidth) * ratio) / 2) / ratio,
      top: Math.round(((height - shownHeight) * ratio) / 2) / ratio,
      width: shownWidth,
      height: shownHeight,
    };
    // Placed and scaled by a transform, which keeps the exact fractions of CSS pixels that lie
    // on whole device pixels (a box's own size and place round to 1/64 of a CSS pixel, and the
    // worker's frames are shown in that box, a device pixel wider).
    canvas.style.transform = 'translate(' + box.left + 'px, ' + box.top + 'px) scale(' +
                             shownWidth / WIDTH + ', ' + shownHeight / HEIGHT + ')';
    canvas.classList.toggle('smooth', smooth);
  }

  function watchDevicePixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      layOut();
      watchDevicePixelRatio();
    }, { once: true });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
  }

  // ---- the sound ----

  // The speaker on an audio context: one square wave whose frequency and level change at the
  // tones' times, so that back-to-back tones follow each other without a gap.
  function makeSpeaker(audio) {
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
  function tone(originMs, startMs, lengthMs, frequency) {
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

  function startSound() {
    if (speaker) {
      return;
    }
    const Audio = window.AudioContext || window.webkitAudioContext;
    speaker = makeSpeaker(new Audio({ latencyHint: 'interactive' }));
    speaker.volume.gain.value = soundOn ? VOLUME : 0;
    // Never waited for: without a gesture the promise may never settle.
    speaker.audio.resume().catch(function () {});
  }

  function setSound(on) {
    soundOn = on;
    if (speaker) {
      speaker.volume.gain.value = on ? VOLUME : 0;
    }
  }

  // The machine froze: the audio clock stands still with it, a tone cut short included.
  function holdSound() {
    if (speaker) {
      speaker.audio.suspend().catch(function () {});
    }
  }

  function resumeSound() {
    if (speaker) {
      speaker.audio.resume().catch(function () {});
    }
  }

  // ---- input ----

  function screenPoint(event) {
    const x = Math.floor(((event.clientX - box.left) * WIDTH) / box.width);
    const y = Math.floor(((event.clientY - box.top) * HEIGHT) / box.height);
    return {
      x: Math.min(Math.max(x, 0), WIDTH - 1),
      y: Math.min(Math.max(y, 0), HEIGHT - 1),
    };
  }

  function tellWorker(message, transfer) {
    worker.postMessage(message, transfer || []);
  }

  // The browser hands the page one pointer move a frame at most (it coalesces the rest), and
  // the worker gets each.
  function pointerMoved(event) {
    if (state !== 'running') {
      return;
    }
    const point = screenPoint(event);
    tellWorker({ kind: 'pointer', x: point.x, y: point.y });
  }

  function isDoubleTap(event) {
    const tap = { at: event.timeStamp, x: event.clientX, y: event.clientY };
    const previous = lastTap;
    lastTap = tap;
    if (!previous || tap.at - previous.at > DOUBLE_TAP_MS) {
      return false;
    }
    lastTap = null;
    return Math.hypot(tap.x - previous.x, tap.y - previous.y) <= DOUBLE_TAP_DISTANCE;
  }

  function pressKey(code, key, ctrl) {
    tellWorker({ kind: 'key', code: code, key: key, ctrl: ctrl });
  }

  // A click, tap or key that the page takes for itself: it starts the first game, or the next
  // one after the player quit. True when it did.
  function pageTouched() {
    if (state === 'ready') {
      start();
      return true;
    }
    if (state === 'over') {
      nextGame();
      return true;
    }
    return false;
  }

  stage.addEventListener('pointerdown', function (event) {
    if (event.target === fullscreenButton) {
      return;
    }
    event.preventDefault();
    const touch = event.pointerType !== 'mouse';
    if (touch && isDoubleTap(event)) {
      toggleFullscreen();
    }
    if (pageTouched() || state !== 'running') {
      return;
    }
    const point = screenPoint(event);
    tellWorker({ kind: 'click', x: point.x, y: point.y });
    // Without a keyboard, a tap stands for the key that the last wait asks for.
    if (touch && phase === 'wait') {
      pressKey('Enter', 'Enter', false);
    }
  });
  stage.addEventListener('pointermove', pointerMoved);
  stage.addEventListener('contextmenu', function (event) {
    event.preventDefault();
  });
  stage.addEventListener('touchmove', function (event) {
    event.preventDefault();
  }, { passive: false });
  stage.addEventListener('dblclick', function (event) {
    event.preventDefault();
  });
  fullscreenButton.addEventListener('click', toggleFullscreen);

  // Keys that the browser keeps for itself.
  function browserShortcut(event) {
    return event.metaKey || event.code === 'F5' || event.code === 'F12' ||
           (event.ctrlKey && /^Key[A-Z]$/.test(event.code));
  }

  window.addEventListener('keydown', function (event) {
    if (event.code === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (browserShortcut(event) && state !== 'running') {
      return;
    }
    if (pageTouched()) {
      event.preventDefault();
      return;
    }
    if (state !== 'running') {
      return;
    }
    if (!browserShortcut(event)) {
      event.preventDefault();
    }
    if (event.repeat) {
      return;
    }
    printScreenDown = printScreenDown || event.code === 'PrintScreen';
    pressKey(event.code, event.key, event.ctrlKey);
  });
  // Some systems keep PrtSc's key-down to themselves and give the page only its key-up.
  window.addEventListener('keyup', function (event) {
    if (event.code !== 'PrintScreen') {
      return;
    }
    if (!printScreenDown && state === 'running') {
      pressKey(event.code, event.key, event.ctrlKey);
    }
    printScreenDown = false;
  });

  // Hidden or frozen, the page freezes the machine; shown again or woken from the freeze, it lets
  // the program show its banner.
  function awayOrBack(away) {
    if (worker) {
      tellWorker({ kind: 'away', away: away });
    }
  }
  document.addEventListener('visibilitychange', function () {
    awayOrBack(document.hidden);
  });
  document.addEventListener('freeze', function () {
    awayOrBack(true);
  });
  document.addEventListener('resume', function () {
    awayOrBack(false);
  });

  window.addEventListener('resize', layOut);

  // ---- what the worker asks of the page ----

  const asked = {
    firstFrame: function () {
      performance.mark('plim-first-frame');
    },
    tone: tone,
    setSound: setSound,
    holdSound: holdSound,
    resumeSound: resumeSound,
    gameStarted: function () {
      window.plimTrace = [];
      phase = '';
    },
    trace: function (line) {
      const event = JSON.parse(line);
      window.plimTrace.push(event);
      if (event.ev === 'phase') {
        phase = event.name;
      }
    },
    message: showMessage,
    keepBestScore: writeBestScore,
    quit: function () {
      setState('over');
      showNote('Click, tap or press a key to play again');
    },
  };

  // The answers to window.plimScreen, by the number of their question.
  const screenAnswers = new Map();
  let screenQuestions = 0;
  window.plimScreen = function (x, y, width, height) {
    const id = ++screenQuestions;
    tellWorker({ kind: 'screen', id: id, x: x, y: y, width: width, height: height });
    return new Promise(function (resolve) {
      screenAnswers.set(id, resolve);
    });
  };

  function heard(event) {
    const message = event.data;
    if (message.kind === 'items') {
      for (const [what, ...values] of message.items) {
        asked[what](...values);
      }
    } else if (message.kind === 'ready') {
      setState('ready');
      if (parameters.get('start') === 'now') {
        start();
      }
    } else if (message.kind === 'failed') {
      showMessage(message.text);
    } else if (message.kind === 'screen') {
      const resolve = screenAnswers.get(message.id);
      screenAnswers.delete(message.id);
      resolve({ pixels: message.pixels, drawnAt: message.drawnAt });
    }
  }

  function readBestScore() {
    try {
      const kept = Number.parseInt(window.localStorage.getItem(BEST_SCORE_KEY), 10);
      return Number.isInteger(kept) && kept >= 0 ? kept : -1;
    } catch (error) {
      return -1;  // no storage (a private window, a file: page)
    }
  }

  function writeBestScore(score) {
    try {
      window.localStorage.setItem(BEST_SCORE_KEY, String(score));
    } catch (error) {
      // The best score lasts as long as the page.
    }
  }

  // ---- starting ----

  function start() {
    performance.mark('plim-start');
    startSound();
    showNote('');
    setState('running');
    const argumentsOfPage = [];
    parameters.forEach(function (value, name) {
      argumentsOfPage.push(name + '=' + value);
    });
    tellWorker({ kind: 'start', arguments: argumentsOfPage, bestScore: readBestScore() });
  }

  function nextGame() {
    showNote('');
    setState('running');
    tellWorker({ kind: 'next', bestScore: readBestScore() });
  }

  async function fetchBytes(url, what) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(what + ' could not be loaded (' + url + ': ' + error.message + ').');
    }
    if (!response.ok) {
      throw new Error(what + ' could not be loaded (' + url + ': ' + response.status + ' ' +
                      response.statusText + ').');
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  async function boot() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showMessage('This browser cannot run WebAssembly, which the game needs. ' +
                  'Try a current Firefox, Chrome, Edge or Safari.');
      return;
    }
    if (!window.AudioContext && !window.webkitAudioContext) {
      showMessage('This browser has no Web Audio, which the game needs for its sound. ' +
                  'Try a current Firefox, Chrome, Edge or Safari.');
      return;
    }
    if (typeof canvas.transferControlToOffscreen !== 'function' || typeof Worker !== 'function') {
      showMessage('This browser cannot draw from a worker, which the game needs. ' +
                  'Try a current Firefox, Chrome, Edge or Safari.');
      return;
    }
    fullscreenButton.hidden = !document.fullscreenEnabled;
    layOut();
    watchDevicePixelRatio();
    const files = new Map();  // the pictures, by upper-case name
    let script = null;        // the recording's bytes
    try {
      const pictures = PICTURES.map(function (name) {
        return fetchBytes(name, 'The game\'s pictures');
      });
      (await Promise.all(pictures)).forEach(function (bytes, i) {
        files.set(PICTURES[i], bytes);
      });
      if (parameters.has('script')) {
        script = await fetchBytes(parameters.get('script'), 'The recording');
      }
    } catch (error) {
      showMessage(error.message);
      return;
    }
    worker = new Worker('worker.js');
    worker.addEventListener('message', heard);
    // What fails in the worker fails in the page, where it is seen.
    worker.addEventListener('error', function (event) {
      throw new Error('The game stopped: ' + event.message);
    });
    const offscreen = canvas.transferControlToOffscreen();
    tellWorker({ kind: 'load', canvas: offscreen, files: files, script: script,
                 hidden: document.hidden, timeOrigin: performance.timeOrigin }, [offscreen]);
  }

  boot();
})();
