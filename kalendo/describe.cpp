#include "kalendo/describe.h"

#include <string.h>

#include <string>

#include "kalendo/answer_text.h"
#include "platform/exe_path.h"

namespace kalendo {
namespace {

const char kFunctionNames[] = "GetNameDay|GetHoliday|GetFlag";

// Näytetäänkö suomalaiset nimet?=K|Näytetäänkö ruotsalaiset nimet?=K|
// Miten ne erotetaan toisistaan?=0 |
const char kNameDayParams[] =
    "N\xE4ytet\xE4\xE4nk\xF6 suomalaiset nimet?=K|"
    "N\xE4ytet\xE4\xE4nk\xF6 ruotsalaiset nimet?=K|"
    "Miten ne erotetaan toisistaan?=0 |";
// Näytetäänkö juhlat punaisella?=K|
const char kHolidayParams[] = "N\xE4ytet\xE4\xE4nk\xF6 juhlat punaisella?=K|";
const char kFlagLabel[] = "Polku jossa lipun kuva sijaitsee=";

// The name-day lists are the almanac office's; the University of Helsinki
// holds the rights to them.
const char* const kInfoTexts[] = {
    "     Kalendo",
    // Nimipäivät © Helsingin yliopiston almanakkatoimisto / Kalendo-tiimi
    "     Nimip\xE4iv\xE4t \xA9 Helsingin yliopiston almanakkatoimisto / Kalendo-tiimi",
    "     0.8.7",
    "     27.02.2005",
    "     03.04.2005",
    "     https://almanakka.helsinki.fi/",
    "     kalendo-tiimi@example.com",
};

// Built at each call, into a text of the calling thread's own: the label,
// a folder as long as a path, and the file's name.
thread_local char t_flag_params[64 + kPathAnswerBytes];

}  // namespace

const char* FunctionNames() { return kFunctionNames; }

const char* ParamsOf(const char* function_name) {
  if (strcmp(function_name, "GetNameDay") == 0) return kNameDayParams;
  if (strcmp(function_name, "GetHoliday") == 0) return kHolidayParams;
  if (strcmp(function_name, "GetFlag") != 0) return "";
  // The host's folder, ending in its separator, read afresh each time.
  const std::string folder = platform::ExecutableFolder();
  const char separator_text[] = {platform::PathSeparator(), '\0'};
  return JoinAnswer(t_flag_params, sizeof t_flag_params,
                    {kFlagLabel, folder.c_str(), "plugins", separator_text, "flag.gif|"});
}

const char* InfoText(int32_t index) {
  // Compared as unsigned, so a negative index is out of range too.
  uint32_t i = static_cast<uint32_t>(index);
  return i < sizeof kInfoTexts / sizeof kInfoTexts[0] ? kInfoTexts[i] : "";
}

}  // namespace kalendo
