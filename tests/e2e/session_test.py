#!/usr/bin/env python3
"""The window's session around the game, each game on its own X server with a window manager:
Escape freezes the whole machine behind a banner that only the window shows, the game's pointer
following the mouse over it (a recording made across the freezes replays headless to the same
trace, and a headless screenshot of the frozen moment is the window's picture without the
banner; the trace has each freeze and thaw as the host's, at one emulated time), M mutes and
unmutes with a note that goes by itself (the recording silent over the emulated time that was
muted, every tone due before and after it heard), Q quits with 0; minimising freezes and a key
plays on; after a whole game the window offers another, and the best score is kept in the
player's state directory, written once, read back at the next start and shown in the title; a
damaged best-score file is said and the game plays; M is kept in the player's configuration
directory for the next run, a damaged settings file said and replaced.

With PLIM_E2E_WORK=DIR the traces, recordings, captured sound and error output are kept in DIR.
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness as h  # noqa: E402
from harness.game import xdotool  # noqa: E402
from harness.pictures import ARROW, ARROW_RGB  # noqa: E402
from harness.session import TITLE  # noqa: E402
from harness.game import wait_for_picture  # noqa: E402
from harness import tone_recording  # noqa: E402
from harness.trace import is_phase, without_exit  # noqa: E402

# Where the pause banner lies on the 640 x 480 screen (left, top, width, height): a centred box of
# five lines of the 8 x 16 font, as wide as the longest line and a margin. The banner after a
# game's end lists the best games too: centred, at least this wide.
PAUSE_BOX = (244, 176, 152, 128)
END_WIDTH = 240
# The note after M near the top: a line "Sound off" or "Sound on".
SOUND_OFF_BOX = (268, 22, 104, 40)
SOUND_ON_BOX = (272, 22, 96, 40)
# Where the pointer is in play, and where the mouse goes while paused: on the grass, off the
# banner.
PLAYED_AT = (160, 200)
FOLLOWED_AT = (480, 330)


def game_over_banner(picture):
    """Whether the banner after a game's end is shown: centred, at least as wide as its line
    "Enter or click: play again", however many best games it lists."""
    box = h.centred_banner(picture)
    return box is not None and box[2] >= END_WIDTH


def placed(game):
    """The game's window, its picture's place on the screen taken from the window itself (with
    a window manager, the geometry xdotool gives is the frame's)."""
    window = game.window()
    if window is not None:
        window.place_inside()
    return window



def traced_so_far(game):
    game.trace.poll()
    return list(game.trace.events)


def tones(events):
    return [e for e in events if e["ev"] == "tone"]


def is_host(name):
    return lambda e: e["ev"] == name


def freeze(session, game, window, what):
    """Escape, the freeze in the trace and the banner shown: the trace then holds every event
    before the freeze. Gives the picture, the program's events and the freeze's."""
    count = sum(1 for e in game.trace.host_events if e["ev"] == "frozen") + 1
    window.key("Escape")
    frozen = game.trace.wait_for_host(is_host("frozen"), count=count)
    picture = wait_for_picture(game, window, lambda p: h.framed(p, PAUSE_BOX))
    session.check(frozen is not None and frozen["by"] == "key" and picture is not None,
                  f"Escape {what} freezes the game behind the banner ({frozen})")
    return picture, traced_so_far(game), frozen


def play_on(session, game, window, key="space"):
    """A key plays on: the thaw in the trace, where the freeze stood, and the banner gone."""
    count = sum(1 for e in game.trace.host_events if e["ev"] == "thawed") + 1
    window.key(key)
    thawed = game.trace.wait_for_host(is_host("thawed"), count=count)
    frozen = [e for e in game.trace.host_events if e["ev"] == "frozen"]
    session.check(thawed is not None and thawed["t"] == frozen[-1]["t"] and
                  wait_for_picture(game, window, lambda p: not h.framed(p, PAUSE_BOX)) is not None,
                  f"{key} plays on where the game froze and the banner goes ({thawed})")
    return thawed


# Tones of 20 ms and more are measured in the recording (a shorter one is a click).
MEASURED_S = 0.020
# How far the sound may trail the trace when the machine freezes: the program runs up to 28 ms
# ahead of the wall clock and the sound plays 30 ms behind it, and the device takes a buffer of
# 20 ms at a time; with room. A tone due so near a freeze may still have been queued when the
# sound held.
SOUND_LAG_S = 0.150
# Tones due while muted that the stretch must hold, and tones after the sound came back on.
MUTED_TONES = 4
SOUNDING_TONES = 8
# Below this share of the square's height the recording counts as silent.
SILENT = 0.05
# How near its place by the recording's offset a run of tones must begin, in frames (3 ms).
PLACED = 144


def wait_for_tones(session, game, after, count):
    """Waits until the trace holds `count` measured tones due after emulated time `after`, all
    further from the present than the sound may trail it; whether it came to that."""
    last = game.trace.wait_for(lambda e: e["ev"] == "tone" and e["t"] >= after and
                               e["len"] >= MEASURED_S, count=count)
    end = last["t"] + last["len"] + SOUND_LAG_S if last else None
    return session.check(last is not None and game.trace.wait_for(lambda e: e["t"] >= end),
                         f"the game plays {count} tones on ({game.state()})")


def heard_as_muted(session, game, traced, freezes, thaws):
    """The recording against the trace: silent over the emulated time that was muted (from the
    first freeze to the second), mapped to the recording by the tones heard before and after it
    and the wall time the second freeze stood; every tone due before and after is heard, at its
    time, frequency and length."""
    samples = tone_recording.read_samples(game.sound_path)
    level = tone_recording.plateau_level(samples)
    stretches = tone_recording.loud_stretches(samples, level) if level else []
    if not session.check(stretches, "the recording holds sound"):
        return
    mute, unmute, last = (f["t"] for f in freezes)
    as_tuples = [(e["t"], e["f"], e["len"]) for e in traced]
    # The runs of back-to-back tones, each whole before the mute or after the sound came on.
    runs = tone_recording.runs_of(as_tuples)
    ends = [run[-1][0] + run[-1][2] for run in runs]
    before = [run for run, end in zip(runs, ends) if end <= mute - SOUND_LAG_S]
    after = [run for run, end in zip(runs, ends)
             if unmute <= run[0][0] and end <= last - SOUND_LAG_S]
    offsets = []
    # The game's first run is left out of the search: it sounds as the device starts, and the
    # sound's clock settles on the device's then, a few milliseconds early or late.
    for name, section in (("before", before[1:]), ("after", after)):
        tones_of = [tone for run in section for tone in run]
        offset, placed, count = tone_recording.offset_of(stretches, tones_of)
        session.check(placed == count, f"the {count} runs of tones due {name} the muted stretch "
                                       f"are found in the recording: {placed} at one offset")
        offsets.append(offset)
    frame = tone_recording.frame_of
    # Muted from where the first freeze stood, once the tones in progress there were over (the
    # sound may have been ahead of the program there, and played them), to where the second
    # stood: in the recording, that stretch as it lies before the tones after it, less the wall
    # time the second freeze stood.
    muted_from = max([mute] + [t + length for t, _, length in as_tuples if t < mute])
    first = frame(muted_from) + offsets[0] + tone_recording.RAMP_FRAMES
    held = frame(thaws[1]["wall"])
    last_muted = frame(unmute) + offsets[1] - held - tone_recording.RAMP_FRAMES
    # Where the sound came back, on the emulated timeline: the tones queued when the second
    # freeze held the sound play on after it.
    back = next((start for start, _ in stretches if start > last_muted), None)
    back_at = ((back - tone_recording.RAMP_FRAMES // 2 - offsets[1]) / tone_recording.RATE_HZ
               if back else unmute)
    due = [e for e in traced if muted_from <= e["t"] and e["t"] + e["len"] <= min(back_at, unmute)]
    loudest = tone_recording.peak(samples, first, last_muted)
    session.check(len([e for e in due if e["len"] >= MEASURED_S]) >= MUTED_TONES and
                  first < last_muted and loudest < SILENT * level,
                  f"no tone is heard while muted: {len(due)} tones due in "
                  f"{back_at - muted_from:.3f} s, the loudest sound {loudest / level:.3f} of a "
                  f"tone's")
    # Each run of measured tones where the offset puts it (the game's first, the recording's
    # first sound, as the device starts), each tone at its frequency and its length within a
    # millisecond, found from the wave's own crossings, as the sound may stretch a run by a few
    # frames.
    missed = []
    for offset, section in zip(offsets, (before, after)):
        for run in section:
            if any(length < MEASURED_S for _, _, length in run):
                continue
            at = frame(run[0][0]) + offset
            stretch = stretches[0] if run is runs[0] else next(
                (stretch for stretch in stretches
                 if abs(stretch[0] - tone_recording.RAMP_FRAMES // 2 - at) <= PLACED), None)
            measured = tone_recording.measure_run(samples, stretch, run) if stretch else None
            if measured is None:
                missed.append(f"the run at {run[0][0]:.3f} s is not heard at its time")
                continue
            missed += [f"{f} Hz at {t:.3f} s ({1e3 * heard_length:.2f} ms, "
                       f"{'no tone' if heard is None else f'{heard:.1f} Hz'})"
                       for (t, f, length), (heard_length, heard) in zip(run, measured)
                       if abs(heard_length - length) > 0.001 or heard is None or
                       abs(heard / f - 1) > 0.01]
    session.check(not missed, f"every tone due before the mute and after it is heard, at its "
                              f"time, frequency and length; not {missed}")


def pause_mute_and_quit(session):
    with h.Game(session, "pause", sound="capture", window_manager=True) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        game.trace.wait_for(is_phase("play"))
        window.move_pointer(*PLAYED_AT)
        game.trace.wait_for(lambda e: e["ev"] == "tone", count=len(tones(game.trace.events)) + 1)
        _, _, muted = freeze(session, game, window, "in play")
        if muted is None:
            return
        # One pointer follows the mouse while paused: the game's arrow where the mouse is, none
        # where the frozen machine has its pointer.
        window.move_pointer(*FOLLOWED_AT)
        followed = wait_for_picture(game, window,
                                    lambda p: not h.arrow_pixels_wrong(p, *FOLLOWED_AT))
        session.check(followed is not None and h.arrow_pixels_wrong(followed, *PLAYED_AT) > 0,
                      "paused, the pointer follows the mouse and the frozen one is not shown")
        window.key("m")
        noted = wait_for_picture(game, window,
                                 lambda p: h.framed(p, PAUSE_BOX) and h.framed(p, SOUND_OFF_BOX))
        session.check(noted is not None, "M shows the note \"Sound off\" over the paused game")
        gone = wait_for_picture(game, window,
                                lambda p: h.framed(p, PAUSE_BOX) and not h.framed(p, SOUND_OFF_BOX))
        session.check(gone is not None, "the note goes by itself while the game stays paused")
        thawed = [play_on(session, game, window)]
        if not wait_for_tones(session, game, muted["t"], MUTED_TONES):
            return
        _, _, unmuted = freeze(session, game, window, "while muted")
        if unmuted is None:
            return
        window.key("m")
        thawed.append(play_on(session, game, window, "Escape"))
        if not wait_for_tones(session, game, unmuted["t"], SOUNDING_TONES):
            return
        _, before_quit, last = freeze(session, game, window, "for the last time")
        # The note of the last M may still be over the picture for a moment.
        frozen = wait_for_picture(game, window,
                                  lambda p: h.framed(p, PAUSE_BOX) and not h.framed(p, SOUND_ON_BOX))
        window.key("q")
        session.check(game.wait() and game.exit_code == 0, f"Q quits with 0 ({game.exit_code})")
        events = game.trace.wait_for_end()
        session.check(events[-1]["ev"] == "exit" and without_exit(events) == before_quit,
                      "the program never ran while frozen: it ended where it froze")
        if None not in thawed:
            heard_as_muted(session, game, tones(before_quit), [muted, unmuted, last], thawed)
        # The recording across the freezes replays headless as the program ran; a headless
        # screenshot of the frozen moment is the window's picture without the banner and the
        # player's pointer (the machine's may have been hidden when it froze).
        shot = session.path("pause-frozen.png")
        replay = session.path("pause-replay.jsonl")
        session.headless("pause-replay", "--script", game.record_path, "--trace", replay,
                         "--shot", f"{events[-1]['t']:.9f}={shot}", clock=None)
        replayed = h.read_trace(replay)
        ours = without_exit(events)
        session.check(replayed[:len(ours)] == ours,
                      f"the recording replays headless to the same {len(ours)} events")
        headless = h.read_pngs([shot])[0]
        session.check(not h.framed(headless, PAUSE_BOX), "the headless screenshot has no banner")
        left, top, width, height = PAUSE_BOX
        outside = [(x, y) for y in range(h.HEIGHT) for x in range(h.WIDTH)
                   if not (left <= x < left + width and top <= y < top + height)]
        arrow = {(FOLLOWED_AT[0] - 1 + column, FOLLOWED_AT[1] + 1 + row): ARROW_RGB[mark]
                 for row, line in enumerate(ARROW) for column, mark in enumerate(line)
                 if mark in ARROW_RGB}
        differing = sum(frozen.pixel(x, y) != arrow.get((x, y), headless.pixel(x, y))
                        for x, y in outside)
        session.check(differing == 0, f"around the banner the window shows the headless "
                                      f"screenshot of the frozen moment with the player's "
                                      f"pointer ({differing} differ)")


def minimised(session):
    with h.Game(session, "minimised", window_manager=True) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        game.trace.wait_for(is_phase("play"))
        xdotool(game.env, "windowminimize", "--sync", str(window.id))
        frozen = game.trace.wait_for_host(is_host("frozen"))
        session.check(frozen is not None and frozen["by"] == "away",
                      f"minimised, the game freezes ({frozen})")
        xdotool(game.env, "windowactivate", "--sync", str(window.id))
        before = wait_for_picture(game, window, lambda p: h.framed(p, PAUSE_BOX))
        session.check(before is not None, "shown again, it waits behind the banner")
        if frozen is None or not play_on(session, game, window):
            return
        session.check(game.trace.wait_for(lambda e: e["t"] > frozen["t"] + 1) is not None,
                      "after a key the game plays on")
        game.end("close")
        session.check(game.wait() and game.exit_code == 0, f"closed: exit 0 ({game.exit_code})")


def whole_game(session, game, window, hit):
    """Plays the next game through to its final wait, hitting plims when told to, and ends the
    wait with a key; gives the game's events."""
    game.trace.poll()
    first = len(game.trace.events)
    number = 1 + sum(1 for e in game.trace.events if is_phase("play")(e))
    game.trace.wait_for(is_phase("play"), count=number)
    window.move_pointer(20, 20)
    deadline = time.monotonic() + 3 * h.HANG
    while hit and game.running and time.monotonic() < deadline:
        game.trace.poll()
        if sum(1 for e in game.trace.events if is_phase("gameover")(e)) >= number:
            break
        holes = h.plims_on(window.screenshot())
        if holes:
            window.move_pointer(*h.test_points()[holes[0] - 1])
    game.trace.wait_for(is_phase("wait"), count=number, timeout=3 * h.HANG)
    window.key("space")
    game.trace.wait_for(lambda e: e["ev"] == "exit", count=number)
    return game.trace.events[first:]


def title(game, window):
    return xdotool(game.env, "getwindowname", str(window.id)).strip()


def two_games_and_the_best(session):
    state = session.path("best.state")
    shutil.rmtree(state, ignore_errors=True)
    best_file = os.path.join(state, "plim", "best-score")
    with h.Game(session, "best", sound="off", record=False, window_manager=True,
                env={"XDG_STATE_HOME": state}) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        session.check(title(game, window) == TITLE, "no best yet: the title is the name")
        first = whole_game(session, game, window, hit=True)
        scored = max([e["value"] for e in first if e["ev"] == "score"], default=0)
        session.check(wait_for_picture(game, window, game_over_banner) is not None,
                      "after the game's end its screen stays, with the banner")
        session.check(scored > 0 and title(game, window) == f"{TITLE}, best {scored}",
                      f"the title shows the best: {title(game, window)!r}")
        written = os.stat(best_file) if os.path.exists(best_file) else None
        session.check(written is not None and open(best_file).read() == f"{scored}\n",
                      f"the best score {scored} is kept in {best_file}")
        window.key("Return")
        seeds = game.trace.wait_for(lambda e: e["ev"] == "seed", count=2)
        session.check(seeds is not None and seeds["t"] < 0.01,
                      "Enter plays again: a second game, its times from its own start")
        whole_game(session, game, window, hit=False)
        session.check(wait_for_picture(game, window, game_over_banner) is not None,
                      "the second game ends with the banner too")
        window.key("Escape")
        session.check(game.wait() and game.exit_code == 0, f"Escape quits with 0 "
                                                           f"({game.exit_code})")
        session.check([line for line in game.output_lines() if line.startswith("score")] ==
                      [f"score {scored}", "score 0"], f"a score line a game: "
                                                      f"{game.output_lines()}")
        after = os.stat(best_file) if written else None
        session.check(written and after.st_ino == written.st_ino and
                      after.st_mtime_ns == written.st_mtime_ns,
                      "the best-score file was written once, by the better game")
    with h.Game(session, "best-again", "--once", sound="off", window_manager=True,
                env={"XDG_STATE_HOME": state}) as game:
        window = placed(game)
        if session.check(window is not None, "the window opens again"):
            session.check(title(game, window) == f"{TITLE}, best {scored}",
                          f"the best is read back at the next start: {title(game, window)!r}")
            game.end("close")
            game.wait()


def damaged_best_score(session):
    state = session.path("damaged.state")
    shutil.rmtree(state, ignore_errors=True)
    os.makedirs(os.path.join(state, "plim"))
    with open(os.path.join(state, "plim", "best-score"), "w") as f:
        f.write("not a number\n")
    with h.Game(session, "damaged", sound="off", window_manager=True,
                env={"XDG_STATE_HOME": state}) as game:
        session.check(game.trace.wait_for(is_phase("play")) is not None,
                      "with a damaged best-score file the game plays")
        game.end("close")
        session.check(game.wait() and game.exit_code == 0, "and ends with 0")
        said = [line for line in game.error_lines() if "best score" in line]
        session.check(len(said) == 1 and said[0].startswith("plim: "),
                      f"the damaged file is said in one line: {game.error_lines()}")


def settings_kept_between_runs(session):
    """M is kept in the player's configuration directory for the next run, which starts muted;
    the command line's --volume is for its run only; a damaged file is said and replaced."""
    config = session.path("settings.config")
    shutil.rmtree(config, ignore_errors=True)
    settings_file = os.path.join(config, "plim", "settings")

    def kept():
        with open(settings_file) as f:
            return f.read()

    def noted(game, window, box):
        return wait_for_picture(game, window, lambda p: h.framed(p, box)) is not None

    with h.Game(session, "settings", "--volume", "60", window_manager=True,
                env={"XDG_CONFIG_HOME": config}) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        session.check(not os.path.exists(settings_file), "nothing is written before a choice")
        game.trace.wait_for(is_phase("play"))
        window.key("m")
        session.check(noted(game, window, SOUND_OFF_BOX), "M turns the sound off")
        session.check(kept() == "sound=off\nvolume=25\nscale=fit\n",
                      f"M is kept at once, the command line's volume not: {kept()!r}")
        game.end("close")
        game.wait()
    with h.Game(session, "settings-again", window_manager=True,
                env={"XDG_CONFIG_HOME": config}) as game:
        window = placed(game)
        if session.check(window is not None, "the window opens again"):
            game.trace.wait_for(is_phase("play"))
            window.key("m")
            session.check(noted(game, window, SOUND_ON_BOX),
                          "the next run starts muted: its first M turns the sound on")
            session.check(kept() == "sound=on\nvolume=25\nscale=fit\n",
                          f"and keeps that: {kept()!r}")
            game.end("close")
            game.wait()
    with open(settings_file, "w") as f:
        f.write("sound=of\n")
    with h.Game(session, "settings-damaged", window_manager=True,
                env={"XDG_CONFIG_HOME": config}) as game:
        session.check(game.trace.wait_for(is_phase("play")) is not None,
                      "with a damaged settings file the game plays")
        game.end("close")
        game.wait()
        said = [line for line in game.error_lines() if "settings" in line]
        session.check(said == [f"plim: the settings in {settings_file} cannot be read (line 1: "
                               f"sound takes on or off, not 'of'); replaced by the defaults"],
                      f"the damaged file is said in one line: {game.error_lines()}")
        session.check(kept() == "sound=on\nvolume=25\nscale=fit\n",
                      f"and replaced by the defaults: {kept()!r}")


def main():
    if h.missing_tool("Xvfb", "xdotool", "xwininfo", "import", "convert", "openbox"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([pause_mute_and_quit, minimised, two_games_and_the_best,
                         damaged_best_score, settings_kept_between_runs])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
