"""Pages of the bundled listings site: channels, schedules and the HTML of
the listing pages, the front page and the 404 page.

A page is the programme guide of one to five channels for one TV day, a
table with one column per channel and one row per part of the day. Its
programmes are made up, but the same for the same channel and date on
every run, so a test can ask the site for them (schedule()) instead of
parsing the HTML.

The TV day runs from 05:00 to 05:00: before five in the morning the
current day is still the previous date, and a day's programmes after
midnight are written with their clock times (00.35, 01.20, ...), as the
real guide does.

Page text is built as str and sent in Windows-1252.
"""
import datetime
import random
import zlib

# The channel tags of the 27 pages, in column order: the one table of them.
# The plug-in's build makes its channel table from it
# (tools/make_channel_table.py).
PAGES = [
    ["[yle1]", "[yle2]", "[mtv3]", "[nelonen]", "[subtv]"],
    ["[yleteema]", "[ylefst]", "[jim]", "[diggari]", "[tv7]"],
    ["[mtv3max]", "[subtvleffa]", "[mtv3fakta]", "[subtvjuniori]"],
    ["[mtv3ava]", "[mtv3sarja]", "[mtv3scifi]"],
    ["[tv1000]", "[tv1000action]", "[tv1000classic]", "[tv1000family]", "[tv1000nordic]"],
    ["[canal+first]", "[canal+hits]", "[canal+action]", "[canal+drama]", "[canal+comedy]"],
    ["[kino]", "[showtime]", "[tcm]", "[ticket1]", "[silver]"],
    ["[canal+hd]"],
    ["[urheilukanava]", "[urheilu+kanava]", "[eurosport]", "[eurosport2]", "[nasn]"],
    ["[viasatsport1]", "[viasatsport2]", "[viasatsport3]", "[viasatgolf]"],
    ["[canal+sport1]", "[canal+sport2]", "[canal+sportextra]", "[canal+sporthd]"],
    ["[discoveryscience]", "[animalplanet]", "[discoverychannel]",
     "[discoverycivilisation]", "[nationalgeographic]"],
    ["[viasatnaturecrime]", "[viasatexplorer]", "[viasathistory]", "[zonereality]"],
    ["[disneychannel]", "[toondisney]", "[playhousedisney]", "[svtbarnkanalen]"],
    ["[cartoon]", "[nickelodeon]", "[subtvjuniori_miksi]"],
    ["[bbcworld]", "[cnn]", "[bloomberg]", "[aljazeera]", "[france24]"],
    ["[svt1]", "[svt2]", "[tv3]", "[tv4]", "[tv6]"],
    ["[tv8]", "[svt24]", "[svteuropa]", "[svtbarnkanalen_miksi]", "[ztv]"],
    ["[kunskapskanalen]", "[tv4+]", "[tv400]", "[tv4film]", "[tv4fakta]"],
    ["[tv4komedi]", "[tv4sport]", "[tv4guld]"],
    ["[rai1]", "[rtl2]", "[deutsche]", "[rtltelevision]", "[tv5monde]"],
    ["[arte]", "[3sat]", "[sat1]", "[tvfinland]"],
    ["[bbcprime]", "[bbcworld]", "[bbcfood]"],
    ["[discoverytravel]", "[travelchannel]"],
    ["[mtvfinland]", "[mtveurope]", "[viva]", "[ztv_miksi]"],
    ["[playboy]", "[spice]", "[gaynetwork]"],
    ["[vox]", "[eentertainment]", "[star]"],
]
PAGE_COUNT = len(PAGES)

DAY_START_MINUTE = 5 * 60  # the TV day begins at 05:00
WEEKDAYS = ["Ma", "Ti", "Ke", "To", "Pe", "La", "Su"]
MONTHS = ["tammikuuta", "helmikuuta", "maaliskuuta", "huhtikuuta", "toukokuuta",
          "kesäkuuta", "heinäkuuta", "elokuuta", "syyskuuta", "lokakuuta",
          "marraskuuta", "joulukuuta"]

