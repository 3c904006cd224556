// What the page keeps of the games in localStorage: the best scores (the ordinary games' and
// each day's, under the keys the program names) and the ten best games, their text for the
// program and their lines as the page shows them.

import { readStored, readStoredStartingWith, writeStored } from './stored.js';

const BEST_SCORE_KEYS = 'plim-best-score';  // how the keys of the best scores begin

const BEST_GAMES_KEY = 'plim-best-games';             // their text, which the program reads
const BEST_GAMES_SHOWN_KEY = 'plim-best-games-shown'; // their lines as the page shows them

const bestGamesBox = document.getElementById('best-games');

// The kept best scores, as their text by their keys.
export function readBestScores() {
  return readStoredStartingWith(BEST_SCORE_KEYS);
}

export function writeBestScore(key, text) {
  writeStored(key, text);
}

export function readBestGames() {
  return readStored(BEST_GAMES_KEY);
}

function showBestGames(shown) {
  bestGamesBox.querySelector('pre').textContent = shown || '';
  bestGamesBox.hidden = !shown;
}

export function writeBestGames(text, shown) {
  writeStored(BEST_GAMES_KEY, text);
  writeStored(BEST_GAMES_SHOWN_KEY, shown);
  showBestGames(shown);
}

export function showKeptBestGames() {
  showBestGames(readStored(BEST_GAMES_SHOWN_KEY));
}
