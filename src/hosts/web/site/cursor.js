// The mouse's cursor over the picture, in the pointer's shape as the program hands it over: so
// the pointer follows the mouse with no frame drawn for a move. The program gives the pointer's
// picture already scaled to the device pixels the picture is shown at (`scaled_pointer`, as the
// window's cursor); the page only makes it the canvas's CSS cursor.

const canvas = document.getElementById('screen');

// The cursor's picture as CSS: `argb`, `side` x `side` pixels 0xAARRGGBB for `ratio` device
// pixels to a CSS pixel, its hot spot at (`hotX`, `hotY`) of them.
function cursorCss(argb, side, hotX, hotY, ratio) {
  const rgba = new Uint8ClampedArray(side * side * 4);
  argb.forEach(function (pixel, at) {
    rgba.set([(pixel >>> 16) & 255, (pixel >>> 8) & 255, pixel & 255, pixel >>> 24], at * 4);
  });
  const picture = document.createElement('canvas');
  picture.width = picture.height = side;
  picture.getContext('2d').putImageData(new ImageData(rgba, side, side), 0, 0);
  const url = picture.toDataURL('image/png');
  return 'image-set(url("' + url + '") ' + ratio + 'x) ' + Math.round(hotX / ratio) + ' ' +
         Math.round(hotY / ratio) + ', none';
}

// The pointer as the cursor, or no cursor (`argb` null): the page's own cursor rules.
export function showCursor(argb, side, hotX, hotY, ratio) {
  canvas.style.cursor = argb ? cursorCss(argb, side, hotX, hotY, ratio) : '';
}
