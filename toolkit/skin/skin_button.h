// The skin object of "Button" windows: push and split buttons, check boxes,
// radio buttons and group boxes drawn from the skin's BUTTON class, with
// the hot and pressed states the control itself does not report. Owner-
// drawn buttons and command links are left to the control.
//
// Push buttons are drawn through a buffer over a background the parent
// chooses (WM_CTLCOLORBTN); a parent answering with the null brush gets a
// transparent, unbuffered button. Group boxes are drawn straight into the
// DC, so that their interior is not painted over.
#pragma once

#include "toolkit/skin/skin_object_frame.h"

// Button types above the classic ones.
inline constexpr DWORD kSkinButtonSplit = 12;
inline constexpr DWORD kSkinButtonDefSplit = 13;
inline constexpr DWORD kSkinButtonCommandLinkFirst = 14;

// Which BUTTON part a button draws, in which state (part 0: none).
struct KTSkinButtonLook {
  int part;
  int state;
};

// The part and state of a button of `style` with the check state `check`
// (BM_GETCHECK), enabled or not, pressed (BM_SETSTATE) and hot (the cursor
// over it, or the capture held).
KTSkinButtonLook KTSkinButtonLookOf(DWORD style, UINT check, BOOL enabled, BOOL pressed, BOOL hot);
// Push-like: push, default, owner-drawn and split buttons, and any other
// type with BS_PUSHLIKE.
bool KTSkinButtonIsPushLike(DWORD style);

class CKTSkinObjectButton : public CKTSkinObjectFrame {
 public:
  // The rectangles a button's parts are laid out in.
  enum Layout {
    layoutWhole = 0,
    layoutCheckGlyph = 1,
    layoutRadioGlyph = 2,
    layoutCheckText = 3,
    layoutRadioText = 4,
    layoutGroupCaption = 5,
    layoutGroupFrame = 6,
    layoutPushContent = 7,
  };

  CKTSkinObjectButton();
  static CKTSkinObject* Create() { return new CKTSkinObjectButton; }

  void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) override;
  BOOL OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
  BOOL OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) override;
  BOOL IsDefWindowProcMessage(UINT msg) override;

  // Background part and text of the button on `rect`.
  virtual void DrawButton(CDC* pDC, const CRect& rect);

  // The layout rectangle, measured with the font selected into `pDC`.
  CRect GetLayoutRect(CDC* pDC, int layout);
  BOOL IsHot() const { return m_bHot; }
  BOOL IsPressed() const { return m_bPressed; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  DWORD GetButtonStyle() const;
  DWORD GetButtonType() const { return GetButtonStyle() & 0x0F; }
  // Left entirely to the control: owner-drawn buttons and command links.
  bool IsLeftToControl() const;
  void Paint(CDC* pDC);
  void PaintDirect(CDC* pDC, const CRect& rc);
  void DrawButtonText(CDC* pDC, int part, int state);
  void DrawSplitArrow(CDC* pDC, const CRect& rect, bool enabled);
  CSize GetGlyphSize(int part);
  // The mouse moved to the client point; (-1, -1) when it left.
  void OnMouseAt(CPoint pt);
  // Default processing with WS_VISIBLE cleared, so the control cannot
  // paint its own face meanwhile.
  LRESULT DefWindowProcHidden(UINT msg, WPARAM wParam, LPARAM lParam, bool throughFrame);

  BOOL m_bHot = FALSE;
  BOOL m_bPressed = FALSE;
};
