#!/usr/bin/env python3
"""Splits the render thread's CPU time between our code and the OpenGL driver's.

Reads `perf script` output (samples with call stacks, from `perf record --call-graph dwarf`) on
standard input. A sample counts as the renderer's when the game's main thread was inside one of the
renderer's per-frame entry points (a camera's draw, the end of the frame), or in code the driver
compiled at run time (llvmpipe's vertex shaders run on the calling thread; perf cannot unwind from
them, and nothing else on the main thread runs them); it is then charged by the function it was in
when sampled: the game's executable is our code, any other library (Mesa, LLVM's
generated code, libepoxy's dispatch, the X client) is the driver's, and other libraries (FreeType for
the UI's text, the clock's vDSO) are listed apart. The C library's routines (memcpy, malloc) and
the kernel's work (page faults, system calls) are charged to whoever called them. Prints the split as shares and, with --frames and --seconds (the
run's frames and the sampled seconds of the thread), as milliseconds per frame.

  perf script -F tid,pid,comm,ip,sym,dso | bench/render_split.py --exe roadbrawl --hz 997 --frames 1200
"""
import argparse
import collections
import re
import sys

ENTRY = re.compile(r"GlRenderer::(DrawCamera|EndFrame|BeginFrame)\b")
# The OpenGL driver and what it calls to present: Mesa (llvmpipe in swrast_dri or libgallium), the
# shaders LLVM compiles, the GL dispatch (libepoxy, libglapi, GLX) and the X client libraries.
DRIVER = re.compile(r"/(swrast_dri|libgallium|libLLVM|libGLX|libGL|libglapi|libEGL|libepoxy|libxcb|libX11|"
                    r"libxshmfence|libdrm)[.-]|^\[unknown\]$|/dri/")
# Code generated at run time, named in the map file perf reads for it (perf-<pid>.map).
JIT = re.compile(r"/perf-\d+\.map$")
# Charged to their caller: the C library's routines, and the kernel (page faults, system calls).
CALLER_PAYS = re.compile(r"/(libc|libm|libstdc\+\+|libgcc_s|ld-linux)[.-]|\[kernel")


def parse(stream):
    """Yields (pid, tid, frames) per sample; frames are (symbol, dso) from the leaf up."""
    header = None
    frames = []
    for line in stream:
        line = line.rstrip("\n")
        if not line.strip():
            if header:
                yield header[0], header[1], frames
            header, frames = None, []
            continue
        if not line.startswith((" ", "\t")):
            # "comm pid/tid" (tid only when the thread equals the process in some perf versions)
            fields = line.split()
            ids = next((f for f in fields if re.fullmatch(r"\d+(/\d+)?", f)), None)
            if ids is None:
                continue
            pid, _, tid = ids.partition("/")
            header = (int(pid), int(tid or pid))
            continue
        match = re.match(r"\s*[0-9a-f]+\s+(.*?)\s+\((.*)\)\s*$", line)
        if match:
            frames.append((match.group(1), match.group(2)))
    if header:
        yield header[0], header[1], frames


def with_libraries(frames):
    """An inlined frame belongs to the library of the next real frame above it."""
    out = []
    pending = []
    for symbol, dso in frames:
        if dso == "inlined":
            pending.append(symbol)
            continue
        out.extend((s, dso) for s in pending)
        pending = []
        out.append((symbol, dso))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", default="roadbrawl", help="the game's executable name")
    parser.add_argument("--hz", type=float, default=0, help="the sampling frequency of the record")
    parser.add_argument("--frames", type=int, default=0, help="frames presented in the run")
    args = parser.parse_args()

    ours_re = re.compile(r"/" + re.escape(args.exe) + r"$")
    kinds = collections.Counter()
    driver_places = collections.Counter()
    our_places = collections.Counter()
    other_places = collections.Counter()
    main_thread = 0
    for pid, tid, frames in parse(sys.stdin):
        if pid != tid or not frames:
            continue
        main_thread += 1
        if JIT.search(frames[0][1]):
            # Code the driver generated (llvmpipe's shaders): no unwind information leads back to
            # our call, but on the main thread only the renderer's GL calls run it.
            kinds["driver"] += 1
            driver_places["shaders compiled by llvmpipe"] += 1
            continue
        if not any(ENTRY.search(symbol) for symbol, _ in frames):
            continue
        frames = with_libraries(frames)
        leaf = next(((s, d) for s, d in frames if not CALLER_PAYS.search(d)), frames[0])
        library = leaf[1].rsplit("/", 1)[-1]
        if ours_re.search(leaf[1]):
            kinds["ours"] += 1
            our_places[leaf[0]] += 1
        elif DRIVER.search(leaf[1]):
            kinds["driver"] += 1
            driver_places[library] += 1
        else:
            kinds["other"] += 1
            other_places[library] += 1

    total = sum(kinds.values())
    if total == 0:
        sys.exit("no sample inside the renderer: was the record taken with --call-graph dwarf?")
    print(f"main thread samples {main_thread}, inside the renderer {total}")
    for kind, label in (("ours", "our code"), ("driver", "the OpenGL driver (Mesa, LLVM, libepoxy, X)"),
                        ("other", "other libraries")):
        line = f"{label}: {100.0 * kinds[kind] / total:.1f} % of the renderer's samples"
        if args.hz and args.frames:
            line += f", {kinds[kind] / args.hz * 1000.0 / args.frames:.3f} ms per frame"
        print(line)
    print("driver samples by library:", ", ".join(f"{d} {n}" for d, n in driver_places.most_common(5)))
    print("other libraries:", ", ".join(f"{d} {n}" for d, n in other_places.most_common(5)))
    print("our busiest functions:", "; ".join(f"{short(s)} {n}" for s, n in our_places.most_common(6)))


def short(symbol):
    """A function's name without its template arguments."""
    depth, out = 0, []
    for ch in symbol:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


if __name__ == "__main__":
    main()
