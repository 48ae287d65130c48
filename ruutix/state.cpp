/*
 * Owns the process-wide buffers, channel slots and settings and takes them through one load and
 * unload cycle. LoadState allocates through the table that UnloadState later walks to free, then
 * creates the records, seeds the starting values and sets the output path and site host. If an
 * allocation fails it calls UnloadState itself, which copes with a half-filled set. g_state_loaded
 * is true only between a complete load and the next unload.
 */
#include "ruutix/state.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "platform/registry.h"
#include "ruutix/site_host.h"

namespace ruutix {

Buffers g_buffers;
ChannelSlots g_slots;
char g_page_needed[kPageCount];
char g_page_buffer[kPageBufferBytes];
char g_day_page_buffer[kPageBufferBytes];
uint64_t g_last_fetch;
int32_t g_refresh_minutes;
char g_output_path[kOutputPathBytes];
char g_site_host[kSiteHostBytes];
bool g_state_loaded;

namespace {

const char kHostKey[] = "Software\\Serious Samurize\\General";
const char kHostFolderValue[] = "DirPath";
// The host's folder is read with room for at most 199 characters.
const size_t kDirPathBytes = 200;
const char kFallbackOutputPath[] = "C:\\Ruutix.tmp";

struct BufferEntry {
  char** slot;
  size_t bytes;
};

// The buffers in allocation order with their capacities.
const BufferEntry* BufferTable(size_t* count) {
  // Holds the address of each global pointer rather than its value, so one loop can fill the
  // pointers and another can clear them. A buffer missing from this table would be neither
  // allocated nor freed.
  static const BufferEntry table[] = {
      {&g_buffers.ScratchText, kScratchTextBytes},
      {&g_buffers.PageUrl, kPageUrlBytes},
      {&g_buffers.ResultText, kResultTextBytes},
      {&g_buffers.Selected, kSelectedBytes},
      {reinterpret_cast<char**>(&g_buffers.PageChannelCount), kPageChannelCountBytes},
      {&g_buffers.CellText, kCellTextBytes},
      {&g_buffers.RowText, kRowTextBytes},
      {&g_buffers.OutputText, kOutputTextBytes},
      {&g_buffers.LastWritten, kLastWrittenBytes},
      {&g_buffers.PreviousRow, kPreviousRowBytes},
      {&g_buffers.CurrentRow, kCurrentRowBytes},
      {&g_buffers.TimeText, kTimeTextBytes},
      {&g_buffers.TimeKey, kTimeKeyBytes},
      {&g_buffers.LinkText, kLinkTextBytes},
      {&g_buffers.TitleText, kTitleTextBytes},
      {&g_buffers.DayValue, kDayValueBytes},
      {&g_buffers.LastMinute, kLastMinuteBytes},
      {&g_buffers.ClockText, kClockTextBytes},
      {&g_buffers.SecondsText, kSecondsTextBytes},
      {&g_buffers.RowTemplate, kRowTemplateBytes},
      {&g_buffers.Layout, kLayoutBytes},
      {&g_buffers.RowCount, kRowCountBytes},
      {&g_buffers.FileOutput, kFileOutputBytes},
      {&g_buffers.RecordCopy, kRecordCopyBytes},
      {&g_buffers.CurrentTag, kCurrentTagBytes},
      {&g_buffers.NotFoundText, kNotFoundTextBytes},
  };
  *count = sizeof table / sizeof table[0];
  return table;
}

}  // namespace

size_t CopyText(char* buffer, size_t capacity, const char* text) {
  size_t length = strlen(text);
  // Capacity must be at least 1, because capacity - 1 is unsigned and would wrap at 0. An 8-byte
  // buffer keeps 7 characters of a 10-character text.
  if (length > capacity - 1) length = capacity - 1;
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  return length;
}

void SetOutputPathFromRegistry() {
  char folder[kDirPathBytes];
  if (platform::ReadUserRegistryString(kHostKey, kHostFolderValue, folder, sizeof folder)) {
    // A folder of 199 characters plus the 19 added here makes 218, which fits the 260-byte path
    // with its terminating zero.
    snprintf(g_output_path, sizeof g_output_path, "%s\\plugins\\Ruutix.tmp", folder);
  } else {
    CopyText(g_output_path, sizeof g_output_path, kFallbackOutputPath);
  }
}

void SetSiteHostFromRegistry() { ReadSiteHostSetting(g_site_host, sizeof g_site_host); }

bool LoadState() {
  g_state_loaded = false;
  size_t count = 0;
  const BufferEntry* table = BufferTable(&count);
  // Overwrites the pointers without freeing them, so a second load needs an unload in between.
  for (size_t i = 0; i < count; ++i) {
    // calloc: every buffer starts as the empty text.
    *table[i].slot = static_cast<char*>(calloc(table[i].bytes, 1));
    if (!*table[i].slot) {
      UnloadState();
      return false;
    }
  }
  g_slots.Record = new (std::nothrow) std::string[kChannelPositions];
  if (!g_slots.Record) {
    UnloadState();
    return false;
  }
  memcpy(g_buffers.PageChannelCount, kPageChannelCounts, kPageCount);
  CopyText(g_buffers.NotFoundText, kNotFoundTextBytes, "0");
  // Covers all 110 bytes, leaving no terminating zero: these are flags by position, not a text.
  memset(g_buffers.Selected, '0', kSelectedBytes);
  for (int p = 0; p < kChannelPositions; ++p) {
    g_slots.Ready[p].store(0, std::memory_order_relaxed);
    g_slots.StartTime[p].store(0, std::memory_order_relaxed);
    g_slots.EndTime[p].store(0, std::memory_order_relaxed);
    g_slots.LastPercent[p].store(-1, std::memory_order_relaxed);
  }
  memset(g_page_needed, 0, sizeof g_page_needed);
  g_page_buffer[0] = '\0';
  g_day_page_buffer[0] = '\0';
  g_last_fetch = 0;
  g_refresh_minutes = 360;
  SetOutputPathFromRegistry();
  SetSiteHostFromRegistry();
  g_state_loaded = true;
  return true;
}

void UnloadState() {
  g_state_loaded = false;
  size_t count = 0;
  const BufferEntry* table = BufferTable(&count);
  for (size_t i = 0; i < count; ++i) {
    // Null is accepted by free, so slots that a failed load never reached pass through; resetting
    // each pointer makes a repeated unload harmless.
    free(*table[i].slot);
    *table[i].slot = nullptr;
  }
  delete[] g_slots.Record;
  g_slots.Record = nullptr;
}

}  // namespace ruutix
