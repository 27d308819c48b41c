// CKTBarDC: a device context of a bar's window (the screen's when the bar
// has none) with the bar's font selected, for measuring a bar's layout.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

class CKTBarDC {
 public:
  explicit CKTBarDC(CKTCommandBar* pBar)
      : m_hWnd(pBar->GetSafeHwnd()),
        m_hDC(::GetDC(m_hWnd)),
        m_font(CDC::FromHandle(m_hDC), pBar->GetPaintManager()->GetCommandBarFont(pBar)) {}
  ~CKTBarDC() { ::ReleaseDC(m_hWnd, m_hDC); }
  CKTBarDC(const CKTBarDC&) = delete;
  CKTBarDC& operator=(const CKTBarDC&) = delete;
  operator CDC*() const { return CDC::FromHandle(m_hDC); }

 private:
  HWND m_hWnd;
  HDC m_hDC;
  CKTFontDC m_font;
};
