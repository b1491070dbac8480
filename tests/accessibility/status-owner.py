"""A stand-in for the accessibility bus's status owner on the session bus: it
owns org.a11y.Bus, says accessibility is off, and on its Flood method sends
that many org.a11y.Status PropertiesChanged signals, changing nothing.

Usage: status-owner.py answering|silent
  answering  answers every status question
  silent     stops answering anything once the first flood starts, as a
             status owner that hangs
Prints "ready" once it owns the name.
"""

import sys

from gi.repository import Gio, GLib

PATH = "/org/a11y/bus"
INTERFACES = """
<node>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="net.zarvel.Test">
    <method name="Flood"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""
STATUS = {"IsEnabled": GLib.Variant("b", False), "ScreenReaderEnabled": GLib.Variant("b", False)}

silent_mode = sys.argv[1] == "silent"
flooded = False
unanswered = []


def call(connection, sender, path, interface, method, parameters, invocation):
    global flooded
    if interface == "net.zarvel.Test":
        flooded = True
        changed = GLib.Variant("(sa{sv}as)", ("org.a11y.Status", {"IsEnabled": STATUS["IsEnabled"]}, []))
        for _ in range(parameters.unpack()[0]):
            connection.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged", changed)
        connection.flush_sync(None)
        invocation.return_value(None)
    elif silent_mode and flooded:
        unanswered.append(invocation)  # never answered
    elif method == "Get":
        invocation.return_value(GLib.Variant("(v)", (STATUS[parameters.unpack()[1]],)))
    elif method == "GetAll":
        invocation.return_value(GLib.Variant("(a{sv})", (STATUS,)))
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.Failed", "no accessibility bus here")


def acquired(connection, name):
    print("ready", flush=True)


def bus_acquired(connection, name):
    for info in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
        connection.register_object(PATH, info, call, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired,
                 lambda *_: sys.exit("lost org.a11y.Bus"))
GLib.MainLoop().run()