# Parts of the day, one table row each: (first minute, row class, heading).
BANDS = [
    (5 * 60, "aamu", "Aamu"),
    (9 * 60, "aamupaiva", "Aamupäivä"),
    (12 * 60, "paiva", "Päivä"),
    (16 * 60, "alkuilta", "Alkuilta"),
    (19 * 60, "ilta", "Ilta"),
    (22 * 60, "yo", "Yö"),
]

NAMES = {
    "[yle1]": "YLE TV1", "[yle2]": "YLE TV2", "[mtv3]": "MTV3", "[nelonen]": "Nelonen",
    "[subtv]": "Sub", "[yleteema]": "YLE Teema", "[ylefst]": "YLE FST5", "[jim]": "JIM",
    "[diggari]": "Digiviihde", "[tv7]": "TV7", "[tvfinland]": "TV Finland",
    "[bbcworld]": "BBC World", "[cnn]": "CNN", "[tv4+]": "TV4 Plus", "[tv4]": "TV4",
    "[tv4film]": "TV4 Film", "[svt1]": "SVT1", "[svt2]": "SVT2",
}

# Titles as the guide writes them in its HTML: entities, and Finnish letters
# that go out as single Windows-1252 bytes. A few carry the spaces and line
# feed the guide sometimes leaves around a title.
TITLES = {
    "news": ["Uutiset", "Tv-uutiset ja sää", "Kymmenen uutiset", "Aamun uutiset",
             "Sää", "Ajankohtainen kakkonen", "A-studio", "Talousuutiset",
             "Uutiset &amp; sää", "Uutisvuoto", "Newsnight", "World Business Report",
             " Uutiset \n", "Alueuutiset", "Päivän kysymys"],
    "sport": ["Urheiluruutu", "Jääkiekon SM-liiga: HIFK – Jokerit",
              "Formula 1: Monacon GP", "Valioliiga: Arsenal – Chelsea",
              "Hiihdon maailmancup", "Golf: PGA Tour", "Yleisurheilun GP",
              "Mäkihyppy: Lahden kisat", "Tennis: Wimbledon", "Urheilu-uutiset",
              "NHL: Detroit Red Wings – Chicago", "Salibandy: Suomi – Ruotsi",
              "Ravit: Toto75", "Moottoriurheilu"],
    "movies": ["Elokuva: Tuntematon sotilas", "Elokuva: Täällä Pohjantähden alla",
               "Elokuva: Mies vailla menneisyyttä", "Elokuva: Kauas pilvet karkaavat",
               "Elokuva: Rölli ja metsänhenki", "Elokuva: Pahat pojat",
               "Elokuva: Kummeli Kultakuume", "Elokuva: Lumikuningatar",
               "Elokuva: &quot;Kotirauha&quot;", "Elokuva: Hymyilevä mies",
               "Elokuva: Miehen työ", "Elokuva: Rare Exports", "Elokuva: Vares",
               "Elokuva: Musta jää", "Elokuva: Paha maa", " Elokuva: Helmiä ja sikoja"],
    "kids": ["Muumilaakson tarinoita", "Pikku Kakkonen", "Tom &amp; Jerry",
             "Pelle Hermanni", "Ryhmä Hau", "Puuha-Pete", "Tiny Toons",
             "Mikki Hiiri &amp; ystävät", "Pokémon", "Babar", "Teletapit",
             "Fixit", "Muumit", "Nalle Puh"],
    "docs": ["Prisma: Y&#246;n el&#228;imet", "Luontodokumentti: Suomen järvet",
             "Avara luonto", "Myytinmurtajat", "Kuinka se on tehty?",
             "Historia: Talvisodan ihme", "Tosielämän salapoliisit",
             "Matkalla: Lappi", "Dokumentti: Jäänmurtaja", "Maailman ihmeet",
             "Suuret rakennelmat", "Tiedeohjelma Prisma Studio", "Rikospaikka",
             "Luonnon voimat &amp; ihmiset"],
    "music": ["Musiikkivideoita", "Top 20", "Unplugged", "Rock&#039;n&#039;roll-ilta",
              "Aamun hitit", "Yön musiikki", "Listaykköset", "Konsertti: Nightwish",
              "Konsertti: Apulanta", "Hip hop -ilta", "Tanssimusiikkia"],
    "general": ["Salatut elämät", "Kauniit ja rohkeat", "Emmerdale", "Frendit",
                "Simpsonit", "Puoli seitsemän", "Pasila", "Putous", "Kummeli",
                "Ostos-tv", "Tosi tarina", "Hyvät ja huonot uutiset", "Vain elämää",
                "Maajussille morsian", "Teho-osasto", "Rizzoli &amp; Isles",
                "Kotikatu", "Uusi päivä", "Ihmisten puolue", "Hätäkeskus",
                "Mitä tänään syötäisiin?", "Sinkkuelämää", "Kätilö", "Ostoskanava&nbsp;",
                "Big Brother\n", "Päivän kysymys ", "Huvila &amp; Huussi"],
}

