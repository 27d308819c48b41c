// The national-language functions' rule for handing out text: the count
// written including the terminator; a count of 0 asks for that count; a
// buffer too short fails with ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include <cstring>
#include <string>

#include "platform/base/error.h"
#include "platform/base/wintypes.h"

namespace platform::locale {

template <class C>
int CopyOut(const std::basic_string<C>& s, C* buf, int cch) {
  int need = (int)s.size() + 1;
  if (cch == 0) return need;
  if (cch < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buf, s.data(), s.size() * sizeof(C));
  buf[s.size()] = 0;
  return need;
}

// A negative count, or a count without a buffer.
inline bool BadBuffer(const void* buf, int cch) {
  if (cch < 0 || (cch > 0 && !buf)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return true;
  }
  return false;
}

}  // namespace platform::locale
