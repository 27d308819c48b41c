// Dialog templates built in memory: the library's own dialogs (file, colour
// and print dialogs, the property sheet's frame) and programs that lay out a
// dialog in code use it instead of a resource.
#pragma once

#include <vector>

#include "platform/controls/dialog.h"

namespace platform {

class AfxDlgTemplateBuilder {
 public:
  // The predefined control classes by their ordinal.
  enum : WORD { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85 };

  // Texts are GBK. A font face adds DS_SETFONT.
  AfxDlgTemplateBuilder(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, const char* caption,
                        const char* fontFace = "宋体", WORD pointSize = 9);
  void AddItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
               const char* text);
  void AddItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id, const char* className,
               const char* text);

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  size_t Size() const { return words_.size() * sizeof(WORD); }

 private:
  void Begin(DWORD style, DWORD exStyle, short x, short y, short cx, short cy);
  void PutDword(DWORD v);
  void PutString(const char* gbk);
  void AlignDword();
  std::vector<WORD> words_;  // WORD-aligned storage; items start on DWORD boundaries
};

}  // namespace platform
