#!/usr/bin/env python3
"""A stand-in for the web-view helper: speaks its JSON-line protocol without showing anything.

A "load" answers started, progress 50, loaded and the history (back is possible after the second
page); "back" answers the history; a page whose address ends in "/broken" answers an error, and one
ending in "/call" a message from its script. Unreadable lines are answered with garbage, so the
reader of the game side sees some. It ends when its input closes.
"""
import json
import sys

pages = []
for line in sys.stdin:
    try:
        command = json.loads(line)
    except ValueError:
        print("not json at all", flush=True)
        continue
    kind = command.get("cmd")
    out = []
    if kind == "load":
        url = command.get("url", "")
        pages.append(url)
        out.append({"event": "started", "url": url})
        if url.endswith("/broken"):
            out.append({"event": "error", "message": "404 " + url})
        else:
            out.append({"event": "progress", "value": 50})
            out.append({"event": "loaded", "url": url})
        if url.endswith("/call"):
            out.append({"event": "call", "message": "hello from the page"})
        out.append({"event": "history", "back": len(pages) > 1, "forward": False})
    elif kind == "back" and len(pages) > 1:
        pages.pop()
        out.append({"event": "history", "back": len(pages) > 1, "forward": True})
    elif kind == "geometry":
        out.append({"event": "call", "message": "placed %(width)dx%(height)d" % command})
    for event in out:
        print(json.dumps(event), flush=True)
