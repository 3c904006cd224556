// The page's buttons over and beside the picture: the title card's Play, Full screen, Pause
// (which freezes the machine as Escape does) and the scale (fit or whole, the address's for this
// run, else the one kept, else fit).

import { SCALE_MODES, scaleMode, setScaleMode, toggleFullscreen } from './layout.js';
import { pageState, touchScreen } from './page_state.js';
import { readSettings, settingOf, writeSetting } from './settings.js';

const playButton = document.getElementById('play');
const pauseButton = document.getElementById('pause');
const scaleButton = document.getElementById('scale');
const fullscreenButton = document.getElementById('fullscreen');

function showScale(mode) {
  setScaleMode(mode);
  scaleButton.setAttribute('aria-pressed', String(mode === 'whole'));
}

function chooseScale(parameters) {
  const wanted = [parameters.get('scale'), settingOf(readSettings(), 'scale')];
  showScale(wanted.find(function (name) {
    return SCALE_MODES.includes(name);
  }) || SCALE_MODES[0]);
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
    const mode = scaleMode() === 'whole' ? 'fit' : 'whole';
    writeSetting('scale', mode);
    tell({ kind: 'settings', settings: readSettings() });
    showScale(mode);
  });
  chooseScale(parameters);
}
