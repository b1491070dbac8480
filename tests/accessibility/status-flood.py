"""Floods the program with accessibility status signals through
status-owner.py's Flood method, in batches, and between batches asks its
window for a _NET_WM_PING answer: each must come before the next batch, and
the program's resident memory must grow by less than 1 MB over the flood.

Usage: status-flood.py PID WINDOW-TITLE
"""

import select
import sys
import time

from gi.repository import Gio, GLib
from Xlib import X, display, protocol

SIGNALS = 10000
BATCH = 100
WARM_UP = 1000
# Generous: a sanitized build on a loaded machine answers a healthy ping in
# well under a second; the point is that every one is answered.
PING_BOUND_S = 10
GROWTH_LIMIT_KB = 1024


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def flood(bus, count):
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "net.zarvel.Test", "Flood",
                  GLib.Variant("(u)", (count,)), None, Gio.DBusCallFlags.NONE, -1, None)


def find_window(server, title):
    wm_name = server.intern_atom("_NET_WM_NAME")
    utf8 = server.intern_atom("UTF8_STRING")
    stack = [server.screen().root]
    while stack:
        window = stack.pop()
        name = window.get_full_property(wm_name, utf8)
        if name is not None and name.value.decode() == title:
            return window
        stack.extend(window.query_tree().children)
    return None


def ping(server, window, serial):
    root = server.screen().root
    protocols = server.intern_atom("WM_PROTOCOLS")
    net_wm_ping = server.intern_atom("_NET_WM_PING")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [net_wm_ping, serial, window.id, 0, 0]))
    started = time.monotonic()
    window.send_event(event, event_mask=X.NoEventMask)
    server.flush()
    while time.monotonic() - started < PING_BOUND_S:
        while server.pending_events():
            answer = server.next_event()
            if (answer.type == X.ClientMessage and answer.client_type == protocols
                    and answer.data[1][0] == net_wm_ping and answer.data[1][1] == serial):
                return time.monotonic() - started
        # Wakes on the X connection's next event, or after a while to check the bound.
        select.select([server.fileno()], [], [], 0.5)
    return None


def main():
    pid, title = int(sys.argv[1]), sys.argv[2]
    server = display.Display()
    # Qt answers to the root window, for those that select its structure.
    server.screen().root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
    window = find_window(server, title)
    if window is None:
        print(f"no window titled {title!r}", file=sys.stderr)
        return 1
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    for serial in range(3):  # the program settled
        if ping(server, window, serial) is None:
            print("FAIL: the window did not answer a ping before the flood", file=sys.stderr)
            return 1
    # A first flood warms the allocators' caches and Qt's own; growth after
    # it is what signals keep costing.
    flood(bus, WARM_UP)
    ping(server, window, 3)
    before = rss_kb(pid)
    slowest = 0.0
    for batch in range(SIGNALS // BATCH):
        flood(bus, BATCH)
        took = ping(server, window, 1000 + batch)
        if took is None:
            print(f"FAIL: no answer to a ping within {PING_BOUND_S} s after {(batch + 1) * BATCH} signals",
                  file=sys.stderr)
            return 1
        slowest = max(slowest, took)
    for serial in range(3):
        ping(server, window, 100000 + serial)
    after = rss_kb(pid)
    print(f"measured: {SIGNALS} signals, slowest ping {slowest * 1000:.0f} ms, "
          f"resident memory {before} kB before, {after} kB after ({after - before:+d} kB)")
    if after - before >= GROWTH_LIMIT_KB:
        print(f"FAIL: resident memory grew by {after - before} kB", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
