"""What each of the bundled site's fault modes (site/site_faults.py) does
to a refresh of a one-channel page, in one table for the tests that drive
the library through them.

    for mode, day, outcome, requests in fault_cases():
        ...

day: the page the fault hits ("current", "next", or None for both);
outcome: what the listing reads afterwards (below); requests: how many the
faulted refresh of that one page sends (three tries of a failed exchange,
one of a reply that came whole).
"""

FAILED = "failed"              # the page fails: the records held are kept
WHOLE = "whole"                # the page reads as it would without the fault
NO_NEXT_DAY = "no next day"    # the current day's programmes only
LOCAL_DAY_KEY = "local day"    # no date on the page: the day key is the local date
OWN_PROGRAMMES = "its own"     # the fault's page has programmes of its own

# mode: {day: (outcome, requests)}
SITE_FAULTS = {
    "refuse": {None: (FAILED, 0)},  # refused connections never reach the log
    "close_in_header": {None: (FAILED, 1)},  # an empty reply: no listing page
    "close_after_header": {None: (FAILED, 3)},
    "reset_body": {None: (FAILED, 3)},
    "error_404": {None: (FAILED, 1)},
    "bare_lf": {None: (WHOLE, 2)},
    "oversize": {None: (FAILED, 1)},
    "no_cells": {"current": (FAILED, 2), "next": (NO_NEXT_DAY, 2)},
    "empty_next_day": {"current": (FAILED, 1)},
    "no_current_day": {"current": (FAILED, 1)},
    "no_hide_link": {"current": (LOCAL_DAY_KEY, 2)},
    "bad_hide_date": {"current": (LOCAL_DAY_KEY, 2)},
    "close_in_body": {"current": (FAILED, 3), "next": (FAILED, 4)},
    "cut_without_length": {"current": (FAILED, 3), "next": (FAILED, 4)},
    "cut_before_cells": {"current": (FAILED, 3), "next": (FAILED, 4)},
    "chunked": {None: (WHOLE, 2)},
    "error_500": {"current": (FAILED, 1), "next": (NO_NEXT_DAY, 2)},
    "no_programmes": {"current": (FAILED, 2), "next": (NO_NEXT_DAY, 2)},
    "nul_byte": {"current": (WHOLE, 2)},  # the zero byte read as a blank
    "quadratic": {"current": (OWN_PROGRAMMES, 2)},
}


def fault_cases():
    """(mode, day, outcome, requests) for every day of every mode."""
    return [(mode, day, outcome, requests) for mode, days in SITE_FAULTS.items()
            for day, (outcome, requests) in days.items()]
