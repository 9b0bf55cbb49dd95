"""Prints every request any client sends to change or delete a window's WM_NAME or _NET_WM_NAME, in the
order the X server takes them, with the bytes written: what a window manager following the window's
PropertyNotify events sees one by one. Uses the X server's RECORD extension (python3-xlib).

    python3 title_requests.py     one line per request on standard output, after a first line "ready":
                                  "change WINDOW PROPERTY TYPE HEXBYTES" or "delete WINDOW PROPERTY"
                                  (also the title clock's copy of a stamped window's own title)
                                  (WINDOW in decimal; also requests for the root window's _HORALUME_PROBE,
                                  so a caller can see that recording has begun)
"""

import struct
import sys

from Xlib import display
from Xlib.ext import record

CHANGE_PROPERTY = 18
DELETE_PROPERTY = 19
WATCHED = ("WM_NAME", "_NET_WM_NAME", "_HORALUME_OWN_TITLE", "_HORALUME_PROBE")


def main():
    names = display.Display()
    recorder = display.Display()
    if not recorder.has_extension("RECORD"):
        print("no RECORD extension", flush=True)
        return 1
    watched = {names.intern_atom(name): name for name in WATCHED}
    atom_names = {}

    def atom_name(atom):
        if atom not in atom_names:
            atom_names[atom] = names.get_atom_name(atom) if atom else "None"
        return atom_names[atom]

    context = recorder.record_create_context(0, [record.AllClients], [{
        "core_requests": (CHANGE_PROPERTY, DELETE_PROPERTY), "core_replies": (0, 0),
        "ext_requests": (0, 0, 0, 0), "ext_replies": (0, 0, 0, 0), "delivered_events": (0, 0),
        "device_events": (0, 0), "errors": (0, 0), "client_started": False, "client_died": False}])

    def take(reply):
        if reply.category != record.FromClient or reply.client_swapped:
            return
        data = reply.data
        opcode = data[0]
        if opcode == CHANGE_PROPERTY and len(data) >= 24:
            window, prop, kind = struct.unpack_from("<III", data, 4)
            fmt = data[16]
            (units,) = struct.unpack_from("<I", data, 20)
            if prop in watched:
                payload = data[24:24 + units * fmt // 8]
                print("change", window, watched[prop], atom_name(kind), payload.hex(), flush=True)
        elif opcode == DELETE_PROPERTY and len(data) >= 12:
            window, prop = struct.unpack_from("<II", data, 4)
            if prop in watched:
                print("delete", window, watched[prop], flush=True)

    print("ready", flush=True)
    recorder.record_enable_context(context, take)
    recorder.record_free_context(context)
    return 0


if __name__ == "__main__":
    sys.exit(main())
