// The skin object of common-controls toolbars ("ToolbarWindow32", not the
// toolkit's own command bars), painted from the skin's TOOLBAR class. It
// keeps the toolbar's custom-draw conversation with the parent
// (NM_CUSTOMDRAW with NMTBCUSTOMDRAW), draws faces, split buttons, images
// (normal, hot, disabled, embossed or desaturated), captions and drop-down
// arrows, and leaves toolbars inside four shell bands to themselves.
#pragma once

#include <map>

#include "platform/comctl/toolbar.h"
#include "toolkit/skin/skin_object_frame.h"

class CKTSkinObjectToolBar : public CKTSkinObjectFrame {
 public:
  enum ImageListKind { imagesNormal = 0, imagesHot = 1, imagesDisabled = 2 };
  CKTSkinObjectToolBar();
  static CKTSkinObject* Create() { return new CKTSkinObjectToolBar; }

  LRESULT SendCustomDraw(DWORD stage, NMTBCUSTOMDRAW* nmtb);
  HIMAGELIST GetImageList(int kind) const;
  bool HasSplitArrow(const TBBUTTON& button) const;
  bool HasDropArrow(const TBBUTTON& button) const;
  bool HasButtonImage(const TBBUTTON& button) const;
  // Whether the list's images carry alpha: examined once per list (common
  // controls 6.0 and later only); an empty list has none.
  bool IsAlphaImageList(HIMAGELIST list);
  // The toolbar sits in one of the shell bands that keep its own look.
  bool IsSpecialParent();
  size_t GetAlphaCacheSize() const { return m_alphaCache.size(); }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
  void Paint(CDC* pDC);
  void UpdateToolRects();
  void DrawButtons(CDC* pDC);
  void DrawButton(CDC* pDC, int index, const TBBUTTON& button, const CRect& rect);
  void DrawButtonImage(CDC* pDC, const TBBUTTON& button, int x, int y, bool enabled, bool hot, bool checked);
  void DrawEmbossed(CDC* pDC, HIMAGELIST list, int index, int x, int y);
  CString GetButtonText(int command) const;

  int m_nSpecialParent = -1;  // -1 not yet known, 0 no, 1 yes
  std::map<HIMAGELIST, bool> m_alphaCache;
};