DURATIONS = {  # minutes, (shortest, longest, step)
    "news": (5, 45, 5), "sport": (30, 180, 15), "movies": (85, 160, 5),
    "kids": (10, 30, 5), "docs": (25, 60, 5), "music": (30, 120, 15),
    "general": (20, 65, 5),
}

GENRE_WORDS = {
    "news": "Uutiset", "sport": "Urheilu", "movies": "Elokuva", "kids": "Lapset",
    "docs": "Dokumentti", "music": "Musiikki", "general": "Viihde",
}

SENTENCES = [
    "Jakson aiheena on pohjoisen pitkä talvi ja sen vaikutus arkeen.",
    "Ohjelmassa tavataan ihmisiä, jotka ovat löytäneet elämäänsä uuden suunnan.",
    "Päähenkilö joutuu vaikean valinnan eteen, kun vanha ystävä palaa kaupunkiin.",
    "Studiossa keskustelevat asiantuntijat ja päättäjät.",
    "Kuvaukset tehtiin Lapissa, Kainuussa ja Saaristomerellä.",
    "Mukana myös tuoreimmat tulokset ja sääennuste koko maahan.",
    "Perheen äiti yrittää pitää kaikki langat käsissään, mutta yllätykset seuraavat toisiaan.",
    "Jännittävä kilpailu ratkeaa vasta viime hetkillä.",
    "Ohjelma on tekstitetty suomeksi ja ruotsiksi.",
    "Uusintana.",
    "Ensiesitys Suomessa.",
    "Ikäraja 12 vuotta.",
    "Sarjan päätösjaksossa kaikki ei mene niin kuin oli suunniteltu.",
    "Toimittaja selvittää, miksi ruuan hinta on noussut kaupoissa.",
    "Näyttelijöinä mm. Peter Franzén, Elina Knihtilä ja Kari Hietalahti.",
    "Ohjaus: Aki Kaurismäki. Tuotanto: Sputnik Oy.",
    "Luonnon ääniä ja maisemia ympäri vuoden.",
    "Päivän teemana ovat ilmastonmuutos ja energian säästäminen.",
]


def channel_name(tag):
    return NAMES.get(tag, tag.strip("[]").replace("_miksi", "").upper())


def channel_genre(tag):
    t = tag.strip("[]")
    if t in ("mtvfinland", "mtveurope", "viva", "ztv", "ztv_miksi"):
        return "music"
    for word, genre in (("sport", "sport"), ("urheilu", "sport"), ("golf", "sport"),
                        ("nasn", "sport"), ("disney", "kids"), ("cartoon", "kids"),
                        ("nick", "kids"), ("juniori", "kids"), ("barn", "kids"),
                        ("discovery", "docs"), ("animal", "docs"), ("national", "docs"),
                        ("nature", "docs"), ("explorer", "docs"), ("history", "docs"),
                        ("fakta", "docs"), ("travel", "docs"), ("kunskap", "docs"),
                        ("food", "docs"), ("bbcworld", "news"), ("cnn", "news"),
                        ("bloomberg", "news"), ("aljazeera", "news"), ("france24", "news"),
                        ("svt24", "news"), ("tv1000", "movies"), ("canal+", "movies"),
                        ("kino", "movies"), ("showtime", "movies"), ("tcm", "movies"),
                        ("ticket", "movies"), ("silver", "movies"), ("film", "movies"),
                        ("leffa", "movies"), ("max", "movies"), ("scifi", "movies"),
                        ("playboy", "movies"), ("spice", "movies")):
        if word in t:
            return genre
    return "general"


