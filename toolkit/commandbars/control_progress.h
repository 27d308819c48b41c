// CKTControlProgress: a progress bar in a toolbar or popup bar. Its range
// and position are the progress base's; the progress painter of the
// control's paint manager draws it over the control's rectangle. Clicks do
// nothing outside customise mode.
#pragma once

#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/progress_base.h"

class CKTControlProgress : public CKTControl, public CKTProgressBase {
  DECLARE_SERIAL(CKTControlProgress)

 public:
  // Width 100.
  CKTControlProgress();

  // (width, height when set, else the painter's bar height).
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // "Min", "Max" and "Pos" after the control's own keys.
  void DoPropExchange(CKTPropExchange* pPX) override;
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  // Only the customise drag of a movable control.
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;

  // ---- The progress base's questions
  CRect GetProgressRect() override { return GetRect(); }
  void RedrawProgress() override { RedrawParent(FALSE); }
  CKTProgressPaintManager* GetProgressPaintManager() override;
};
