#pragma once
// What the program asks of the page it runs in: the functions of page_library.js, which the
// program's worker (site/worker.js) backs, handing on to the page what only the page can do.
// Only the browser host includes this.

#include <cstdint>

#include "hosts/web/box_point.h"

extern "C" {

// Returns to the browser until `milliseconds` have passed or the page has news for the program
// (input, the tab hidden or shown); the program's stack is kept meanwhile.
void plim_page_sleep(double milliseconds);

// The program's wall clock runs `speed` times faster than performance.now() (1 but in a test):
// the spans of the program's wall time that the worker keeps itself shrink to match. Once,
// before the first sleep.
void plim_page_wall_speed(int speed);

// Whether the tab can be seen.
int plim_page_visible();

// The newest point of the pointer that the program has not taken: 1 with `point` written, else 0.
int plim_page_take_pointer(plim::web::BoxPoint* point);

// What happened in the page since the last call: kPageClicked (a click or a touch on the page),
// kPageWentAway (the tab was hidden or the page frozen), kPageTouched (a finger moved the pointer,
// or a pen put down on the picture, which jumps it as a tap does), or'ed together.
enum { kPageClicked = 1, kPageWentAway = 2, kPageTouched = 4 };
int plim_page_take_signals();

// The oldest key pressed that the program has not taken: its DOM `code` and `key` written as
// "code\tkey" (cut to `capacity` bytes with the terminating zero) and whether Ctrl was held
// (`ctrl`); 0 when none is waiting.
int plim_page_take_key(char* text, int capacity, int* ctrl);

// Draws the area (`x`, `y`, `width`, `height`) of the 640 x 480 RGBA picture at `rgba`.
void plim_page_draw(const std::uint8_t* rgba, int x, int y, int width, int height);

// Where the player's mouse points: 1 with `point` written while a mouse (not a finger) points
// in the page, else 0.
int plim_page_mouse(plim::web::BoxPoint* point);

// The mouse's cursor over the picture: the pointer's picture at `argb`, `side` x `side` pixels
// 0xAARRGGBB at the picture's scale in device pixels, `ratio` of them to a CSS pixel, with its hot
// spot at (`hot_x`, `hot_y`); or none (`argb` null).
void plim_page_cursor(const std::uint32_t* argb, int side, int hot_x, int hot_y, double ratio);

// Whether the page makes its speaker (1) or plays no sound at all (0): once, before the first
// tone. Without one, the page still follows the machine's freeze from the calls below.
void plim_page_make_speaker(int make);

// Whether the program's time may start (1): the page's speaker has rendered its first samples and
// the page has read its audio clock, or the page found it cannot make one. 0 before.
int plim_page_speaker_running();

// The speaker's timeline starts at wall time `origin_ms` (performance.now()'s milliseconds): the
// page sets that once against its audio clock. Before the first tone.
void plim_page_sound_start(double origin_ms);

// Plays a tone (frequency above 0) from frame `start_frame` of the speaker's timeline (48 000 a
// second) to `end_frame`, or silences the speaker (0) at `start_frame`. Frames are whole numbers.
void plim_page_tone(double start_frame, double end_frame, int frequency_hz);

// The speaker heard or not; held still where it is (the machine froze) and going on again, its
// timeline now `frames` further behind the audio clock.
void plim_page_set_sound(int on);
void plim_page_hold_sound();
void plim_page_resume_sound(double frames);

// A game starts: its trace starts anew (window.plimTrace).
void plim_page_game_started();
// One line of the trace, a JSON object, without its line end.
void plim_page_trace(const char* line, int length);

// A file of the emulated PC's current directory, which the page fetched before the start, found
// without regard to case: its size, -1 when there is none; and its bytes, copied to
// `destination`.
int plim_page_file_size(const char* dos_name);
void plim_page_file_copy(const char* dos_name, std::uint8_t* destination);

// The recording that the page's address names (script=URL), fetched before the start: its size,
// -1 when there is none; and its text, copied to `destination`.
int plim_page_script_size();
void plim_page_script_copy(char* destination);

// The best score kept in the browser's storage under `key`, -1 when none is; and keeping a new
// one there.
int plim_page_best_score(const char* key);
void plim_page_keep_best_score(const char* key, int score);

// The player's settings kept in the browser's storage, as their key=value text: its size (0 when
// none are kept), and its bytes, copied to `destination`; and keeping new ones.
int plim_page_settings_size();
void plim_page_settings_copy(char* destination);
void plim_page_keep_settings(const char* text, int length);

// Whether the player points with a finger (a touch screen is the page's main pointer): 1, else 0.
int plim_page_touch_screen();

// The best games kept in the browser's storage, as the text of hosts::BestGames: its size, -1
// when none are; and its text, copied to `destination`. Keeping them anew: the text and the lines
// the page shows of them (`shown`, one a line).
int plim_page_best_games_size();
void plim_page_best_games_copy(char* destination);
void plim_page_keep_best_games(const char* text, const char* shown);

// A whole game ended: the page offers to save its recording (`text`) as a file `name`; a person's
// day's game, of the date `day` ("YYYY-MM-DD"), it offers to share as `line` and to send to the
// day's board (both null for any other game).
void plim_page_offer_replay(const char* name, const char* text, int length, const char* day,
                            const char* line);

// Returns to the browser until the player asks for another game, after the session ended (the
// player quit, or a game ended by Ctrl+Break or an error): the page keeps the last screen.
void plim_page_await_next_game();

// The tab's title (`length` bytes of UTF-8).
void plim_page_title(const char* text, int length);

// Says something to the player in the page, instead of the picture.
void plim_page_message(const char* text);

// The browser's clock: milliseconds since 1970-01-01 00:00 UTC, and how many minutes the local
// time is ahead of UTC now (below 0 behind it).
double plim_page_unix_milliseconds();
int plim_page_utc_offset_minutes();
}
