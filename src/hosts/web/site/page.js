// The game's page, its life cycle: it fetches the pictures (and a recording when the address
// names one), hands them with the canvas to the program's worker (worker.js), which runs the
// program (plim.js, plim.wasm) and draws; it shows the title card (the board, with the page's
// choices over it) until the player clicks or taps, then starts the program and serves it: the
// input (input.js), the tones (sound.js), the trace in window.plimTrace, the best score, the best
// games and the settings in localStorage, the tab's title, the pointer's shape as the mouse's
// cursor (cursor.js), the replay of the game just played ("Save replay"), as the worker asks; after a day's game, the day's board (board.js). On a
// touch screen the start goes to the full screen, held sideways, where the browser allows it. While a game runs the screen is kept awake, and the
// Pause button freezes the machine as Escape does.
// Where the picture lies is layout.js's; the service worker (service_worker.js) keeps the site
// for a start without the network.
//
// The address takes clock=HH:MM:SS.hh, daily[=YYYY-MM-DD], autoplay=SEED, script=URL, watch=URL
// (a replay to watch; by=NAME, the day's board's name for it), start=now, scale=fit|whole (for this run, over the kept setting) and, for
// tests, wall-speed=N (the program's wall clock N times faster, without sound); the day's game, its best and Share are daily.js's. A replay file dropped onto the page is watched:
// at once on the title card, else after the page loads again with it (kept meanwhile in
// sessionStorage).
// <html data-plim="..."> tells where the page is: loading, ready (the title card waits for a
// click), running, paused (the machine stands frozen: Escape, the Pause button, the tab hidden),
// over (the player quit, or a game ended by Ctrl+Break or an error: the last screen stays, and a
// click, tap or key plays again), message (something is missing; see #message). The performance marks plim-start (the click) and plim-first-frame (the first
// picture drawn) time the start. window.plimScreen(x, y, width, height) gives the canvas's own
// pixels in an area and when it last changed (performance.now()), for the tests.

import { boardGameEnded, boardGameStarted, setUpBoard } from './board.js';
import {
  bestScoreKey, dayArguments, dayOfGame, gameStarted, listenForShare, setUpDay, traced,
} from './daily.js';
import {
  SCALE_MODES, canvasFactor, enterFullscreen, followLayout, scaleMode, setScaleMode,
  toggleFullscreen,
} from './layout.js';
import { cursorFollowsLayout, showCursor } from './cursor.js';
import { listenForInput } from './input.js';
import { makePointerShare } from './pointer_share.js';
import {
  holdSound, openAudio, resumeSound, setSound, soundStart, startSpeaker, tone,
} from './sound.js';
import { readSettings, settingOf, writeSetting, writeSettings } from './settings.js';
import { readStored, writeStored } from './stored.js';

const PICTURES = ['GRID4.PCX', 'HAPPY.PCX'];
// The player points with a finger: the page's words say "tap", and the start goes full screen.
const touchScreen = window.matchMedia('(pointer: coarse)').matches;
const BEST_GAMES_KEY = 'plim-best-games';             // their text, which the program reads
const BEST_GAMES_SHOWN_KEY = 'plim-best-games-shown'; // their lines as the page shows them
const DROPPED_KEY = 'plim-dropped-replay';            // sessionStorage: { name, text }

const root = document.documentElement;
const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const note = document.getElementById('note');
const messageBox = document.getElementById('message');
const fullscreenButton = document.getElementById('fullscreen');
const titleCard = document.getElementById('title-card');
const playButton = document.getElementById('play');
const pauseButton = document.getElementById('pause');
const scaleButton = document.getElementById('scale');
const saveReplayButton = document.getElementById('save-replay');
const bestGamesBox = document.getElementById('best-games');
const parameters = new URLSearchParams(window.location.search);

window.plimTrace = [];

let worker = null;  // the program's
let state = 'loading';
let phase = '';
let dropped = null;    // a replay dropped onto the page, to watch: { name, bytes }
let replay = null;     // the replay the page offers to save: { name, text }

let wakeLock = null;  // the screen kept awake while a game runs, where the browser can

function setState(name) {
  state = name;
  root.dataset.plim = name;
  titleCard.hidden = name !== 'ready';
  pauseButton.hidden = name !== 'running';
  keepAwake(name === 'running');
}

// The screen stays on while a game runs; the browser lets go of the lock when the page is hidden,
// and the page asks again once the game runs on. `wakeLock` is the lock asked for, as a promise.
function keepAwake(awake) {
  if (awake && !wakeLock && navigator.wakeLock) {
    const asked = navigator.wakeLock.request('screen').then(function (lock) {
      lock.addEventListener('release', function () {
        if (wakeLock === asked) {
          wakeLock = null;
        }
      });
      return lock;
    }).catch(function () {
      if (wakeLock === asked) {
        wakeLock = null;
      }
      return null;
    });
    wakeLock = asked;
  } else if (!awake && wakeLock) {
    const held = wakeLock;
    wakeLock = null;
    held.then(function (lock) {
      return lock && lock.release();
    }).catch(function () {});
  }
}

