"""The Windows package as a user installs it: the zip unpacked into a fresh
folder that plays the host's folder, "DirPath" pointing there in Wine's
registry, and plughost.exe run from that folder. Kalendo's GetFlag default
names the packaged plugins\\flag.gif; Ruutix lists from the packaged
listings site and writes plugins\\Ruutix.tmp there. The guide's install,
upgrade and removal steps run as commands, and what removal leaves is only
what the guide says stays. The packaged files themselves: stripped DLLs
with version resources and Vista's subsystem version, every text file in
Windows text, every file the guides name, a listings site that runs from
its own folder alone, and a command file that cmd.exe runs."""
import filecmp
import fnmatch
import http.server
import os
import re
import shutil
import signal
import subprocess
import threading
import time
import unittest
import urllib.request
import zipfile

import import_paths  # noqa: F401
import harness
from site_client import ListingSite
from clocks import in_one_minute
from listing_rows import Channel, decode_entities
import make_guides

GUIDES = ["LUEMINUT.txt", "README.txt"]
SITE_FOLDER = "listings-site"
COMMAND_FILE = "listings-site.cmd"
EXAMPLES = ["ruutix-xmltv.example.reg", "ruutix-site.example.reg"]
# What the guides name that Ruutix or the site makes at run time.
MADE_AT_RUN_TIME = {"plugins\\Ruutix.tmp", "listings-site.log"}
# The guide's example of the host's folder, in its command lines.
EXAMPLE_HOST_FOLDER = "C:\\Program Files\\Desk"


def expected_members():
    site = ["%s/%s" % (SITE_FOLDER, name) for name in os.environ["PACKAGE_SITE_FILES"].split(",")]
    return sorted(["plugins/Ruutix.dll", "plugins/Kalendo.dll", "plugins/flag.gif",
                   "tools/plughost.exe"] + EXAMPLES + GUIDES + site)


def guide_code_block(first_line):
    """The lines of the English guide's code block that begins so."""
    source = make_guides.read_source()
    for kind, data in make_guides.blocks(make_guides.language_lines(source, "en")):
        if kind == "code" and data[1] and data[1][0].startswith(first_line):
            return data[1]
    raise AssertionError("the guide has no code block beginning %r" % first_line)


def packaged_site(folder, **options):
    """A ListingSite that runs the unpacked copy of the site."""
    return ListingSite(script=os.path.join(folder, SITE_FOLDER, "listings_site.py"), **options)


