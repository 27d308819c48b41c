// The edit engine's text: character boundaries in GBK bytes or UTF-16
// units, conversions to and from the caller's form, words, replacing the
// selection under the limit, and the single level of undo.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/controls/edit_core.h"

namespace platform::edit {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// 0: blank, 1: a double-byte (non-ASCII) character, 2: anything else.
int ClassOf(char32_t c) {
  // U+3000, the full-width space, is a blank too, so word movement stops around it just as around
  // an ASCII space.
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x3000) return 0;
  return c >= 0x80 ? 1 : 2;
}

}  // namespace

// In an ANSI control text_ keeps one GBK byte in each char16_t, so lengths and positions count
// bytes. The cast through unsigned char prevents sign extension: byte 0xB0 becomes 0x00B0, not
// 0xFFB0.
std::u16string EditCore::FromAnsi(const char* s, size_t n) const {
  if (!s) return {};
  if (!ansi_) return GbkToUtf16(std::string_view(s, n));
  std::u16string u(n, u'\0');
  for (size_t i = 0; i < n; ++i) u[i] = static_cast<unsigned char>(s[i]);
  return u;
}

std::u16string EditCore::FromWide(const WCHAR* s, size_t n) const {
  if (!s) return {};
  if (!ansi_) return std::u16string(s, n);
  // An ANSI control takes wide text by way of GBK, so one Chinese character ends up as two units
  // of text_.
  std::string g = Utf16ToGbk(std::u16string_view(s, n));
  return FromAnsi(g.data(), g.size());
}

std::u16string EditCore::FromCaller(LPARAM p, bool callerAnsi) const {
  if (!p) return {};
  if (callerAnsi) {
    const char* s = reinterpret_cast<const char*>(p);
    return FromAnsi(s, strlen(s));
  }
  const WCHAR* s = reinterpret_cast<const WCHAR*>(p);
  return FromWide(s, std::char_traits<char16_t>::length(s));
}

std::string EditCore::ToAnsi(int a, int b) const {
  a = std::clamp(a, 0, Length());
  // The lower bound is a, so a reversed range gives an empty string instead of a negative length.
  b = std::clamp(b, a, Length());
  if (!ansi_) return Utf16ToGbk(std::u16string_view(text_).substr(a, b - a));
  std::string s(static_cast<size_t>(b - a), '\0');
  for (int i = a; i < b; ++i) s[i - a] = static_cast<char>(text_[i]);
  return s;
}

std::u16string EditCore::ToWide(int a, int b) const {
  a = std::clamp(a, 0, Length());
  b = std::clamp(b, a, Length());
  if (!ansi_) return text_.substr(a, b - a);
  return GbkToUtf16(ToAnsi(a, b));
}

// pos must be a character start: a trail byte can itself lie in the lead range and would be paired
// with the wrong neighbour. A lead byte or high surrogate without a partner counts as 1.
int EditCore::CharLen(int pos) const {
  if (pos < 0 || pos >= Length()) return 1;
  char16_t c = text_[pos];
  if (ansi_) return IsGbkLead(static_cast<unsigned char>(c)) && pos + 1 < Length() ? 2 : 1;
  return IsHigh(c) && pos + 1 < Length() && IsLow(text_[pos + 1]) ? 2 : 1;
}

int EditCore::CharStart(int pos) const {
  if (pos <= 0) return 0;
  if (pos >= Length()) return Length();
  if (!ansi_) return IsLow(text_[pos]) && IsHigh(text_[pos - 1]) ? pos - 1 : pos;
  // A byte below 0x40 is never part of a double-byte character, so the
  // character after it starts a run that can be walked forwards.
  int s = pos - 1;
  while (s >= 0 && text_[s] >= 0x40) --s;
  // For the bytes 41 B0 A1 B0 A1 and pos 4, the backward scan finds nothing below 0x40, so the
  // walk starts at 0 and goes to 1, then 3. There 3 + 2 passes 4, so 3 is the start. Looking only
  // at the preceding byte could not tell lead from trail.
  int p = s + 1;
  while (p < pos) {
    int n = CharLen(p);
    if (p + n > pos) return p;
    p += n;
  }
  return pos;
}

int EditCore::PrevChar(int pos) const { return pos <= 0 ? 0 : CharStart(pos - 1); }

int EditCore::NextChar(int pos) const { return pos >= Length() ? Length() : pos + CharLen(pos); }