function showNote(text) {
  note.firstElementChild.textContent = text;
  note.hidden = !text;
}

function showMessage(text) {
  messageBox.textContent = text;
  messageBox.hidden = false;
  stage.hidden = true;
  setState('message');
}

function tellWorker(message, transfer) {
  worker.postMessage(message, transfer || []);
}

// A click, tap or key that the page takes for itself: it starts the first game, or the next
// one after the session ended. True when it did.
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

// Where the pointer's moves go to the worker without a message, where the page is isolated.
const pointerShare = makePointerShare();

listenForInput({
  // The program runs, frozen or not: the input is its.
  running: function () {
    return state === 'running' || state === 'paused';
  },
  phase: function () {
    return phase;
  },
  tell: function (message) {
    if (worker) {
      tellWorker(message);
    }
  },
  touched: pageTouched,
}, pointerShare);

// ---- what the worker asks of the page ----

const asked = {
  firstFrame: function () {
    performance.mark('plim-first-frame');
  },
  makeSpeaker: function (make) {
    startSpeaker(make, Number.parseInt(settingOf(readSettings(), 'volume'), 10));
  },
  soundStart: soundStart,
  tone: tone,
  setSound: setSound,
  // The machine's sound stands still exactly while the machine stands frozen.
  holdSound: function () {
    holdSound();
    setState('paused');
  },
  resumeSound: function (frames) {
    resumeSound(frames);
    setState('running');
  },
  gameStarted: function () {
    window.plimTrace = [];
    phase = '';
    gameStarted();
    boardGameStarted();
    replay = null;
    saveReplayButton.hidden = true;
  },
  trace: function (line) {
    const event = JSON.parse(line);
    window.plimTrace.push(event);
    traced(event);
    if (event.ev === 'phase') {
      phase = event.name;
    }
  },
  message: showMessage,
  keepBestScore: writeBestScore,
  keepSettings: writeSettings,
  keepBestGames: function (text, shown) {
    writeStored(BEST_GAMES_KEY, text);
    writeStored(BEST_GAMES_SHOWN_KEY, shown);
    showBestGames(shown);
  },
  offerReplay: function (name, text, byAPerson) {
    replay = { name: name, text: text };
    saveReplayButton.hidden = false;
    boardGameEnded(byAPerson ? dayOfGame() : null, text);
  },
  title: function (text) {
    document.title = text;
  },
  cursor: showCursor,
  quit: function () {
    setState('over');
    showNote(touchScreen ? 'Tap to play again' : 'Click or press a key to play again');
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

// The answers to the board's questions whether its name field holds a name, by their number.
const nameAnswers = new Map();
let nameQuestions = 0;
function checkName(text) {
  const id = ++nameQuestions;
  tellWorker({ kind: 'checkName', id: id, text: text });
  return new Promise(function (resolve) {
    nameAnswers.set(id, resolve);
  });
}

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
  } else if (message.kind === 'nameChecked') {
    const resolve = nameAnswers.get(message.id);
    nameAnswers.delete(message.id);
    resolve({ name: message.name, reason: message.reason });
  } else if (message.kind === 'screen') {
    const resolve = screenAnswers.get(message.id);
    screenAnswers.delete(message.id);
    resolve({ pixels: message.pixels, drawnAt: message.drawnAt });
  }
}

function readBestScore() {
  const kept = Number.parseInt(readStored(bestScoreKey()), 10);
  return Number.isInteger(kept) && kept >= 0 ? kept : -1;
}

function writeBestScore(score) {
  writeStored(bestScoreKey(), String(score));
}

function showBestGames(shown) {
  bestGamesBox.querySelector('pre').textContent = shown || '';
  bestGamesBox.hidden = !shown;
}

// ---- replays ----

function saveReplay() {
  if (!replay) {
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([replay.text], { type: 'application/x-plim-replay' }));
  link.download = replay.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  const url = link.href;
  setTimeout(function () {
    URL.revokeObjectURL(url);  // once the download has taken it
  }, 0);
}

// A replay file dropped onto the page: watched at once from the title card; else the page loads
// again with it, as a fresh session whose first game is the replay.
async function replayDropped(event) {
  event.preventDefault();
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) {
    return;
  }
  const text = await file.text();
  if (state === 'ready') {
    dropped = { name: file.name, bytes: new TextEncoder().encode(text) };
    start();
    return;
  }
  try {
    window.sessionStorage.setItem(DROPPED_KEY, JSON.stringify({ name: file.name, text: text }));
  } catch (error) {
    showNote('The replay could not be kept to load the page again with it.');
    return;
  }
  window.location.reload();
}