class NotFoundServer:
    """http on 127.0.0.1 that answers 404 to every request; `url` names it.
    Stops at the end of the block, or by itself after two minutes."""

    def __init__(self):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_error(404)

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/tvopas.xml" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.timer = threading.Timer(120, self.server.shutdown)
        self.timer.daemon = True

    def __enter__(self):
        self.thread.start()
        self.timer.start()
        return self

    def __exit__(self, *exc):
        self.timer.cancel()
        self.server.shutdown()
        self.server.server_close()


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

    def test_xmltv_reg_file_sets_the_guide_source(self):
        # Imported as it ships: the example path is the source, the built-in
        # map the map, and describe says that the file cannot be opened.
        subprocess.run(self.build.wine_command("regedit", "/S", self.build.host_path(
            os.path.join(self.folder, "ruutix-xmltv.example.reg"))), check=True, timeout=120)
        try:
            out = self.host([self.build.host_path(
                os.path.join(self.folder, "plugins", "Ruutix.dll"))]).decode("cp1252")
        finally:
            self.build.set_registry({})
        lines = out.splitlines()
        self.assertIn("source: XMLTV C:\\Users\\Public\\Documents\\tvopas.xml (XmltvSource)",
                      lines)
        self.assertIn("map: built-in", lines)
        self.assertIn("guide: cannot be opened", lines)

    def test_the_xmltv_reg_files_list_of_guides(self):
        # Its REG_MULTI_SZ example taken instead of the one path: both
        # guides are the sources, in their order.
        with open(os.path.join(self.folder, "ruutix-xmltv.example.reg"), "rb") as f:
            lines = f.read()[2:].decode("utf-16-le").split("\r\n")
        at = [i for i, l in enumerate(lines) if l.startswith(';"XmltvSource"=hex(7):')][0]
        lines = ["" if l.startswith('"XmltvSource"=') else l for l in lines]
        while lines[at].startswith(";"):
            lines[at] = lines[at][1:]
            if not lines[at].endswith("\\"):
                break
            at += 1
        copy = os.path.join(self.build.tmp_dir(), "ruutix-xmltv-list.reg")
        with open(copy, "wb") as f:
            f.write(b"\xff\xfe" + "\r\n".join(lines).encode("utf-16-le"))
        subprocess.run(self.build.wine_command("regedit", "/S", self.build.host_path(copy)),
                       check=True, timeout=120)
        try:
            out = self.host([self.build.host_path(
                os.path.join(self.folder, "plugins", "Ruutix.dll"))]).decode("cp1252")
        finally:
            self.build.set_registry({})
        self.assertEqual(
            ["source 1: XMLTV C:\\Users\\Public\\Documents\\tvopas.xml (XmltvSource)",
             "source 2: XMLTV https://tvopas.example/guide/sport.xml.gz (XmltvSource)"],
            [l for l in out.splitlines() if l.startswith("source") and ": XMLTV " in l])

    def test_an_edited_copy_of_the_xmltv_reg_file_keeps_its_letters(self):
        # The copy edited as Notepad saves it (the encoding it was opened
        # in), to a guide in a folder with "ä", and to an address that
        # answers 404; each imported with regedit and described.
        with open(os.path.join(self.folder, "ruutix-xmltv.example.reg"), "rb") as f:
            shipped = f.read()[2:].decode("utf-16-le")
        guide_folder = os.path.join(self.build.tmp_dir(), "Tänään")
        os.makedirs(guide_folder, exist_ok=True)
        guide = os.path.join(guide_folder, "tvopas.xml")
        shutil.copy(os.path.join(self.build.source, "tests", "xmltv", "sample.xml"), guide)
        with NotFoundServer() as missing:
            for source, wanted in ((self.build.host_path(guide), "map tags: "),
                                   (missing.url, "guide: the address answered 404")):
                with self.subTest(source=source):
                    edited = shipped.replace("C:\\\\Users\\\\Public\\\\Documents\\\\tvopas.xml",
                                             source.replace("\\", "\\\\"))
                    self.assertNotEqual(shipped, edited)
                    copy = os.path.join(self.build.tmp_dir(), "ruutix-xmltv.reg")
                    with open(copy, "wb") as f:
                        f.write(b"\xff\xfe" + edited.encode("utf-16-le"))
                    subprocess.run(self.build.wine_command("regedit", "/S",
                                                           self.build.host_path(copy)),
                                   check=True, timeout=120)
                    try:
                        out = self.host(["--show", self.build.host_path(
                            os.path.join(self.folder, "plugins", "Ruutix.dll"))])
                    finally:
                        self.build.set_registry({})
                    lines = out.decode("utf-8").splitlines()
                    self.assertIn("source: XMLTV %s (XmltvSource)" % source, lines)
                    self.assertTrue([l for l in lines if l.startswith(wanted)], lines[-3:])

    def test_programs_are_stripped_for_vista_and_carry_a_version_resource(self):
        for name in ("plugins/Ruutix.dll", "plugins/Kalendo.dll", "tools/plughost.exe"):
            with self.subTest(program=name):
                path = os.path.join(self.folder, name)
                headers = subprocess.run(["i686-w64-mingw32-objdump", "-h", "-p", path],
                                         stdout=subprocess.PIPE, check=True).stdout
                self.assertRegex(headers, rb"Resource Directory \[\.rsrc\]")
                self.assertNotIn(b".debug_", headers)
                self.assertNotIn(b".symtab", headers)
                # Vista, 6.0: the first Windows with GetTickCount64.
                for field in (b"MajorSubsystemVersion", b"MajorOSystemVersion"):
                    self.assertRegex(headers, field + rb"\s+6\n")
                for field in (b"MinorSubsystemVersion", b"MinorOSystemVersion"):
                    self.assertRegex(headers, field + rb"\s+0\n")

    def test_every_text_file_is_windows_text(self):
        # Python reads its files as UTF-8; the .reg files are UTF-16 LE after
        # a byte-order mark, as the registry editor writes them; everything
        # else is Windows-1252.
        for name in self.members:
            if not re.search(r"\.(txt|reg|cmd|tsv|py)$", name):
                continue
            with self.subTest(file=name):
                with open(os.path.join(self.folder, name), "rb") as f:
                    data = f.read()
                if name.endswith(".reg"):
                    self.assertTrue(data.startswith(b"\xff\xfe"), "no byte-order mark")
                    text = data[2:].decode("utf-16-le")
                    self.assertTrue(text.startswith("Windows Registry Editor Version 5.00\r\n"))
                else:
                    text = data.decode("utf-8" if name.endswith(".py") else "cp1252")
                self.assertEqual(text.count("\n"), text.count("\r\n"), "bare LF")
                self.assertEqual(text.count("\r"), text.count("\r\n"), "bare CR")
                self.assertTrue(text.endswith("\r\n"))

    def test_every_file_and_folder_the_guides_name_is_in_the_zip(self):
        source = make_guides.read_source()
        members = [m.replace("/", "\\") for m in self.members]
        for language in ("en", "fi"):
            for name in make_guides.named_paths(source, language):
                if name in MADE_AT_RUN_TIME:
                    continue
                with self.subTest(language=language, name=name):
                    if name.endswith("\\"):
                        found = [m for m in members if m.startswith(name)]
                    elif "\\" in name:
                        found = fnmatch.filter(members, name)
                    else:
                        found = [m for m in members if fnmatch.fnmatch(m.split("\\")[-1], name)]
                    self.assertTrue(found, "%s names %s" % (language, name))

    def test_guides_name_every_parameter_and_message(self):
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
                self.assertNotIn("ä".encode("utf-8"), data)
                for text in labels + [b"VIRHE: Ohjelmatietoja ei kyetty hakemaan",
                                      b"Tiedostovirhe", b"SiteHost", b"DirPath",
                                      b"ruutix-site.example.reg", b"plugins\\flag.gif",
                                      b"tools\\plughost.exe",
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
        end = time.monotonic() + 60  # ends early when the site exits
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
        # writes down its arguments (start does not wait for it). The user's
        # source: the argument, else the first line of the user's own file;
        # the user's own map beside that file replaces the shipped one.
        here = self.build.host_path(site_folder) + "\\"
        mine = self.wine_folder("APPDATA") + "/Ruutix"
        mine_name = self.wine_run("cmd", "/c", "echo", "%APPDATA%").strip() + "\\Ruutix"
        shipped_map, own_map = here + "channel-map.tsv", mine_name + "\\channel-map.tsv"
        cases = [
            # (argument, the user's source file, the user's map, the source passed, the map)
            (["C:\\tv\\opas.xml"], None, False, "C:\\tv\\opas.xml", shipped_map),
            ([], "https://tv.example/guide.xml.gz\r\n", False,
             "https://tv.example/guide.xml.gz", shipped_map),
            (["D:\\guide.xml"], "https://tv.example/unused.xml\r\n", True,
             "D:\\guide.xml", own_map),
        ]
        self.addCleanup(shutil.rmtree, mine, ignore_errors=True)
        for argument, source_file, map_file, source, channel_map in cases:
            with self.subTest(argument=argument, source_file=source_file, map_file=map_file):
                shutil.rmtree(mine, ignore_errors=True)
                os.makedirs(mine)
                if source_file:
                    with open(os.path.join(mine, "xmltv-source.txt"), "w", newline="") as f:
                        f.write(source_file)
                if map_file:
                    shutil.copy(os.path.join(site_folder, "channel-map.tsv"), mine)
                done, arguments = self.run_command_file(command_file, argument)
                self.assertEqual(0, done.returncode, done.stdout + done.stderr)
                self.assertEqual([here + "listings_site.py", "--xmltv", source,
                                  "--port", "18080", "--lifetime", "0",
                                  "--channel-map", channel_map], arguments)
        # Neither: a message, and no site started.
        shutil.rmtree(mine, ignore_errors=True)
        done, arguments = self.run_command_file(command_file, [], wait=2)
        self.assertEqual(1, done.returncode)
        self.assertIn(b"xmltv-source.txt", done.stdout)
        self.assertEqual([], arguments)
        # --stop, with no source anywhere, runs python.exe (a console, for
        # its one line) and waits for it; it is never taken for a source.
        done, arguments = self.run_command_file(command_file, ["--stop"], wait=0)
        self.assertEqual(0, done.returncode, done.stdout + done.stderr)
        self.assertEqual([here + "listings_site.py", "--stop"], arguments)

    def wine_run(self, *args):
        done = subprocess.run(self.build.wine_command(*args), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120,
                              check=True)
        return done.stdout.decode("cp1252")

    def wine_folder(self, variable):
        """The folder that a Windows variable such as APPDATA names, on this disk."""
        name = self.wine_run("cmd", "/c", "echo", "%" + variable + "%").strip()
        return self.wine_run("winepath", "-u", name).strip()

    def run_command_file(self, command_file, arguments, wait=30):
        """cmd.exe's run of the command file, and the stand-in pythonw's
        arguments (none when it was not started within wait seconds)."""
        out = os.path.join(self.build.tmp_dir(), "pythonw-arguments.txt")
        if os.path.exists(out):
            os.remove(out)
        stub_folder = os.path.dirname(os.environ["PYTHONW_STUB"])
        env = dict(os.environ, WINEPATH=self.build.host_path(stub_folder),
                   PYTHONW_STUB_OUT=out)
        done = subprocess.run(self.build.wine_command("cmd", "/c",
                                                      self.build.host_path(command_file),
                                                      *arguments),
                              env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        arguments = []
        end = time.monotonic() + wait
        while True:
            if os.path.exists(out):
                with open(out, "rb") as f:
                    arguments = f.read().decode("cp1252").splitlines()
            if len(arguments) >= 9 or time.monotonic() >= end:
                return done, arguments
            time.sleep(0.1)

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


class GuideSteps(unittest.TestCase):
    """Install, upgrade over changed settings, and removal, as the guide's
    commands, in a host folder of its own."""

    def setUp(self):
        self.build = harness.build()
        self.zip_path = os.environ["PACKAGE_ZIP"]
        self.folder = os.path.join(self.build.tmp_dir(), "guide-host")
        shutil.rmtree(self.folder, ignore_errors=True)
        # The host's own files, which every step leaves alone.
        os.makedirs(os.path.join(self.folder, "plugins"))
        shutil.copy(os.path.join(self.build.bin, "plughost.exe"),
                    os.path.join(self.folder, "host.exe"))
        with open(os.path.join(self.folder, "plugins", "Clock.dll"), "wb") as f:
            f.write(b"the host's own plug-in")
        self.host_files = self.files()

    def files(self):
        found = set()
        for top, _, names in os.walk(self.folder):
            found.update(os.path.relpath(os.path.join(top, n), self.folder) for n in names)
        return found

    def unpack(self):
        """The zip unpacked into the host's folder, replacing what is there."""
        with zipfile.ZipFile(self.zip_path) as z:
            z.extractall(self.folder)

    def commands(self, lines):
        """The guide's command lines run by cmd.exe, in the host's folder
        instead of the guide's example folder."""
        script = os.path.join(self.build.tmp_dir(), "guide-steps.cmd")
        folder = self.build.host_path(self.folder)
        with open(script, "w", encoding="cp1252", newline="\r\n") as f:
            f.write("@echo off\n")
            for line in lines:
                f.write(line.replace(EXAMPLE_HOST_FOLDER, folder) + "\n")
        done = subprocess.run(self.build.wine_command("cmd", "/c", self.build.host_path(script)),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        return done.stdout + done.stderr

    def host(self, *args):
        done = subprocess.run(self.build.wine_command(
            os.path.join(self.folder, "tools", "plughost.exe"), *args), cwd=self.folder,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            timeout=120)
        self.assertEqual(0, done.returncode, done.stderr)
        return done.stdout.replace(b"\r\n", b"\n")

    def wine_folder(self, variable):
        return Package.wine_folder(self, variable)

    def wine_run(self, *args):
        return Package.wine_run(self, *args)

    def registry_key_exists(self, key):
        done = subprocess.run(self.build.wine_command("reg", "query", key),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
        return done.returncode == 0

    def test_install_upgrade_and_removal_as_the_guide_says(self):
        self.unpack()

        # The settings a user makes: the site by the guide's own line (with
        # the user's value), the user's files for the bundled site, and the
        # output file in the host's folder.
        site = ListingSite(script=os.path.join(self.folder, SITE_FOLDER, "listings_site.py"),
                           lifetime=300)
        site.start()
        self.addCleanup(site.stop)
        self.build.set_registry({harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)}})
        [site_line] = guide_code_block("reg add HKCU\\Software\\Ruutix /v SiteHost")
        self.commands([site_line.replace("tvopas.example.com", site.host)])
        mine = self.wine_folder("APPDATA") + "/Ruutix"
        self.addCleanup(shutil.rmtree, mine, ignore_errors=True)
        os.makedirs(mine, exist_ok=True)
        with open(os.path.join(mine, "xmltv-source.txt"), "w") as f:
            f.write("C:\\tv\\opas.xml\n")
        own_example = os.path.join(mine, "ruutix-site.reg")
        shutil.copy(os.path.join(self.folder, "ruutix-site.example.reg"), own_example)
        startup = self.wine_folder("APPDATA") + "/Microsoft/Windows/Start Menu/Programs/Startup"
        os.makedirs(startup, exist_ok=True)
        shortcut = os.path.join(startup, "listings-site.cmd - Shortcut.lnk")
        with open(shortcut, "wb") as f:
            f.write(b"a shortcut")
        self.addCleanup(lambda: os.path.exists(shortcut) and os.remove(shortcut))
        out = self.host("plugins\\Ruutix.dll", "RunMeInBackground", "3", "k", "e", "", "[yle1]")
        self.assertIn(b"kirjoitettu", out)
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "plugins", "Ruutix.tmp")))
        # Without DirPath, C:\\Ruutix.tmp.
        self.build.set_registry({harness.SITE_KEY: {"SiteHost": site.host}})
        self.host("plugins\\Ruutix.dll", "RunMeInBackground", "3", "k", "e", "", "[yle1]")
        drive_c_file = self.wine_run("winepath", "-u", "C:\\Ruutix.tmp").strip()
        self.assertTrue(os.path.isfile(drive_c_file))

        # Upgrade: the zip again over the installed one. The settings stay.
        with open(os.path.join(self.folder, "plugins", "Ruutix.dll"), "ab") as f:
            f.write(b"an older build")
        self.unpack()
        self.assertIn(("site: %s (SiteHost)\n" % site.host).encode("ascii"),
                      self.host("plugins\\Ruutix.dll"))
        with open(os.path.join(mine, "xmltv-source.txt")) as f:
            self.assertEqual("C:\\tv\\opas.xml\n", f.read())
        self.assertTrue(os.path.isfile(own_example))
        with zipfile.ZipFile(self.zip_path) as z:
            with open(os.path.join(self.folder, "plugins", "Ruutix.dll"), "rb") as f:
                self.assertEqual(z.read("plugins/Ruutix.dll"), f.read())

        # Removal: the guide's lines. Only the host's own files stay.
        site.stop()
        copies = self.wine_folder("LOCALAPPDATA") + "/Ruutix"
        os.makedirs(copies, exist_ok=True)
        with open(os.path.join(copies, "guide-0123456789abcdef.copy"), "wb") as f:
            f.write(b"a guide's copy")
        self.commands(guide_code_block("cd /d "))
        self.assertEqual(self.host_files, self.files(), "left after removal")
        self.assertTrue(os.path.isdir(os.path.join(self.folder, "plugins")))
        self.assertFalse(self.registry_key_exists("HKCU\\Software\\Ruutix"))
        self.assertFalse(os.path.exists(mine))
        self.assertFalse(os.path.exists(copies))
        self.assertFalse(os.path.exists(shortcut))
        self.assertFalse(os.path.exists(drive_c_file))


if __name__ == "__main__":
    harness.main()