class Programme:
    """One programme: start minute from the TV day's midnight (may pass 1440).

    genre: a key of GENRE_WORDS, or the genre's page text itself.
    """

    def __init__(self, start, end, title, href, genre, description, ident, time_text=None):
        self.start = start
        self.end = end
        self.title = title  # as written in the HTML
        self.href = href    # None: the block has no link
        self.genre = genre
        self.description = description
        self.ident = ident
        self.shown_time = time_text  # None: the start's clock time

    @property
    def time_text(self):
        if self.shown_time is not None:
            return self.shown_time
        minute = self.start % 1440
        return "%02d.%02d" % (minute // 60, minute % 60)

    def moved(self, minutes):
        """The same programme with its minutes counted from another midnight."""
        return Programme(self.start + minutes, self.end + minutes, self.title, self.href,
                         self.genre, self.description, self.ident, self.shown_time)


def day_schedule(tag, date):
    """The programmes of one channel for the TV day of `date`, in order."""
    seed = zlib.crc32(("%s %s" % (tag, date.isoformat())).encode("ascii"))
    rng = random.Random(seed)
    genre = channel_genre(tag)
    titles = TITLES[genre] + TITLES["news"][:3] if genre != "news" else TITLES["news"]
    shortest, longest, step = DURATIONS[genre]
    start = DAY_START_MINUTE + rng.choice((0, 0, 0, 15, 30))
    end_of_day = DAY_START_MINUTE + 1440
    programmes = []
    previous_title = None
    while start < end_of_day:
        title = rng.choice(titles)
        if title == previous_title:
            title = rng.choice(titles)
        previous_title = title
        if title.strip() == "Sää":
            length = rng.choice((2, 3, 5))
        else:
            length = rng.randrange(shortest, longest + 1, step)
        if rng.random() < 0.1:
            length += rng.choice((-2, -1, 1, 3))  # not every start is on the grid
        length = max(length, 2)
        ident = seed % 900000 + 100000 + len(programmes) * 7919
        ident = ident % 9000000 + 1000000
        href = None if rng.random() < 0.05 else "/tvopas/ohjelma/?id=%d" % ident
        description = " ".join(rng.sample(SENTENCES, rng.randint(3, 7)))
        programmes.append(Programme(start, min(start + length, end_of_day), title, href,
                                    genre, description, ident))
        start += length
    return programmes


def tv_day(now):
    """The TV day (a date) that `now` (a datetime) falls in."""
    return (now - datetime.timedelta(minutes=DAY_START_MINUTE)).date()


def day_value(date):
    """The value the guide's day links carry after "dy=": DD.MM.YYYY."""
    return date.strftime("%d.%m.%Y")


def parse_day_value(text):
    try:
        return datetime.datetime.strptime(text, "%d.%m.%Y").date()
    except ValueError:
        return None


def minutes_since_day_start(date, now):
    """Minutes of `now` counted from the midnight that begins TV day `date`."""
    midnight = datetime.datetime.combine(date, datetime.time())
    return int((now - midnight).total_seconds() // 60)


class PageOptions:
    """What a page leaves out or adds, for the fault modes that change HTML."""

    def __init__(self, no_cells=False, empty_next_day=False, no_hide_link=False,
                 no_current_day=False, pad_to=0):
        self.no_cells = no_cells
        self.empty_next_day = empty_next_day
        self.no_hide_link = no_hide_link
        self.no_current_day = no_current_day
        self.pad_to = pad_to  # bytes; padding goes into the head, before the table


def cell_openings(count):
    if count == 1:
        return ['<td class="firstlast">']
    return ['<td class="first">'] + ['<td class="">'] * (count - 2) + ['<td class="last">']


def programme_block(programme, state, slim=False):
    """One programme block. It holds no inner </div>: the block ends at its first.
    A slim block has only the time, the title and the link."""
    classes = "program" if not state else "program " + state
    out = ['<div class="%s" id="o%d">\n' % (classes, programme.ident)]
    if programme.href is not None:
        out.append('<a href="%s" class="prlink" title="Lisätietoja ohjelmasta">'
                   % programme.href)
    out.append('<span class="time">%s</span>\n' % programme.time_text)
    out.append('<span class="title">%s</span>' % programme.title)
    if programme.href is not None:
        out.append("</a>")
    if slim:
        out.append("\n</div>\n")
        return "".join(out)
    end = programme.end % 1440
    out.append('\n<span class="genre">%s</span> <span class="dur">%s&#8211;%02d.%02d (%d min)</span>\n'
               % (GENRE_WORDS.get(programme.genre, programme.genre), programme.time_text, end // 60, end % 60,
                  programme.end - programme.start))
    out.append('<span class="icons"><img src="/kuvat/ikonit/tekstitys.gif" alt="Tekstitetty" '
               'width="14" height="11" /> <img src="/kuvat/ikonit/stereo.gif" alt="Stereo" '
               'width="14" height="11" /></span>\n')
    out.append('<p class="desc">%s</p>\n' % programme.description)
    if programme.href is None:
        # Nothing more to link to: the block's first link would be taken
        # for the programme's own.
        out.append("</div>\n")
        return "".join(out)
    out.append('<span class="lisa"><img src="/kuvat/ohjelmat/%d_pieni.jpg" alt="" width="60" '
               'height="34" class="kuva" /> Tuotantovuosi %d. Kesto %d min. '
               '<a href="/tvopas/haku/?sarja=%d" class="sarja">Kaikki jaksot</a></span>\n'
               % (programme.ident, 1990 + programme.ident % 19,
                  programme.end - programme.start, programme.ident // 10))
    out.append('<span class="tools"><a href="/tvopas/muistutus/?id=%d" class="remind" '
               'rel="nofollow">Muistuta</a> | <a href="/tvopas/tallenna/?id=%d" class="rec" '
               'rel="nofollow">Tallenna</a> | <a href="/tvopas/suosikit/?lisaa=%d" '
               'class="fav" rel="nofollow">Lisää suosikkeihin</a></span>\n'
               % (programme.ident, programme.ident, programme.ident))
    out.append("</div>\n")
    return "".join(out)


def band_of(programme):
    minute = programme.start
    index = 0
    for i, (first, _, _) in enumerate(BANDS):
        if minute >= first:
            index = i
    return index


def head(title, pad_to):
    css = "".join(".c%d{margin:0 %dpx;padding:%dpx;color:#%06x}\n" % (i, i % 7, i % 5, i * 2654435 % 0xFFFFFF)
                  for i in range(160))
    parts = ['<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" '
             '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">\n',
             '<html xmlns="http://www.w3.org/1999/xhtml" lang="fi">\n<head>\n',
             '<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1" />\n',
             "<title>%s</title>\n" % title,
             '<link rel="stylesheet" type="text/css" href="/css/tvopas.css" />\n',
             '<style type="text/css">\n', css, "</style>\n",
             '<script type="text/javascript">\nvar mainos = {paikka: "tvopas", osio: "kanavat"};\n'
             "function avaa(id) { window.open('/tvopas/ohjelma/?id=' + id, 'ohjelma', "
             "'width=520,height=480,scrollbars=yes'); return false; }\n</script>\n"]
    if pad_to:
        parts.append("@@PADDING@@")
    parts.append("</head>\n")
    return parts


def navigation(page_number):
    out = ['<div id="ylapalkki"><a href="/"><img src="/kuvat/logo.gif" alt="Tv-opas" '
           'width="180" height="48" /></a>\n<ul id="valikko">\n']
    for word in ("Etusivu", "Uutiset", "Urheilu", "Viihde", "Tv-opas", "Elokuvat", "Sää",
                 "Keskustelu"):
        out.append('<li><a href="/%s/">%s</a></li>\n' % (word.lower().replace("ä", "a"), word))
    out.append("</ul></div>\n<div id=\"sivut\">\n<ul class=\"kanavasivut\">\n")
    for number, tags in enumerate(PAGES, 1):
        mark = ' class="valittu"' if number == page_number else ""
        out.append('<li%s><a href="/tvopas/?pg=%d&amp;vw=channels">%s</a></li>\n'
                   % (mark, number, ", ".join(channel_name(t) for t in tags)))
    out.append("</ul>\n</div>\n")
    return out


def day_strip(page_number, date, today, options):
    """The row of day links: the shown day is the current item, the following
    days carry dy=DD.MM.YYYY; the first dy= after the current item is the next day."""
    out = ['<ul class="paivat">\n']
    for offset in range(-1, 7):
        day = date + datetime.timedelta(days=offset)
        label = "%s %d.%d." % (WEEKDAYS[day.weekday()], day.day, day.month)
        if offset == 0:
            css = "current" if not options.no_current_day else "shown"
            out.append('<li class="%s"><span>%s</span></li>\n' % (css, label))
            continue
        value = "" if offset == 1 and options.empty_next_day else day_value(day)
        css = ' class="ennen"' if day < today else ""
        out.append('<li%s><a href="/tvopas/?pg=%d&amp;vw=channels&amp;dy=%s">%s</a></li>\n'
                   % (css, page_number, value, label))
    out.append("</ul>\n")
    return out


def render_page(page_number, date, now, show_past, options=None, schedule_of=None,
                key_date=None, slim=False):
    """The HTML of page `page_number` (1..27) for TV day `date`, as str.

    schedule_of(tag, date) gives a channel's programmes (Programme objects
    in start order); by default the generated ones of day_schedule.

    show_past: the sh=all version, with the day's past programmes included
    and the "Piilota menneet" link; otherwise past programmes are left out
    and the link reads "Näytä menneet".

    key_date: the date the "Piilota menneet" link carries (the plug-in's
    day key), by default `date`; slim: blocks with time, title and link only.
    """
    options = options or PageOptions()
    tags = PAGES[page_number - 1]
    today = tv_day(now)
    minute_now = minutes_since_day_start(date, now)
    names = ", ".join(channel_name(t) for t in tags)
    out = head("Tv-opas: %s - %s %d. %s %d" % (names, WEEKDAYS[date.weekday()], date.day,
                                                 MONTHS[date.month - 1], date.year),
               options.pad_to)
    out.append('<body>\n<div id="sivu">\n')
    out.extend(navigation(page_number))
    out.append('<div id="sisalto">\n<h1>Tv-opas %s %d.%d.%d</h1>\n'
               % (WEEKDAYS[date.weekday()], date.day, date.month, date.year))
    out.extend(day_strip(page_number, date, today, options))
    dmy = day_value(key_date or date)
    if not options.no_hide_link:
        if show_past:
            out.append('<p class="menneet"><a href="/tvopas/?pg=%d&amp;vw=channels&amp;pvm=%s">'
                       'Piilota menneet</a></p>\n' % (page_number, dmy))
        else:
            out.append('<p class="menneet"><a href="/tvopas/?pg=%d&amp;vw=channels&amp;sh=all'
                       '&amp;pvm=%s">Näytä menneet</a></p>\n' % (page_number, dmy))
    schedules = [(schedule_of or day_schedule)(tag, date) for tag in tags]
    if options.no_cells:
        out.append('<div class="ilmoitus">Ohjelmatietoja ei ole juuri nyt saatavilla. '
                   'Yritä hetken kuluttua uudelleen.</div>\n')
    else:
        out.append('<table class="kanavat" cellspacing="0" cellpadding="0" summary="Ohjelmat">\n')
        out.append('<tr class="logot">')
        for tag in tags:
            out.append('<th><a href="/tvopas/kanava/?k=%s"><img src="/kuvat/logot/%s.gif" '
                       'alt="%s" width="90" height="40" /></a><br />%s</th>'
                       % (tag.strip("[]"), tag.strip("[]"), channel_name(tag), channel_name(tag)))
        out.append("</tr>\n")
        openings = cell_openings(len(tags))
        for band_index, (_, css, heading) in enumerate(BANDS):
            out.append('<tr class="%s"><th colspan="%d" class="osa">%s</th></tr>\n'
                       % (css, len(tags), heading))
            out.append('<tr class="%s">\n' % css)
            for column, programmes in enumerate(schedules):
                out.append(openings[column])
                out.append("\n")
                shown = 0
                for programme in programmes:
                    if band_of(programme) != band_index:
                        continue
                    state = programme_state(programme, minute_now)
                    if state == "past" and not show_past:
                        continue
                    out.append(programme_block(programme, state, slim))
                    shown += 1
                if not shown:
                    out.append("&nbsp;\n")
                out.append("</td>\n")
            out.append("</tr>\n")
        out.append("</table>\n")
    out.append('<p class="huom">Ohjelmatiedot voivat muuttua. Kellonajat ovat Suomen aikaa.</p>\n')
    out.append("</div>\n")
    out.append('<div id="alapalkki"><p>&copy; Tv-opas 2008 | <a href="/palaute/">Palaute</a> | '
               '<a href="/mainostajille/">Mainostajille</a> | <a href="/tietosuoja/">Tietosuoja'
               "</a></p></div>\n</div>\n</body>\n</html>\n")
    text = "".join(out)
    if options.pad_to:
        text = pad_head(text, options.pad_to)
    return text


def programme_state(programme, minute_now):
    if programme.end <= minute_now:
        return "past"
    if programme.start <= minute_now:
        return "current"
    return ""


def pad_head(text, size):
    """Fills the head with an inline script so that the page is `size` bytes."""
    missing = size - len(text.encode("cp1252")) + len("@@PADDING@@")
    opening = '<script type="text/javascript">\nvar mainosdata = "'
    closing = '";\n</script>\n'
    filler_length = max(0, missing - len(opening) - len(closing))
    filler = ("0123456789abcdef" * (filler_length // 16 + 1))[:filler_length]
    return text.replace("@@PADDING@@", opening + filler + closing, 1)


def schedule(page_number, date, now, schedule_of=None):
    """What page `page_number` for TV day `date` shows, for tests (a dict)."""
    tags = PAGES[page_number - 1]
    next_date = date + datetime.timedelta(days=1)
    channels = []
    for column, tag in enumerate(tags, 1):
        channels.append({
            "column": column,
            "tag": tag,
            "name": channel_name(tag),
            "programmes": [{"time": p.time_text,
                            "title": p.title.encode("cp1252").decode("latin-1"),
                            "href": p.href} for p in (schedule_of or day_schedule)(tag, date)],
        })
    return {
        "pg": page_number,
        "date": date.isoformat(),
        "day_key": date.strftime("%y%m%d"),
        "hide_link_date": day_value(date),
        "next_day_value": day_value(next_date),
        "tv_day": tv_day(now).isoformat(),
        "channel_count": len(tags),
        "channels": channels,
    }


def index_page():
    """The site's front page: a link to each listing page, as str."""
    items = "".join('<li><a href="/tvopas/?pg=%d&amp;vw=channels&amp;sh=all">%s</a></li>\n'
                    % (n, ", ".join(channel_name(t) for t in tags))
                    for n, tags in enumerate(PAGES, 1))
    return ("<html><head><title>Tv-opas</title></head><body>\n<h1>Tv-opas</h1>\n<ul>\n%s"
            "</ul>\n</body></html>\n" % items)


def error_page(path):
    """The 404 page for `path`, in Windows-1252 bytes."""
    return ('<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">\n<html><head>\n'
            "<title>404 Not Found</title>\n</head><body>\n<h1>Sivua ei löydy</h1>\n"
            "<p>Pyytämääsi sivua %s ei löytynyt tältä palvelimelta.</p>\n"
            "</body></html>\n" % path.replace("<", "&lt;")).encode("cp1252", "xmlcharrefreplace")
