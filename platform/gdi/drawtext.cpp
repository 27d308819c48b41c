// DrawText and DrawTextEx: formatted text in a rectangle. The text is laid
// out in UTF-16 (the narrow forms decode GBK first and keep each unit's byte
// offset), so line breaks and ellipses can only fall between whole
// characters, and a trail byte 0x5C never reads as a path separator.
// Widths come from the same extents TextOut draws with, so DT_CALCRECT
// matches the pixels drawn.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/gbk_units.h"
#include "platform/base/thread_state.h"
#include "platform/gdi/drawtext_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"
#include "platform/kernel/modules.h"

namespace platform {

bool BreaksAlone(char16_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) ||
         (c >= 0x3100 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

namespace {

// Punctuation that may not start a line, and that may not end one.
bool NoLineStart(char16_t c) {
  static const char16_t kSet[] = u"，。、；：？！）」』】》〉〕］｝”’…—·．,.;:?!)]}%";
  return c && std::char_traits<char16_t>::find(kSet, std::char_traits<char16_t>::length(kSet), c);
}
bool NoLineEnd(char16_t c) {
  static const char16_t kSet[] = u"（「『【《〈〔［｛“‘([{";
  return c && std::char_traits<char16_t>::find(kSet, std::char_traits<char16_t>::length(kSet), c);
}

bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

TextMeasure::TextMeasure(DcObj& dc, int tabWidth, bool expandTabs) : dc_(dc), tab_(tabWidth), expand_(expandTabs) {}

std::vector<int> TextMeasure::Extents(const std::u16string& s, int from, int to) const {
  std::vector<int> out;
  out.reserve((size_t)std::max(0, to - from));
  int x = 0;
  int i = from;
  while (i < to) {
    if (expand_ && s[i] == '\t') {
      x = tab_ > 0 ? (x / tab_ + 1) * tab_ : x;
      out.push_back(x);
      ++i;
      continue;
    }
    int j = i;
    while (j < to && !(expand_ && s[j] == '\t')) ++j;
    const size_t at = out.size();
    out.resize(at + (size_t)(j - i));
    const int run = TextExtentLocked(dc_, s.data() + i, j - i, out.data() + at);
    for (size_t k = at; k < out.size(); ++k) out[k] += x;
    x += run;
    i = j;
  }
  return out;
}

int TextMeasure::Width(const std::u16string& s, int from, int to) const {
  if (to <= from) return 0;
  if (!expand_ || std::char_traits<char16_t>::find(s.data() + from, (size_t)(to - from), u'\t') == nullptr)
    return TextExtentLocked(dc_, s.data() + from, to - from, nullptr);
  return Extents(s, from, to).back();
}

namespace {

constexpr char16_t kEllipsis[] = u"...";

struct Line {
  std::u16string text;
  std::vector<int> src;        // source unit of each display unit
  std::vector<int> underline;  // display indices to underline
  int srcEnd = 0;              // source units consumed through this line
  int width = 0;  // measured only where the format needs it
  bool ellipsized = false;
};

// The lines of one layout, in buffers kept from one layout to the next: a
// line taken again keeps the room of its text and tables.
class LineList {
 public:
  void Clear() { count_ = 0; }
  // A new empty line at the end.
  Line& Add() {
    if (count_ == all_.size()) all_.emplace_back();
    Line& l = all_[count_++];
    l.text.clear();
    l.src.clear();
    l.underline.clear();
    l.srcEnd = 0;
    l.width = 0;
    l.ellipsized = false;
    return l;
  }
  void push_back(Line&& l) { Add() = std::move(l); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Line& operator[](size_t i) const { return all_[i]; }
  const Line& back() const { return all_[count_ - 1]; }
  const Line* begin() const { return all_.data(); }
  const Line* end() const { return all_.data() + count_; }

 private:
  std::vector<Line> all_;
  size_t count_ = 0;
};

class Formatter {
 public:
  Formatter(DcObj& dc, UINT fmt, int tabWidth, int maxWidth, const TEXTMETRICW& tm)
      : fmt_(fmt), max_(maxWidth), tm_(tm), m_(dc, tabWidth, (fmt & DT_EXPANDTABS) != 0) {}

  // Lays out the whole text (UTF-16, with `srcOf` giving each unit's offset
  // in the caller's string and `srcLen` its total length) into `lines`.
  void Run(const std::u16string& text, const std::vector<int>& srcOf, int srcLen, LineList& lines) {
    lines.Clear();
    bool single = fmt_ & DT_SINGLELINE;
    size_t i = 0;
    while (true) {
      size_t end = i;
      if (!single)
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      else
        end = text.size();
      size_t next = end;
      if (next < text.size() && text[next] == '\r') ++next;
      if (next < text.size() && text[next] == '\n') ++next;
      int consumed = next < text.size() ? srcOf[next] : srcLen;
      if ((fmt_ & DT_WORDBREAK) && !single) {
        Line para;
        Strip(text, srcOf, i, end, para);
        Wrap(para, consumed, lines);
      } else {
        Line& para = lines.Add();
        Strip(text, srcOf, i, end, para);
        para.srcEnd = consumed;
        Finish(para);
      }
      if (next >= text.size()) break;
      i = next;
    }
  }

  const TextMeasure& measure() const { return m_; }

 private:
  // One source line without its prefix marks, into the empty line `l`.
  void Strip(const std::u16string& t, const std::vector<int>& srcOf, size_t from, size_t to, Line& l) {
    l.text.reserve(to - from);
    l.src.reserve(to - from);
    const bool prefixes = !(fmt_ & DT_NOPREFIX);
    size_t k = from;
    while (k < to) {
      // The run up to the next mark goes across whole.
      size_t mark = to;
      if (prefixes)
        if (const char16_t* at = std::char_traits<char16_t>::find(t.data() + k, to - k, u'&')) mark = at - t.data();
      l.text.append(t, k, mark - k);
      l.src.insert(l.src.end(), srcOf.begin() + k, srcOf.begin() + mark);
      if (mark >= to) break;
      if (mark + 1 < to && t[mark + 1] == '&') {
        // "&&" shows one "&".
        l.text += u'&';
        l.src.push_back(srcOf[mark + 1]);
        k = mark + 2;
      } else {
        // The next character is underlined; a lone mark at the end shows
        // nothing.
        if (mark + 1 < to) l.underline.push_back((int)l.text.size());
        k = mark + 1;
      }
    }
  }

  bool CanBreakBefore(const std::u16string& s, int k) const {
    if (k <= 0 || k >= (int)s.size()) return false;
    char16_t a = s[k - 1], b = s[k];
    if (IsTrail(b)) return false;
    if (IsSpace(a) && !IsSpace(b)) return true;
    if (fmt_ & DT_NOFULLWIDTHCHARBREAK) return false;
    if ((BreaksAlone(a) || BreaksAlone(b)) && !IsSpace(b)) return !NoLineStart(b) && !NoLineEnd(a);
    return false;
  }

  Line Slice(const Line& p, int from, int to) {
    Line l;
    l.text = p.text.substr((size_t)from, (size_t)(to - from));
    l.src.assign(p.src.begin() + from, p.src.begin() + to);
    for (int u : p.underline)
      if (u >= from && u < to) l.underline.push_back(u - from);
    return l;
  }

  void Wrap(const Line& p, int consumed, LineList& out) {
    int n = (int)p.text.size();
    if (n == 0) {
      Line l = p;
      l.srcEnd = consumed;
      out.push_back(std::move(l));
      return;
    }
    int start = 0;
    while (start < n) {
      std::vector<int> ext = m_.Extents(p.text, start, n);
      // The first unit that overflows.
      int over = n;
      for (int k = start; k < n; ++k)
        if (ext[(size_t)(k - start)] > max_ && !IsSpace(p.text[k])) {
          over = k;
          break;
        }
      int brk = n;
      if (over < n) {
        brk = -1;
        for (int k = over; k > start; --k)
          if (CanBreakBefore(p.text, k)) {
            brk = k;
            break;
          }
        if (brk < 0) {
          if ((fmt_ & DT_EDITCONTROL) && !(fmt_ & DT_WORD_ELLIPSIS)) {
            // As an edit control wraps: the word is cut where the line ends.
            brk = std::max(over, start + 1);
            if (brk < n && IsTrail(p.text[brk])) ++brk;
          } else {
            // A word longer than the line stays whole on a line of its own;
            // with DT_WORD_ELLIPSIS its end gives way to an ellipsis. The
            // search starts past the line's first unit: a break right at the
            // start (a space before it) would give an empty line and never
            // move on.
            int e = std::max(over, start + 1);
            while (e < n && !CanBreakBefore(p.text, e)) ++e;
            brk = e;
          }
        }
      }
      // Every line takes at least one unit, so the loop always ends.
      assert(brk > start);
      int lineEnd = brk;
      while (lineEnd > start && IsSpace(p.text[lineEnd - 1]) && brk < n) --lineEnd;
      int next = brk;
      while (next < n && p.text[next] == ' ' && brk < n) ++next;
      Line l = Slice(p, start, lineEnd);
      l.srcEnd = next < n ? p.src[(size_t)next] : consumed;
      Finish(l);
      out.push_back(std::move(l));
      start = next;
    }
  }

  // A line's width is measured where something depends on it: the
  // rectangle measured, a centred or right-aligned line, an ellipsis.
  bool WidthNeeded() const {
    return (fmt_ & (DT_CALCRECT | DT_CENTER | DT_RIGHT | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
  }

  void Finish(Line& l) {
    if (!WidthNeeded()) return;
    l.width = m_.Width(l.text, 0, (int)l.text.size());
    if (l.width <= max_ || !(fmt_ & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))) return;
    if (fmt_ & DT_PATH_ELLIPSIS) {
      size_t sep = l.text.find_last_of(u"\\/");
      if (sep != std::u16string::npos && sep > 0) {
        PathEllipsis(l, (int)sep);
        return;
      }
    }
    EndEllipsis(l);
  }

  // The longest start of the line that fits with "..." after it.
  void EndEllipsis(Line& l) {
    int dots = m_.Width(kEllipsis, 0, 3);
    std::vector<int> ext = m_.Extents(l.text, 0, (int)l.text.size());
    int keep = 0;
    for (int k = 1; k <= (int)l.text.size(); ++k) {
      if (ext[(size_t)k - 1] + dots > max_) break;
      if (k < (int)l.text.size() && IsTrail(l.text[k])) continue;
      keep = k;
    }
    Cut(l, keep, (int)l.text.size());
  }

  // Keeps the last path element whole and as much of the start as fits:
  // "C:\Program Files\App\file.txt" becomes "C:\Progr...\file.txt".
  void PathEllipsis(Line& l, int sep) {
    int dots = m_.Width(kEllipsis, 0, 3);
    int tail = m_.Width(l.text, sep, (int)l.text.size());
    if (dots + tail > max_) {
      // Not even the name fits: "...\name" cut at its end.
      Cut(l, 0, sep);
      l.ellipsized = false;
      EndEllipsis(l);
      l.ellipsized = true;
      return;
    }
    std::vector<int> ext = m_.Extents(l.text, 0, sep);
    int keep = 0;
    for (int k = 1; k <= sep; ++k) {
      if (ext[(size_t)k - 1] + dots + tail > max_) break;
      if (k < sep && IsTrail(l.text[k])) continue;
      keep = k;
    }
    Cut(l, keep, sep);
  }

  // Replaces display units [from, to) by "...".
  void Cut(Line& l, int from, int to) {
    int srcAt = from < (int)l.src.size() ? l.src[(size_t)from] : (l.src.empty() ? 0 : l.src.back());
    l.text = l.text.substr(0, (size_t)from) + kEllipsis + l.text.substr((size_t)to);
    std::vector<int> src(l.src.begin(), l.src.begin() + from);
    src.insert(src.end(), 3, srcAt);
    src.insert(src.end(), l.src.begin() + to, l.src.end());
    l.src = std::move(src);
    std::vector<int> ul;
    for (int u : l.underline) {
      if (u < from) ul.push_back(u);
      else if (u >= to) ul.push_back(u - (to - from) + 3);
    }
    l.underline = std::move(ul);
    l.width = m_.Width(l.text, 0, (int)l.text.size());
    l.ellipsized = true;
  }

  UINT fmt_;
  int max_;
  TEXTMETRICW tm_;
  TextMeasure m_;
};

struct Source {
  std::u16string text;
  std::vector<int> srcOf;
  int srcLen = 0;
};

void FromWide(const char16_t* s, int cch, Source& r) {
  r.text.assign(s, (size_t)cch);
  r.srcOf.resize((size_t)cch);
  for (int i = 0; i < cch; ++i) r.srcOf[(size_t)i] = i;
  r.srcLen = cch;
}

void FromGbk(const char* s, int cch, Source& r) {
  // A byte gives at most one UTF-16 unit: the room is made once and cut to
  // what the text took.
  r.text.resize((size_t)cch);
  r.srcOf.resize((size_t)cch);
  size_t k = 0;
  for (int pos = 0; pos < cch;) {
    const unsigned char b = (unsigned char)s[pos];
    if (b > 0 && b < 0x80) {  // ASCII is its own code point
      r.text[k] = (char16_t)b;
      r.srcOf[k++] = pos++;
      continue;
    }
    const int n = GbkUnitAt(s, pos, cch);
    char16_t w[4];  // a character takes at most four bytes, a unit each
    size_t units = GbkToUtf16(std::string_view(s + pos, (size_t)n), w);
    if (!units) w[units++] = u'?';
    for (size_t j = 0; j < units; ++j) {
      r.text[k] = w[j];
      r.srcOf[k++] = pos;
    }
    pos += n;
  }
  r.text.resize(k);
  r.srcOf.resize(k);
  r.srcLen = cch;
}

// The decoded text and the lines of one DrawText call, kept by the thread so
// that drawing a caption allocates nothing once they have grown.
struct LayoutBuffers {
  Source src;
  LineList lines;
};

using ScratchLayout = platform::ThreadScratch<LayoutBuffers>;

// The tab width in logical units for the format and parameters.
int TabWidth(UINT fmt, const DRAWTEXTPARAMS* dtp, const TEXTMETRICW& tm) {
  int chars = 8;
  if (fmt & DT_TABSTOP) chars = (int)((fmt >> 8) & 0xFF);
  if (dtp && dtp->iTabLength > 0) chars = dtp->iTabLength;
  return chars * tm.tmAveCharWidth;
}

int Core(HDC hdc, const Source& src, LineList& lines, LPRECT rc, UINT fmt, DRAWTEXTPARAMS* dtp,
         std::u16string* modified) {
  // The DC stays locked for the whole call: the lines are measured and
  // drawn in its font without finding it again for each measure and draw.
  // The lock reads the DC's state; it is readied for drawing only before
  // something is drawn, so that measuring keeps a page of vectors as it is.
  DcLock dc(hdc, DcLock::kState);
  if (!dc) return 0;
  TEXTMETRICW tm{};
  TextMetricsOf(*dc, &tm);
  const COLORREF ink = dc->st.textColor;
  int tab = TabWidth(fmt, dtp, tm);
  if (fmt & DT_TABSTOP) fmt &= ~0xFF00u;  // those bits held the tab size
  int lm = dtp ? dtp->iLeftMargin : 0, rm = dtp ? dtp->iRightMargin : 0;
  if (dtp) dtp->uiLengthDrawn = 0;
  int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  bool calc = fmt & DT_CALCRECT;
  int width = rc->right - rc->left - lm - rm;
  Formatter f(*dc, fmt, tab, width, tm);
  f.Run(src.text, src.srcOf, src.srcLen, lines);
  int total = lineH * (int)lines.size();
  if (modified && lines.size() == 1 && lines[0].ellipsized) *modified = lines[0].text;
  if (calc) {
    if (src.text.empty() && !(fmt & DT_SINGLELINE)) {
      // An empty text measures as an empty rectangle; only the single-line
      // form keeps a line's height.
      rc->right = rc->left + lm + rm;
      rc->bottom = rc->top;
      return lineH;
    }
    int maxW = 0;
    for (auto& l : lines) maxW = std::max(maxW, l.width);
    rc->right = rc->left + lm + maxW + rm;
    rc->bottom = rc->top + total;
    if (dtp) dtp->uiLengthDrawn = (UINT)(lines.empty() ? 0 : lines.back().srcEnd);
    return total;
  }
  bool single = fmt & DT_SINGLELINE;
  int y = rc->top;
  if (single && (fmt & DT_VCENTER)) y = rc->top + (rc->bottom - rc->top - lineH) / 2;
  else if (single && (fmt & DT_BOTTOM)) y = rc->bottom - lineH;

  // The alignment the lines are placed for, whatever the DC's is.
  const UINT align = TA_LEFT | TA_TOP | ((fmt & DT_RTLREADING) ? TA_RTLREADING : 0);
  UINT eto = (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  if (fmt & DT_RTLREADING) eto |= ETO_RTLREADING;
  int drawnTo = 0;
  int startY = y;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    if ((fmt & DT_EDITCONTROL) && li > 0 && y + lineH > rc->bottom) break;
    drawnTo = l.srcEnd;
    int left = rc->left + lm, right = rc->right - rm;
    int x = left;
    if (fmt & DT_CENTER) x = left + (right - left - l.width) / 2;
    else if (fmt & DT_RIGHT) x = right - l.width;
    bool visible = (fmt & DT_NOCLIP) || (y < rc->bottom && y + lineH > rc->top);
    if (visible && !(fmt & DT_PREFIXONLY)) {
      int n = (int)l.text.size();
      dc.ReadyToDraw();
      if (!(fmt & DT_EXPANDTABS)) {
        TextOutLocked(dc, x, y, eto, rc, l.text.data(), n, align);
      } else {
        std::vector<int> ext = f.measure().Extents(l.text, 0, n);
        int k = 0;
        while (k < n) {
          if (l.text[k] == '\t') {
            ++k;
            continue;
          }
          int e = k;
          while (e < n && l.text[e] != '\t') ++e;
          int sx = x + (k > 0 ? ext[(size_t)k - 1] : 0);
          TextOutLocked(dc, sx, y, eto, rc, l.text.data() + k, e - k, align);
          k = e;
        }
      }
    }
    if (visible && !(fmt & DT_HIDEPREFIX) && !l.underline.empty()) {
      std::vector<int> ext = f.measure().Extents(l.text, 0, (int)l.text.size());
      dc.ReadyToDraw();
      if (dc->surf) {
        Canvas cv(dc);
        int uy = y + tm.tmAscent + 1;
        for (int u : l.underline) {
          if (u >= (int)l.text.size()) continue;
          int x0 = x + (u > 0 ? ext[(size_t)u - 1] : 0), x1 = x + ext[(size_t)u];
          RECT ur{x0, uy, x1, uy + 1};
          if (!(fmt & DT_NOCLIP)) {
            ur.left = std::max(ur.left, rc->left);
            ur.right = std::min(ur.right, rc->right);
            if (ur.top < rc->top || ur.bottom > rc->bottom) continue;
          }
          cv.Fill(ur, ink);
        }
      }
    }
    y += lineH;
  }
  if (dtp) dtp->uiLengthDrawn = (UINT)drawnTo;
  if (single && (fmt & (DT_VCENTER | DT_BOTTOM))) return startY - rc->top + lineH;
  return total;
}

}  // namespace
}  // namespace platform

using namespace platform;

namespace {

// A count of 0 (or no text) measures and draws nothing and leaves the
// rectangle as it was; an empty string ("" with -1) is one empty line.
bool NothingToLayOut(const void* text, int cch, const RECT* rc) { return !rc || !text || cch == 0; }

}  // namespace

int DrawTextExW(HDC hdc, LPWSTR text, int cch, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS dtp) {
  if (NothingToLayOut(text, cch, rc)) return 0;
  if (cch < 0) cch = (int)std::char_traits<char16_t>::length(text);
  ScratchLayout layout;
  FromWide(text, cch, layout->src);
  std::u16string mod;
  bool wantMod = (fmt & DT_MODIFYSTRING) && (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS));
  int h = Core(hdc, layout->src, layout->lines, rc, fmt, dtp, wantMod ? &mod : nullptr);
  if (wantMod && !mod.empty()) {
    // The caller's buffer has room for the text plus four units.
    size_t n = std::min(mod.size(), (size_t)cch + 4);
    memcpy(text, mod.data(), n * sizeof(char16_t));
    text[n] = 0;
  }
  return h;
}

int DrawTextExA(HDC hdc, LPSTR text, int cch, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS dtp) {
  if (NothingToLayOut(text, cch, rc)) return 0;
  if (cch < 0) cch = (int)strlen(text);
  ScratchLayout layout;
  FromGbk(text, cch, layout->src);
  std::u16string mod;
  bool wantMod = (fmt & DT_MODIFYSTRING) && (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS));
  int h = Core(hdc, layout->src, layout->lines, rc, fmt, dtp, wantMod ? &mod : nullptr);
  if (wantMod && !mod.empty()) {
    std::string g = Utf16ToGbk(mod);
    size_t n = std::min(g.size(), (size_t)cch + 4);
    memcpy(text, g.data(), n);
    text[n] = 0;
  }
  return h;
}

int DrawTextW(HDC hdc, LPCWSTR text, int cch, LPRECT rc, UINT fmt) {
  return DrawTextExW(hdc, const_cast<LPWSTR>(text), cch, rc, fmt, nullptr);
}

int DrawTextA(HDC hdc, LPCSTR text, int cch, LPRECT rc, UINT fmt) {
  return DrawTextExA(hdc, const_cast<LPSTR>(text), cch, rc, fmt, nullptr);
}
