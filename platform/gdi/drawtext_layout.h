// Text measuring shared by DrawText and the tabbed-text functions: extents
// of UTF-16 runs in logical units with tabs expanded to fixed stops.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdidefs.h"

namespace platform {

class TextMeasure {
 public:
  // tabWidth: the distance between tab stops (logical units); with
  // expandTabs false a tab is an ordinary character.
  TextMeasure(HDC hdc, int tabWidth, bool expandTabs);
  // The extent of s[from, from + k + 1) for each k, measured from `from`.
  std::vector<int> Extents(const std::u16string& s, int from, int to) const;
  int Width(const std::u16string& s, int from, int to) const;

 private:
  HDC hdc_;
  int tab_;
  bool expand_;
};

// Characters the platform breaks lines around (CJK ideographs, kana,
// hangul, full-width forms and punctuation).
bool BreaksAlone(char16_t c);

}  // namespace platform
