// Where the picture lies in the page: the 640 x 480 canvas as large as the page allows at 4:3
// with square pixels, beside a strip for the page's buttons and panels, never under them; the full
// screen. Which screen pixel lies under a point of the picture the program finds, by the window's
// own layout of the picture (the pointer's moves go to it as points of the picture's box).
//
// Two ways to scale, as in the window: "fit" (the default), as large as fits, each pixel made a
// block of the next whole factor of device pixels (the worker draws the canvas that large) and
// the whole smoothed down to the size shown; "whole", the largest whole factor of device pixels
// that fits, the rest black.

export const WIDTH = 640;
export const HEIGHT = 480;
export const SCALE_MODES = ['fit', 'whole'];
// The strip for the buttons, in CSS pixels: room for a finger.
const STRIP = 56;
// The strip's padding around what it holds, in CSS pixels (page.css).
const STRIP_PADDING = 6;
// The largest factor the canvas is drawn at: 5120 x 3840 device pixels.
const LARGEST_FACTOR = 8;

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const controls = document.getElementById('controls');
const panels = document.getElementById('panels');
const overPicture = document.querySelectorAll('.over-picture');

// Where the picture lies in the page, in CSS pixels, as layOut placed it, and the device pixel
// ratio it was placed at.
let box = { left: 0, top: 0, width: WIDTH, height: HEIGHT, ratio: 1 };
let mode = 'fit';
let factor = 1;
let factorChanged = function () {};
let laidOut = function () {};

// The picture in a page of `width` x `height` CSS pixels at `ratio` device pixels to one, scaled
// the `mode` way, beside a strip that holds the buttons and the page's panels, which need
// `shown.width` CSS pixels beside the picture or `shown.height` under it (0 while none shows):
// { left, top, width, height } in CSS pixels, the factor by which the canvas is drawn, whether it
// is smoothed, and where the strip lies ('right' or 'bottom'). The strip of the buttons alone lies
// at the right of a page wider than 4:3, else at the bottom, as page.css lays it out from the
// first paint; with panels, on the side that leaves the larger picture.
export function placePicture(width, height, ratio, scaleMode, shown = { width: 0, height: 0 }) {
  const right = Math.max(STRIP, shown.width);
  const bottom = STRIP + shown.height;
  // Device pixels a pixel, with the strip at the right or at the bottom.
  const fitBeside = (room, high) => Math.max(Math.min(room / WIDTH, high / HEIGHT), 1e-9) * ratio;
  const fitRight = fitBeside(width - right, height);
  const fitBottom = fitBeside(width, height - bottom);
  const sideways = shown.height === 0 ? width * HEIGHT > height * WIDTH : fitRight > fitBottom;
  const strip = sideways ? right : bottom;
  const fit = sideways ? fitRight : fitBottom;
  const whole = Math.floor(fit + 1e-9);
  const sharp = whole >= 1 && (scaleMode === 'whole' || fit - whole < 1e-9);
  const scale = sharp ? whole : fit;
  const shownWidth = Math.round(WIDTH * scale) / ratio;
  const shownHeight = Math.round(HEIGHT * scale) / ratio;
  const centred = (room, shown) => Math.round(((room - shown) * ratio) / 2) / ratio;
  let left = centred(width, shownWidth);
  let top = centred(height, shownHeight);
  // Centred while the strip has room beside it; else moved over, away from the strip.
  if (sideways) {
    left = Math.min(left, Math.floor((width - strip - shownWidth) * ratio) / ratio);
  } else {
    top = Math.min(top, Math.floor((height - strip - shownHeight) * ratio) / ratio);
  }
  return {
    left: Math.max(left, 0),
    top: Math.max(top, 0),
    width: shownWidth,
    height: shownHeight,
    factor: sharp ? 1 : Math.min(Math.max(Math.ceil(fit), 1), LARGEST_FACTOR),
    smooth: !sharp,
    strip: sideways ? 'right' : 'bottom',
  };
}

// What the panels shown need of the strip: as wide as the widest of them beside the picture, as
// high as they lie under it (page.css lays them out for either side).
function panelsShown() {
  if (panels.offsetHeight === 0) {
    return { width: 0, height: 0 };
  }
  const side = controls.className;
  controls.className = 'right';
  const width = panels.offsetWidth + 2 * STRIP_PADDING;
  controls.className = 'bottom';
  const height = panels.offsetHeight;
  controls.className = side;
  return { width: width, height: height };
}

export function layOut() {
  const width = stage.clientWidth;
  const height = stage.clientHeight;
  const ratio = window.devicePixelRatio || 1;
  const placed = placePicture(width, height, ratio, mode, panelsShown());
  box = { left: placed.left, top: placed.top, width: placed.width, height: placed.height,
          ratio: ratio };
  // Placed and scaled by a transform, which keeps the exact fractions of CSS pixels that lie
  // on whole device pixels (a box's own size and place round to 1/64 of a CSS pixel, and the
  // worker's frames are shown in that box, a device pixel wider).
  canvas.style.transform = 'translate(' + box.left + 'px, ' + box.top + 'px) scale(' +
                           box.width / WIDTH + ', ' + box.height / HEIGHT + ')';
  canvas.classList.toggle('smooth', placed.smooth);
  for (const element of overPicture) {
    Object.assign(element.style, { left: box.left + 'px', top: box.top + 'px',
                                   width: box.width + 'px', height: box.height + 'px' });
  }
  const end = placed.strip === 'right' ? box.left + box.width : box.top + box.height;
  controls.className = placed.strip;
  Object.assign(controls.style, placed.strip === 'right'
    ? { left: end + 'px', top: '0px', width: width - end + 'px', height: height + 'px' }
    : { left: '0px', top: end + 'px', width: width + 'px', height: height - end + 'px' });
  if (placed.factor !== factor) {
    factor = placed.factor;
    factorChanged(factor);
  }
  laidOut({ width: box.width, height: box.height, ratio: box.ratio });
}

// A pointer event's point as the program takes it: in CSS pixels from the top left corner of the
// picture's box, with the box's size and the device pixel ratio, which the program lays the
// picture out by.
export function boxPoint(event) {
  return { x: event.clientX - box.left, y: event.clientY - box.top, width: box.width,
           height: box.height, ratio: box.ratio };
}

// The factor by which the worker is to draw the canvas now.
export function canvasFactor() {
  return factor;
}

export function scaleMode() {
  return mode;
}

export function setScaleMode(wanted) {
  mode = wanted;
  layOut();
}

// Lays the picture out again whenever the page's size or its device pixel ratio changes, and
// tells `changed(factor)` when the canvas is to be drawn at another factor and `after(box)` each
// time, the box's size in CSS pixels and the device pixel ratio ({ width, height, ratio }).
export function followLayout(changed, after) {
  factorChanged = changed;
  laidOut = after;
  layOut();
  window.addEventListener('resize', layOut);
  // A panel shown or gone, or grown, before the next paint.
  new ResizeObserver(layOut).observe(panels);
  const watchDevicePixelRatio = function () {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      layOut();
      watchDevicePixelRatio();
    }, { once: true });
  };
  watchDevicePixelRatio();
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(function () {});
  } else {
    enterFullscreen();
  }
}

// The full screen where the browser allows it, held sideways where it can be locked; a refusal
// leaves the page as it is.
export function enterFullscreen() {
  if (document.fullscreenElement || !stage.requestFullscreen) {
    return;
  }
  stage.requestFullscreen({ navigationUI: 'hide' }).then(function () {
    if (screen.orientation && screen.orientation.lock) {
      return screen.orientation.lock('landscape');
    }
    return undefined;
  }).catch(function () {});
}
