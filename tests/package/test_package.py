"""The Windows package as a user installs it: the zip unpacked into a fresh
folder that plays the host's folder, "DirPath" pointing there in Wine's
registry, and plughost.exe run from that folder. Kalendo's GetFlag default
names the packaged plugins\\flag.gif; Ruutix lists from the packaged
listings site and writes plugins\\Ruutix.tmp there. The packaged files
themselves: stripped DLLs with version resources, the user guides in
Windows text."""
import datetime
import filecmp
import importlib.util
import os
import re
import shutil
import subprocess
import unittest
import zipfile

import harness
from test_listing_end_to_end import Channel, decode_entities, wait_for_quiet_minute

GUIDES = ["LUEMINUT.txt", "README.txt"]
SITE_FOLDER = "listings-site"


def expected_members():
    site = ["%s/%s" % (SITE_FOLDER, name) for name in os.environ["PACKAGE_SITE_FILES"].split(",")]
    return sorted(["plugins/Ruutix.dll", "plugins/Kalendo.dll", "plugins/flag.gif",
                   "ruutix-site.reg"] + GUIDES + site)


def load_packaged_site(folder):
    """The ListingSite helper of the unpacked site, so the shipped copy runs."""
    path = os.path.join(folder, SITE_FOLDER, "listings_site.py")
    spec = importlib.util.spec_from_file_location("packaged_listings_site", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.ListingSite


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = harness.build()
        cls.zip_path = os.environ["PACKAGE_ZIP"]
        if not os.path.exists(cls.zip_path):
            raise AssertionError("%s is missing: cmake --build %s --target package"
                                 % (cls.zip_path, cls.build.dir))
        cls.folder = os.path.join(cls.build.tmp_dir(), "package-host")
        shutil.rmtree(cls.folder, ignore_errors=True)
        os.makedirs(cls.folder)
        with zipfile.ZipFile(cls.zip_path) as z:
            cls.members = sorted(n for n in z.namelist() if not n.endswith("/"))
            z.extractall(cls.folder)
        # The stand-in host at the top of its folder, as the real one is.
        shutil.copy(os.path.join(cls.build.bin, "plughost.exe"), cls.folder)

    def host(self, args):
        """plughost.exe run from the host's folder; its output, LF line ends."""
        command = self.build.wine_command(os.path.join(self.folder, "plughost.exe"), *args)
        done = subprocess.run(command, cwd=self.folder, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(0, done.returncode, done.stderr.decode("utf-8", "replace"))
        return done.stdout.replace(b"\r\n", b"\n")

    def test_zip_name_and_contents(self):
        self.assertEqual("Ruutix-Kalendo-%s-win32.zip" % os.environ["PROJECT_VERSION"],
                         os.path.basename(self.zip_path))
        self.assertEqual(expected_members(), self.members)
        self.assertTrue(filecmp.cmp(os.path.join(self.build.dir, "flag.gif"),
                                    os.path.join(self.folder, "plugins", "flag.gif"),
                                    shallow=False))

    def test_dlls_are_stripped_and_carry_a_version_resource(self):
        for name in ("Ruutix.dll", "Kalendo.dll"):
            with self.subTest(dll=name):
                path = os.path.join(self.folder, "plugins", name)
                headers = subprocess.run(["i686-w64-mingw32-objdump", "-h", "-p", path],
                                         stdout=subprocess.PIPE, check=True).stdout
                self.assertRegex(headers, rb"Resource Directory \[\.rsrc\]")
                self.assertNotIn(b".debug_", headers)
                self.assertNotIn(b".symtab", headers)

    def test_guides_are_windows_text_naming_every_parameter_and_message(self):
        # The parameter labels as the libraries give them to the host.
        labels = []
        for library, functions in (("Ruutix", ["RunMeInBackground", "ProgressBar"]),
                                   ("Kalendo", ["GetNameDay", "GetHoliday", "GetFlag"])):
            out = self.host(["plugins\\%s.dll" % library])
            for function in functions:
                line = re.search(rb"function %s: (.*)\n" % function.encode("ascii"), out)
                self.assertIsNotNone(line, out)
                for description in line.group(1).split(b"|")[:-1]:
                    label = description.split(b"=")[0] if library == "Kalendo" else description
                    labels.append(label[2:] if label.startswith(b"- ") else label)
        self.assertEqual(11, len(labels), labels)
        for guide in GUIDES:
            with self.subTest(guide=guide):
                with open(os.path.join(self.folder, guide), "rb") as f:
                    data = f.read()
                data.decode("cp1252")
                self.assertNotIn("ä".encode("utf-8"), data)
                self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "bare LF")
                self.assertEqual(data.count(b"\r"), data.count(b"\r\n"), "bare CR")
                self.assertTrue(data.endswith(b"\r\n"))
                for text in labels + [b"VIRHE: Ohjelmatietoja ei kyetty hakemaan",
                                      b"Tiedostovirhe", b"SiteHost", b"DirPath",
                                      b"ruutix-site.reg", b"plugins\\flag.gif",
                                      b"%s\\listings_site.py" % SITE_FOLDER.encode("ascii")]:
                    self.assertIn(text, data, text)

    def test_installed_plugins_work_from_the_hosts_folder(self):
        site = load_packaged_site(self.folder)(lifetime=300)
        site.start()
        self.addCleanup(site.stop)
        folder_name = self.build.host_path(self.folder)
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": folder_name},
            harness.SITE_KEY: {"SiteHost": site.host},
        })

        # Kalendo: the flag picture the host is offered lies where it points.
        out = self.host(["plugins\\Kalendo.dll"])
        flag = re.search(rb"Polku jossa lipun kuva sijaitsee=([^|\n]*)\|", out)
        self.assertIsNotNone(flag, out)
        self.assertEqual((folder_name + "\\plugins\\flag.gif").encode("cp1252"), flag.group(1))
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "plugins", "flag.gif")))

        # Ruutix: the listing from the packaged site, into plugins\Ruutix.tmp.
        wait_for_quiet_minute()
        out = self.host(["plugins\\Ruutix.dll", "RunMeInBackground", "3", "k", "e",
                         "[aika] [ohjelma]", "[yle1]"])
        now = datetime.datetime.now()
        path = folder_name + "\\plugins\\Ruutix.tmp"
        self.assertEqual(("Tiedosto %s kirjoitettu klo. %s\n" % (path, now.strftime("%H:%M")))
                         .encode("cp1252"), out)
        rows = Channel(site, "[yle1]").rows(now, 3, b"[aika] [ohjelma]%b", b"")
        with open(os.path.join(self.folder, "plugins", "Ruutix.tmp"), "rb") as f:
            self.assertEqual(decode_entities(rows).replace(b"%b", b"\r\n"), f.read())
        self.assertTrue(site.log(), "the packaged site got no request")


if __name__ == "__main__":
    harness.main()
