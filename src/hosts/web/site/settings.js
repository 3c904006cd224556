// The player's settings kept in the browser's storage: the text of `key=value` lines that the
// program reads and writes (sound, volume, scale), kept whole under one key. The page reads a
// value from it where it needs one before the program runs (the scale, the volume) and sets the
// scale, which only the page chooses.

import { readStored, writeStored } from './stored.js';

const SETTINGS_KEY = 'plim-settings';

export function readSettings() {
  return readStored(SETTINGS_KEY) || '';
}

export function writeSettings(text) {
  writeStored(SETTINGS_KEY, text);
}

function lines(text) {
  return text.split('\n').filter(function (line) {
    return line.trim() !== '';
  });
}

// The value of `key` in the settings' text, or null.
export function settingOf(text, key) {
  for (const line of lines(text)) {
    const equals = line.indexOf('=');
    if (equals >= 0 && line.slice(0, equals).trim() === key) {
      return line.slice(equals + 1).trim();
    }
  }
  return null;
}

// Keeps `key` at `value`, the other settings as they were kept.
export function writeSetting(key, value) {
  const others = lines(readSettings()).filter(function (line) {
    const equals = line.indexOf('=');
    return equals < 0 || line.slice(0, equals).trim() !== key;
  });
  writeSettings(others.concat([key + '=' + value]).join('\n') + '\n');
}
