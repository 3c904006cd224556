// What the page keeps in localStorage, read and written where a browser may have no storage (a
// private window, a file: page): then nothing is read, and what is written lasts as long as the
// page.

// What localStorage keeps under `key`, null when nothing or there is no storage.
export function readStored(key) {
  try {
    return window.localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}

export function writeStored(key, text) {
  try {
    window.localStorage.setItem(key, text);
  } catch (error) {
    // It lasts as long as the page.
  }
}

// What localStorage keeps under the keys that begin with `prefix`, as text by key.
export function readStoredStartingWith(prefix) {
  const kept = {};
  try {
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      if (key.startsWith(prefix)) {
        kept[key] = window.localStorage.getItem(key);
      }
    }
  } catch (error) {
    // No storage: nothing is kept.
  }
  return kept;
}
