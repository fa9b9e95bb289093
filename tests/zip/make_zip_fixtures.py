#!/usr/bin/env python3
"""Makes the archives that the zip layer's tests extract.

real/     written by real tools (Info-ZIP zip, Python's zipfile, bsdtar, 7-Zip) from
          the trees in trees/, which the tests compare the extraction with;
crafted/  built byte by byte here, for what those tools never write: Big5
          names, ZIP64 records in the central directory, and damaged or
          hostile archives;
many.zip  more entries than a 16-bit index can count.

Usage: make_zip_fixtures.py OUTDIR
"""
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

FULL32 = 0xFFFFFFFF
MANY_ENTRIES = 70000


# --- source trees -----------------------------------------------------------

def make_trees(root):
    rng = random.Random(7)
    ascii_files = {
        "readme.txt": b"Bresmont upgrade package\r\n" * 20,
        "empty.txt": b"",
        # Larger than one 64 KiB buffer, both ways.
        "bin/dorvane.dat": rng.randbytes(300 * 1024),
        "docs/notes.txt": b"".join(b"line %d of the notes\n" % i for i in range(12000)),
        "docs/deep/er/leaf.txt": b"leaf\n",
    }
    unicode_files = dict(ascii_files)
    unicode_files["升級說明/讀我.txt".encode()] = "請先關閉程式\n".encode()
    # Big5 trail bytes of these are 0x5C, the byte of "\".
    unicode_files["許功蓋.txt".encode()] = b"5C\n"
    for name, files in (("ascii", ascii_files), ("unicode", unicode_files)):
        tree = os.path.join(root, name)
        os.makedirs(os.path.join(tree, "emptydir"))
        for path, data in files.items():
            full = os.path.join(os.fsencode(tree), path if isinstance(path, bytes) else path.encode())
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(data)


# --- archives by real tools -------------------------------------------------

def python_archive(tree, out, compression, force_zip64=False, streaming=False):
    class Unseekable(io.RawIOBase):
        """A pipe-like sink: zipfile then writes data descriptors."""
        def __init__(self, f):
            self.f = f

        def writable(self):
            return True

        def write(self, b):
            return self.f.write(b)

    with open(out, "wb") as raw:
        sink = Unseekable(raw) if streaming else raw
        with zipfile.ZipFile(sink, "w", compression) as z:
            for dirpath, dirnames, filenames in sorted(os.walk(tree)):
                dirnames.sort()
                rel = os.path.relpath(dirpath, tree)
                if rel != ".":
                    z.writestr(zipfile.ZipInfo(rel + "/"), b"")
                for name in sorted(filenames):
                    with open(os.path.join(dirpath, name), "rb") as f:
                        data = f.read()
                    arcname = name if rel == "." else rel + "/" + name
                    info = zipfile.ZipInfo(arcname)
                    info.compress_type = compression
                    with z.open(info, "w", force_zip64=force_zip64) as w:
                        w.write(data)


def real_archives(trees, out):
    ascii_tree = os.path.join(trees, "ascii")
    unicode_tree = os.path.join(trees, "unicode")
    env = dict(os.environ, LC_ALL="C.UTF-8")

    def run(args, cwd):
        subprocess.run(args, cwd=cwd, env=env, check=True)

    # Info-ZIP marks no name as UTF-8, so it gets the ASCII tree.
    run(["zip", "-q", "-r", "-X", os.path.join(out, "infozip-deflate.zip"), "."], ascii_tree)
    run(["zip", "-q", "-r", "-X", "-0", os.path.join(out, "infozip-store.zip"), "."], ascii_tree)
    run(["zip", "-q", "-r", "-X", "-fz", os.path.join(out, "infozip-zip64.zip"), "."], ascii_tree)
    python_archive(unicode_tree, os.path.join(out, "python-deflate.zip"), zipfile.ZIP_DEFLATED)
    python_archive(unicode_tree, os.path.join(out, "python-store.zip"), zipfile.ZIP_STORED)
    python_archive(unicode_tree, os.path.join(out, "python-zip64.zip"), zipfile.ZIP_DEFLATED, force_zip64=True)
    python_archive(unicode_tree, os.path.join(out, "python-stream.zip"), zipfile.ZIP_DEFLATED, streaming=True)
    bsdtar = ["bsdtar", "--format", "zip", "-c", "-f"]
    run(bsdtar + [os.path.join(out, "bsdtar-deflate.zip"), "."], unicode_tree)
    run(bsdtar + [os.path.join(out, "bsdtar-store.zip"), "--options", "zip:compression=store", "."], unicode_tree)
    run(bsdtar + [os.path.join(out, "bsdtar-zip64.zip"), "--options", "zip:zip64", "."], unicode_tree)
    sevenzip = ["7zz", "a", "-tzip", "-bd", "-bso0", "-bsp0"]
    run(sevenzip + [os.path.join(out, "7zip-deflate.zip"), "."], unicode_tree)
    run(sevenzip + ["-mx0", os.path.join(out, "7zip-store.zip"), "."], unicode_tree)


