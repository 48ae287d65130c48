"""The Windows package as a user installs it: the zip unpacked into a fresh
folder that plays the host's folder, "DirPath" pointing there in Wine's
registry, and plughost.exe run from that folder. Kalendo's GetFlag default
names the packaged plugins\\flag.gif; Ruutix lists from the packaged
listings site and writes plugins\\Ruutix.tmp there. The packaged files
themselves: stripped DLLs with version resources, the user guides in
Windows text, a listings site that runs from its own folder alone, and a
command file that cmd.exe runs."""
import filecmp
import os
import re
import shutil
import signal
import subprocess
import time
import unittest
import urllib.request
import zipfile

import import_paths  # noqa: F401
import harness
from site_client import ListingSite
from clocks import in_one_minute
from listing_rows import Channel, decode_entities

GUIDES = ["LUEMINUT.txt", "README.txt"]
SITE_FOLDER = "listings-site"
COMMAND_FILE = "listings-site.cmd"


def expected_members():
    site = ["%s/%s" % (SITE_FOLDER, name) for name in os.environ["PACKAGE_SITE_FILES"].split(",")]
    return sorted(["plugins/Ruutix.dll", "plugins/Kalendo.dll", "plugins/flag.gif",
                   "ruutix-site.reg"] + GUIDES + site)


def packaged_site(folder, **options):
    """A ListingSite that runs the unpacked copy of the site."""
    return ListingSite(script=os.path.join(folder, SITE_FOLDER, "listings_site.py"), **options)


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
                                      b"%s\\listings_site.py" % SITE_FOLDER.encode("ascii"),
                                      COMMAND_FILE.encode("ascii"), b"--list-channels"]:
                    self.assertIn(text, data, text)

    def test_site_folder_runs_alone_with_an_xmltv_file(self):
        # The unpacked folder copied away from everything else, and started
        # as a desktop user starts it: Debian's python3, no PYTHONPATH, no
        # user packages, the channel map found beside the script.
        alone = os.path.join(self.build.tmp_dir(), "site-alone")
        shutil.rmtree(alone, ignore_errors=True)
        shutil.copytree(os.path.join(self.folder, SITE_FOLDER), alone)
        shutil.copy(os.path.join(self.build.source, "tests", "xmltv", "sample.xml"),
                    os.path.join(alone, "tvopas.xml"))
        env = {"PATH": "/usr/bin:/bin", "TZ": "Europe/Helsinki"}
        site = subprocess.Popen(["/usr/bin/python3", "-E", "-s", "listings_site.py",
                                 "--port", "0", "--port-file", "port", "--lifetime", "60",
                                 "--xmltv", "tvopas.xml", "--date", "2026-10-24",
                                 "--time", "06:10"],
                                cwd=alone, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        port_file = os.path.join(alone, "port")
        end = time.monotonic() + 30
        while not os.path.exists(port_file) and site.poll() is None and time.monotonic() < end:
            time.sleep(0.05)
        try:
            self.assertTrue(os.path.exists(port_file), "the site did not start")
            with open(port_file) as f:
                url = "http://127.0.0.1:%d/tvopas/?pg=1&vw=channels&sh=all" % int(f.read())
            with urllib.request.urlopen(url, timeout=10) as reply:
                page = reply.read()
        finally:
            if site.poll() is None:
                os.kill(site.pid, signal.SIGTERM)
            _, errors = site.communicate(timeout=10)
        self.assertNotIn(b"Traceback", errors, errors.decode("utf-8", "replace"))
        self.assertIn(b"Puoli seitsem\xe4n", page)
        self.assertIn(b"/tvopas/ohjelma/?id=", page)

    def test_command_file_has_crlf_and_starts_pythonw_with_the_site(self):
        site_folder = os.path.join(self.folder, SITE_FOLDER)
        command_file = os.path.join(site_folder, COMMAND_FILE)
        with open(command_file, "rb") as f:
            data = f.read()
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "bare LF")
        self.assertTrue(data.endswith(b"\r\n"))

        # cmd.exe runs it with a stand-in pythonw.exe on the path, which
        # writes down its arguments (start does not wait for it).
        out = os.path.join(self.build.tmp_dir(), "pythonw-arguments.txt")
        if os.path.exists(out):
            os.remove(out)
        stub_folder = os.path.dirname(os.environ["PYTHONW_STUB"])
        env = dict(os.environ, WINEPATH=self.build.host_path(stub_folder),
                   PYTHONW_STUB_OUT=out)
        done = subprocess.run(self.build.wine_command("cmd", "/c",
                                                      self.build.host_path(command_file)),
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        arguments = []
        end = time.monotonic() + 30
        while len(arguments) < 9 and time.monotonic() < end:
            time.sleep(0.1)
            if os.path.exists(out):
                with open(out, "rb") as f:
                    arguments = f.read().decode("cp1252").splitlines()
        here = self.build.host_path(site_folder) + "\\"
        self.assertEqual(9, len(arguments), arguments)
        self.assertEqual([here + "listings_site.py", "--xmltv"], arguments[:2])
        self.assertTrue(arguments[2].endswith("\\Documents\\tvopas.xml"), arguments[2])
        self.assertEqual(["--port", "18080", "--lifetime", "0",
                          "--channel-map", here + "channel-map.tsv"], arguments[3:])

    def test_installed_plugins_work_from_the_hosts_folder(self):
        site = packaged_site(self.folder, lifetime=300)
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
        # The live site: the listing and its expectation in one minute.
        out, now = in_one_minute(lambda utc: (
            self.host(["plugins\\Ruutix.dll", "RunMeInBackground", "3", "k", "e",
                       "[aika] [ohjelma]", "[yle1]"]),
            utc.astimezone().replace(tzinfo=None)))
        path = folder_name + "\\plugins\\Ruutix.tmp"
        self.assertEqual(("Tiedosto %s kirjoitettu klo. %s\n" % (path, now.strftime("%H:%M")))
                         .encode("cp1252"), out)
        rows = Channel(site, "[yle1]").rows(now, 3, b"[aika] [ohjelma]%b", b"")
        with open(os.path.join(self.folder, "plugins", "Ruutix.tmp"), "rb") as f:
            self.assertEqual(decode_entities(rows).replace(b"%b", b"\r\n"), f.read())
        self.assertTrue(site.log(), "the packaged site got no request")


if __name__ == "__main__":
    harness.main()
