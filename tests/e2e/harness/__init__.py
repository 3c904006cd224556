"""What every end-to-end test of plim shares: a session of checks in a scratch directory, an X
server of its own for each game, the program started in isolation, a follower of its trace,
screenshots and the measurement of the sound it plays.

A test script makes one Session and asks it for games; each game runs on its own Xvfb, with its
own HOME and XDG directories and the build's data directory given with --data-dir, so that other
tests running at once, an installed package or a player's files never stand in. A game can have
a window manager (openbox) of its own on its server, for what only a desktop does: frames,
maximising, full screen, a usable area smaller than the screen. A test knows
where a game is only from the game's own trace, never from the time that has passed; a player
that plays by hand moves as a person does (harness.player), as fast as the game's wall clock.
"""

from harness.game import ENDINGS, Game, wait_for_picture
from harness.pictures import (PLIM_RGB, WHITE, arrow_pixels_wrong, centred_banner,
                              differing_pixels, framed, plims_on, read_pngs, test_points)
from harness.player import Player, play_to_the_final_wait
from harness.session import CLOCK, HANG, HEIGHT, WIDTH, Session, missing_tool
from harness.sound import RATE, measured_tones
from harness.trace import read_trace

__all__ = [
    "CLOCK", "ENDINGS", "HANG", "HEIGHT", "PLIM_RGB", "RATE", "WHITE", "WIDTH", "Game", "Player",
    "Session", "play_to_the_final_wait", "arrow_pixels_wrong", "centred_banner",
    "differing_pixels", "framed", "measured_tones", "plims_on", "read_pngs", "missing_tool",
    "read_trace", "test_points", "wait_for_picture",
]