def many_archive(out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        for i in range(MANY_ENTRIES):
            z.writestr("d%02d/f%05d.txt" % (i // 1000, i), b"%d\n" % i)


# --- archives built byte by byte --------------------------------------------

def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


class Entry:
    """One entry; every field a test needs to damage can be overridden."""

    def __init__(self, name, data=b"", method=8, flags=0, utf8=False, **override):
        self.name = name.encode("utf-8" if utf8 else "cp950") if isinstance(name, str) else name
        self.data = data
        self.method = method
        self.flags = flags | (0x800 if utf8 else 0)
        self.payload = override.pop("payload", deflate(data) if method == 8 else data)
        self.crc = override.pop("crc", zlib.crc32(data))
        self.csize = override.pop("csize", len(self.payload))
        self.usize = override.pop("usize", len(data))
        self.offset = override.pop("offset", None)   # central's local header offset
        self.zip64 = override.pop("zip64", False)    # sizes and offset in a ZIP64 extra
        self.zip64_extra = override.pop("zip64_extra", self.zip64)
        self.local_method = override.pop("local_method", method)
        self.local_signature = override.pop("local_signature", 0x04034B50)
        self.local_name = override.pop("local_name", self.name)
        # (entry, delta): no bytes of its own, the central record points
        # `delta` bytes into that entry's local header and data.
        self.inside = override.pop("inside", None)
        assert not override, override


def local_header(e):
    return struct.pack("<IHHHHHIIIHH", e.local_signature, 20, e.flags, e.local_method, 0, 0x21,
                       e.crc, e.csize & FULL32, e.usize & FULL32, len(e.local_name), 0) + e.local_name


def build(entries, comment=b"", zip64_end=False, count=None, cd_offset=None, disk=0):
    out = bytearray()
    for e in entries:
        if e.inside:
            continue  # a central record only, pointing into another entry
        e.written_at = len(out)
        out += local_header(e) + e.payload
    start = len(out)
    for e in entries:
        if e.inside:
            offset = e.inside[0].written_at + e.inside[1]
        else:
            offset = e.written_at if e.offset is None else e.offset
        fields = (e.csize, e.usize, offset)
        extra = b""
        if e.zip64:
            fields = (FULL32, FULL32, FULL32)
        if e.zip64_extra:
            extra = struct.pack("<HHQQQ", 1, 24, e.usize, e.csize, offset)
        out += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, e.flags, e.method, 0, 0x21,
                           e.crc, fields[0], fields[1], len(e.name), len(extra), 0, 0, 0, 0, fields[2])
        out += e.name + extra
    size = len(out) - start
    entries_count = len(entries) if count is None else count
    start = start if cd_offset is None else cd_offset
    if zip64_end:
        record = len(out)
        out += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, entries_count, entries_count, size, start)
        out += struct.pack("<IIQI", 0x07064B50, 0, record, 1)
        out += struct.pack("<IHHHHIIH", 0x06054B50, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, FULL32, FULL32, len(comment))
    else:
        out += struct.pack("<IHHHHIIH", 0x06054B50, disk, disk, entries_count, entries_count, size, start,
                           len(comment))
    return bytes(out + comment)


def ok():
    return Entry("ok.txt", b"ok\n")


def crafted_archives(out):
    def save(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    text = b"Bresmont " * 200

    # Good archives.
    big5_names = ["升級說明/讀我.txt", "許功蓋.txt"]
    save("names-cp950.zip", build([Entry(n, n.encode("utf-8")) for n in big5_names],
                                  comment=b"comment with a false end PK\x05\x06 record"))
    save("names-utf8.zip", build([Entry(n, n.encode("utf-8"), utf8=True) for n in big5_names] +
                                 [Entry("sub\\win.txt", b"backslash\n")]))
    save("zip64-crafted.zip", build([Entry("dir/", method=0, zip64=True),
                                     Entry("dir/a.txt", text, zip64=True),
                                     Entry("b.txt", text, method=0, zip64=True)], zip64_end=True))
    save("empty.zip", build([]))
    save("replace.zip", build([Entry("keep.txt", b"new\n")]))
    save("replace-bad.zip", build([Entry("keep.txt", b"new\n", crc=zlib.crc32(b"new\n") ^ 1)]))

    # Every entry but the last ("ok.txt") must fail and write nothing.
    refused = [
        "../evil.txt", "..\\evil.txt", "a/../../evil.txt", "/kelvarin-zip-evil.txt", "\\evil.txt",
        "C:evil.txt", "C:\\evil.txt", "\\\\server\\share\\evil.txt", "evil.txt:stream",
        "CON", "nul.txt", "Com1.log", "lpt9", "evil.txt.", "evil.txt ", "sub./evil.txt",
    ]
    save("bad-names.zip", build(
        [Entry(n, b"evil\n") for n in refused] +
        [Entry(b"\xff\xfe.txt", b"not Big5\n"),
         Entry(b"\xc3(.txt", b"not UTF-8\n", flags=0x800),
         Entry(b"nul\x00.txt", b"embedded zero\n"),
         ok()]))
    save("bad-crc.zip", build([Entry("deflated.txt", text, crc=zlib.crc32(text) ^ 1),
                               Entry("stored.txt", text, method=0, crc=zlib.crc32(text) ^ 1),
                               ok()]))
    whole = deflate(text)
    save("bad-sizes.zip", build([
        Entry("smaller.txt", text, usize=len(text) - 1),   # data longer than declared
        Entry("larger.txt", text, usize=len(text) + 1),
        Entry("cut.txt", text, payload=whole[:len(whole) // 2]),  # stream ends early
        Entry("stored.txt", text, method=0, usize=len(text) - 1),
        ok()]))
    save("bad-local-method.zip", build([Entry("method.txt", text, local_method=0), ok()]))
    save("bad-flags.zip", build([Entry("encrypted.txt", text, flags=1),
                                 Entry("bzip2.txt", text, method=12, payload=b"BZh9"),
                                 Entry("aes.txt", text, method=99, payload=b"\0" * 16),
                                 ok()]))

    # Archives that Open must refuse.
    save("not-a-zip.zip", b"<html><body>404 Not Found</body></html>\n")
    save("empty-file.zip", b"")
    good = build([Entry("a.txt", text), ok()])
    save("truncated.zip", good[:len(good) // 2])
    save("directory-outside.zip", build([ok()], cd_offset=1 << 20))
    save("count-mismatch.zip", build([ok()], count=3))
    save("multi-disk.zip", build([ok()], disk=1))
    broken = bytearray(good)
    broken[struct.unpack_from("<I", good, len(good) - 6)[0]] ^= 0xFF
    save("bad-directory-signature.zip", bytes(broken))

    # Entries without a sound place of their own in the file: Open refuses
    # the archive before anything is written.
    save("offset-beyond.zip", build([Entry("beyond.txt", text, offset=0x7FFFFFF0), ok()]))
    into = [Entry("into-directory.txt", text), ok()]
    data = build(into)
    into[0].offset = struct.unpack_from("<I", data, len(data) - 6)[0]  # the central directory's start
    save("offset-into-directory.zip", build(into))
    save("data-into-next.zip", build([Entry("long.txt", text, csize=len(whole) + 10), ok()]))
    save("data-into-directory.zip", build([ok(), Entry("long.txt", text, csize=len(whole) + 4096)]))
    save("local-signature.zip", build([Entry("signature.txt", text, local_signature=0x04034B51), ok()]))
    save("local-name.zip", build([Entry("central.txt", text, local_name=b"local.txt"), ok()]))
    save("zip64-missing.zip", build([Entry("missing.txt", text, zip64=True, zip64_extra=False), ok()]))
    save("zip64-absurd.zip", build([Entry("absurd.txt", text, zip64=True, usize=1 << 63, csize=1 << 62),
                                    ok()]))
    # Entries sharing bytes: one deflated MiB named 200 times (a zip bomb:
    # 11 KB that would unpack to 200 MB), the same with ZIP64 records, and an
    # entry whose local header lies inside a stored entry's data.
    zeros = b"\0" * (1 << 20)
    bomb = Entry("bomb.txt", zeros)
    save("overlap-bomb.zip", build([bomb] + [Entry("bomb.txt", zeros, payload=bomb.payload, inside=(bomb, 0))
                                              for _ in range(199)]))
    bomb64 = Entry("bomb.txt", zeros, zip64=True)
    save("overlap-zip64.zip", build([bomb64] + [Entry("bomb.txt", zeros, payload=bomb64.payload, zip64=True,
                                                      inside=(bomb64, 0)) for _ in range(2)], zip64_end=True))
    inner = Entry("inner.txt", text)
    outer = Entry("outer.txt", local_header(inner) + inner.payload, method=0)
    inner.inside = (outer, 30 + len(outer.name))
    save("overlap-nested.zip", build([outer, inner]))


def main():
    out = sys.argv[1]
    shutil.rmtree(out, ignore_errors=True)
    for sub in ("trees", "real", "crafted"):
        os.makedirs(os.path.join(out, sub))
    make_trees(os.path.join(out, "trees"))
    real_archives(os.path.join(out, "trees"), os.path.join(out, "real"))
    crafted_archives(os.path.join(out, "crafted"))
    many_archive(os.path.join(out, "many.zip"))
    open(os.path.join(out, "stamp"), "w").close()


if __name__ == "__main__":
    main()
