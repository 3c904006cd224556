// The day's game in the page: the date the address asks it of (?daily=YYYY-MM-DD; a bare ?daily,
// or "Today's plims" on the title card, asks the program for that of its local date), and
// "Share" after a person's whole day's game: the
// line the program gives ("Zapt the Plim, 21 December 2026: 540") with the page's address for
// that day, through navigator.share where there is one, else the clipboard.

const todayButton = document.getElementById('daily');
const shareButton = document.getElementById('share');

// The date asked for the day's game, as the address gives it ('' for today), or null for an
// ordinary game.
let date = null;
let shared = null;  // what Share offers: { date, line }, or null

// Takes the address's parameters; `start` starts the day's game when the title card's choice is
// taken, which shows from the first paint. A recording, played or watched, is a game of its own,
// and a day's address has its day: they get no such choice.
export function setUpDay(parameters, start) {
  if (parameters.has('daily')) {
    date = parameters.get('daily');
    todayButton.hidden = true;
    return;
  }
  if (parameters.has('script') || parameters.has('watch')) {
    todayButton.hidden = true;
    return;
  }
  todayButton.addEventListener('click', function () {
    date = '';
    start();
  });
}

// The date asked for the day's game, as the address gives it ('' for today), or null.
export function dayAsked() {
  return date;
}

// The program's arguments for the day: the date asked, or none.
export function dayArguments() {
  return date === null ? [] : ['daily=' + date];
}

// ---- Share ----

export function gameStarted() {
  offerShare(null);
}

// What the program says a game ended may share ({ date, line }), or nothing (null).
export function offerShare(day) {
  shared = day;
  shareButton.hidden = !day;
}

function dayAddress(day) {
  const address = new URL(window.location.href);
  address.search = '?daily=' + day;
  address.hash = '';
  return address.href;
}

// Shares the line and the address; `say` tells the player where the clipboard got it.
export function listenForShare(say) {
  shareButton.addEventListener('click', async function () {
    shareButton.blur();  // an Enter meant for the game does not share again
    if (!shared) {
      return;
    }
    const text = shared.line;
    const url = dayAddress(shared.date);
    if (typeof navigator.share === 'function') {
      try {
        await navigator.share({ title: 'Zapt the Plim', text: text, url: url });
      } catch (error) {
        // The player closed the share sheet.
      }
      return;
    }
    try {
      await navigator.clipboard.writeText(text + ' ' + url);
      say('Copied: ' + text);
    } catch (error) {
      say(text + '\n' + url);
    }
  });
}
