// The toolkit's process-wide cache of what many painters need: a snapshot
// of colours, a few system metrics, cursors, the fonts derived from the
// system's menu font, and the version flags.
#pragma once

#include "platform/afx/afx_win.h"

// Cursor resources the cache loads through the resource manager.
#define KT_CURSOR_DRAG_COPY 9308
#define KT_CURSOR_DRAG_MOVE 9309
#define KT_CURSOR_DRAG_NONE 9310
#define KT_CURSOR_SPLIT_HORIZONTAL 9970
#define KT_CURSOR_SPLIT_VERTICAL 9971
#define KT_CURSOR_HAND 9973

class CKTAuxData {
 public:
  CKTAuxData();
  virtual ~CKTAuxData();
  CKTAuxData(const CKTAuxData&) = delete;
  CKTAuxData& operator=(const CKTAuxData&) = delete;

  void UpdateSysColors();
  void UpdateSysMetrics();
  BOOL LoadSysCursors();
  void SetResourceModule(HMODULE hModule);
  BOOL UpdateSysFonts(LPCSTR lpszFaceName = nullptr, LPCSTR lpszVertFaceName = nullptr);
  BOOL SetGlobalFont(LPCSTR lpszFaceName, LPCSTR lpszVertFaceName = nullptr) {
    return UpdateSysFonts(lpszFaceName, lpszVertFaceName);
  }
  BOOL UseTahomaFont(BOOL bUseTahomaFont);
  BOOL SetMenuFont(CFont* pFont, CFont* pFontVert = nullptr);
  static BOOL FontExists(LPCSTR lpszFaceName);
  BOOL CreateFont(const LOGFONT& lf, CFont* pFont, long lfWeight = -1, BYTE lfUnderline = 0xFF,
                  long lfOrientation = -1, long lfEscapement = -1);
  void FreeSysFonts();

  // The colour manager's colours, in the order of the snapshot: face,
  // shadow, dark shadow, 3D highlight, 3D light, button text, grey text,
  // selection (highlight), its text, menu, menu text, window, window frame,
  // window text, the two caption colours and their gradient ends, the two
  // caption texts.
  COLORREF colorFace, colorShadow, colorDarkShadow, colorHighlightEdge, colorLightEdge, colorButtonText,
      colorGrayText, colorSelection, colorSelectionText, colorMenu, colorMenuText, colorWindow,
      colorWindowFrame, colorWindowText, colorActiveCaption, colorInactiveCaption, colorActiveCaptionEnd,
      colorInactiveCaptionEnd, colorActiveCaptionText, colorInactiveCaptionText;
  COLORREF colorDerived[20];  // indices 30 to 49

  HCURSOR cursorDragNone, cursorDragCopy, cursorDragMove, cursorHand, cursorSplitHorizontal,
      cursorSplitVertical, cursorMove;

  int smallIconWidth, smallIconHeight, buttonWidth, buttonHeight, hScrollThumbWidth, vScrollThumbHeight,
      menuBarHeight;

  CFont fontNormal, fontBold, fontUnderline, fontVertical, fontVerticalBold, fontIconTitle, fontIconTitleBold,
      fontMarlett, fontStatus, fontSmallCaption;

  BOOL isWin95, isWin98, isWinNT4, isWin2000, isWinXP;
  BOOL preferTahoma = FALSE;
  // Two flags kept in the snapshot's layout that nothing reads.
  BOOL spareFlagOff = FALSE;
  BOOL spareFlagOn = TRUE;
  DWORD commonControlsVersion = (DWORD)-1;
};

CKTAuxData* GetAuxData();

CString GetToolkitVersion(BOOL bShort = FALSE);
