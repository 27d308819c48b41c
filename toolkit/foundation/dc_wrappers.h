// Scoped objects the painters put on the stack around GDI work: an off-screen
// buffer copied to its target when it goes out of scope, and selections of a
// bitmap, font, pen or brush that are undone on destruction.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/color_manager.h"

class CKTBufferDC : public CDC {
 public:
  CKTBufferDC(HDC hDestDC, const CRect& rcPaint);
  CKTBufferDC(HDC hDestDC, const CRect& rcPaint, const CKTPaintManagerColorGradient& background,
              BOOL bHorz = FALSE);
  explicit CKTBufferDC(CPaintDC& paintDC);
  ~CKTBufferDC() override;

  void Discard() { m_hTargetDC = nullptr; }
  void TakeSnapshot();
  CDC* GetDestDC() { return CDC::FromHandle(m_hTargetDC); }

 private:
  void Create(int cx, int cy);

  HDC m_hTargetDC;
  HBITMAP m_hBitmap = nullptr;
  CRect m_rect;
  HGDIOBJ m_hPrevBitmap = nullptr;
  int m_nPoolSlot = -1;  // the thread's reused bitmap the buffer's view shows, or -1 for a bitmap of its own
};

class CKTBufferDCEx : public CDC {
 public:
  CKTBufferDCEx(HDC hDestDC, const CRect& rcPaint);
  ~CKTBufferDCEx() override;

 private:
  HDC m_hTargetDC;
  HBITMAP m_bitmap = nullptr;
  CRect m_rect;
  HGDIOBJ m_hPrevBitmap = nullptr;
  int m_nPoolSlot = -1;
};

class CKTBitmapDC {
 public:
  CKTBitmapDC(CDC* pDC, CBitmap* pBitmap);
  CKTBitmapDC(CDC* pDC, HBITMAP hBitmap);
  virtual ~CKTBitmapDC();
  void SetBitmap(CBitmap* pBitmap);

 private:
  HDC m_hDC;
  HGDIOBJ m_hPrevBitmap;
};

// A memory DC that remembers the object the first bitmap selected into it
// replaced, and puts it back when told (null) or when it goes.
class CKTRememberingBitmapDC : public CDC {
 public:
  ~CKTRememberingBitmapDC() override;
  // Null puts the remembered object back.
  void SelectBitmap(HBITMAP hBitmap);

 protected:
  HGDIOBJ m_hPrevObject = nullptr;
};

class CKTFontDC {
 public:
  CKTFontDC(CDC* pDC, CFont* pFont);
  CKTFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor);
  virtual ~CKTFontDC();

  CFont* SetFont(CFont* pFont);
  void SetColor(COLORREF clrTextColor);
  void SetFontColor(CFont* pFont, COLORREF clrTextColor);
  CFont* ReleaseFont();
  void ReleaseColor();

 private:
  CDC* m_pDC;
  CFont* m_pPrevFont = nullptr;
  COLORREF m_prevTextColor = (COLORREF)-1;
};

class CKTPenDC {
 public:
  CKTPenDC(HDC hDC, COLORREF crColor);
  CKTPenDC(CDC* pDC, CPen* pPen);
  virtual ~CKTPenDC();
  void SetColor(COLORREF crColor);
  COLORREF GetColor();

 private:
  CPen m_pen;
  HDC m_hDC;
  HGDIOBJ m_hPrevPen;
};

class CKTBrushDC {
 public:
  CKTBrushDC(HDC hDC, COLORREF crColor);
  virtual ~CKTBrushDC();
  void SetColor(COLORREF crColor);

 private:
  CBrush m_brush;
  HDC m_hDC;
  HGDIOBJ m_hPrevBrush;
};

class CKTCompatibleDC : public CDC {
 public:
  CKTCompatibleDC(CDC* pDC, CBitmap* pBitmap);
  CKTCompatibleDC(CDC* pDC, HBITMAP hBitmap);
  ~CKTCompatibleDC() override;

 private:
  HGDIOBJ m_hPrevBitmap = nullptr;
};

// Rectangles that take their value from a window; empty for a window that is
// not there.
class CKTZeroRect : public CRect {
 public:
  CKTZeroRect() : CRect(0, 0, 0, 0) {}
};

class CKTWndScreenRect : public CRect {
 public:
  explicit CKTWndScreenRect(HWND hWnd);
  explicit CKTWndScreenRect(CWnd* pWnd) : CKTWndScreenRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}
};

class CKTWndClientRect : public CRect {
 public:
  explicit CKTWndClientRect(HWND hWnd);
  explicit CKTWndClientRect(CWnd* pWnd) : CKTWndClientRect(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}
};
