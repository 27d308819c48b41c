// The class library's toolbar resource (RT_TOOLBAR): version, button width
// and height, item count, then one command id per item (0: a separator).
#pragma once

#include <vector>

#include "platform/resources/template_common.h"

namespace platform::res {

struct ToolBarTemplate {
  WORD version = 0;
  WORD width = 0;
  WORD height = 0;
  std::vector<WORD> items;  // command ids, 0 for separators
};

// False when the data is shorter than its header or its item count says.
bool ParseToolBarTemplate(const void* data, size_t size, ToolBarTemplate* out);

}  // namespace platform::res
