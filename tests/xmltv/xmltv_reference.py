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


def _channel_programmes(path, channel):
    """[(Helsinki start, Helsinki stop or None, title)] of a channel, by start."""
    out = []
    for p in ET.parse(path).getroot().findall("programme"):
        if p.get("channel") == channel:
            stop = helsinki(p.get("stop")) if p.get("stop") else None
            out.append((helsinki(p.get("start")), stop, title_of(p)))
    return sorted(out, key=lambda item: item[0].timestamp())


def guide_end(path, channel):
    """The stop of a channel's last programme in the file (Helsinki), or None."""
    programmes = _channel_programmes(path, channel)
    if not programmes or programmes[-1][1] is None:
        return None
    return programmes[-1][1]


def page_programmes(path, channel, date):
    """[(Helsinki start, title)] of what the page of TV day `date` holds for
    a channel: the programme on air at the day's 05:00 (its stop, else the
    next start, after it), the day's programmes, and "-" at the stop of the
    file's last programme when that stop falls in the day."""
    programmes = _channel_programmes(path, channel)
    day_start = datetime.datetime.combine(date, datetime.time(5)).replace(tzinfo=HELSINKI)
    out = []
    for i, (start, stop, title) in enumerate(programmes):
        if stop is None or stop <= start:
            stop = programmes[i + 1][0] if i + 1 < len(programmes) else None
        if tv_day(start) == date or (start < day_start and stop is not None
                                     and stop > day_start):
            out.append((start, title))
    end = guide_end(path, channel)
    if end is not None and tv_day(end) == date:
        out.append((end, "-"))
    return out
