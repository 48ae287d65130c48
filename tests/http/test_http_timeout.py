"""The client's own time-out, unshortened: a site that accepts and never
answers fails the exchange after about 30 seconds instead of holding the
caller for good. Slow by nature (label "slow"); natively and under Wine.
"""
import unittest

from http_test_support import fetch_with_client
from site_client import ListingSite
import harness


class RealTimeout(unittest.TestCase):
    def test_silent_site_fails_after_thirty_seconds(self):
        with ListingSite(fault="stall") as site:
            result, = fetch_with_client(
                harness.build(), ["http://127.0.0.1:%d/tvopas/?pg=1&vw=channels&sh=all"
                                  % site.port], run_timeout=80)
            self.assertEqual(len(site.log()), 1)
        self.assertFalse(result.ok)
        self.assertEqual(result.failure, "failed")
        self.assertGreaterEqual(result.ms, 29900)
        self.assertLess(result.ms, 35000)


if __name__ == "__main__":
    harness.main()
