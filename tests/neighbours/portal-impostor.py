#!/usr/bin/python3
"""A session-bus client that is not the desktop portal sending the portal's
SettingChanged for a dark colour scheme: to every listener and to each
connection of the program, with the documented uint32 and as text. It ends
once each of the program's connections has answered a ping, which libdbus
sends only after the program has taken in every message before it.

Usage: portal-impostor.py PROGRAM-PID
"""

import sys

import dbus

PATH, SETTINGS = "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings"


def setting_changed(value, destination=None):
    message = dbus.lowlevel.SignalMessage(PATH, SETTINGS, "SettingChanged")
    if destination is not None:
        message.set_destination(destination)
    message.append("org.freedesktop.appearance", "color-scheme", value, signature="ssv")
    return message


def main():
    pid = int(sys.argv[1])
    bus = dbus.SessionBus()
    daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
    program = [name for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus")
               if name.startswith(":") and daemon.GetConnectionUnixProcessID(
                   name, dbus_interface="org.freedesktop.DBus") == pid]
    if not program:
        sys.exit(f"process {pid} is not on the session bus")
    for destination in [None] + program:
        for value in (dbus.UInt32(1, variant_level=1), dbus.String("1", variant_level=1)):
            bus.send_message(setting_changed(value, destination))
    for name in program:
        bus.call_blocking(name, "/", "org.freedesktop.DBus.Peer", "Ping", "", [], timeout=20)
    print(f"sent to {len(program)} connection(s)")


if __name__ == "__main__":
    main()
