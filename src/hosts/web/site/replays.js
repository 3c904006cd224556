// The page's replays: "Save replay" downloads the game just played, and a replay file dropped
// onto the page is watched: at once on the title card, else after the page loads again with it
// (kept meanwhile in sessionStorage).

import { pageState, showNote } from './page_state.js';

const DROPPED_KEY = 'plim-dropped-replay';  // sessionStorage: { name, text }

const saveReplayButton = document.getElementById('save-replay');

let replay = null;  // the replay the page offers to save: { name, text }

export function offerReplay(name, text) {
  replay = { name: name, text: text };
  saveReplayButton.hidden = false;
}

export function withdrawReplay() {
  replay = null;
  saveReplayButton.hidden = true;
}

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

// A replay file dropped onto the page: given to `watch` ({ name, bytes }) from the title card;
// else the page loads again with it, as a fresh session whose first game is the replay.
async function replayDropped(event, watch) {
  event.preventDefault();
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (!file) {
    return;
  }
  const text = await file.text();
  if (pageState() === 'ready') {
    watch({ name: file.name, bytes: new TextEncoder().encode(text) });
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

export function listenForReplays(watch) {
  saveReplayButton.addEventListener('click', saveReplay);
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
  });
  document.addEventListener('drop', function (event) {
    replayDropped(event, watch);
  });
}

// The replay a drop left before the page loaded again, taken once: { name, bytes } or null.
export function takeDropped() {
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
