// The day's board in the page: after a whole day's game that a person played (the simulated
// player's games count for no best, and go to no board), where the page's own server keeps the
// day's boards (api/ beside the page), "Send to today's board" sends the game's recording with
// the player's name, which localStorage keeps (the program says first whether it is a name, by
// the server's rule, and why not under the field); the server replays it and answers its rank, and
// the page then lists the day's top ten, each with "Watch" (the page at ?watch= its recording
// and by= the board's name for it).
// The page asks for the day's board once the game has ended: a server that has none (a plain
// static one, or none at all without the network) gets nothing offered.

import { readStored, writeStored } from './stored.js';

const NAME_KEY = 'plim-board-name';
const TOP = 10;

const panel = document.getElementById('board');
const form = document.getElementById('board-send');
const nameField = document.getElementById('board-name');
const nameReason = document.getElementById('board-name-reason');
const sendButton = document.getElementById('board-send-button');
const note = document.getElementById('board-note');
const list = document.getElementById('board-games');

// Games started in this page, so that a late answer about an earlier game is dropped.
let games = 0;
let toSend = null;  // the game just ended: { date, recording }, until it is sent
// Asks the program whether a text is a name, by the server's rule: a promise of { name } (the
// name trimmed) or { reason } (why not).
let checkName = null;

function readName() {
  return readStored(NAME_KEY) || '';
}

function keepName(name) {
  writeStored(NAME_KEY, name);
}

function say(text) {
  note.textContent = text;
  note.hidden = !text;
}

// The day's best games, best first, or null where the page's server keeps no boards.
async function dayBoard(date) {
  try {
    const response = await fetch(`api/days/${date}?limit=${TOP}`, { cache: 'no-store' });
    const answer = response.ok ? await response.json() : null;
    return answer && Array.isArray(answer.games) ? answer.games : null;
  } catch (error) {
    return null;
  }
}

function showGames(board, id) {
  list.replaceChildren(...board.map(function (game) {
    const item = document.createElement('li');
    item.classList.toggle('sent', game.id === id);
    const rank = document.createElement('span');
    rank.textContent = `${game.rank}.`;
    const name = document.createElement('span');
    name.textContent = game.name;
    const score = document.createElement('span');
    score.textContent = String(game.score);
    const watch = document.createElement('a');
    // The replay is the board's game, under the board's name, whatever its recording says.
    watch.href = `?watch=api/games/${game.id}&by=${encodeURIComponent(game.name)}`;
    watch.textContent = 'Watch';
    item.append(rank, name, score, watch);
    return item;
  }));
  list.hidden = board.length === 0;
}

function capitalised(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// What the player reads when the server did not keep the game.
function refusal(status, answer) {
  const reason = answer && typeof answer.error === 'string' ? answer.error : `HTTP ${status}`;
  return `The board did not take the game: ${reason}.`;
}

async function send(event) {
  event.preventDefault();
  if (!toSend) {
    return;
  }
  const game = toSend;
  const asked = games;
  sendButton.disabled = true;
  const checked = await checkName(nameField.value);
  if (asked !== games) {
    return;
  }
  nameReason.textContent = checked.reason ? `${capitalised(checked.reason)}.` : '';
  nameReason.hidden = !checked.reason;
  if (checked.reason) {
    sendButton.disabled = false;
    nameField.focus();
    return;
  }
  const name = checked.name;
  nameField.value = name;
  say('Sending…');
  let response = null;
  let answer = null;
  try {
    response = await fetch('api/games?name=' + encodeURIComponent(name), {
      method: 'POST',
      headers: { 'Content-Type': 'text/plain' },
      body: game.recording,
    });
    answer = await response.json().catch(function () {
      return null;
    });
  } catch (error) {
    response = null;
  }
  if (asked !== games) {
    return;
  }
  sendButton.disabled = false;
  if (!response) {
    say('The board cannot be reached; try again.');
    return;
  }
  if (response.status !== 201 || !answer) {
    say(refusal(response.status, answer));
    return;
  }
  toSend = null;
  keepName(name);
  form.hidden = true;
  say(`Rank ${answer.rank} of the day, with ${answer.score}.`);
  const board = await dayBoard(game.date);
  if (asked !== games) {
    return;
  }
  if (board) {
    showGames(board, answer.id);
  } else {
    say(`Rank ${answer.rank} of the day, with ${answer.score}; the board cannot be read now.`);
  }
}

export function setUpBoard(nameChecker) {
  checkName = nameChecker;
  nameField.value = readName();
  nameField.addEventListener('input', function () {
    nameReason.hidden = true;
  });
  form.addEventListener('submit', send);
}

// A new game: what the board showed of the last one goes.
export function boardGameStarted() {
  ++games;
  toSend = null;
  panel.hidden = true;
}

// A whole game ended with its recording: a person's day's game (`date`, else null) is offered
// to the day's board, where the page's server keeps one.
export async function boardGameEnded(date, recording) {
  if (!date) {
    return;
  }
  const asked = games;
  const board = await dayBoard(date);
  if (!board || asked !== games) {
    return;
  }
  toSend = { date: date, recording: recording };
  form.hidden = false;
  nameReason.hidden = true;
  sendButton.disabled = false;
  say('');
  list.replaceChildren();
  list.hidden = true;
  panel.hidden = false;
}
