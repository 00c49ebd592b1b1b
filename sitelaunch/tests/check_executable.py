#!/usr/bin/env python3
"""Checks the built sitelaunch.exe from its bytes: graphical subsystem, imports of system DLLs
only (and none of the calls that could start a command interpreter), the icon group and its two
images, and every field of the version record.
Usage: check_executable.py sitelaunch.exe sitelaunch.ico i386|x86_64"""
import struct
import sys

LANG_EN_GB = 0x0809
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "shell32.dll", "msvcrt.dll"}
# Ways of starting another program that the launcher must not use: it makes one shell request.
FORBIDDEN_IMPORTS = {
    "CreateProcessA", "CreateProcessW", "WinExec", "ShellExecuteW", "ShellExecuteExA", "ShellExecuteExW",
    "system", "_wsystem", "_popen", "_wpopen", "CoInitialize", "CoInitializeEx", "OleInitialize",
} | {f"_{k}{v}" for k in ("spawn", "exec") for v in ("l", "le", "lp", "lpe", "v", "ve", "vp", "vpe")}

# The machine and optional-header magic of each target: PE32 for i386, PE32+ for x86_64.
MACHINES = {"i386": (0x14C, 0x10B), "x86_64": (0x8664, 0x20B)}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


class Image:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[pe:pe + 4] == b"PE\0\0", "not a PE file"
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        # PE32+ widens the image base and the four stack and heap sizes to 64 bits, and with them
        # each import lookup entry, whose top bit marks an import by ordinal.
        self.wide = self.magic == 0x20B
        directories = optional + (112 if self.wide else 96)
        self.directory = [struct.unpack_from("<II", data, directories + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((vaddr, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for vaddr, size, rawptr in self.sections:
            if vaddr <= rva < vaddr + size:
                return rawptr + rva - vaddr
        raise ValueError(f"RVA {rva:#x} is in no section")

    def cstring(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        result = {}
        rva = self.directory[1][0]
        while True:
            lookup, _, _, name, first = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if name == 0:
                return result
            functions = []
            entry = self.offset(lookup or first)
            entry_format, by_ordinal = ("<Q", 1 << 63) if self.wide else ("<I", 1 << 31)
            while True:
                value = struct.unpack_from(entry_format, self.data, entry)[0]
                if value == 0:
                    break
                hint_and_name = value & 0x7FFFFFFF
                functions.append(f"#{value & 0xFFFF}" if value & by_ordinal else self.cstring(hint_and_name + 2))
                entry += struct.calcsize(entry_format)
            result[self.cstring(name).lower()] = functions
            rva += 20

    def resources(self):
        """{(type, name, language): bytes}"""
        base_rva = self.directory[2][0]
        base = self.offset(base_rva)
        found = {}

        def walk(at, path):
            named, numbered = struct.unpack_from("<HH", self.data, base + at + 12)
            for i in range(named + numbered):
                ident, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
                if ident & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (ident & 0x7FFFFFFF))[0]
                    start = base + (ident & 0x7FFFFFFF) + 2
                    ident = self.data[start:start + 2 * length].decode("utf-16-le")
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + (ident,))
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    found[path + (ident,)] = self.data[self.offset(rva):self.offset(rva) + size]

        walk(0, ())
        return found


def version_block(data, at):
    """One node of the version record: (key, value bytes, value length field, type, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        node = version_block(data, child)
        children.append(node)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, kind, children


def check_icons(resources, ico):
    count = struct.unpack_from("<H", ico, 4)[0]
    check(count == 2, f"the icon file holds {count} images")
    expected_images = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        expected_images.append(ico[offset:offset + size])

    group = resources.get((RT_GROUP_ICON, 101, LANG_EN_GB))
    if not check(group is not None, "no icon group 101 in language 0x0809"):
        return
    check([k for k in resources if k[0] == RT_GROUP_ICON] == [(RT_GROUP_ICON, 101, LANG_EN_GB)],
          "icon groups other than 101/0x0809 present")
    reserved, kind, entries = struct.unpack_from("<HHH", group, 0)
    check((reserved, kind, entries) == (0, 1, 2), f"group header {(reserved, kind, entries)}")
    check(len(group) == 6 + 14 * entries, f"group directory is {len(group)} bytes")
    expected_entries = [(32, 32, 16, 0, 1, 4, 744, 1), (16, 16, 16, 0, 1, 4, 296, 2)]
    for i in range(min(entries, 2)):
        entry = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        check(entry == expected_entries[i], f"group entry {i + 1} is {entry}, expected {expected_entries[i]}")

    check(sorted(k for k in resources if k[0] == RT_ICON) == [(RT_ICON, 1, LANG_EN_GB), (RT_ICON, 2, LANG_EN_GB)],
          "icon resources are not exactly 1 and 2 in 0x0809")
    for number, (size, length) in ((1, (32, 744)), (2, (16, 296))):
        image = resources.get((RT_ICON, number, LANG_EN_GB), b"")
        if not check(len(image) == length, f"icon {number} is {len(image)} bytes, expected {length}"):
            continue
        header = struct.unpack_from("<IiiHHIIiiII", image, 0)
        check(header[:5] == (40, size, 2 * size, 1, 4), f"icon {number} header {header[:5]}")
        check(header[9] in (0, 16), f"icon {number} uses {header[9]} colours")
        palette_and_pixels = 40 + 16 * 4 + size * size // 2
        mask_row = ((size + 31) // 32) * 4
        check(length == palette_and_pixels + mask_row * size, f"icon {number} is not 4 bpp with a 1-bit mask")
        check(image == expected_images[number - 1], f"icon {number} differs from the icon file")


def check_version(resources):
    record = resources.get((RT_VERSION, 1, LANG_EN_GB))
    if not check(record is not None, "no version resource 1 in language 0x0809"):
        return
    check([k for k in resources if k[0] == RT_VERSION] == [(RT_VERSION, 1, LANG_EN_GB)],
          "version resources other than 1/0x0809 present")
    key, fixed, _, children = version_block(record, 0)
    check(key == "VS_VERSION_INFO", f"version key {key!r}")
    fields = struct.unpack_from("<13I", fixed, 0)
    names = ("signature", "structure version", "file version MS", "file version LS", "product version MS",
             "product version LS", "flags mask", "flags", "operating system", "file type", "subtype", "date MS",
             "date LS")
    expected = (0xFEEF04BD, 0x00010000, 0x00010000, 0x00000001, 0x00010000, 0x00000001, 0x3F, 0x20, 0x00040004,
                0x1, 0, 0, 0)
    for name, got, want in zip(names, fields, expected):
        check(got == want, f"fixed version field {name} is {got:#x}, expected {want:#x}")

    blocks = {child[0]: child for child in children}
    check(sorted(blocks) == ["StringFileInfo", "VarFileInfo"], f"version blocks {sorted(blocks)}")
    if "StringFileInfo" in blocks:
        tables = blocks["StringFileInfo"][3]
        check([t[0] for t in tables] == ["080904b0"], f"string tables {[t[0] for t in tables]}")
        strings = {}
        for entry in (tables[0][3] if tables else []):
            text = entry[1].decode("utf-16-le")
            check(entry[2] == 1, f"string {entry[0]} is not text")
            check(text.endswith("\0"), f"string {entry[0]} is not NUL-terminated")
            strings[entry[0]] = text.rstrip("\0")
        exact = {"FileVersion": "1, 0, 0, 1", "ProductVersion": "1, 0, 0, 1", "SpecialBuild": "Production Build",
                 "ProductName": "sitelaunch", "InternalName": "sitelaunch", "OriginalFilename": "sitelaunch.exe",
                 "CompanyName": "The matlight and sitelaunch developers"}
        for name, want in exact.items():
            check(strings.get(name) == want, f"{name} is {strings.get(name)!r}, expected {want!r}")
        for name in ("Comments", "FileDescription", "LegalCopyright"):
            check(bool(strings.get(name)), f"{name} is missing or empty")
        check("sitelaunch" in strings.get("FileDescription", ""), "FileDescription does not name the product")
        check("The matlight and sitelaunch developers" in strings.get("LegalCopyright", ""),
              "LegalCopyright does not name the maker")
        check(len(strings) == 10, f"unexpected strings: {sorted(strings)}")
    if "VarFileInfo" in blocks:
        variables = blocks["VarFileInfo"][3]
        check([v[0] for v in variables] == ["Translation"], f"variables {[v[0] for v in variables]}")
        if variables:
            check(variables[0][1] == struct.pack("<HH", 0x0809, 1200),
                  f"Translation is {variables[0][1].hex()}, expected 0809, 1200")


def main(exe_path, ico_path, arch):
    with open(exe_path, "rb") as f:
        image = Image(f.read())
    with open(ico_path, "rb") as f:
        ico = f.read()
    check((image.machine, image.magic) == MACHINES[arch],
          f"machine {image.machine:#x} with magic {image.magic:#x} is not an {arch} program")
    check(image.subsystem == 2, f"subsystem is {image.subsystem}, expected 2 (Windows GUI)")

    imports = image.imports()
    check(set(imports) <= SYSTEM_DLLS, f"imports non-system DLLs: {sorted(set(imports) - SYSTEM_DLLS)}")
    check("ShellExecuteA" in imports.get("shell32.dll", []), "ShellExecuteA is not imported")
    check("MessageBoxA" in imports.get("user32.dll", []), "MessageBoxA is not imported")
    everything = {f for functions in imports.values() for f in functions}
    check(not everything & FORBIDDEN_IMPORTS, f"imports {sorted(everything & FORBIDDEN_IMPORTS)}")
    check(imports.get("shell32.dll") == ["ShellExecuteA"], f"shell32 imports {imports.get('shell32.dll')}")
    check(imports.get("user32.dll") == ["MessageBoxA"], f"user32 imports {imports.get('user32.dll')}")

    resources = image.resources()
    check({k[0] for k in resources} == {RT_ICON, RT_GROUP_ICON, RT_VERSION},
          f"resource types {sorted({k[0] for k in resources}, key=str)}")
    check(all(k[2] == LANG_EN_GB for k in resources), "a resource is not in language 0x0809")
    check_icons(resources, ico)
    check_version(resources)

    for failure in failures:
        print("FAIL:", failure)
    print(f"imports: {imports}")
    print(f"resources: {sorted((k, len(v)) for k, v in resources.items())}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
