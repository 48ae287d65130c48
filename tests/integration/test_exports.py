"""The export and import tables of the built libraries.

Windows: i686-w64-mingw32-objdump -p of each DLL; the exports must be exactly
the plug-in's undecorated names, and every imported DLL a Windows system DLL
(the DLLs are statically linked). Natively: the dynamic symbols the .so
defines must be exactly the same names.
"""
import os
import re
import subprocess
import unittest

import harness

EXPORTS = {
    "Ruutix": {"init", "getparam", "getinfo", "RunMeInBackground", "ProgressBar"},
    "Kalendo": {"init", "getinfo", "dlltype", "dllstartup", "dllshutdown", "getparam",
                "configure", "GetNameDay", "GetHoliday", "GetFlag"},
}
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "advapi32.dll", "wsock32.dll", "ws2_32.dll",
               "winhttp.dll", "msvcrt.dll", "ntdll.dll"}


def windows_tables(path):
    text = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], check=True,
                          stdout=subprocess.PIPE).stdout.decode("latin-1")
    imports = {m.lower() for m in re.findall(r"DLL Name: (\S+)", text)}
    exports = set()
    in_names = False
    for line in text.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_names = True
            continue
        if in_names:
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)", line)
            if not m:
                break
            exports.add(m.group(1))
    return exports, imports


def native_exports(path):
    text = subprocess.run(["nm", "-D", "--defined-only", path], check=True,
                          stdout=subprocess.PIPE).stdout.decode()
    names = set()
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in ("T", "W"):
            names.add(parts[2])
    # Symbols the toolchain adds to every shared library.
    return names - {"_init", "_fini"}


class Exports(unittest.TestCase):
    def check(self, name):
        b = harness.build()
        path = b.library_file(name)
        if not os.path.exists(path):
            self.skipTest(name + " is not built yet")
        if b.windows:
            exports, imports = windows_tables(path)
            self.assertEqual(EXPORTS[name], exports)
            self.assertTrue(imports, "no import table read")
            self.assertLessEqual(imports, SYSTEM_DLLS, "non-system imports")
        else:
            self.assertEqual(EXPORTS[name], native_exports(path))

    def test_ruutix(self):
        self.check("Ruutix")

    def test_kalendo(self):
        self.check("Kalendo")


if __name__ == "__main__":
    harness.main()