char32_t EditCore::CharAt(int pos) const {
  if (pos < 0 || pos >= Length()) return 0;
  char16_t c = text_[pos];
  if (ansi_) {
    if (c < 0x80) return c;
    if (CharLen(pos) == 2) {
      char two[2] = {static_cast<char>(c), static_cast<char>(text_[pos + 1])};
      std::u16string w = GbkToUtf16(std::string_view(two, 2));
      if (w.size() == 1) return w[0];
    }
    // A lone lead byte, or a pair that does not decode to a single unit, still yields a character,
    // which ClassOf puts in class 2.
    return u'?';
  }
  // For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
  if (CharLen(pos) == 2) return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text_[pos + 1] - 0xDC00);
  return c;
}

// Skips blanks to the left, then one run of a single class. In "ab cd" position 5 goes to 3, and 3
// goes to 0.
int EditCore::WordLeft(int pos) const {
  int p = CharStart(pos);
  while (p > 0 && ClassOf(CharAt(PrevChar(p))) == 0) p = PrevChar(p);
  if (p == 0) return 0;
  int cls = ClassOf(CharAt(PrevChar(p)));
  while (p > 0 && ClassOf(CharAt(PrevChar(p))) == cls) p = PrevChar(p);
  return p;
}

// Passes the run under pos and then the blanks behind it, so "ab  cd" goes from 0 to 4. The blank
// skip halts at a CR, which leaves the line break for the next call.
int EditCore::WordRight(int pos) const {
  int p = CharStart(pos);
  if (p < Length()) {
    // A line break is a word of its own: stop right after it.
    if (text_[p] == u'\r' && p + 1 < Length() && text_[p + 1] == u'\n') return p + 2;
    int cls = ClassOf(CharAt(p));
    if (cls != 0)
      while (p < Length() && ClassOf(CharAt(p)) == cls) p = NextChar(p);
  }
  while (p < Length() && ClassOf(CharAt(p)) == 0 && text_[p] != u'\r') p = NextChar(p);
  return p;
}

void EditCore::WordAt(int pos, int* a, int* b) const {
  int p = CharStart(std::clamp(pos, 0, Length()));
  // At the end of the text there is no character to classify, so the last one decides. With empty
  // text both results are 0.
  if (p == Length() && p > 0) p = PrevChar(p);
  int cls = ClassOf(CharAt(p));
  int s = p, e = p;
  while (s > 0 && ClassOf(CharAt(PrevChar(s))) == cls && text_[PrevChar(s)] != u'\n') s = PrevChar(s);
  while (e < Length() && ClassOf(CharAt(e)) == cls && text_[e] != u'\r') e = NextChar(e);
  *a = s;
  *b = e;
}

// Case folding applies to every insertion; ANSI letters only between whole
// characters, so that a trail byte is never touched.
void EditCore::Fold(std::u16string& ins) const {
  if (!(style_ & (ES_UPPERCASE | ES_LOWERCASE))) return;
  bool up = (style_ & ES_UPPERCASE) != 0;
  for (size_t i = 0; i < ins.size(); ++i) {
    char16_t c = ins[i];
    // A GBK trail byte can equal an ASCII letter: in 81 61 the second byte looks like 'a', and
    // folding it would produce a different character.
    if (ansi_ && IsGbkLead(static_cast<unsigned char>(c)) && i + 1 < ins.size()) {
      ++i;
      continue;
    }
    if (ansi_ || c < 0x80) {
      if (up && c >= 'a' && c <= 'z') ins[i] = static_cast<char16_t>(c - 'a' + 'A');
      if (!up && c >= 'A' && c <= 'Z') ins[i] = static_cast<char16_t>(c - 'A' + 'a');
    } else {
      ins[i] = up ? WideToUpper(c) : WideToLower(c);
    }
  }
}

void EditCore::SetSel(int anchor, int caret, bool scroll) {
  int len = Length();
  anchor = CharStart(std::clamp(anchor, 0, len));
  caret = CharStart(std::clamp(caret, 0, len));
  bool changed = anchor != anchor_ || caret != caret_;
  anchor_ = anchor;
  caret_ = caret;
  // Moving the selection ends the typing run, so the next typed character starts a new undo
  // record.
  typing_ = false;
  bool moved = scroll && ScrollCaretIntoView();
  if (changed || moved) Invalidate();
  UpdateCaret();
}

