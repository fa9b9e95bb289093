#!/usr/bin/env python3
"""Writes the file tree of the zip benchmark: many small files (half text,
half random bytes) and a few large ones, about 200 MiB in a zip archive at
scale 1.  Usage: make_zip_bench_tree.py DIRECTORY SCALE"""
import os
import random
import sys

MiB = 1024 * 1024


def text(rng, size):
    words = [b"bresmont", b"upgrade", b"kelvarin", b"package", b"version", b"build", b"offer",
             b"dorvane", b"catalogue", b"entry"] + [b"%x" % rng.getrandbits(24) for _ in range(200)]
    out = bytearray()
    while len(out) < size:
        out += b" ".join(rng.choice(words) for _ in range(12)) + b"\n"
    return bytes(out[:size])


def main():
    root, scale = sys.argv[1], float(sys.argv[2])
    rng = random.Random(2024)
    for i in range(int(20000 * scale)):
        size = rng.randint(512, 12 * 1024)
        data = text(rng, size) if i % 2 else rng.randbytes(size)
        path = os.path.join(root, "small", "d%03d" % (i // 200), "f%05d.dat" % i)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(root, "large"), exist_ok=True)
    for i in range(2):
        with open(os.path.join(root, "large", "random%d.bin" % i), "wb") as f:
            f.write(rng.randbytes(int(50 * MiB * scale)))
        with open(os.path.join(root, "large", "text%d.txt" % i), "wb") as f:
            f.write(text(rng, int(30 * MiB * scale)))


if __name__ == "__main__":
    main()
