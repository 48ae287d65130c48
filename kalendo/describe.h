// How the library describes itself to the host: its data functions, their
// parameter descriptions (label "=" default "|") and its info texts.
#pragma once

#include <stdint.h>

namespace kalendo {

// "GetNameDay|GetHoliday|GetFlag".
const char* FunctionNames();
// The parameter descriptions of a data function, by its exact name; empty
// text for any other name. The GetFlag default path is built from the
// running program's folder at each call; the text is the calling thread's
// own, valid until it calls again.
const char* ParamsOf(const char* function_name);
// Info texts 0 to 6, each beginning with five blanks; empty text otherwise.
const char* InfoText(int32_t index);

}  // namespace kalendo
