// A bounded cursor over a template in memory: every read checks what is
// left, so a damaged template ends in a refusal instead of a read past its
// end. Used by the template readers only.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/resources/template_common.h"

namespace platform::res {

class TemplateReader {
 public:
  TemplateReader(const void* data, size_t size) : base_(static_cast<const BYTE*>(data)), size_(data ? size : 0) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return size_ - pos_; }
  const BYTE* Here() const { return base_ + pos_; }

  bool Byte(BYTE* v) {
    if (Left() < 1) return false;
    *v = base_[pos_++];
    return true;
  }
  bool Word(WORD* v) {
    if (Left() < 2) return false;
    *v = (WORD)(base_[pos_] | (base_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Short(SHORT* v) {
    WORD w;
    if (!Word(&w)) return false;
    *v = (SHORT)w;
    return true;
  }
  bool Dword(DWORD* v) {
    if (Left() < 4) return false;
    *v = (DWORD)base_[pos_] | ((DWORD)base_[pos_ + 1] << 8) | ((DWORD)base_[pos_ + 2] << 16) |
         ((DWORD)base_[pos_ + 3] << 24);
    pos_ += 4;
    return true;
  }
  // A terminated UTF-16 text.
  bool Text(std::u16string* s) {
    s->clear();
    while (true) {
      WORD c;
      if (!Word(&c)) return false;
      if (c == 0) return true;
      s->push_back((char16_t)c);
    }
  }
  // 0xFFFF and an ordinal, or a terminated text (a lone 0 word: empty).
  bool Name(TemplateName* n) {
    *n = TemplateName{};
    if (Left() >= 2 && base_[pos_] == 0xFF && base_[pos_ + 1] == 0xFF) {
      pos_ += 2;
      n->isOrdinal = true;
      return Word(&n->ordinal);
    }
    return Text(&n->text);
  }
  bool Skip(size_t n, const BYTE** at = nullptr) {
    if (Left() < n) return false;
    if (at) *at = base_ + pos_;
    pos_ += n;
    return true;
  }
  // Moves to the next multiple of `n` from the start; padding may be cut
  // off only at the very end, so this fails when it would pass the end.
  bool Align(size_t n) {
    size_t to = (pos_ + n - 1) / n * n;
    if (to > size_) return false;
    pos_ = to;
    return true;
  }

 private:
  const BYTE* base_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace platform::res
