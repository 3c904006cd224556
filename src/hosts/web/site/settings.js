// The player's settings kept in the browser's storage: the text of `key=value` lines that the
// program reads and writes (sound, volume, scale), kept whole under one key. The page reads
// nothing in it: the program tells the page the volume and the scale, and writes the scale the
// player chooses on the page.

import { readStored, writeStored } from './stored.js';

const SETTINGS_KEY = 'plim-settings';

export function readSettings() {
  return readStored(SETTINGS_KEY) || '';
}

export function writeSettings(text) {
  writeStored(SETTINGS_KEY, text);
}
