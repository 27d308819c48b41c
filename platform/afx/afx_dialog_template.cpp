// The in-memory template builder.
#include "platform/afx/afx_dialog_template.h"

#include "platform/base/codepage.h"

namespace platform {

// The words follow the DLGTEMPLATE layout: style (words 0-1), extended style (2-3), item count
// (4), position and size (5-8), then menu, class, caption and font. The order must hold, since the
// fields after word 8 are found only by reading past the ones before.
AfxDlgTemplateBuilder::AfxDlgTemplateBuilder(DWORD style, DWORD exStyle, short x, short y, short cx, short cy,
                                             const char* caption, const char* fontFace, WORD pointSize) {
  // DS_SETFONT announces the point size and face name after the caption; with a null face neither
  // is written.
  if (fontFace) style |= DS_SETFONT;
  Begin(style, exStyle, x, y, cx, cy);
  words_.push_back(0);  // count, patched as items come
  words_.push_back((WORD)x);
  words_.push_back((WORD)y);
  words_.push_back((WORD)cx);
  words_.push_back((WORD)cy);
  words_.push_back(0);  // no menu
  words_.push_back(0);  // the dialog class
  PutString(caption);
  if (fontFace) {
    words_.push_back(pointSize);
    PutString(fontFace);
  }
}

void AfxDlgTemplateBuilder::Begin(DWORD style, DWORD exStyle, short, short, short, short) {
  words_.clear();
  PutDword(style);
  PutDword(exStyle);
}

void AfxDlgTemplateBuilder::PutDword(DWORD v) {
  words_.push_back((WORD)(v & 0xFFFF));
  words_.push_back((WORD)(v >> 16));
}

void AfxDlgTemplateBuilder::PutString(const char* gbk) {
  if (gbk) {
    std::u16string w = GbkToUtf16(gbk);
    for (char16_t c : w) words_.push_back((WORD)c);
  }
  words_.push_back(0);
}

void AfxDlgTemplateBuilder::AlignDword() {
  // An item must start on a DWORD boundary: after 15 words one zero is added, so the item starts
  // at word 16, byte 32.
  if (words_.size() & 1) words_.push_back(0);
}

void AfxDlgTemplateBuilder::AddItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id,
                                    WORD classOrdinal, const char* text) {
  AlignDword();
  PutDword(style | WS_CHILD);
  PutDword(exStyle);
  words_.push_back((WORD)x);
  words_.push_back((WORD)y);
  words_.push_back((WORD)cx);
  words_.push_back((WORD)cy);
  words_.push_back(id);
  // 0xFFFF marks the next word as a class ordinal; the other overload writes the class name here
  // as text.
  words_.push_back(0xFFFF);
  words_.push_back(classOrdinal);
  PutString(text);
  words_.push_back(0);  // no creation data
  ++words_[4];          // DLGTEMPLATE::cdit
}

void AfxDlgTemplateBuilder::AddItem(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, WORD id,
                                    const char* className, const char* text) {
  AlignDword();
  PutDword(style | WS_CHILD);
  PutDword(exStyle);
  words_.push_back((WORD)x);
  words_.push_back((WORD)y);
  words_.push_back((WORD)cx);
  words_.push_back((WORD)cy);
  words_.push_back(id);
  PutString(className);
  PutString(text);
  words_.push_back(0);
  // Adding words can move the storage, so a pointer from Get holds only until the next AddItem.
  ++words_[4];
}

}  // namespace platform
