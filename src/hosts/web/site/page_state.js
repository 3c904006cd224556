// Where the page is, shown as <html data-plim="...">: loading, ready (the title card waits for a
// click), running, paused (the machine stands frozen: Escape, the Pause button, the tab hidden),
// over (the player quit, or a game ended by Ctrl+Break or an error: the last screen stays, and a
// click, tap or key plays again), message (something is missing; see #message). While a game
// runs the screen is kept awake. The note under the picture, the message in its place, and the
// title card's note of what was wrong with the game asked for.

// The player points with a finger: the page's words say "tap", and the start goes full screen.
export const touchScreen = window.matchMedia('(pointer: coarse)').matches;

const root = document.documentElement;
const stage = document.getElementById('stage');
const note = document.getElementById('note');
const messageBox = document.getElementById('message');
const titleCard = document.getElementById('title-card');
const titleNote = document.getElementById('title-note');
// sessionStorage: the title card's note, kept while the page loads again without what failed.
const TITLE_NOTE_KEY = 'plim-title-note';
const pauseButton = document.getElementById('pause');

let state = 'loading';
let wakeLock = null;  // the screen kept awake while a game runs, where the browser can

export function pageState() {
  return state;
}

// The program runs, frozen or not: the input is its.
export function programRuns() {
  return state === 'running' || state === 'paused';
}

export function setState(name) {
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

export function showNote(text) {
  note.firstElementChild.textContent = text;
  note.hidden = !text;
}

export function showMessage(text) {
  messageBox.textContent = text;
  messageBox.hidden = false;
  stage.hidden = true;
  setState('message');
}

// The game that the address (a recording, a replay, a day, a parameter) or a dropped replay
// (`dropped`) asked for cannot be played, as `text` says: the page loads again at its own address
// without it, and its title card says so and offers to play. With nothing to leave out, or no
// storage to keep the words in, the message takes the page's place.
export function cannotPlayAsked(text, dropped) {
  if (window.location.search || dropped) {
    try {
      window.sessionStorage.setItem(TITLE_NOTE_KEY, text);
      window.location.replace(window.location.pathname);
      return;
    } catch (error) {
      // No storage: said in the page's place.
    }
  }
  showMessage(text);
}

// The title card's note that the page loaded again for, taken once.
export function showTitleNote() {
  let text = null;
  try {
    text = window.sessionStorage.getItem(TITLE_NOTE_KEY);
    window.sessionStorage.removeItem(TITLE_NOTE_KEY);
  } catch (error) {
    // No storage: nothing was kept.
  }
  titleNote.textContent = text || '';
  titleNote.hidden = !text;
}
