"""Shared helpers of the integration tests.

Each test script is run by CTest as
    python3 SCRIPT --build BUILD_DIR --windows ON|OFF --source SOURCE_DIR
and drives the real libraries through the stand-in host: natively the .so
files, and for the Windows build the DLLs under Wine (plughost.exe, with
Wine's own registry). Registry settings come from one REGEDIT4 text that
serves both: natively through PLUGIN_REGISTRY, under Wine imported with
regedit.
"""
import argparse
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HOST_KEY = "Software\\Serious Samurize\\General"
SITE_KEY = "Software\\Ruutix"
# Where Wine takes a process's %LOCALAPPDATA% from (not the environment).
WINE_ENVIRONMENT_KEY = "Volatile Environment"


class Build:
    def __init__(self, build_dir, windows, source_dir):
        self.dir = os.path.abspath(build_dir)
        self.windows = windows
        self.source = os.path.abspath(source_dir)
        self.bin = os.path.join(self.dir, "bin")

    # Paths of the build's products, as the host program sees them.
    def library(self, name):
        """name: 'Ruutix' or 'Kalendo'."""
        if self.windows:
            return self.host_path(os.path.join(self.bin, name + ".dll"))
        return os.path.join(self.bin, "lib" + name.lower() + ".so")

    def library_file(self, name):
        """The library's file on this machine's disk."""
        if self.windows:
            return os.path.join(self.bin, name + ".dll")
        return os.path.join(self.bin, "lib" + name.lower() + ".so")

    def host_path(self, path):
        """A path of this machine as the host program names it (Z:\\... under Wine)."""
        path = os.path.abspath(path)
        if self.windows:
            return "Z:" + path.replace("/", "\\")
        return path

    def wine_command(self, *args):
        return [os.path.join(self.source, "cmake", "wine-run.sh"), self.dir] + list(args)

    def plughost_command(self, args):
        if self.windows:
            return self.wine_command(os.path.join(self.bin, "plughost.exe"), *args)
        return [os.path.join(self.bin, "plughost")] + list(args)

    def set_registry(self, values):
        """values: {key: {name: str or int}}; replaces the test keys wholly.

        A str is a string value, an int a DWORD, a list of str a
        REG_MULTI_SZ (hex(7), the texts' Windows-1252 bytes). Keys not named
        are removed. Each call gives the plug-in a new, empty cache folder
        (cache_dir), so no test sees the guide copy an earlier one kept.
        """
        self.new_cache_dir()
        lines = ["REGEDIT4", ""]
        if self.windows:
            lines.append("[HKEY_CURRENT_USER\\%s]" % WINE_ENVIRONMENT_KEY)
            quoted = self.host_path(self.cache_dir()).replace("\\", "\\\\")
            lines.append('"LOCALAPPDATA"="%s"' % quoted)
            lines.append("")
        for key in (HOST_KEY, SITE_KEY):
            lines.append("[-HKEY_CURRENT_USER\\%s]" % key)
            lines.append("")
        for key, entries in values.items():
            lines.append("[HKEY_CURRENT_USER\\%s]" % key)
            for name, value in entries.items():
                if isinstance(value, int):
                    lines.append('"%s"=dword:%08x' % (name, value))
                elif isinstance(value, list):
                    data = b"".join(t.encode("cp1252") + b"\0" for t in value) + b"\0"
                    lines.append('"%s"=hex(7):%s' % (name, ",".join("%02x" % c for c in data)))
                else:
                    quoted = value.replace("\\", "\\\\").replace('"', '\\"')
                    lines.append('"%s"="%s"' % (name, quoted))
            lines.append("")
        handle, path = tempfile.mkstemp(suffix=".reg", dir=self.tmp_dir())
        with os.fdopen(handle, "w", encoding="cp1252", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        self.registry_file = path
        if self.windows:
            subprocess.run(self.wine_command("regedit", "/S", self.host_path(path)),
                           check=True, timeout=120)

    def new_cache_dir(self):
        """A new, empty folder for the plug-in's cache: natively
        XDG_CACHE_HOME of every process started after this, under Wine the
        LOCALAPPDATA that set_registry writes."""
        folder = tempfile.mkdtemp(prefix="cache-", dir=self.tmp_dir())
        atexit.register(shutil.rmtree, folder, ignore_errors=True)
        os.environ["XDG_CACHE_HOME"] = folder
        return folder

    def cache_dir(self):
        return os.environ["XDG_CACHE_HOME"]

    def guide_copy_dir(self):
        """The folder where the plug-in keeps a URL's guide copy."""
        return os.path.join(self.cache_dir(), "Ruutix" if self.windows else "ruutix")

    def tmp_dir(self):
        path = os.path.join(self.dir, "tmp")
        os.makedirs(path, exist_ok=True)
        return path

    def run_plughost(self, args, timeout=120, env_extra=None, check=True):
        """Runs plughost; returns (returncode, stdout bytes, stderr bytes)."""
        env = dict(os.environ)
        if not self.windows:
            reg = getattr(self, "registry_file", None)
            if reg:
                env["PLUGIN_REGISTRY"] = reg
            else:
                env.pop("PLUGIN_REGISTRY", None)
        if env_extra:
            env.update(env_extra)
        done = subprocess.run(self.plughost_command(args), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout, env=env)
        if check and done.returncode != 0:
            raise AssertionError("plughost %s failed (%d): %s" %
                                 (args, done.returncode, done.stderr.decode("utf-8", "replace")))
        return done.returncode, done.stdout, done.stderr


BUILD = None


def main():
    """Parses the CTest arguments, then runs the script's unittest cases."""
    global BUILD
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--windows", default="OFF")
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    BUILD = Build(args.build, args.windows.upper() in ("ON", "1", "TRUE"), args.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


def build():
    return BUILD
