/*
 * Accepts a validator only when it is non-empty, within kMaxValidatorBytes and wholly printable
 * ASCII, spaces included.
 */
#include "platform/guide_download.h"

namespace platform {

bool IsUsableValidator(const std::string& value) {
  if (value.empty() || value.size() > kMaxValidatorBytes) return false;
  for (char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      return false;
  return true;
}

}  // namespace platform
