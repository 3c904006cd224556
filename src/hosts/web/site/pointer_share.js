// Where the mouse points, shared with the program's worker in memory both see, where the page is
// isolated from other sites (crossOriginIsolated: the server sends the Cross-Origin-Opener-Policy
// and Cross-Origin-Embedder-Policy headers): the page writes each move there, and the program
// reads the newest when it looks, so a move costs the worker no wake-up unless the program sleeps
// long. Elsewhere every move is a message, as it is without the share.
//
// The memory: four 32-bit integers (a count of writes, odd while one is under way; x and y in
// screen pixels; 1 while a mouse points at the picture), two 64-bit numbers, the page's
// performance.now() until which the worker asks to be woken by a move, one for a move that the
// program draws and one for a mouse over the picture, which the cursor shows (worker.js writes
// them), and one 32-bit integer more, 1 once a finger moved the pointer, until the worker takes
// it.

const INTEGERS = 4;
const TOUCHED_AT = INTEGERS * 4 + 2 * 8;
const BYTES = TOUCHED_AT + 4;

export function makePointerShare() {
  if (!self.crossOriginIsolated || typeof SharedArrayBuffer !== 'function') {
    return null;
  }
  const memory = new SharedArrayBuffer(BYTES);
  const integers = new Int32Array(memory, 0, INTEGERS);
  const wakeUntil = new Float64Array(memory, INTEGERS * 4, 2);
  const touched = new Int32Array(memory, TOUCHED_AT, 1);
  return {
    memory: memory,
    // Writes a move, by a finger (`touch`) or not; gives whether the worker is to be woken for it.
    write: function (x, y, mouse, touch) {
      if (touch) {
        Atomics.store(touched, 0, 1);
      }
      Atomics.add(integers, 0, 1);
      Atomics.store(integers, 1, x);
      Atomics.store(integers, 2, y);
      Atomics.store(integers, 3, mouse ? 1 : 0);
      Atomics.add(integers, 0, 1);
      return performance.now() < wakeUntil[mouse ? 1 : 0];
    },
  };
}
