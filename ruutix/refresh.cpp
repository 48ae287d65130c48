// The refresh gate and the page loop of the refresh stage.
#include "ruutix/refresh.h"

#include <stdio.h>
#include <string.h>

#include "platform/clock.h"
#include "ruutix/channels.h"
#include "ruutix/fetch_page.h"
#include "ruutix/listing_settings.h"
#include "ruutix/scrape.h"
#include "ruutix/state.h"

namespace ruutix {

namespace {

const int32_t kCleanRefreshMinutes = 360;
const int32_t kFailedRefreshMinutes = 15;
const uint64_t kFileTimeUnitsPerMinute = 60ULL * 10000000ULL;

MarkedPage g_current_page;
MarkedPage g_next_page;

// The page URL into PageUrl; false when it does not fit (a cut URL would
// ask for another page).
bool SetPageUrl(const char* format, int page_number, const char* day_value) {
  int n = day_value ? snprintf(g_buffers.PageUrl, kPageUrlBytes, format, g_site_host,
                               page_number, day_value)
                    : snprintf(g_buffers.PageUrl, kPageUrlBytes, format, g_site_host,
                               page_number);
  return n >= 0 && static_cast<size_t>(n) < kPageUrlBytes;
}

// Fetches and scrapes one page pair; false when the page failed, and then
// the records of its slots are as they were.
bool RefreshPage(int page_index) {
  const int page_number = page_index + 1;
  if (!SetPageUrl("http://%s/tvopas/?pg=%d&vw=channels&sh=all", page_number, nullptr))
    return false;
  if (!FetchPage(g_buffers.PageUrl, g_page_buffer, kPageBufferBytes)) return false;
  MarkCells(g_page_buffer, &g_current_page);
  if (!FindDayValue(g_page_buffer, g_buffers.DayValue, kDayValueBytes)) return false;

  if (!SetPageUrl("http://%s/tvopas/?pg=%d&vw=channels&dy=%s", page_number,
                  g_buffers.DayValue))
    return false;
  if (!FetchPage(g_buffers.PageUrl, g_day_page_buffer, kPageBufferBytes)) return false;
  MarkCells(g_day_page_buffer, &g_next_page);

  if (g_current_page.markers.empty()) return false;
  // Cells in which nothing reads as a programme (another block class, a
  // table never closed) would throw the held records away for nothing.
  if (!PageHasProgramme(g_current_page, kPageChannelCounts[page_index])) return false;
  ScrapePagePair(page_index, g_current_page, g_next_page);
  return true;
}

}  // namespace

void RefreshIfDue(const char* row_count, const char* file_output, const char* links,
                  const char* row_template, const char* layout) {
  uint64_t now = platform::UtcNowFileTime();
  uint64_t interval = static_cast<uint64_t>(g_refresh_minutes) * kFileTimeUnitsPerMinute;
  // A clock set back past the last refresh (a wrong date corrected, say)
  // refreshes at once rather than waiting for that time to come again.
  if (now >= g_last_fetch && now < g_last_fetch + interval) return;
  g_last_fetch = now;

  ReadListingSettings(row_count, file_output, links, row_template, layout);
  SelectChannels();
  g_refresh_minutes = kCleanRefreshMinutes;

  for (int page_index = 0; page_index < kPageCount; ++page_index) {
    if (!g_page_needed[page_index]) continue;
    bool ok = false;
    try {
      ok = RefreshPage(page_index);
    } catch (...) {
      // No memory for a record: the page counts as failed.
    }
    if (!ok) g_refresh_minutes = kFailedRefreshMinutes;
  }
}

}  // namespace ruutix
