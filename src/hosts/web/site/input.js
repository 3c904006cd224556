// The player's input in the page: the pointer from the mouse or a finger, the keys and the tab
// hidden or shown, passed on to the program's worker while a game runs; a click, tap or key that
// the page takes for itself goes to the page's life cycle first.

import { boxPoint, toggleFullscreen } from './layout.js';

const DOUBLE_TAP_MS = 300;
const DOUBLE_TAP_DISTANCE = 40;

// `life` is what the input needs of the page's life cycle: running() (a game runs),
// tell(message) (to the worker, once there is one), touched() (a click, tap or key that the page
// takes for itself; true when it did). `share`: where moves are written for the worker
// (pointer_share.js), or null. A tap where the program waits for a key is its answer, as the
// program's host rules.
export function listenForInput(life, share) {
  const stage = document.getElementById('stage');
  const controls = document.getElementById('controls');
  let lastTap = null;
  let printScreenDown = false;

  // Whether a mouse (not a finger or a pen) points: over the picture the cursor may show the
  // game's pointer (cursor.js).
  function byMouse(event) {
    return event.pointerType === 'mouse';
  }

  // Whether a finger moved the pointer, which the game's recording says: a touch's move or tap,
  // or a pen put down, whose landing jumps the pointer as a tap does (a pen hovering or drawn over
  // the picture moves it smoothly, as a mouse does).
  function byTouch(event) {
    return event.pointerType === 'touch' ||
           (event.pointerType === 'pen' && event.type === 'pointerdown');
  }

  // The browser hands the page one pointer move a frame at most (it coalesces the rest), and
  // the worker gets each as a point of the picture's box: from the share, woken only when it
  // asks, or as a message.
  function pointerMoved(event) {
    if (!life.running()) {
      return;
    }
    const point = boxPoint(event);
    const mouse = byMouse(event);
    const touch = byTouch(event);
    if (share && !share.write(point, mouse, touch)) {
      return;
    }
    life.tell({ kind: 'pointer', point: point, mouse: mouse, touch: touch });
  }

  function isDoubleTap(event) {
    const tap = { at: event.timeStamp, x: event.clientX, y: event.clientY };
    const previous = lastTap;
    lastTap = tap;
    if (!previous || tap.at - previous.at > DOUBLE_TAP_MS) {
      return false;
    }
    lastTap = null;
    return Math.hypot(tap.x - previous.x, tap.y - previous.y) <= DOUBLE_TAP_DISTANCE;
  }

  function pressKey(code, key, ctrl) {
    life.tell({ kind: 'key', code: code, key: key, ctrl: ctrl });
  }

  stage.addEventListener('pointerdown', function (event) {
    // The page's buttons answer their own clicks: those beside the picture and the title
    // card's choices.
    if (controls.contains(event.target) || event.target.closest('.choices button')) {
      return;
    }
    event.preventDefault();
    const touch = event.pointerType !== 'mouse';
    if (touch && isDoubleTap(event)) {
      toggleFullscreen();
    }
    if (life.touched() || !life.running()) {
      return;
    }
    life.tell({ kind: 'click', point: boxPoint(event), mouse: byMouse(event),
                touch: byTouch(event) });
  });
  stage.addEventListener('pointermove', pointerMoved);
  // A mouse gone from the page leaves the pointer where it was, drawn in the picture.
  stage.addEventListener('pointerleave', function (event) {
    if (life.running()) {
      life.tell({ kind: 'mouseGone' });
    }
  });
  stage.addEventListener('contextmenu', function (event) {
    event.preventDefault();
  });
  // A finger moves the pointer, not the page; the strip's panels scroll where they must.
  stage.addEventListener('touchmove', function (event) {
    if (!controls.contains(event.target)) {
      event.preventDefault();
    }
  }, { passive: false });
  stage.addEventListener('dblclick', function (event) {
    event.preventDefault();
  });

  // Alt+Enter and F11 switch between the page and the full screen and never reach the program,
  // as in the window: the rule of hosts/common/key_rules.h, stated again here because the
  // browser grants the full screen only while the page handles the key, before the program's
  // worker could answer.
  function togglesFullscreen(event) {
    const enter = event.code === 'Enter' || event.code === 'NumpadEnter';
    return event.code === 'F11' || (enter && event.altKey);
  }

  // Keys that the browser keeps for itself.
  function browserShortcut(event) {
    return event.metaKey || event.code === 'F5' || event.code === 'F12' ||
           (event.ctrlKey && /^Key[A-Z]$/.test(event.code));
  }

  // What is typed into a field of the page (the name for the day's board) is the field's.
  function typedIntoField(event) {
    return event.target instanceof HTMLInputElement;
  }

  window.addEventListener('keydown', function (event) {
    if (typedIntoField(event)) {
      return;
    }
    if (togglesFullscreen(event)) {
      event.preventDefault();
      if (!event.repeat) {
        toggleFullscreen();
      }
      return;
    }
    if (browserShortcut(event) && !life.running()) {
      return;
    }
    if (life.touched()) {
      event.preventDefault();
      return;
    }
    if (!life.running()) {
      return;
    }
    if (!browserShortcut(event)) {
      event.preventDefault();
    }
    if (event.repeat) {
      return;
    }
    printScreenDown = printScreenDown || event.code === 'PrintScreen';
    pressKey(event.code, event.key, event.ctrlKey);
  });
  // Some systems keep PrtSc's key-down to themselves and give the page only its key-up.
  window.addEventListener('keyup', function (event) {
    if (event.code !== 'PrintScreen' || typedIntoField(event)) {
      return;
    }
    if (!printScreenDown && life.running()) {
      pressKey(event.code, event.key, event.ctrlKey);
    }
    printScreenDown = false;
  });

  // Hidden or frozen, the page freezes the machine; shown again or woken from the freeze, it lets
  // the program show its banner.
  function awayOrBack(away) {
    life.tell({ kind: 'away', away: away });
  }
  document.addEventListener('visibilitychange', function () {
    awayOrBack(document.hidden);
  });
  document.addEventListener('freeze', function () {
    awayOrBack(true);
  });
  document.addEventListener('resume', function () {
    awayOrBack(false);
  });
}