bool EditCore::ReplaceSel(std::u16string ins, bool undoable, bool user) {
  int a = SelMin(), b = SelMax();
  Fold(ins);
  if (!Multi()) {
    size_t cut = ins.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) ins.resize(cut);
  }
  bool truncated = false;
  // Room is measured against the text that stays: limit 10, length 8 and 3 selected units leave 5.
  // SetText does not apply the limit, so the result can be negative and is raised to 0.
  long long room = static_cast<long long>(limit_) - (Length() - (b - a));
  if (room < 0) room = 0;
  if (static_cast<long long>(ins.size()) > room) {
    // Whole characters only: a lead byte without room for its trail stays out.
    size_t keep = 0;
    while (keep < ins.size()) {
      size_t n = 1;
      if (ansi_ && IsGbkLead(static_cast<unsigned char>(ins[keep])) && keep + 1 < ins.size()) n = 2;
      if (!ansi_ && IsHigh(ins[keep]) && keep + 1 < ins.size() && IsLow(ins[keep + 1])) n = 2;
      if (static_cast<long long>(keep + n) > room) break;
      keep += n;
    }
    ins.resize(keep);
    truncated = true;
  }
  // Without automatic scrolling the text may not outgrow the window.
  bool bounded = Multi() ? !(style_ & ES_AUTOVSCROLL) && Windowed() : !(style_ & ES_AUTOHSCROLL) && Windowed();
  if (bounded && user && !ins.empty()) {
    // Drops one whole character from the end per round until the complete resulting text fits. The
    // last boundary is found by walking from the start, because GBK cannot be split reliably from
    // the end.
    while (!ins.empty()) {
      std::u16string candidate = text_;
      candidate.replace(a, b - a, ins);
      if (FitsWithoutScrolling(candidate)) break;
      size_t n = ins.size();
      size_t last = 0, p = 0;
      while (p < n) {
        last = p;
        p += (ansi_ && IsGbkLead(static_cast<unsigned char>(ins[p])) && p + 1 < n) ||
                     (!ansi_ && IsHigh(ins[p]) && p + 1 < n && IsLow(ins[p + 1]))
                 ? 2
                 : 1;
      }
      ins.resize(last);
      truncated = true;
    }
  }
  if (truncated) Notify(EN_MAXTEXT);
  // Nothing to insert and nothing selected leaves undo and modified_ alone. An empty ins with a
  // selection goes on and deletes it.
  if (ins.empty() && a == b) return false;

  if (!undoable) {
    // Typing joins one undo record while each insertion lands right behind the last. Three
    // characters typed from position 5 give undoPos_ 5 and undoInsLen_ 3, and the next must arrive
    // at 8 to be joined.
    EmptyUndo();
  } else if (user && typing_ && undoValid_ && a == b && a == undoPos_ + undoInsLen_ && !ins.empty()) {
    undoInsLen_ += static_cast<int>(ins.size());
  } else {
    undoValid_ = true;
    undoPos_ = a;
    // The removed text has to be copied before text_.replace below overwrites it.
    undoRemoved_ = text_.substr(a, b - a);
    undoInsLen_ = static_cast<int>(ins.size());
  }
  typing_ = user && undoable && !ins.empty() && a == b;
  text_.replace(a, b - a, ins);
  anchor_ = caret_ = a + static_cast<int>(ins.size());
  modified_ = true;
  layoutDirty_ = true;
  // typing_ is put back after Changed(), so nothing done to it during that call affects the run.
  bool keepTyping = typing_;
  Changed(true);
  typing_ = keepTyping;
  return true;
}

void EditCore::SetText(std::u16string text, bool notify) {
  Fold(text);
  if (!Multi()) {
    size_t cut = text.find_first_of(u"\r\n");
    if (cut != std::u16string::npos) text.resize(cut);
  }
  text_ = std::move(text);
  anchor_ = caret_ = 0;
  topLine_ = xOffset_ = 0;
  modified_ = false;
  // The undo record holds positions in the old text, so it cannot outlive it.
  EmptyUndo();
  layoutDirty_ = true;
  Changed(notify);
}

bool EditCore::Undo() {
  if (!undoValid_ || (style_ & ES_READONLY)) return false;
  int pos = std::clamp(undoPos_, 0, Length());
  int end = std::clamp(pos + undoInsLen_, pos, Length());
  std::u16string inserted = text_.substr(pos, end - pos);
  std::u16string restored = undoRemoved_;
  text_.replace(pos, end - pos, restored);
  // The undo of an undo puts the change back.
  undoRemoved_ = inserted;
  // The record now describes the reverse change at the same undoPos_. If "XY" had replaced "c",
  // undo restores "c" and records "XY" as removed with length 1, so a second undo brings "XY"
  // back. The restored text is left selected.
  undoInsLen_ = static_cast<int>(restored.size());
  anchor_ = pos;
  caret_ = pos + static_cast<int>(restored.size());
  typing_ = false;
  modified_ = true;
  layoutDirty_ = true;
  Changed(true);
  return true;
}

}  // namespace platform::edit
