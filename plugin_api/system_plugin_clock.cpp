/*
 * Backs PluginClock with the system's clock; a library links exactly one definition.
 */
#include "plugin_api/plugin_clock.h"

platform::Clock PluginClock() { return platform::SystemClock(); }
