"""Tools that the benchmarks use when they are there: each is installed from Debian's packages
when missing and the bench runs as root; else the figure that needs it is left out."""

import os
import shutil
import subprocess


def ensure(command, package=None):
    """Whether `command` is there, after installing `package` (the command's name unless given)
    with apt-get when it was not and the bench runs as root."""
    if shutil.which(command):
        return True
    if os.geteuid() != 0 or not shutil.which("apt-get"):
        return False
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", package or command],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return bool(shutil.which(command))
