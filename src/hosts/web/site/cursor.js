// The mouse's cursor over the picture, in the pointer's shape as the program hands it over: so
// the pointer follows the mouse with no frame drawn for a move. The picture of 16 x 16 pixels is
// shown at the picture's size, each pixel a block of the next whole factor of device pixels
// smoothed down, as the picture itself is.

import { pictureScale } from './layout.js';

const SIDE = 16;
const canvas = document.getElementById('screen');
let shown = null;  // { rgba, hotX, hotY }, or null: the page's own cursor rules

// The pointer's picture at `devicePixels` a screen pixel, on a square as large as needs be to
// hold the hot spot too (a cursor's hot spot lies on its picture): { canvas, hotX, hotY } in
// screen pixels of the square.
function drawn(image, devicePixels) {
  const left = Math.min(image.hotX, 0);
  const top = Math.min(image.hotY, 0);
  const side = Math.max(SIDE, image.hotX + 1, image.hotY + 1) - Math.min(left, top);
  const source = document.createElement('canvas');
  source.width = source.height = side;
  source.getContext('2d').putImageData(
    new ImageData(new Uint8ClampedArray(image.rgba), SIDE, SIDE), -left, -top);
  const whole = document.createElement('canvas');
  const factor = Math.max(Math.ceil(devicePixels - 1e-9), 1);
  whole.width = whole.height = side * factor;
  const wholeContext = whole.getContext('2d');
  wholeContext.imageSmoothingEnabled = false;
  wholeContext.drawImage(source, 0, 0, whole.width, whole.height);
  const size = Math.max(Math.round(side * devicePixels), 1);
  let canvas = whole;
  if (size !== whole.width) {
    canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    const context = canvas.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(whole, 0, 0, size, size);
  }
  return { canvas: canvas, hotX: image.hotX - left, hotY: image.hotY - top };
}

// The cursor's CSS for the image now shown, made again only when the image or the scale changed.
let made = { key: null, css: '' };

function apply() {
  if (!shown) {
    canvas.style.cursor = '';
    return;
  }
  const ratio = window.devicePixelRatio || 1;
  const scale = pictureScale();  // CSS pixels a screen pixel
  const key = [shown.hotX, shown.hotY, scale, ratio, ...shown.rgba].join();
  if (made.key !== key) {
    const picture = drawn(shown, scale * ratio);
    const url = picture.canvas.toDataURL('image/png');
    made = { key: key, css: 'image-set(url("' + url + '") ' + ratio + 'x) ' +
             Math.round(picture.hotX * scale) + ' ' + Math.round(picture.hotY * scale) + ', none' };
  }
  canvas.style.cursor = made.css;
}

// The pointer as the cursor (`rgba`: 16 x 16 pixels, four bytes each), or no cursor (null).
export function showCursor(rgba, hotX, hotY) {
  shown = rgba ? { rgba: rgba, hotX: hotX, hotY: hotY } : null;
  apply();
}

// The picture was laid out anew: the cursor takes its new size.
export function cursorFollowsLayout() {
  if (shown) {
    apply();
  }
}
