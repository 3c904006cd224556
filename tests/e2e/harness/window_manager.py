"""A window manager (openbox) on a test's own X server, with a configuration of the test's own:
windows framed, placed, focused, maximised and made full screen as on a desktop, and no key of
its own that could take one from the game."""

import os
import subprocess

from harness.session import HANG
from harness.x_client import XClient

CONFIGURATION = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>
  <desktops><number>1</number></desktops>
  <margins>
    <top>{top}</top><bottom>{bottom}</bottom><left>{left}</left><right>{right}</right>
  </margins>
  <keyboard></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
    </context>
  </mouse>
  <applications></applications>
</openbox_config>
"""


class WindowManager:
    """openbox on display number `number`, its configuration written in env's XDG_CONFIG_HOME;
    ready once it has said on the root window that it manages windows and where the desktop's
    usable area lies. margins: pixels along each edge ("top", "bottom", "left", "right") that
    windows keep clear of, as of a panel, taken off the usable area. Ended with the object."""

    def __init__(self, number, env, log_path, margins=None):
        edges = {"top": 0, "bottom": 0, "left": 0, "right": 0, **(margins or {})}
        folder = os.path.join(env["XDG_CONFIG_HOME"], "openbox")
        os.makedirs(folder, exist_ok=True)
        configuration = os.path.join(folder, "rc.xml")
        with open(configuration, "w") as f:
            f.write(CONFIGURATION.format(**edges))
        with open(log_path, "w") as log:
            self.process = subprocess.Popen(
                ["openbox", "--sm-disable", "--config-file", configuration],
                env=dict(env, DISPLAY=f":{number}"), stdout=log, stderr=subprocess.STDOUT,
                stdin=subprocess.DEVNULL)
        try:
            with XClient(number) as client:
                alive = lambda: self.process.poll() is None  # noqa: E731

                def checks_itself(values):
                    return bool(values) and client.property(
                        values[0], "_NET_SUPPORTING_WM_CHECK") == values[:1]

                ready = (client.wait_for_property(client.root, "_NET_SUPPORTING_WM_CHECK",
                                                  checks_itself, alive) and
                         client.wait_for_property(client.root, "_NET_WORKAREA", bool, alive))
            if not ready:
                raise RuntimeError(f"openbox did not come to manage windows (see {log_path})")
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(HANG)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
