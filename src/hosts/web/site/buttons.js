// The page's buttons over and beside the picture: the title card's Play, Full screen, Pause
// (which freezes the machine as Escape does) and the scale (fit or whole, the address's for this
// run, else the one kept, which the program reads from the settings once it is loaded, else
// fit; the program keeps the player's choice with the other settings).

import { SCALE_MODES, scaleMode, setScaleMode, toggleFullscreen } from './layout.js';
import { pageState, touchScreen } from './page_state.js';

const playButton = document.getElementById('play');
const pauseButton = document.getElementById('pause');
const scaleButton = document.getElementById('scale');
const fullscreenButton = document.getElementById('fullscreen');

function showScale(mode) {
  setScaleMode(mode);
  scaleButton.setAttribute('aria-pressed', String(mode === 'whole'));
}

let addressScale = null;  // the address's scale for this run, or null

// The scale kept in the settings, as the program read it: shown unless the address gives one.
export function takeKeptScale(mode) {
  if (!addressScale) {
    showScale(mode);
  }
}

// `touched` takes Play; `tell` sends the worker a message, when there is a worker.
export function setUpButtons(parameters, touched, tell) {
  const word = touchScreen ? 'Tap' : 'Click';
  // A replay's title card starts the replay, not a game of the player's.
  playButton.textContent = word + (parameters.has('watch') ? ' to watch the replay' : ' to play');
  playButton.addEventListener('click', touched);
  fullscreenButton.hidden = !document.fullscreenEnabled;
  fullscreenButton.addEventListener('click', toggleFullscreen);
  pauseButton.addEventListener('click', function () {
    if (pageState() === 'running') {
      tell({ kind: 'key', code: 'Escape', key: 'Escape', ctrl: false });
    }
  });
  scaleButton.addEventListener('click', function () {
    if (pageState() === 'loading' || pageState() === 'message') {
      return;  // no program is there to keep the choice
    }
    const mode = scaleMode() === 'whole' ? 'fit' : 'whole';
    tell({ kind: 'scale', whole: mode === 'whole' });
    showScale(mode);
  });
  addressScale = SCALE_MODES.includes(parameters.get('scale')) ? parameters.get('scale') : null;
  showScale(addressScale || SCALE_MODES[0]);
}
