/*
 * Reads entries of four words until one has 0x80 in its flags, the usual way to succeed.
 */
#include "platform/resources/template_accelerators.h"

#include "platform/resources/template_reader.h"

namespace platform::res {

bool ParseAcceleratorTable(const void* data, size_t size, std::vector<AcceleratorTemplate>* out) {
  if (!out) return false;
  out->clear();
  TemplateReader r(data, size);
  while (r.Left() > 0) {
    WORD flags, key, command, pad;
    if (!r.Word(&flags) || !r.Word(&key) || !r.Word(&command) || !r.Word(&pad)) return false;
    out->push_back({(BYTE)(flags & 0x7F), key, command});
    if (flags & 0x80) return true;
  }
  // Reached when the data ends without a marked entry, so only an empty table succeeds.
  return out->empty();
}

}  // namespace platform::res
