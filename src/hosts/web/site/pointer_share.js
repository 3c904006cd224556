// Where the mouse points, shared with the program's worker in memory both see, where the page is
// isolated from other sites (crossOriginIsolated: the server sends the Cross-Origin-Opener-Policy
// and Cross-Origin-Embedder-Policy headers): the page writes each move there, and the program
// reads the newest when it looks, so a move costs the worker no wake-up unless the program sleeps
// long. Elsewhere every move is a message, as it is without the share.
//
// The memory (worker.js reads it so): three 32-bit integers (a count of writes, odd while one is
// under way; 1 while a mouse points; 1 once a finger moved the pointer, until the worker takes
// it), and from byte 16 on 64-bit numbers: the point of the picture's box (layout.js's boxPoint:
// x, y, the box's width and height, the device pixel ratio), then the page's performance.now()
// until which the worker asks to be woken by a move, one for a move that the program draws and
// one for a mouse, whose pointer the cursor shows over the picture (worker.js writes them).

const INTEGERS = 3;
const POINT_AT = 16;
const POINT_NUMBERS = 5;
const WAKE_AT = POINT_AT + POINT_NUMBERS * 8;
const BYTES = WAKE_AT + 2 * 8;

export function makePointerShare() {
  if (!self.crossOriginIsolated || typeof SharedArrayBuffer !== 'function') {
    return null;
  }
  const memory = new SharedArrayBuffer(BYTES);
  const integers = new Int32Array(memory, 0, INTEGERS);
  const point = new Float64Array(memory, POINT_AT, POINT_NUMBERS);
  const wakeUntil = new Float64Array(memory, WAKE_AT, 2);
  return {
    memory: memory,
    // Writes a move, by a mouse or not, by a finger (`touch`) or not; gives whether the worker
    // is to be woken for it.
    write: function (moved, mouse, touch) {
      if (touch) {
        Atomics.store(integers, 2, 1);
      }
      Atomics.add(integers, 0, 1);
      point.set([moved.x, moved.y, moved.width, moved.height, moved.ratio]);
      Atomics.store(integers, 1, mouse ? 1 : 0);
      Atomics.add(integers, 0, 1);
      return performance.now() < wakeUntil[mouse ? 1 : 0];
    },
  };
}
