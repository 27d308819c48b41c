// A default theme that writes down each virtual operation it is asked for,
// with the arguments that matter, and then does what the default theme
// does. Tests read the log where the choice or the order of operations is
// the behaviour (the command bars' tests use it too).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/themes/default_theme.h"

namespace themetest {

// Keeps a log of text entries in call order while the drawing itself still happens. Each override
// adds its entry first and then calls the base class by its qualified name, so an operation that
// the base reaches through a virtual call is logged after the one that led to it. Overrides with a
// plain name and id go through Note, which can leave out measuring calls; the others format their
// own arguments and add them directly. A test runs some drawing and then collects the entries with
// Take.
class RecordingTheme : public CKTDefaultTheme {
 public:
  std::vector<std::string> calls;
  // Only the operations that draw are written down when set.
  bool drawingOnly = true;

  // The swap leaves the log empty, so each call returns just what was added since the last one.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  CSize DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) override {
    Note("DrawControlPopupParent", Id(pControl), bDraw);
    // The qualified call is needed: an unqualified one would come back to this override without
    // end. The base's size is returned unchanged, so layout is the same as without the log.
    return CKTDefaultTheme::DrawControlPopupParent(pDC, pControl, bDraw);
  }
  CSize DrawControlToolBarParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) override {
    Note("DrawControlToolBarParent", Id(pControl), bDraw);
    return CKTDefaultTheme::DrawControlToolBarParent(pDC, pControl, bDraw);
  }
  void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rc) override {
    Note("DrawSplitButtonFrame", Id(pControl), TRUE);
    CKTDefaultTheme::DrawSplitButtonFrame(pDC, pControl, rc);
  }
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override {
    // A bar is logged with id 0, giving "FillCommandBarEntry(0)", so the entry does not tell which
    // bar was filled.
    Note("FillCommandBarEntry", 0, TRUE);
    CKTDefaultTheme::FillCommandBarEntry(pDC, pBar);
  }
  void DrawControlEntry(CDC* pDC, CKTControl* pControl) override {
    Note("DrawControlEntry", Id(pControl), TRUE);
    CKTDefaultTheme::DrawControlEntry(pDC, pControl);
  }
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                     int nBarType, int nBarPosition) override {
    std::ostringstream s;
    // The rectangle is left out, and a BOOL prints as a number: a hot, enabled item might read
    // "DrawRectangle(1,0,1,0,0,0,0)".
    s << "DrawRectangle(" << nSelected << "," << nPressed << "," << bEnabled << "," << nChecked << "," << bPopuped
      << "," << nBarType << "," << nBarPosition << ")";
    calls.push_back(s.str());
    CKTDefaultTheme::DrawRectangle(pDC, rc, nSelected, nPressed, bEnabled, nChecked, bPopuped, nBarType,
                                   nBarPosition);
  }
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) override {
    Note("DrawCommandBarGripper", 0, bDraw);
    return CKTDefaultTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
  }
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl, BOOL bDraw) override {
    Note("DrawCommandBarSeparator", Id(pControl), bDraw);
    return CKTDefaultTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
  }
  void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected, int nPressed,
                 BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL bToolBarImage) override {
    std::ostringstream s;
    // Position and size only, as in "DrawImage(4,3,16x16)"; the state arguments are not in the
    // entry.
    s << "DrawImage(" << pt.x << "," << pt.y << "," << sz.cx << "x" << sz.cy << ")";
    calls.push_back(s.str());
    CKTDefaultTheme::DrawImage(pDC, pt, sz, pImage, nSelected, nPressed, bEnabled, nChecked, bPopuped,
                               bToolBarImage);
  }
  void DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override {
    std::ostringstream s;
    // The colour prints as a decimal COLORREF with red in the lowest byte: RGB(200, 0, 0) reads
    // 200 and RGB(0, 0, 255) reads 16711680.
    s << "DrawCheckMark(" << clr << ")";
    calls.push_back(s.str());
    CKTDefaultTheme::DrawCheckMark(pDC, rc, bEnabled, clr);
  }
  void DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override {
    std::ostringstream s;
    s << "DrawRadioCheckMark(" << clr << ")";
    calls.push_back(s.str());
    CKTDefaultTheme::DrawRadioCheckMark(pDC, rc, bEnabled, clr);
  }
  void DrawControlPopupGlyph(CDC* pDC, CKTControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
                             BOOL bEnabled, BOOL bVertical) override {
    std::ostringstream s;
    s << "DrawControlPopupGlyph(" << pt.x << "," << pt.y << ")";
    calls.push_back(s.str());
    CKTDefaultTheme::DrawControlPopupGlyph(pDC, pControl, pt, bSelected, bPopuped, bEnabled, bVertical);
  }

 private:
  // A null control gives 0, the same id the bar operations use.
  static int Id(CKTControl* pControl) { return pControl ? pControl->GetID() : 0; }
  void Note(const char* name, int id, BOOL bDraw) {
    // With drawingOnly cleared, measuring calls are logged too, but the entry does not hold bDraw,
    // so the two kinds look alike.
    if (drawingOnly && !bDraw) return;
    std::ostringstream s;
    s << name << "(" << id << ")";
    calls.push_back(s.str());
  }
};

}  // namespace themetest
