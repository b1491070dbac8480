#!/usr/bin/python3
"""An X client that names another client's window the owner of the screen's
XSETTINGS selection and announces it as a new manager would, with MANAGER
on the root window. It prints "named" once the X server has both, and keeps
the selection until it is stopped (a selection ends with its client).

Usage: settings-owner.py WINDOW
"""

import signal
import sys

from Xlib import X, display
from Xlib.protocol import event


def main():
    owner = int(sys.argv[1], 0)
    server = display.Display()
    screen = server.get_default_screen()
    root = server.screen().root
    selection = server.intern_atom(f"_XSETTINGS_S{screen}")
    manager = server.intern_atom("MANAGER")
    server.create_resource_object("window", owner).set_selection_owner(selection, X.CurrentTime)
    announcement = event.ClientMessage(
        window=root, client_type=manager, data=(32, [X.CurrentTime, selection, owner, 0, 0]))
    root.send_event(announcement, event_mask=X.StructureNotifyMask)
    server.sync()
    print("named", flush=True)
    signal.pause()


if __name__ == "__main__":
    main()
