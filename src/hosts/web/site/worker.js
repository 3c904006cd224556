// The program's side of the page, in a dedicated worker: it loads the program (plim.js,
// plim.wasm), draws into the canvas that the page handed over, and backs what the program calls
// (page_library.js) with what the page tells it: the pointer (and whether a mouse points at the
// picture's box), the keys, a click, the tab hidden or shown, the start; it asks the program whether a
// name is one, for the day's board. What only the page can do
// (the tones for its speaker worklet, the trace in window.plimTrace, the best score, the best
// games and the settings in localStorage, the tab's title, the pointer's shape for the mouse's
// cursor, the messages, a replay to save) it hands to the page, in one message each time the
// program returns to the browser. It keeps the screen's own 640 x 480 pixels and shows them in
// the page's canvas enlarged by a whole factor that the page chooses.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  // A pointer that moves wakes the program only from a sleep longer than this; a mouse over the
  // picture, which the cursor shows at once, only from a longer one still (a wait for news, as
  // while the game stands paused), and the program takes it when it wakes by itself. Spans of the
  // program's wall time: on a test's clock that runs `wallSpeed` times faster, as much shorter.
  const POINTER_WAKE_MS = 20;
  const MOUSE_WAKE_MS = 50;
  let wallSpeed = 1;

  let started = false;      // the first game has started
  let touchScreen = false;  // the player points with a finger
  let settings = '';        // the player's settings kept in the page, as key=value text
  let files = new Map();    // the pictures, by upper-case name
  let script = null;        // the recording's bytes
  let program = null;       // the loaded module
  let sleeper = null;       // the program's sleep in progress: { wakeUp, timer, until }
  let afterQuit = null;     // the wake-up that starts the next game after the session ended
  // The pointer as points of the picture's box (layout.js's boxPoint), which the program finds
  // the screen's pixel under: the newest the program has not taken, and where the mouse points
  // (null when no mouse does).
  let pointer = null;
  let mouse = null;
  // The page's moves in memory shared with it (pointer_share.js), where the page is isolated:
  // the integers (a count of writes, a mouse, a finger), the point, the moments until which a
  // move is to wake the program, and the count when the program last took the pointer.
  let shared = null;
  let clicked = false;      // a click or touch the program has not taken
  let touched = false;      // a finger moved the pointer since the program last looked
  let wentAway = false;     // the page was hidden or frozen since the program last looked
  let hidden = false;
  let speakerRunning = false;  // the page's speaker has begun to play
  let bestScores = {};      // the best scores kept in the page, as their text by their keys
  let bestGames = null;     // the text of the best games kept, null while none are
  const keys = [];
  let imageData = null;
  let drawnAt = -1;         // when the canvas last changed, on the page's clock
  let firstFrameDrawn = false;
  // What the page is to do, in order, handed over when the program returns to the browser.
  let outbox = [];

  // performance.now() of this worker on the page's clock, whose origin lies elsewhere.
  let pageClockOffset = 0;

  function tell(item) {
    outbox.push(item);
  }

  function handOver() {
    if (outbox.length > 0) {
      const items = outbox;
      outbox = [];
      self.postMessage({ kind: 'items', items: items });
    }
  }

  // ---- the picture ----

  // The screen's own pixels, 640 x 480, drawn as the program gives them...
  const screenCanvas = new OffscreenCanvas(WIDTH, HEIGHT);
  const screenContext = screenCanvas.getContext('2d', { alpha: false });
  // ... and the page's canvas, `factor` times as large, each pixel a block of factor x factor:
  // the page shows it smoothed down to its size (layout.js).
  let shownContext = null;
  let factor = 1;

  function show(x, y, width, height) {
    shownContext.drawImage(screenCanvas, x, y, width, height,
                           x * factor, y * factor, width * factor, height * factor);
  }

  function setFactor(wanted) {
    factor = wanted;
    shownContext.canvas.width = WIDTH * factor;
    shownContext.canvas.height = HEIGHT * factor;
    shownContext.imageSmoothingEnabled = false;
    show(0, 0, WIDTH, HEIGHT);
  }

  function draw(heap, rgba, x, y, width, height) {
    if (!imageData || imageData.data.buffer !== heap.buffer || imageData.data.byteOffset !== rgba) {
      imageData = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, WIDTH * HEIGHT * 4),
                                WIDTH, HEIGHT);
    }
    screenContext.putImageData(imageData, 0, 0, x, y, width, height);
    show(x, y, width, height);
    drawnAt = performance.now() + pageClockOffset;
    if (started && !firstFrameDrawn) {
      firstFrameDrawn = true;
      tell(['firstFrame']);
    }
  }

  // ---- the program's sleep ----

  // The program returns to the browser for `milliseconds` (below 0: until there is news).
  function sleep(milliseconds, wakeUp) {
    sleeper = {
      wakeUp: wakeUp,
      timer: null,
      until: milliseconds >= 0 ? performance.now() + milliseconds : Infinity,
    };
    if (milliseconds >= 0) {
      sleeper.timer = setTimeout(wake, milliseconds);
    }
    if (shared) {
      shared.wakeUntil[0] = sleeper.until - POINTER_WAKE_MS / wallSpeed + pageClockOffset;
      shared.wakeUntil[1] = sleeper.until - MOUSE_WAKE_MS / wallSpeed + pageClockOffset;
    }
    handOver();
  }

  // Ends the program's sleep: it has news, or its time has come.
  function wake() {
    if (!sleeper) {
      return;
    }
    if (shared) {
      shared.wakeUntil.fill(-Infinity);
    }
    const waking = sleeper;
    sleeper = null;
    clearTimeout(waking.timer);
    waking.wakeUp();
  }

  // ---- what the page tells ----

  function pointerMoved(point, byMouse) {
    pointer = point;
    mouse = byMouse ? pointer : null;
    if (shared) {
      // The moves written into the shared memory before this one are older: none to take.
      const count = Atomics.load(shared.integers, 0);
      shared.taken = count - (count % 2);
    }
    // A sleep about to end takes the pointer with it, a frame later at most: one wake-up less.
    const wakeFor = (byMouse ? MOUSE_WAKE_MS : POINTER_WAKE_MS) / wallSpeed;
    if (!sleeper || sleeper.until - performance.now() > wakeFor) {
      wake();
    }
  }

  // The newest move that the page wrote into the shared memory, if the program has not taken it.
  function takeSharedPointer() {
    for (;;) {
      const count = Atomics.load(shared.integers, 0);
      if (count === shared.taken) {
        return;
      }
      const [x, y, width, height, ratio] = shared.point;
      const byMouse = Atomics.load(shared.integers, 1) !== 0;
      if (count % 2 === 0 && Atomics.load(shared.integers, 0) === count) {
        shared.taken = count;
        pointer = { x: x, y: y, width: width, height: height, ratio: ratio };
        mouse = byMouse ? pointer : null;
        return;
      }
    }
  }

  async function load(message) {
    pageClockOffset = performance.timeOrigin - message.timeOrigin;
    if (message.pointerShare) {
      shared = { integers: new Int32Array(message.pointerShare, 0, 3),
                 point: new Float64Array(message.pointerShare, 16, 5),
                 wakeUntil: new Float64Array(message.pointerShare, 56, 2), taken: 0 };
    }
    shownContext = message.canvas.getContext('2d', { alpha: false });
    setFactor(message.factor);
    touchScreen = message.touchScreen;
    files = message.files;
    script = message.script;
    bestScores = message.bestScores;
    settings = message.settings;
    hidden = message.hidden;
    try {
      self.importScripts('plim.js');
    } catch (error) {
      self.postMessage({ kind: 'failed', text: 'The game could not be loaded (plim.js is missing).' });
      return;
    }
    try {
      program = await self.createPlim({
        page: page,
        print: function (text) {
          console.log(text);
        },
        printErr: function (text) {
          console.error(text);
        },
      });
    } catch (error) {
      self.postMessage({ kind: 'failed',
                         text: 'The game could not be started (' + error.message + ').' });
      return;
    }
    // The title card: the board, as the game shows it, under the page's choices, and the tab's
    // title with the best kept.
    program._plim_draw_title_board();
    showTitle(message.day);
    handOver();
    self.postMessage({ kind: 'ready', scale: withSettings(program._plim_settings_scale_whole) ?
                                              'whole' : 'fit' });
  }

  // What `call(memory, length)` gives with `text` in the program's memory as UTF-8 (`length`
  // bytes at `memory`, then a zero).
  function withText(text, call) {
    const length = program.lengthBytesUTF8(text);
    const memory = program._malloc(length + 1);
    program.stringToUTF8(text, memory, length + 1);
    const given = call(memory, length);
    program._free(memory);
    return given;
  }

  // The text that `call(answer, bytes)` writes into `bytes` of the program's memory at `answer`.
  function answerOf(bytes, call) {
    const answer = program._malloc(bytes);
    call(answer, bytes);
    const text = program.UTF8ToString(answer);
    program._free(answer);
    return text;
  }

  // What the program's `call(text, length, ...more)` reads of the settings' text.
  function withSettings(call, ...more) {
    return withText(settings, (memory, length) => call(memory, length, ...more));
  }

  // The settings' text with the scale the player chose on the page, by the program's writing.
  const SETTINGS_BYTES = 1024;
  function settingsWithScale(whole) {
    return answerOf(SETTINGS_BYTES, (answer, bytes) =>
      withSettings(program._plim_settings_with_scale, whole ? 1 : 0, answer, bytes));
  }

  // The tab's title by the program's rule: `day`, the date the address asks the day's game of
  // ('' for today), or null for an ordinary game.
  function showTitle(day) {
    if (day === null) {
      program._plim_show_title(0);
    } else {
      withText(day, (memory) => program._plim_show_title(memory));
    }
  }

  // Whether the day's board's name field holds a name, by the program's own rule, the server's:
  // { name } trimmed, or { reason } why not. The program may be asleep meanwhile.
  const NAME_ANSWER_BYTES = 512;
  function checkName(message) {
    let isName = false;
    const said = answerOf(NAME_ANSWER_BYTES, (answer, bytes) => withText(message.text,
      (memory, length) => {
        isName = program._plim_check_name(memory, length, answer, bytes) !== 0;
      }));
    self.postMessage({ kind: 'nameChecked', id: message.id, name: isName ? said : null,
                       reason: isName ? null : said });
  }

  // The canvas's own pixels in an area, and when it last changed, for the page's tests.
  function screen(message) {
    const pixels = screenContext.getImageData(message.x, message.y, message.width, message.height).data;
    self.postMessage({ kind: 'screen', id: message.id, pixels: pixels, drawnAt: drawnAt },
                     [pixels.buffer]);
  }

  const handlers = {
    load: load,
    start: function (message) {
      bestScores = message.bestScores;
      started = true;
      bestGames = message.bestGames;
      if (message.script) {
        script = message.script;  // a replay dropped onto the page
      }
      program.callMain(message.arguments);
    },
    next: function (message) {
      bestScores = message.bestScores;
      bestGames = message.bestGames;
      const wakeUp = afterQuit;
      afterQuit = null;
      wakeUp();
    },
    pointer: function (message) {
      touched = touched || message.touch;
      pointerMoved(message.point, message.mouse);
    },
    click: function (message) {
      clicked = true;
      touched = touched || message.touch;
      pointerMoved(message.point, message.mouse);
    },
    // The picture's box laid out anew: the mouse keeps its place on the picture, and the program
    // shows the cursor at the new size.
    box: function (message) {
      if (mouse && mouse.width > 0 && mouse.height > 0) {
        const box = message.box;
        mouse = { x: (mouse.x * box.width) / mouse.width, y: (mouse.y * box.height) / mouse.height,
                  width: box.width, height: box.height, ratio: box.ratio };
        wake();
      }
    },
    // The program draws the pointer where it is at its next frame.
    mouseGone: function () {
      mouse = null;
      wake();
    },
    key: function (message) {
      keys.push({ code: message.code, key: message.key, ctrl: message.ctrl });
      wake();
    },
    // Hidden or frozen, the page freezes the machine; shown again or woken from the freeze, it
    // lets the program show its banner.
    away: function (message) {
      hidden = message.away;
      wentAway = wentAway || message.away;
      wake();
    },
    screen: screen,
    checkName: checkName,
    factor: function (message) {
      setFactor(message.factor);
    },
    // The page's speaker plays: the program's time may start.
    speakerRunning: function () {
      speakerRunning = true;
      wake();
    },
    // The player chose the scale on the page (once the program is loaded): kept with the others.
    scale: function (message) {
      settings = settingsWithScale(message.whole);
      tell(['keepSettings', settings]);
    },
  };

  self.addEventListener('message', function (event) {
    handlers[event.data.kind](event.data);
    handOver();
  });

  // ---- what the program calls (page_library.js) ----

  const page = {
    sleep: sleep,
    wallSpeed: function (speed) {
      wallSpeed = speed;
    },
    visible: function () {
      return !hidden;
    },
    takePointer: function () {
      if (shared) {
        takeSharedPointer();
      }
      const taken = pointer;
      pointer = null;
      return taken;
    },
    takeSignals: function () {
      if (shared && Atomics.exchange(shared.integers, 2, 0) !== 0) {
        touched = true;
      }
      const signals = (clicked ? 1 : 0) | (wentAway ? 2 : 0) | (touched ? 4 : 0);
      clicked = false;
      wentAway = false;
      touched = false;
      return signals;
    },
    takeKey: function () {
      return keys.shift() || null;
    },
    draw: draw,
    mouse: function () {
      return mouse;
    },
    cursor: function (argb, side, hotX, hotY, ratio) {
      tell(['cursor', argb, side, hotX, hotY, ratio]);
    },
    makeSpeaker: function (make) {
      tell(['makeSpeaker', make, withSettings(program._plim_settings_volume)]);
    },
    speakerRunning: function () {
      return speakerRunning;
    },
    // The timeline's start goes to the page on the page's clock.
    soundStart: function (originMs) {
      tell(['soundStart', originMs + pageClockOffset]);
    },
    tone: function (startFrame, endFrame, frequency) {
      tell(['tone', startFrame, endFrame, frequency]);
    },
    setSound: function (on) {
      tell(['setSound', on]);
    },
    holdSound: function () {
      tell(['holdSound']);
    },
    resumeSound: function (frames) {
      tell(['resumeSound', frames]);
    },
    gameStarted: function () {
      tell(['gameStarted']);
    },
    trace: function (line) {
      tell(['trace', line]);
    },
    file: function (name) {
      return files.get(name.toUpperCase()) || null;
    },
    script: function () {
      return script;
    },
    message: function (text) {
      tell(['message', text]);
      handOver();
    },
    bestScore: function (key) {
      const kept = Number.parseInt(bestScores[key], 10);
      return Number.isInteger(kept) && kept >= 0 ? kept : -1;
    },
    keepBestScore: function (key, score) {
      bestScores[key] = String(score);
      tell(['keepBestScore', key, String(score)]);
    },
    settings: function () {
      return settings;
    },
    keepSettings: function (text) {
      settings = text;
      tell(['keepSettings', text]);
    },
    touchScreen: function () {
      return touchScreen;
    },
    bestGames: function () {
      return bestGames;
    },
    keepBestGames: function (text, shown) {
      bestGames = text;
      tell(['keepBestGames', text, shown]);
    },
    offerReplay: function (name, text, day) {
      tell(['offerReplay', name, text, day]);
    },
    title: function (text) {
      tell(['title', text]);
    },
    quit: function (wakeUp) {
      afterQuit = wakeUp;
      tell(['quit']);
      handOver();
    },
  };
})();
