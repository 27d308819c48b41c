// Accelerator table resources: 8-byte entries (flags, key, command, padding),
// the last marked with 0x80 in its flags.
#pragma once

#include <vector>

#include "platform/resources/template_common.h"

namespace platform::res {

struct AcceleratorTemplate {
  BYTE flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; the last-entry mark removed
  WORD key = 0;
  WORD command = 0;
};

// Parses a table of `size` bytes up to its last entry; false when the data
// ends before an entry marked last. An empty table gives no entries.
bool ParseAcceleratorTable(const void* data, size_t size, std::vector<AcceleratorTemplate>* out);

}  // namespace platform::res
