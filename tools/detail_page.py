"""The detail page of one programme (/tvopas/ohjelma/?id=N), in UTF-8: the
page a user reaches by clicking a programme's row."""
import html

import listings_pages as pages


def render(detail):
    """The page of an xmltv_schedule.Detail, as str."""
    p = detail.programme
    e = html.escape
    start = detail.start
    when = "%s %d.%d.%d klo %02d.%02d" % (pages.WEEKDAYS[start.weekday()], start.day,
                                          start.month, start.year, start.hour, start.minute)
    if detail.stop is not None:
        when += "&#8211;%02d.%02d" % (detail.stop.hour, detail.stop.minute)
    out = ['<!DOCTYPE html>\n<html lang="fi">\n<head>\n<meta charset="utf-8" />\n',
           "<title>%s - %s</title>\n</head>\n<body>\n" % (e(p.title), e(detail.channel_name)),
           '<p class="kanava">%s</p>\n' % e(detail.channel_name),
           '<p class="aika">%s</p>\n' % when,
           '<h1 class="nimi">%s</h1>\n' % e(p.title)]
    if p.sub_title:
        out.append('<h2 class="jakso">%s</h2>\n' % e(p.sub_title))
    if p.desc:
        out.append('<p class="kuvaus">%s</p>\n' % e(p.desc))
    if p.categories:
        out.append('<p class="luokat">%s</p>\n' % e(", ".join(p.categories)))
    if p.url.lower().startswith(("http://", "https://")):
        out.append('<p class="linkki"><a href="%s">%s</a></p>\n' % (e(p.url), e(p.url)))
    out.append("</body>\n</html>\n")
    return "".join(out)


def not_found(ident_text):
    return ('<!DOCTYPE html>\n<html lang="fi">\n<head>\n<meta charset="utf-8" />\n'
            "<title>Ohjelmaa ei löydy</title>\n</head>\n<body>\n<h1>Ohjelmaa ei löydy</h1>\n"
            "<p>Ohjelmaa %s ei ole tämän päivän eikä huomisen ohjelmatiedoissa.</p>\n"
            "</body>\n</html>\n" % html.escape(ident_text))
