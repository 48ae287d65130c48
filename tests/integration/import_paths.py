"""Where the Python tests import from, in one place: the bundled site
(site/), the build helpers (tools/, the guides' maker among them), the
shared helpers (this folder) and those of the HTTP tests (tests/http). A
test imports this module before any of theirs; a test outside this folder
first puts this folder on its path (or gets it as PYTHONPATH from CTest)."""
import os
import sys

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = [os.path.join(os.path.dirname(TESTS), "site"),
           os.path.join(os.path.dirname(TESTS), "tools"),
           os.path.join(TESTS, "integration"),
           os.path.join(TESTS, "http")]

for folder in reversed(FOLDERS):
    if folder not in sys.path:
        sys.path.insert(0, folder)
