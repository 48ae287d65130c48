// The clock a plug-in's front gives its state when the library loads. The
// shipped libraries link plugin_api/system_plugin_clock.cpp (the system's
// clock); a test build of a front links a clock of its own instead
// (tests/support/file_clock.cpp), so no override is in the shipped code.
#pragma once

#include "platform/clock.h"

platform::Clock PluginClock();
