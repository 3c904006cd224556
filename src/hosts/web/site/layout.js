// Where the picture lies in the page: the 640 x 480 canvas placed and scaled on whole device
// pixels, the full screen, and the page's points as the screen's pixels.

export const WIDTH = 640;
export const HEIGHT = 480;

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');

// Where the picture lies in the page, in CSS pixels, as layOut placed it.
let box = { left: 0, top: 0, width: WIDTH, height: HEIGHT };

// The largest whole scale of device pixels that fits, centred on whole device pixels; below
// scale 1 (small phones) as large as fits, smoothed.
export function layOut() {
  const ratio = window.devicePixelRatio || 1;
  const width = stage.clientWidth;
  const height = stage.clientHeight;
  const scale = Math.floor(Math.min((width * ratio) / WIDTH, (height * ratio) / HEIGHT));
  const smooth = scale < 1;
  const fit = Math.min(width / WIDTH, height / HEIGHT);
  const shownWidth = smooth ? WIDTH * fit : (WIDTH * scale) / ratio;
  const shownHeight = smooth ? HEIGHT * fit : (HEIGHT * scale) / ratio;
  box = {
    left: Math.round(((width - shownWidth) * ratio) / 2) / ratio,
    top: Math.round(((height - shownHeight) * ratio) / 2) / ratio,
    width: shownWidth,
    height: shownHeight,
  };
  // Placed and scaled by a transform, which keeps the exact fractions of CSS pixels that lie
  // on whole device pixels (a box's own size and place round to 1/64 of a CSS pixel, and the
  // worker's frames are shown in that box, a device pixel wider).
  canvas.style.transform = 'translate(' + box.left + 'px, ' + box.top + 'px) scale(' +
                           shownWidth / WIDTH + ', ' + shownHeight / HEIGHT + ')';
  canvas.classList.toggle('smooth', smooth);
}

// Lays the picture out again whenever the page's size or its device pixel ratio changes.
export function followLayout() {
  layOut();
  window.addEventListener('resize', layOut);
  const watchDevicePixelRatio = function () {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      layOut();
      watchDevicePixelRatio();
    }, { once: true });
  };
  watchDevicePixelRatio();
}

// The screen's pixel under a pointer event, held to the screen.
export function screenPoint(event) {
  const x = Math.floor(((event.clientX - box.left) * WIDTH) / box.width);
  const y = Math.floor(((event.clientY - box.top) * HEIGHT) / box.height);
  return {
    x: Math.min(Math.max(x, 0), WIDTH - 1),
    y: Math.min(Math.max(y, 0), HEIGHT - 1),
  };
}

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(function () {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
  }
}
