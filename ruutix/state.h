// Ruutix's process-wide state: the fixed-capacity text buffers allocated
// once at load, the per-channel slots and the refresh state. Shared by the
// refresh stage, the formatting stage and the progress bar.
//
// Every capacity counts bytes and includes the terminating zero, so a
// buffer of N bytes holds at most N - 1 characters.
#ifndef RUUTIX_STATE_H
#define RUUTIX_STATE_H

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <string>

#include "ruutix/channels.h"

namespace ruutix {

// Buffer capacities in bytes, in the order the buffers are allocated.
const size_t kScratchTextBytes = 614400;
// "http://", a site host of up to 255 characters, the longest page path and
// a next-day value of up to 255 characters.
const size_t kPageUrlBytes = 7 + 255 + sizeof "/tvopas/?pg=27&vw=channels&dy=" - 1 + 255 + 1;
const size_t kResultTextBytes = 204800;
const size_t kSelectedBytes = 110;
const size_t kPageChannelCountBytes = 28;
const size_t kCellTextBytes = 307200;
const size_t kRowTextBytes = 1024;
const size_t kOutputTextBytes = 307200;
// The whole output text, so an unchanged listing of any length compares equal.
const size_t kLastWrittenBytes = kOutputTextBytes;
const size_t kPreviousRowBytes = 1024;
const size_t kCurrentRowBytes = 1024;
const size_t kTimeTextBytes = 8;
const size_t kTimeKeyBytes = 8;
// "%l", a site host of up to 255 characters and 127 of the page's address.
const size_t kLinkTextBytes = 2 + 255 + 128;
const size_t kTitleTextBytes = 512;
const size_t kDayValueBytes = 256;
const size_t kLastMinuteBytes = 9;
const size_t kClockTextBytes = 9;
const size_t kSecondsTextBytes = 3;
const size_t kRowTemplateBytes = 128;
const size_t kLayoutBytes = 512;
const size_t kRowCountBytes = 8;
const size_t kFileOutputBytes = 2;
const size_t kRecordCopyBytes = 10241;
const size_t kCurrentTagBytes = 512;
const size_t kNotFoundTextBytes = 8;
const size_t kPageBufferBytes = 614400;
const size_t kOutputPathBytes = 260;
const size_t kProgressTextBytes = 10;
const size_t kSiteHostBytes = 256;

// The buffers allocated at load (AllocateBuffers), each holding "" then.
struct Buffers {
  char* ScratchText;
  char* PageUrl;
  char* ResultText;
  char* Selected;          // one byte per position, '1' or '0'
  signed char* PageChannelCount;
  char* CellText;
  char* RowText;
  char* OutputText;
  char* LastWritten;
  char* PreviousRow;
  char* CurrentRow;
  char* TimeText;
  char* TimeKey;
  char* LinkText;
  char* TitleText;
  char* DayValue;
  char* LastMinute;
  char* ClockText;
  char* SecondsText;
  char* RowTemplate;       // ListingSettings
  char* Layout;            // ListingSettings
  char* RowCount;          // ListingSettings
  char* FileOutput;        // ListingSettings
  char* RecordCopy;
  char* CurrentTag;
  char* NotFoundText;
};

// Per-position fields, index 0 belonging to no channel.
struct ChannelSlots {
  // kChannelPositions records, created at load and destroyed at unload (not
  // static objects, so load does not depend on static initialisation order).
  std::string* Record;
  // Set after a complete formatting pass; stored with release and read with
  // acquire, so the progress bar may read StartTime/EndTime meanwhile.
  std::atomic<uint8_t> Ready[kChannelPositions];
  // Written by the formatting pass while the progress bar may be reading
  // them on another thread: atomic (relaxed) so that read is not a data race.
  std::atomic<int32_t> StartTime[kChannelPositions];
  std::atomic<int32_t> EndTime[kChannelPositions];
  // The slot's last percentage (whole, 0 to 100), -1 before the first; the
  // progress bar is its only writer. Each call formats its own answer text.
  std::atomic<int32_t> LastPercent[kChannelPositions];
};

extern Buffers g_buffers;
extern ChannelSlots g_slots;
extern char g_page_needed[kPageCount];
extern char g_page_buffer[kPageBufferBytes];
extern char g_day_page_buffer[kPageBufferBytes];
extern uint64_t g_last_fetch;     // UTC file time of the last refresh; 0 at load
extern int32_t g_refresh_minutes; // 360 at load
extern char g_output_path[kOutputPathBytes];
extern char g_site_host[kSiteHostBytes];
extern bool g_state_loaded;

// Load: allocates the buffers and fills the tables, slots, output path and
// site host; Unload releases the buffers. Safe to call Load again after
// Unload (tests do). When memory for the buffers cannot be had, Load
// releases what it got and returns false; g_state_loaded stays false and the
// data functions answer with the empty text.
bool LoadState();
void UnloadState();

// Sets g_output_path from the host's "DirPath" registry value.
void SetOutputPathFromRegistry();
// Sets g_site_host from "Software\Ruutix" "SiteHost" when that is a host
// with an optional port, otherwise from the built-in default.
void SetSiteHostFromRegistry();

// Copies `text` into a buffer of `capacity` bytes, cut to capacity - 1
// characters. Returns the length written.
size_t CopyText(char* buffer, size_t capacity, const char* text);

}  // namespace ruutix

#endif
