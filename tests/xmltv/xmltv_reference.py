"""An independent reading of the test XMLTV files, to compare the site with:
the xmltv-util tools select the programmes (tv_grep), and the times are
turned into Helsinki time with the system's time-zone database (zoneinfo),
not with the site's own arithmetic."""
import datetime
import os
import subprocess
import xml.etree.ElementTree as ET
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
HELSINKI = zoneinfo.ZoneInfo("Europe/Helsinki")
DTD_FOLDER = "/usr/share/xmltv"


def fixture(name):
    return os.path.join(HERE, name)


def validate(path):
    """tv_validate_file's verdict on a file, offline: (return code, output)."""
    env = dict(os.environ, XMLTV_SUPPLEMENT=DTD_FOLDER)
    done = subprocess.run(["tv_validate_file", path], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, env=env, timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def helsinki(text):
    """An XMLTV time ("YYYYMMDDhhmmss [+-hhmm]", or a prefix) in Helsinki time."""
    digits, _, zone = text.partition(" ")
    digits = (digits + "00000101000000"[len(digits):])
    moment = datetime.datetime.strptime(digits, "%Y%m%d%H%M%S")
    zone = zone or "+0000"
    offset = datetime.timedelta(hours=int(zone[1:3]), minutes=int(zone[3:5]))
    moment = moment.replace(tzinfo=datetime.timezone(offset if zone[0] == "+" else -offset))
    return moment.astimezone(HELSINKI)


def title_of(element):
    titles = element.findall("title")
    for language in ("fi", "sv"):
        for t in titles:
            if t.get("lang", "").startswith(language):
                return t.text or ""
    return titles[0].text if titles else ""


def tv_grep(path, *args):
    """The <programme> elements tv_grep selects, sorted by their start."""
    done = subprocess.run(["tv_grep"] + list(args) + [path], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=300, check=True)
    root = ET.fromstring(done.stdout)
    # By instant: inside the repeated autumn hour wall-clock times do not sort.
    return sorted(root.findall("programme"), key=lambda p: helsinki(p.get("start")).timestamp())


def on_after(path, channel, moment):
    """[(Helsinki start, title)] of a channel's programmes that have not
    ended at `moment` (an aware datetime), by tv_grep --on-after."""
    stamp = moment.astimezone(datetime.timezone.utc).strftime("%Y%m%d%H%M%S +0000")
    return [(helsinki(p.get("start")), title_of(p))
            for p in tv_grep(path, "--channel-id", channel, "--on-after", stamp)]


def tv_day(local, day_start_minutes=300):
    """The TV day of a Helsinki time: the day starts at 05:00."""
    return (local.replace(tzinfo=None) - datetime.timedelta(minutes=day_start_minutes)).date()


def day_programmes(path, channel, date):
    """[(Helsinki start, title)] of a channel's programmes of TV day `date`,
    read with ElementTree alone."""
    out = []
    for p in ET.parse(path).getroot().findall("programme"):
        if p.get("channel") == channel:
            start = helsinki(p.get("start"))
            if tv_day(start) == date:
                out.append((start, title_of(p)))
    return sorted(out)
