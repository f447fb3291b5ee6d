"""ruledchart.exe's resources, read from the file with wrestool (icoutils) as Windows reads them
before and while the program runs: the manifest (element by element: Wine honours only part of
it, so the file is what shows the rest), the icon's images, and the version resource, which must
give the project's version and the name, copyright and publisher the Linux build gives.

Printed: a PASS or FAIL line per element.
"""

import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from processes import run, tool  # noqa: E402
from report import Failure, run_main  # noqa: E402

import product  # noqa: E402

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

NS = {
    "asm": "urn:schemas-microsoft-com:asm.v1",
    "asm3": "urn:schemas-microsoft-com:asm.v3",
    "compat": "urn:schemas-microsoft-com:compatibility.v1",
    "ws2005": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
    "ws2016": "http://schemas.microsoft.com/SMI/2016/WindowsSettings",
    "ws2019": "http://schemas.microsoft.com/SMI/2019/WindowsSettings",
}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
SETTINGS = "asm3:application/asm3:windowsSettings/"
# (what, element, attribute or None for its text, value)
MANIFEST = [
    ("Common Controls 6: name", "asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", "name",
     "Microsoft.Windows.Common-Controls"),
    ("Common Controls 6: version", "asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", "version",
     "6.0.0.0"),
    ("Common Controls 6: key", "asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", "publicKeyToken",
     "6595b64144ccf1df"),
    ("Common Controls 6: any processor", "asm:dependency/asm:dependentAssembly/asm:assemblyIdentity",
     "processorArchitecture", "*"),
    ("per-monitor v2 DPI awareness, per-monitor before it", SETTINGS + "ws2016:dpiAwareness", None,
     "PerMonitorV2, PerMonitor"),
    ("per-monitor DPI awareness on systems before Windows 10", SETTINGS + "ws2005:dpiAware", None, "true/pm"),
    ("the UTF-8 code page", SETTINGS + "ws2019:activeCodePage", None, "UTF-8"),
    ("runs as the user who starts it",
     "asm3:trustInfo/asm3:security/asm3:requestedPrivileges/asm3:requestedExecutionLevel", "level", "asInvoker"),
    ("without user-interface access",
     "asm3:trustInfo/asm3:security/asm3:requestedPrivileges/asm3:requestedExecutionLevel", "uiAccess", "false"),
]
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


def resource(exe, kind, name):
    data = run([tool("wrestool"), "--extract", "--raw", f"--type={kind}", f"--name={name}", exe],
               timeout=30).stdout
    if not data:
        raise Failure(f"{exe} has no resource of type {kind} named {name}")
    return data


def check_manifest(exe, report):
    root = ET.fromstring(resource(exe, RT_MANIFEST, 1))
    report.check(root.tag == f"{{{NS['asm']}}}assembly", "manifest id 1 is an assembly manifest", root.tag)
    ids = {e.get("Id") for e in root.findall("compat:compatibility/compat:application/compat:supportedOS", NS)}
    for guid, system in SUPPORTED_OS.items():
        report.check(guid in ids, f"manifest: supported on {system}", f"supportedOS ids: {sorted(ids)}")
    report.check(ids <= set(SUPPORTED_OS), "manifest: no other supportedOS", sorted(ids - set(SUPPORTED_OS)))
    for what, path, attribute, want in MANIFEST:
        found = root.findall(path, NS)
        got = [(e.get(attribute) if attribute else (e.text or "").strip()) for e in found]
        report.check(got == [want], f"manifest: {what}", f"{path} gives {got}, want [{want!r}]")


def check_icon(exe, report):
    group = resource(exe, RT_GROUP_ICON, 1)
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    report.check(kind == 1, "icon group 1 is an icon directory", f"type {kind}")
    entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
    sizes = [width or 256 for width, *_ in entries]
    report.check(sizes == ICON_SIZES, f"icon: images of {ICON_SIZES} px", f"{sizes}")
    for width, height, _, _, _, bits, _, image_id in entries:
        size = width or 256
        image = resource(exe, RT_ICON, image_id)
        if size == 256:
            # A PNG's first chunk (IHDR) holds its width and height.
            ok = image[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack_from(">II", image, 16) == (256, 256)
            report.check(ok and bits == 32, "icon: the 256 px image is a 32-bit PNG",
                         f"starts {image[:8]!r}, {bits} bits")
        else:
            # A bitmap's header, its height counting the colour image and the mask.
            header = struct.unpack_from("<IiiHH", image, 0)
            report.check(header == (40, size, 2 * size, 1, 32) and (width, height, bits) == (size, size, 32),
                         f"icon: the {size} px image is a 32-bit bitmap with alpha",
                         f"header {header}, directory {width}x{height}x{bits}")


def version_nodes(data, offset=0):
    """The VS_VERSIONINFO tree at `offset`: (key, value bytes, text or None, children), and where it ends."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    align = lambda pos: (pos + 3) & ~3  # noqa: E731
    pos = align(key_end + 2)
    size = value_length * 2 if is_text else value_length
    value = data[pos:pos + size]
    text = value.decode("utf-16-le").rstrip("\0") if is_text else None
    pos = align(pos + size)
    children = []
    while pos < end:
        child, child_end = version_nodes(data, pos)
        children.append(child)
        pos = align(child_end)
    return (key, value, text, children), end


def check_version(exe, version, report):
    (key, fixed, _, children), _ = version_nodes(resource(exe, RT_VERSION, 1))
    report.check(key == "VS_VERSION_INFO", "version resource 1 is VS_VERSION_INFO", key)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    want = tuple(int(part) for part in version.split(".")) + (0,)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        report.check(signature == 0xFEEF04BD and got == want, f"version: the {what} version number is {version}",
                     f"{got}, signature {signature:#x}")
    blocks = {name: kids for name, _, _, kids in children}
    tables = blocks.get("StringFileInfo", [])
    strings = {name: text for name, _, text, _ in tables[0][3]} if len(tables) == 1 else {}
    language = tables[0][0] if len(tables) == 1 else None
    translations = [value for name, value, _, _ in blocks.get("VarFileInfo", []) if name == "Translation"]
    report.check(language == "040904b0" and translations == [struct.pack("<HH", 0x409, 1200)],
                 "version: one string table, U.S. English in UTF-16, named by the translation",
                 f"tables {[t[0] for t in tables]}, translations {translations}")
    expected = {
        "ProductName": product.NAME,
        "FileDescription": product.NAME,
        "ProductVersion": version,
        "FileVersion": version,
        "CompanyName": product.PUBLISHER,
        "LegalCopyright": product.COPYRIGHT,
        "OriginalFilename": "ruledchart.exe",
        "InternalName": "ruledchart",
    }
    for name, want in expected.items():
        report.check(strings.get(name) == want, f"version: {name} is {want!r}", f"{strings.get(name)!r}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True, help="ruledchart.exe")
    ap.add_argument("--version", required=True, help="the project's version (CMakeLists.txt)")
    opts = ap.parse_args()

    def checks(opts, report):
        check_manifest(opts.exe, report)
        check_icon(opts.exe, report)
        check_version(opts.exe, opts.version, report)

    run_main("win32_resources", opts, checks)


if __name__ == "__main__":
    main()
