// What the page fetches before the program starts: the game's pictures, and the recording or
// replay the address names.

const PICTURES = ['GRID4.PCX', 'HAPPY.PCX'];

async function fetchBytes(url, what) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new Error(what + ' could not be loaded (' + url + ': ' + error.message + ').');
  }
  if (!response.ok) {
    throw new Error(what + ' could not be loaded (' + url + ': ' + response.status + ' ' +
                    response.statusText + ').');
  }
  return new Uint8Array(await response.arrayBuffer());
}

// { files: the pictures by upper-case name, script: the recording's bytes or null }; throws an
// Error that says what could not be loaded, whose `asked` is true for the recording or replay
// that the address names, without which the game can be played.
export async function fetchGameFiles(parameters) {
  const files = new Map();
  const pictures = PICTURES.map(function (name) {
    return fetchBytes(name, 'The game\'s pictures');
  });
  (await Promise.all(pictures)).forEach(function (bytes, i) {
    files.set(PICTURES[i], bytes);
  });
  let script = null;
  try {
    if (parameters.has('script')) {
      script = await fetchBytes(parameters.get('script'), 'The recording');
    }
    if (parameters.has('watch')) {
      script = await fetchBytes(parameters.get('watch'), 'The replay');
    }
  } catch (error) {
    error.asked = true;
    throw error;
  }
  return { files: files, script: script };
}

// What the browser lacks that the game needs, in words for the player, or null.
export function missingInBrowser(canvas) {
  const advice = ' Try a current Firefox, Chrome, Edge or Safari.';
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return 'This browser cannot run WebAssembly, which the game needs.' + advice;
  }
  if (!window.AudioContext && !window.webkitAudioContext) {
    return 'This browser has no Web Audio, which the game needs for its sound.' + advice;
  }
  if (typeof canvas.transferControlToOffscreen !== 'function' || typeof Worker !== 'function') {
    return 'This browser cannot draw from a worker, which the game needs.' + advice;
  }
  return null;
}
