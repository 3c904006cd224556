// The functions that the program calls in the page (declared in page_calls.h). Each hands over
// to the program's worker, which passes itself in as Module.page (site/worker.js).

mergeInto(LibraryManager.library, {
  plim_page_sleep__deps: ['$Asyncify'],
  plim_page_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(milliseconds, wakeUp);
    });
  },

  plim_page_wall_speed: function (speed) {
    Module.page.wallSpeed(speed);
  },

  plim_page_await_next_game__deps: ['$Asyncify'],
  plim_page_await_next_game: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.quit(wakeUp);
    });
  },

  plim_page_visible: function () {
    return Module.page.visible() ? 1 : 0;
  },

  // A point of the picture's box ({x, y, width, height, ratio}, or null) written to the program's
  // BoxPoint at `to`: 1, else 0.
  $plimWritePoint: function (point, to) {
    if (!point) {
      return 0;
    }
    HEAPF64.set([point.x, point.y, point.width, point.height, point.ratio], to >> 3);
    return 1;
  },

  plim_page_take_pointer__deps: ['$plimWritePoint'],
  plim_page_take_pointer: function (to) {
    return plimWritePoint(Module.page.takePointer(), to);
  },

  plim_page_mouse__deps: ['$plimWritePoint'],
  plim_page_mouse: function (to) {
    return plimWritePoint(Module.page.mouse(), to);
  },

  plim_page_cursor: function (argb, side, hotX, hotY, ratio) {
    Module.page.cursor(argb ? HEAPU32.slice(argb >> 2, (argb >> 2) + side * side) : null, side,
                       hotX, hotY, ratio);
  },

  plim_page_take_signals: function () {
    return Module.page.takeSignals();
  },

  plim_page_take_key: function (text, capacity, ctrl) {
    var key = Module.page.takeKey();
    if (!key) {
      return 0;
    }
    stringToUTF8(key.code + '\t' + key.key, text, capacity);
    HEAP32[ctrl >> 2] = key.ctrl ? 1 : 0;
    return 1;
  },

  plim_page_draw: function (rgba, x, y, width, height) {
    Module.page.draw(HEAPU8, rgba, x, y, width, height);
  },

  plim_page_make_speaker: function (make) {
    Module.page.makeSpeaker(make !== 0);
  },

  plim_page_speaker_running: function () {
    return Module.page.speakerRunning() ? 1 : 0;
  },

  plim_page_sound_start: function (originMs) {
    Module.page.soundStart(originMs);
  },

  plim_page_tone: function (startFrame, endFrame, frequency) {
    Module.page.tone(startFrame, endFrame, frequency);
  },

  plim_page_set_sound: function (on) {
    Module.page.setSound(on !== 0);
  },

  plim_page_hold_sound: function () {
    Module.page.holdSound();
  },

  plim_page_resume_sound: function (frames) {
    Module.page.resumeSound(frames);
  },

  plim_page_game_started: function () {
    Module.page.gameStarted();
  },

  plim_page_trace: function (line, length) {
    Module.page.trace(UTF8ToString(line, length));
  },

  plim_page_file_size: function (name) {
    var bytes = Module.page.file(UTF8ToString(name));
    return bytes ? bytes.length : -1;
  },

  plim_page_file_copy: function (name, destination) {
    HEAPU8.set(Module.page.file(UTF8ToString(name)), destination);
  },

  plim_page_script_size: function () {
    var script = Module.page.script();
    return script ? script.length : -1;
  },

  plim_page_script_copy: function (destination) {
    HEAPU8.set(Module.page.script(), destination);
  },

  plim_page_best_score: function (key) {
    return Module.page.bestScore(UTF8ToString(key));
  },

  plim_page_keep_best_score: function (key, score) {
    Module.page.keepBestScore(UTF8ToString(key), score);
  },

  plim_page_best_games_size: function () {
    var games = Module.page.bestGames();
    return games === null ? -1 : lengthBytesUTF8(games);
  },

  plim_page_best_games_copy: function (destination) {
    var games = Module.page.bestGames();
    stringToUTF8(games, destination, lengthBytesUTF8(games) + 1);
  },

  plim_page_keep_best_games: function (text, shown) {
    Module.page.keepBestGames(UTF8ToString(text), UTF8ToString(shown));
  },

  plim_page_offer_replay: function (name, text, length, day, line) {
    Module.page.offerReplay(UTF8ToString(name), UTF8ToString(text, length),
                            day ? { date: UTF8ToString(day), line: UTF8ToString(line) } : null);
  },

  plim_page_settings_size: function () {
    return lengthBytesUTF8(Module.page.settings());
  },

  plim_page_settings_copy: function (destination) {
    var text = Module.page.settings();
    stringToUTF8(text, destination, lengthBytesUTF8(text) + 1);
  },

  plim_page_keep_settings: function (text, length) {
    Module.page.keepSettings(UTF8ToString(text, length));
  },

  plim_page_touch_screen: function () {
    return Module.page.touchScreen() ? 1 : 0;
  },

  plim_page_title: function (text, length) {
    Module.page.title(UTF8ToString(text, length));
  },

  plim_page_message: function (text) {
    Module.page.message(UTF8ToString(text));
  },

  plim_page_unix_milliseconds: function () {
    return Date.now();
  },

  plim_page_utc_offset_minutes: function () {
    return -new Date().getTimezoneOffset();
  },
});
