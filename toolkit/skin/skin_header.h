// The skin object of header controls (the column headers of list views
// among them): item backgrounds with hot and pressed states from the
// skin's HEADER class, images, sort arrows and captions, owner-drawn items
// through WM_DRAWITEM, and the trailing strip after the last item. With a
// filter bar the control draws the lower half itself.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// The common-controls version from which a header shows a filter bar.
inline constexpr DWORD kSkinComCtlVersionFilterBar = 0x50050;

// Where a sort arrow goes: after the caption, kept at most at right - 12
// and at least at left + 6.
int KTSkinHeaderSortArrowX(int left, int right, int captionWidth, int cxEdge);

class CKTSkinObjectHeader : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectHeader();
  static CKTSkinObject* Create() { return new CKTSkinObjectHeader; }
  int GetHotItem() const { return m_nHotItem; }
  BOOL IsPressed() const { return m_bPressed; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Paint(CDC* pDC);
  void DrawItemContent(CDC* pDC, int index, CRect rect, int state);
  int HitTestItem(CPoint pt, UINT* flags) const;
  void OnMouseAt(CPoint pt);

  BOOL m_bPressed = FALSE;
  int m_nHotItem = -1;
};
