// The skin objects of three small common controls painted wholly from the
// skin: the up-down control (SPIN, skin_spin.cpp), the track bar
// (TRACKBAR, skin_trackbar.cpp) and the progress bar (PROGRESS,
// skin_progress.cpp). Each paints through a buffer over its client area
// and answers WM_ERASEBKGND itself.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// The progress bar's marquee timer.
inline constexpr UINT_PTR kSkinMarqueeTimer = 102;
// Marquee periods up to this many milliseconds advance two steps a tick.
inline constexpr UINT kSkinMarqueeFastPeriod = 50;

class CKTSkinObjectSpin : public CKTSkinObjectFrame {
 public:
  // Halves of the control: none, the lower (left) one, the upper (right).
  enum Button { buttonNone = 0, buttonLower = 1, buttonUpper = 2 };
  CKTSkinObjectSpin();
  static CKTSkinObject* Create() { return new CKTSkinObjectSpin; }
  int HitTestButton(CPoint pt) const;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Paint(CDC* pDC);
  void OnMouseAt(CPoint pt);
  int ButtonState(int button, bool enabled) const;

  int m_nHot = buttonNone;
  int m_nPressed = buttonNone;
};

class CKTSkinObjectTrackBar : public CKTSkinObjectFrame {
 public:
  // The layout of one paint, in the coordinates of a horizontal bar.
  struct Layout {
    int channelLeft, channelTop, channelRight, channelBottom;
    int halfThumb, thumbLength, channelWidth;
    DWORD style;
  };
  CKTSkinObjectTrackBar();
  static CKTSkinObject* Create() { return new CKTSkinObjectTrackBar; }
  Layout CalcLayout() const;
  // The pixel of a value along the channel.
  int ValueToPixel(const Layout& layout, int value) const;
  int GetTickFrequency() const { return m_nTickFrequency; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Paint(CDC* pDC);
  void DrawTicks(CDC* pDC, const Layout& layout);
  void DrawTick(CDC* pDC, const Layout& layout, int pixel, int length, COLORREF color);
  void DrawChannel(CDC* pDC);
  void DrawThumb(CDC* pDC);
  LRESULT SendCustomDraw(DWORD stage, HDC hdc, const RECT& rc, DWORD_PTR item);
  void OnMouseAt(CPoint pt);

  int m_nTickFrequency = 1;
  BOOL m_bThumbHot = FALSE;
};

class CKTSkinObjectProgress : public CKTSkinObjectFrame {
 public:
  CKTSkinObjectProgress();
  static CKTSkinObject* Create() { return new CKTSkinObjectProgress; }
  void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) override;
  int GetMarqueeOffset() const { return m_nMarqueeOffset; }
  UINT GetMarqueePeriod() const { return m_nMarqueePeriod; }
  // The fill area and the chunk and space sizes of the current skin.
  CRect GetFillRect();
  void GetChunkSizes(const CRect& fill, int* chunk, int* space);

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Paint(CDC* pDC);
  void DrawMarquee(CDC* pDC, const CRect& fill, int part, int chunk, int space);
  void DrawProgress(CDC* pDC, const CRect& fill, int part, int chunk, int space);
  void AdvanceMarquee(int steps);
  // Takes the static edge away (or gives it back) with a frame change.
  void ApplyStaticEdge(bool wanted);

  int m_nMarqueeOffset = 0;
  UINT m_nMarqueePeriod = 0;
  BOOL m_bHadStaticEdge = FALSE;
};
