// The game's page, its life cycle: it fetches the pictures (and a recording when the address
// names one, fetched.js), hands them with the canvas to the program's worker (worker.js), which
// runs the program (plim.js, plim.wasm) and draws; it shows the title card (the board, with the
// page's choices over it) until the player clicks or taps, then starts the program and serves it
// as the worker asks: the input (input.js), the tones (sound.js), the trace in window.plimTrace,
// the best score and the best games (kept_games.js), the settings (settings.js), the tab's title,
// the pointer's shape as the mouse's cursor (cursor.js), the replay of the game just played
// (replays.js); after a day's game, the day's board (board.js). On a touch screen the start goes
// to the full screen, held sideways, where the browser allows it. Where the page is and its
// notes are page_state.js's, its buttons buttons.js's, where the picture lies layout.js's; the
// service worker keeps the site for a start without the network (offline.js).
//
// The address takes clock=HH:MM:SS.hh, daily[=YYYY-MM-DD], autoplay=SEED, script=URL, watch=URL
// (a replay to watch; by=NAME, the day's board's name for it), start=now, scale=fit|whole (for
// this run, over the kept setting) and, for tests, wall-speed=N (the program's wall clock N times
// faster, without sound); the day's game and Share are daily.js's. The performance
// marks plim-start (the click) and plim-first-frame (the first picture drawn) time the start.
// window.plimScreen(x, y, width, height) gives the canvas's own pixels in an area and when it
// last changed (performance.now()), for the tests.

import { boardGameEnded, boardGameStarted, setUpBoard } from './board.js';
import { setUpButtons, takeKeptScale } from './buttons.js';
import {
  dayArguments, dayAsked, gameStarted, listenForShare, offerShare, setUpDay,
} from './daily.js';
import { fetchGameFiles, missingInBrowser } from './fetched.js';
import { readBestGames, readBestScores, showKeptBestGames, writeBestGames, writeBestScore }
  from './kept_games.js';
import { canvasFactor, enterFullscreen, followLayout } from './layout.js';
import { showCursor } from './cursor.js';
import { listenForInput } from './input.js';
import { keepSiteOffline } from './offline.js';
import {
  cannotPlayAsked, pageState, programRuns, setState, showMessage, showNote, showTitleNote,
  touchScreen,
} from './page_state.js';
import { makePointerShare } from './pointer_share.js';
import { listenForReplays, offerReplay, takeDropped, withdrawReplay } from './replays.js';
import {
  holdSound, openAudio, resumeSound, setSound, soundStart, startSpeaker, tone,
} from './sound.js';
import { readSettings, writeSettings } from './settings.js';

const canvas = document.getElementById('screen');
const parameters = new URLSearchParams(window.location.search);

window.plimTrace = [];

let worker = null;  // the program's
let dropped = null;  // a replay dropped onto the page, to watch: { name, bytes }

function tellWorker(message, transfer) {
  if (worker) {
    worker.postMessage(message, transfer || []);
  }
}

// A click, tap or key that the page takes for itself: it starts the first game, or the next
// one after the session ended. True when it did.
function pageTouched() {
  if (pageState() === 'ready') {
    start();
    return true;
  }
  if (pageState() === 'over') {
    nextGame();
    return true;
  }
  return false;
}

// Where the pointer's moves go to the worker without a message, where the page is isolated.
const pointerShare = makePointerShare();

listenForInput({
  running: programRuns,
  tell: tellWorker,
  touched: pageTouched,
}, pointerShare);

// ---- what the worker asks of the page ----

const asked = {
  firstFrame: function () {
    performance.mark('plim-first-frame');
  },
  makeSpeaker: function (make, volume) {
    startSpeaker(make, volume, function () {
      tellWorker({ kind: 'speakerRunning' });
    });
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
    gameStarted();
    boardGameStarted();
    withdrawReplay();
  },
  trace: function (line) {
    const event = JSON.parse(line);
    window.plimTrace.push(event);
  },
  // The program refuses what the page asked for: a parameter, a recording or a replay.
  message: function (text) {
    cannotPlayAsked(text, dropped !== null);
  },
  keepBestScore: writeBestScore,
  keepSettings: writeSettings,
  keepBestGames: writeBestGames,
  // `day`: what of a person's day's game may be shared and sent ({ date, line }), or null.
  offerReplay: function (name, text, day) {
    offerReplay(name, text);
    offerShare(day);
    boardGameEnded(day ? day.date : null, text);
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
    takeKeptScale(message.scale);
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
  tellWorker({ kind: 'start', arguments: argumentsOfPage, bestScores: readBestScores(),
               bestGames: readBestGames(),
               script: dropped ? dropped.bytes : null });
}

function nextGame() {
  showNote('');
  setState('running');
  tellWorker({ kind: 'next', bestScores: readBestScores(), bestGames: readBestGames() });
}

async function boot() {
  const missing = missingInBrowser(canvas);
  if (missing) {
    showMessage(missing);
    return;
  }
  showTitleNote();
  setUpButtons(parameters, pageTouched, tellWorker);
  setUpDay(parameters, start);
  listenForShare(showNote);
  setUpBoard(checkName);
  listenForReplays(function (replay) {
    dropped = replay;
    start();
  });
  followLayout(function (factor) {
    tellWorker({ kind: 'factor', factor: factor });
  }, function (box) {
    tellWorker({ kind: 'box', box: box });
  });
  keepSiteOffline();
  showKeptBestGames();
  dropped = takeDropped();
  let fetched;
  try {
    fetched = await fetchGameFiles(parameters);
  } catch (error) {
    if (error.asked) {
      cannotPlayAsked(error.message, false);
    } else {
      showMessage(error.message);
    }
    return;
  }
  worker = new Worker('worker.js');
  worker.addEventListener('message', heard);
  // What fails in the worker fails in the page, where it is seen.
  worker.addEventListener('error', function (event) {
    throw new Error('The game stopped: ' + event.message);
  });
  const offscreen = canvas.transferControlToOffscreen();
  tellWorker({ kind: 'load', canvas: offscreen, files: fetched.files, script: fetched.script,
               hidden: document.hidden, timeOrigin: performance.timeOrigin,
               factor: canvasFactor(), touchScreen: touchScreen,
               bestScores: readBestScores(), settings: readSettings(), day: dayAsked(),
               pointerShare: pointerShare ? pointerShare.memory : null }, [offscreen]);
}

boot();
