#!/usr/bin/python3
"""Builds the Windows Installer package with wixl, the same bytes from the
same inputs: wixl writes the current time and a random package code into the
package's summary, and the cabinet takes each file's modification time. Here
the files get the release date, and the summary the release date and a
package code made from everything the package holds."""

import argparse
import datetime
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import uuid

import olefile

# Fixed for the product, as in zarvel-calc.wxs.
UPGRADE_CODE = uuid.UUID("3B01684D-565E-4E1C-90DE-85073ABF555C")

# Summary information property ids and types (the Windows Installer's
# summary stream is an OLE property set).
PID_REVNUMBER = 9  # the package code
PID_CREATE_DTM = 12
PID_LASTSAVE_DTM = 13
VT_LPSTR = 30
VT_FILETIME = 64


def filetime(when):
    epoch = datetime.datetime(1601, 1, 1, tzinfo=datetime.timezone.utc)
    return (when - epoch) // datetime.timedelta(microseconds=1) * 10


def set_summary(path, package_code, when):
    """Rewrites the package code and both dates in place: the new values
    have the sizes of the old, so the stream keeps its size."""
    ole = olefile.OleFileIO(path, write_mode=True)
    name = "\x05SummaryInformation"
    data = bytearray(ole.openstream(name).read())
    (section_offset,) = struct.unpack_from("<I", data, 44)
    (count,) = struct.unpack_from("<I", data, section_offset + 4)
    seen = set()
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section_offset + 8 + 8 * i)
        at = section_offset + offset
        (kind,) = struct.unpack_from("<I", data, at)
        if pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM) and kind == VT_FILETIME:
            struct.pack_into("<Q", data, at + 4, filetime(when))
            seen.add(pid)
        elif pid == PID_REVNUMBER and kind == VT_LPSTR:
            (size,) = struct.unpack_from("<I", data, at + 4)
            text = ("{%s}" % str(package_code).upper()).encode("ascii")
            if size < len(text):
                sys.exit("build-msi: no room for the package code in the summary")
            data[at + 8 : at + 8 + size] = text.ljust(size, b"\0")
            seen.add(pid)
    if seen != {PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM}:
        sys.exit("build-msi: the package's summary lacks its code or dates")
    ole.write_stream(name, bytes(data))
    ole.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wxs", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--version", required=True, help="as the program shows it, such as 1.03")
    parser.add_argument("--date", required=True, help="release day, YYYY-MM-DD")
    parser.add_argument("--program", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--icon", required=True)
    args = parser.parse_args()

    when = datetime.datetime.fromisoformat(args.date).replace(tzinfo=datetime.timezone.utc)
    # A new ProductCode for each version, as a major upgrade needs.
    product_code = uuid.uuid5(UPGRADE_CODE, "ProductCode " + args.version)

    with tempfile.TemporaryDirectory() as staging:
        # wixl finds files beside the .wxs only, by relative name.
        inputs = {"zarvel-calc.wxs": args.wxs, "zarvel-calc.exe": args.program,
                  "LICENSE.txt": args.license, "zarvel-calc.ico": args.icon}
        contents = hashlib.sha256()
        for name, source in sorted(inputs.items()):
            target = os.path.join(staging, name)
            shutil.copyfile(source, target)
            os.utime(target, (when.timestamp(), when.timestamp()))
            with open(target, "rb") as f:
                contents.update(name.encode() + b"\0" + f.read())
        contents.update(args.version.encode())
        # Any change in what the package holds gives another package code.
        package_code = uuid.uuid5(UPGRADE_CODE, "PackageCode " + contents.hexdigest())

        msi = os.path.join(staging, "package.msi")
        defines = {"Version": args.version, "ProductCode": str(product_code).upper(),
                   "Program": "zarvel-calc.exe", "License": "LICENSE.txt", "Icon": "zarvel-calc.ico"}
        command = ["wixl", "--arch", "x86", "-o", msi]
        for key, value in defines.items():
            command += ["-D", f"{key}={value}"]
        command.append(os.path.join(staging, "zarvel-calc.wxs"))
        # The cabinet holds the files' times as local times.
        run = subprocess.run(command, env=dict(os.environ, TZ="UTC"), stderr=subprocess.PIPE, text=True)
        # wixl says "unimplemented" for every shortcut that is not advertised,
        # and writes it all the same.
        sys.stderr.write("".join(line for line in run.stderr.splitlines(keepends=True)
                                 if not line.rstrip().endswith(": unimplemented")))
        if run.returncode != 0:
            sys.exit(f"build-msi: wixl failed ({run.returncode})")
        set_summary(msi, package_code, when)
        shutil.move(msi, args.output + ".part")
    os.replace(args.output + ".part", args.output)


if __name__ == "__main__":
    main()
