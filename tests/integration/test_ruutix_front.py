"""Ruutix through the stand-in host: its functions, parameter texts and info
texts, byte for byte, as the desktop host reads them."""
import os
import unittest

import harness

EXPECTED = (
    b"init: RunMeInBackground|ProgressBar\n"
    b"function RunMeInBackground: - Montako ohjelmaa / kanava?|"
    b"- Tulostetaanko tiedostoon? (k/e)|- Linkkituki? (k/e)|- Riviformaatti|- Formaatti|\n"
    b"function ProgressBar: - Kanavatunnus|\n"
    b"getinfo 0: Ruutix\n"
    b"getinfo 1: Ruutix-tiimi\n"
    b"getinfo 2: 7.05\n"
    b"getinfo 3: 02.06.2002\n"
    b"getinfo 4: 02.03.2008\n"
    b"getinfo 5: -\n"
    b"getinfo 6: ruutix\n"
)
# The build's built-in site (RUUTIX_DEFAULT_SITE_HOST, passed by CTest).
DEFAULT_SITE = b"site: %s (built-in default)\n" % os.environ["RUUTIX_DEFAULT_SITE_HOST"].encode()


class RuutixFront(unittest.TestCase):
    def test_describe(self):
        b = harness.build()
        b.set_registry({})
        _, out, _ = b.run_plughost([b.library("Ruutix")])
        self.assertEqual(EXPECTED + DEFAULT_SITE, out.replace(b"\r\n", b"\n"))

    def test_describe_shows_the_site_in_use(self):
        b = harness.build()
        for value, shown in [("tvopas.example.com", b"site: tvopas.example.com (SiteHost)\n"),
                             ("http://tvopas.example.com/", DEFAULT_SITE)]:
            with self.subTest(value=value):
                b.set_registry({harness.SITE_KEY: {"SiteHost": value}})
                _, out, _ = b.run_plughost([b.library("Ruutix")])
                self.assertEqual(EXPECTED + shown, out.replace(b"\r\n", b"\n"))

    def test_missing_library_is_a_clear_error(self):
        b = harness.build()
        code, _, err = b.run_plughost([b.host_path(b.bin + "/NoSuch.dll")], check=False)
        self.assertEqual(1, code)
        self.assertIn(b"cannot load", err)

    def test_wrong_argument_count_is_refused(self):
        b = harness.build()
        code, _, err = b.run_plughost([b.library("Ruutix"), "ProgressBar"], check=False)
        self.assertEqual(2, code)
        self.assertIn(b"takes 1 arguments, 0 given", err)

    def test_missing_export_is_a_clear_error(self):
        b = harness.build()
        code, _, err = b.run_plughost([b.library("Ruutix"), "NoSuchFunction"], check=False)
        self.assertEqual(1, code)
        self.assertIn(b"no export NoSuchFunction", err)


if __name__ == "__main__":
    harness.main()
