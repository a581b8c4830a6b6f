#!/usr/bin/env python3
"""Groups the allocations a benchmark traced (GW_ALLOC_TRACE=1, see bench/allocation_counter.h)
by where they were made, most frequent first.

    GW_ALLOC_TRACE=1 build/bench/room_bench 2> trace.txt
    tools/alloc_sites.py build/bench/room_bench trace.txt [frames shown, 6 by default]

Each group is named by the first frames of its stack outside the standard library and shows the
sizes asked for; frames are turned into functions and lines by addr2line."""
import collections
import re
import subprocess
import sys

LIBRARY = re.compile(r"^(std::|void std::|__gnu_cxx::|operator new|allocate|_M_|__)")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    binary, trace = sys.argv[1], sys.argv[2]
    shown = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    name = re.escape(binary.rsplit("/", 1)[-1])
    # Frames the program's own symbol table names (operator new) give no file offset: skipped.
    frame = re.compile(name + r"\(\+(0x[0-9a-f]+)\)")
    stacks = []
    for block in open(trace, errors="replace").read().split("=== alloc ")[1:]:
        lines = block.splitlines()
        offsets = [m.group(1) for m in map(frame.search, lines[1:]) if m]
        stacks.append((int(lines[0].split()[0]), offsets[1:]))  # the first is the tracer itself
    addresses = sorted({a for _, offsets in stacks for a in offsets})
    # One line per address (-p), its inlined callers after it as " (inlined by) ..." lines.
    out = subprocess.run(["addr2line", "-f", "-C", "-i", "-p", "-e", binary] + [hex(int(a, 16) - 1) for a in addresses],
                         capture_output=True, text=True, check=True).stdout
    places = []
    for line in out.splitlines():
        if line.startswith(" (inlined by) "):
            places[-1].append(line[len(" (inlined by) "):])
        elif line:
            places.append([line])
    where = {a: [p.split(" at ")[0].split("(")[0] + " @ " + p.split(" at ")[-1].rsplit("/", 1)[-1] for p in chain]
             for a, chain in zip(addresses, places)}
    groups = collections.Counter()
    sizes = collections.defaultdict(set)
    for size, offsets in stacks:
        chain = [f for a in offsets for f in where.get(a, [a]) if not LIBRARY.match(f)][:shown]
        groups[tuple(chain)] += 1
        sizes[tuple(chain)].add(size)
    print(f"{len(stacks)} allocations from {len(groups)} places")
    for chain, count in groups.most_common():
        print(f"\n{count} x, sizes {sorted(sizes[chain])[:8]}")
        for f in chain:
            print("   ", f)


if __name__ == "__main__":
    main()
