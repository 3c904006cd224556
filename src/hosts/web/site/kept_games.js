// What the page keeps of the games in localStorage: the best score (the day's apart, under the
// key daily.js names) and the ten best games, their text for the program and their lines as the
// page shows them.

import { bestScoreKey } from './daily.js';
import { readStored, writeStored } from './stored.js';

const BEST_GAMES_KEY = 'plim-best-games';             // their text, which the program reads
const BEST_GAMES_SHOWN_KEY = 'plim-best-games-shown'; // their lines as the page shows them

const bestGamesBox = document.getElementById('best-games');

// The kept best score, -1 for none.
export function readBestScore() {
  const kept = Number.parseInt(readStored(bestScoreKey()), 10);
  return Number.isInteger(kept) && kept >= 0 ? kept : -1;
}

export function writeBestScore(score) {
  writeStored(bestScoreKey(), String(score));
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
