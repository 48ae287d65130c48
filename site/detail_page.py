"""The detail page of one programme (/tvopas/ohjelma/?id=N), in UTF-8: the
page a user reaches by clicking a programme's row."""
import html

import listings_pages as pages
import page_text

# Texts are cut as on the listing pages.
TITLE_LIMIT = page_text.TITLE_LIMIT
TEXT_LIMIT = 300        # a description, and the categories together
CATEGORY_LIMIT = 40
URL_LIMIT = 2000        # a longer address is left out (a cut one leads nowhere)


def render(detail):
    """The page of an xmltv_schedule.Detail, as str."""
    p = detail.programme
    e = html.escape
    title = e(page_text.cut(p.title, TITLE_LIMIT))
    channel = e(page_text.cut(detail.channel_name, TITLE_LIMIT))
    start = detail.start
    when = "%s %d.%d.%d klo %02d.%02d" % (pages.WEEKDAYS[start.weekday()], start.day,
                                          start.month, start.year, start.hour, start.minute)
    if detail.stop is not None:
        when += "&#8211;%02d.%02d" % (detail.stop.hour, detail.stop.minute)
    out = ['<!DOCTYPE html>\n<html lang="fi">\n<head>\n<meta charset="utf-8" />\n',
           "<title>%s - %s</title>\n</head>\n<body>\n" % (title, channel),
           '<p class="kanava">%s</p>\n' % channel,
           '<p class="aika">%s</p>\n' % when,
           '<h1 class="nimi">%s</h1>\n' % title]
    if p.sub_title.strip():
        out.append('<h2 class="jakso">%s</h2>\n' % e(page_text.cut(p.sub_title, TITLE_LIMIT)))
    if p.desc.strip():
        out.append('<p class="kuvaus">%s</p>\n' % e(page_text.cut(p.desc, TEXT_LIMIT)))
    if p.categories:
        categories = ", ".join(page_text.cut(c, CATEGORY_LIMIT) for c in p.categories[:20])
        out.append('<p class="luokat">%s</p>\n' % e(page_text.cut(categories, TEXT_LIMIT)))
    if len(p.url) <= URL_LIMIT and p.url.lower().startswith(("http://", "https://")):
        out.append('<p class="linkki"><a href="%s">%s</a></p>\n' % (e(p.url), e(p.url)))
    out.append("</body>\n</html>\n")
    return "".join(out)


def not_found(ident_text):
    return ('<!DOCTYPE html>\n<html lang="fi">\n<head>\n<meta charset="utf-8" />\n'
            "<title>Ohjelmaa ei löydy</title>\n</head>\n<body>\n<h1>Ohjelmaa ei löydy</h1>\n"
            "<p>Ohjelmaa %s ei ole tämän päivän eikä huomisen ohjelmatiedoissa.</p>\n"
            "</body>\n</html>\n" % html.escape(ident_text))