// The replay a drop left before the page loaded again, taken once.
function takeDropped() {
  try {
    const kept = window.sessionStorage.getItem(DROPPED_KEY);
    window.sessionStorage.removeItem(DROPPED_KEY);
    if (kept) {
      const replayKept = JSON.parse(kept);
      return { name: replayKept.name, bytes: new TextEncoder().encode(replayKept.text) };
    }
  } catch (error) {
    // No storage: nothing was kept.
  }
  return null;
}

saveReplayButton.addEventListener('click', saveReplay);
document.addEventListener('dragover', function (event) {
  event.preventDefault();
});
document.addEventListener('drop', replayDropped);

// ---- starting ----

function start() {
  performance.mark('plim-start');
  if (touchScreen) {
    enterFullscreen();
  }
  openAudio();
  showNote('');
  setState('running');
  const argumentsOfPage = [];
  parameters.forEach(function (value, name) {
    if (name !== 'daily') {
      argumentsOfPage.push(name + '=' + value);
    }
  });
  argumentsOfPage.push(...dayArguments());
  if (dropped) {
    argumentsOfPage.push('watch=' + dropped.name);
  }
  tellWorker({ kind: 'start', arguments: argumentsOfPage, bestScore: readBestScore(),
               settings: readSettings(), bestGames: readStored(BEST_GAMES_KEY),
               script: dropped ? dropped.bytes : null });
}

function nextGame() {
  showNote('');
  setState('running');
  tellWorker({ kind: 'next', bestScore: readBestScore(), settings: readSettings(),
               bestGames: readStored(BEST_GAMES_KEY) });
}

// ---- the page's buttons ----

// The way the picture is scaled: the address's for this run, else the one kept, else fit.
function chooseScale() {
  const wanted = [parameters.get('scale'), settingOf(readSettings(), 'scale')];
  const mode = wanted.find(function (name) {
    return SCALE_MODES.includes(name);
  }) || SCALE_MODES[0];
  setScaleMode(mode);
  scaleButton.setAttribute('aria-pressed', String(mode === 'whole'));
}

function setUpButtons() {
  const word = touchScreen ? 'Tap' : 'Click';
  // A replay's title card starts the replay, not a game of the player's.
  playButton.textContent = word + (parameters.has('watch') ? ' to watch the replay' : ' to play');
  playButton.addEventListener('click', pageTouched);
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener('click', toggleFullscreen);
  pauseButton.addEventListener('click', function () {
    if (state === 'running') {
      tellWorker({ kind: 'key', code: 'Escape', key: 'Escape', ctrl: false });
    }
  });
  scaleButton.addEventListener('click', function () {
    const mode = scaleMode() === 'whole' ? 'fit' : 'whole';
    writeSetting('scale', mode);
    if (worker) {
      tellWorker({ kind: 'settings', settings: readSettings() });
    }
    setScaleMode(mode);
    scaleButton.setAttribute('aria-pressed', String(mode === 'whole'));
  });
  chooseScale();
}

// The service worker keeps this build of the site. A newer build's worker, once it has kept all
// of its own files, takes over while no game runs, and the page starts again from that build.
function keepSiteOffline() {
  if (!navigator.serviceWorker) {
    return;
  }
  const hadController = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', function () {
    if (hadController && state !== 'running' && state !== 'paused') {
      window.location.reload();
    }
  });
  const offer = function (registration) {
    const waiting = registration.waiting;
    if (waiting && navigator.serviceWorker.controller && state !== 'running' &&
        state !== 'paused') {
      waiting.postMessage({ kind: 'take-over' });
    }
  };
  navigator.serviceWorker.register('service_worker.js').then(function (registration) {
    offer(registration);
    registration.addEventListener('updatefound', function () {
      const installing = registration.installing;
      installing.addEventListener('statechange', function () {
        if (installing.state === 'installed') {
          offer(registration);
        }
      });
    });
  }).catch(function (error) {
    console.warn('The page cannot be kept for a start without the network: ' + error.message);
  });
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
  setUpButtons();
  setUpDay(parameters, start);
  listenForShare(showNote);
  setUpBoard(checkName);
  followLayout(function (factor) {
    if (worker) {
      tellWorker({ kind: 'factor', factor: factor });
    }
  }, cursorFollowsLayout);
  keepSiteOffline();
  showBestGames(readStored(BEST_GAMES_SHOWN_KEY));
  dropped = takeDropped();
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
    if (parameters.has('watch')) {
      script = await fetchBytes(parameters.get('watch'), 'The replay');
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
               hidden: document.hidden, timeOrigin: performance.timeOrigin,
               factor: canvasFactor(), touchScreen: touchScreen,
               pointerShare: pointerShare ? pointerShare.memory : null }, [offscreen]);
}

boot();
