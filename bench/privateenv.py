"""The environment of a benchmark's runs of noru: HOME, the user-data and the runtime folders of its
own below root, so that a run neither reads nor changes the user's, and the Qt platform given."""

import os

NAMES = ("HOME", "VY_VELKRANE_APPDATA_DIR", "XDG_RUNTIME_DIR")


def private_env(root, platform, names=NAMES):
    env = dict(os.environ)
    for name in names:
        path = os.path.join(root, name.lower())
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env["QT_QPA_PLATFORM"] = platform
    return env
