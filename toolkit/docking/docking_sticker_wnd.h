// A docking sticker: a small shaped popup with arrow images that a drag
// with stickers shows, four single arrows near the edges of the docking
// area and a cross over the group under the cursor. The arrow under the
// cursor lights up and chooses the side; the cross's centre chooses a tab.
#pragma once

#include "platform/afx/afx_win.h"

class CKTDockingPaneContext;

class CKTDockingPaneContextStickerWnd : public CWnd {
 public:
  CKTDockingPaneContextStickerWnd(CKTDockingPaneContext* pContext, int nCode)
      : m_pContext(pContext), m_nCode(nCode) {}

  BOOL CreateSticker(CWnd* pParent, const CRect& rc);
  // The part under a screen point (a sticker code bit), or 0.
  int StickerHitTest(CPoint ptScreen);
  // Every part the code holds, the highlighted one lit.
  void DrawSticker(CDC* pDC);

  int GetCode() const { return m_nCode; }
  int GetHighlight() const { return m_nHighlight; }
  void SetHighlight(int nPart);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

 private:
  // bHitImages: the cross's normal images at their places, as the hit
  // test uses them (the single arrows of the second style included).
  void DrawPart(CDC* pDC, int nPart, BOOL bHighlight, BOOL bHitImages);

  CKTDockingPaneContext* m_pContext;
  int m_nCode;
  int m_nHighlight = 0;
};
