/*
 * Reads four header words, then the announced ids, ignoring any bytes after them.
 */
#include "platform/resources/template_toolbar.h"

#include "platform/resources/template_reader.h"

namespace platform::res {

bool ParseToolBarTemplate(const void* data, size_t size, ToolBarTemplate* out) {
  if (!out) return false;
  *out = ToolBarTemplate{};
  TemplateReader r(data, size);
  WORD count;
  if (!r.Word(&out->version) || !r.Word(&out->width) || !r.Word(&out->height) || !r.Word(&count)) return false;
  // Proves that all ids fit, so the reads in the loop below cannot fail.
  if (r.Left() / 2 < count) return false;
  out->items.resize(count);
  for (WORD& id : out->items) r.Word(&id);
  return true;
}

}  // namespace platform::res
