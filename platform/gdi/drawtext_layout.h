// Text measuring for DrawText: extents of UTF-16 runs in logical units with
// tabs expanded to fixed stops, in the font of a DC the caller keeps locked.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdidefs.h"

namespace platform {

struct DcObj;

class TextMeasure {
 public:
  // tabWidth: the distance between tab stops (logical units); with
  // expandTabs false a tab is an ordinary character. The DC stays locked
  // while the measure is used.
  TextMeasure(DcObj& dc, int tabWidth, bool expandTabs);
  // The extent of s[from, from + k + 1) for each k, measured from `from`.
  std::vector<int> Extents(const std::u16string& s, int from, int to) const;
  int Width(const std::u16string& s, int from, int to) const;

 private:
  DcObj& dc_;
  int tab_;
  bool expand_;
};

// Characters the platform breaks lines around (CJK ideographs, kana,
// hangul, full-width forms and punctuation).
bool BreaksAlone(char16_t c);

}  // namespace platform
