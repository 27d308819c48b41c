// Dialog templates in memory, standard (DLGTEMPLATE) and extended
// (DLGTEMPLATEEX, version 1 with the 0xFFFF signature), parsed into what the
// dialog manager needs to create a dialog and its controls.
#pragma once

#include <vector>

#include "platform/resources/template_common.h"

namespace platform::res {

struct DialogItemTemplate {
  DWORD helpId = 0;  // extended form only
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD id = 0;  // 16 bits in the standard form (IDC_STATIC reads 0xFFFF there)
  // The window class: a text, or an ordinal; the predefined ordinals
  // 0x0080..0x0085 carry their class name ("Button", "Edit", "Static",
  // "ListBox", "ScrollBar", "ComboBox") in `text` as well.
  TemplateName windowClass;
  TemplateName title;  // a text, or an ordinal naming an icon or bitmap
  // The control's creation data without its size word; null when none.
  const BYTE* creationData = nullptr;
  WORD creationDataSize = 0;
};

struct DialogTemplate {
  bool extended = false;
  DWORD helpId = 0;  // extended form only
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;         // empty: none
  TemplateName windowClass;  // empty: the dialog class
  std::u16string title;
  // The font block, present when the style has DS_SETFONT.
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;   // extended form only
  BYTE italic = 0;   // extended form only
  BYTE charset = 0;  // extended form only
  std::u16string typeface;
  std::vector<DialogItemTemplate> items;
  size_t size = 0;  // bytes from the start through the last item
};

// Parses a template of `size` bytes; false (out partly filled) when it is cut
// short, has an unknown version or does not hold its item count. The
// creation-data pointers point into `data`.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out);

// The name of a predefined control class ordinal, or null.
const char16_t* PredefinedClassName(WORD ordinal);

}  // namespace platform::res
