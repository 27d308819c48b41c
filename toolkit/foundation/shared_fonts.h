// The toolkit's process-wide cache of what many painters need: a snapshot
// of colours, a few system metrics, cursors, the fonts derived from the
// system's menu font, and the version flags.
#pragma once

#include "platform/afx/afx_win.h"

// Cursor resources the cache loads through the resource manager.
#define KT_IDC_DRAG_COPY 9308
#define KT_IDC_DRAG_MOVE 9309
#define KT_IDC_DRAG_NONE 9310
#define KT_IDC_SPLIT_HORZ 9970
#define KT_IDC_SPLIT_VERT 9971
#define KT_IDC_HAND 9973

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

  // Colours, in the order of the snapshot.
  COLORREF clr3DFace, clr3DShadow, clr3DDkShadow, clr3DHilight, clr3DLight, clrBtnText, clrGrayText,
      clrHighlight, clrHighlightText, clrMenu, clrMenuText, clrWindow, clrWindowFrame, clrWindowText,
      clrActiveCaption, clrInActiveCaption, clrGradientActiveCap, clrGradientInActiveCap, clrActiveCaptText,
      clrInactiveCaptText;
  COLORREF clrDerived[20];  // indices 30 to 49

  HCURSOR hcurDragNone, hcurDragCopy, hcurDragMove, hcurHand, hcurHSplitBar, hcurVSplitBar, hcurMove;

  int cxSmIcon, cySmIcon, cxSize, cySize, cxHThumb, cyVThumb, cyMenuItem;

  CFont font, fontBold, fontULine, fontVert, fontVertBold, fontIconTitle, fontIconTitleBold, fontMarlettIcon,
      fontStatus, fontSmCaption;

  BOOL bWin95, bWin98, bWinNT4, bWin2K, bWinXP;
  BOOL bUseTahoma = FALSE;
  BOOL bAllowRtl = FALSE;           // unused
  BOOL bUseSystemSounds = TRUE;     // unused
  DWORD nComCtlVersion = (DWORD)-1;
};

CKTAuxData* GetAuxData();

CString GetToolkitVersion(BOOL bShort = FALSE);
