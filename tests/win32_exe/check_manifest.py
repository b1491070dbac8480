#!/usr/bin/env python3
"""Reads the manifest out of a built .exe's resources and checks what Windows
takes from it: the program's version, no elevation and no file or registry
virtualisation (asInvoker, uiAccess false), version 6 common controls and
per-monitor (v2) DPI awareness, with the older per-monitor and system
awareness as the fallbacks of older systems.

Usage: check_manifest.py PROGRAM.exe EXPECTED_VERSION (e.g. 1.3.0.0)
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1
RESOURCE_DIRECTORY_INDEX = 2

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
DPI_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
DPI_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def manifest_bytes(image: bytes) -> bytes:
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    section_count, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", image, optional)[0] != 0x10B:
        raise ValueError("not a PE32 file")
    resources_rva, _ = struct.unpack_from("<II", image, optional + 96 + 8 * RESOURCE_DIRECTORY_INDEX)
    if resources_rva == 0:
        raise ValueError("the file has no resources")

    def file_offset(rva: int) -> int:
        for index in range(section_count):
            header = optional + optional_size + 40 * index
            size, address, raw_size, raw_offset = struct.unpack_from("<IIII", image, header + 8)
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise ValueError(f"RVA {rva:#x} is in no section")

    root = file_offset(resources_rva)

    def entry(directory: int, wanted_id) -> int:
        """Offset (from the root) of the entry with wanted_id, or of the first
        entry when wanted_id is None."""
        named, numbered = struct.unpack_from("<12xHH", image, root + directory)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", image, root + directory + 16 + 8 * index)
            if wanted_id is None or (not (name & 0x80000000) and name == wanted_id):
                return target
        raise LookupError(f"no resource with id {wanted_id}")

    by_name = entry(0, RT_MANIFEST)
    by_language = entry(by_name & 0x7FFFFFFF, CREATEPROCESS_MANIFEST_RESOURCE_ID)
    data = entry(by_language & 0x7FFFFFFF, None)
    data_rva, data_size = struct.unpack_from("<II", image, root + data)
    start = file_offset(data_rva)
    return image[start:start + data_size]


def main() -> int:
    program, expected_version = sys.argv[1], sys.argv[2]
    with open(program, "rb") as file:
        try:
            text = manifest_bytes(file.read())
        except (ValueError, LookupError, struct.error) as error:
            print(f"FAIL: {program}: no manifest found: {error}", file=sys.stderr)
            return 1
    assembly = ElementTree.fromstring(text)
    failures = []

    identity = assembly.find(f"{ASM_V1}assemblyIdentity")
    if identity is None or identity.get("version") != expected_version:
        failures.append(f"assemblyIdentity version is not {expected_version}")

    level = assembly.find(f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                          f"{ASM_V3}requestedExecutionLevel")
    if level is None or level.get("level") != "asInvoker" or level.get("uiAccess") != "false":
        failures.append('no requestedExecutionLevel level="asInvoker" uiAccess="false"')

    controls = [
        dependency for dependency in assembly.iter(f"{ASM_V1}assemblyIdentity")
        if dependency.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    if [dependency.get("version") for dependency in controls] != ["6.0.0.0"]:
        failures.append("no dependency on version 6.0.0.0 of the common controls")

    awareness = [element.text for element in assembly.iter(f"{DPI_2016}dpiAwareness")]
    if awareness != ["PerMonitorV2, PerMonitor"]:
        failures.append(f"dpiAwareness is {awareness}, not ['PerMonitorV2, PerMonitor']")
    # Per monitor on Windows 8.1, system-wide before it.
    legacy = [element.text for element in assembly.iter(f"{DPI_2005}dpiAware")]
    if legacy != ["true/pm"]:
        failures.append(f"dpiAware is {legacy}, not ['true/pm']")

    for failure in failures:
        print(f"FAIL: {program}: {failure}", file=sys.stderr)
    if failures:
        print(text.decode("utf-8", "replace"), file=sys.stderr)
        return 1
    print(f"{program}: the manifest asks for asInvoker and names version {expected_version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
