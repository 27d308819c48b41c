// The button skin object: choosing part and state, laying out glyph,
// caption and frame, drawing, and the messages that change what is drawn.
#include "toolkit/skin/skin_button.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Draws skinned buttons of the classic kinds: push, split, check, radio and group box. Messages
// that change the look first reach the control's default handling where it is needed, then
// invalidate the window, so drawing happens mainly in the paint path. Painting reads style, check
// state, focus and enabled state afresh from the window; only the hot and pressed flags are kept
// here. The style picks a part and state, the skin class draws it, and the caption or image is
// placed on top using the same layout rectangles. Owner-drawn and command-link buttons bypass all
// this.
constexpr DWORD kTypeMask = BS_TYPEMASK;
constexpr DWORD kHorzAlignMask = BS_LEFT | BS_RIGHT;
constexpr DWORD kVertAlignMask = BS_TOP | BS_BOTTOM;
// The drop area of a split button, inside the face shrunk by its inset.
constexpr int kSplitDropWidth = 12;
constexpr int kSplitInset = 4;
// Check-box and radio glyphs when the skin gives no size.
constexpr int kDefaultGlyph = 13;
// The gap between a glyph and its text.
constexpr int kGlyphGap = 3;
// Where a group box's caption sits against the frame.
constexpr int kGroupCaptionLeft = 8;
constexpr int kGroupCaptionRight = 6;

// Base states shared by check boxes and radio buttons.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4, kStateDefault = 5 };
// Check and radio states come in groups of four, so adding this moves a base state to its checked
// twin: hot 2 becomes checked hot 6.
constexpr int kCheckedOffset = 4;
constexpr int kMixedOffset = 8;

bool IsCheckBoxType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeStateType(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

int TextLayoutOf(DWORD style) {
  // Tested before the type, because a check box or radio button with BS_PUSHLIKE still has its own
  // type but is laid out as a push button.
  if (KTSkinButtonIsPushLike(style)) return CKTSkinObjectButton::layoutPushContent;
  const DWORD type = style & kTypeMask;
  if (IsCheckBoxType(type)) return CKTSkinObjectButton::layoutCheckText;
  if (IsRadioType(type)) return CKTSkinObjectButton::layoutRadioText;
  if (type == BS_GROUPBOX) return CKTSkinObjectButton::layoutGroupCaption;
  return CKTSkinObjectButton::layoutWhole;
}

DWORD HorzAlign(DWORD style) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the masked value is one of three alignments, or
  // zero when the style names none.
  const DWORD align = style & kHorzAlignMask;
  if (align) return align;
  return KTSkinButtonIsPushLike(style) ? BS_CENTER : BS_LEFT;
}

DWORD VertAlign(DWORD style) {
  // BS_VCENTER is likewise both vertical bits; zero means the style leaves the choice open, and
  // the text is centred.
  const DWORD align = style & kVertAlignMask;
  return align ? align : BS_VCENTER;
}

int TextHeight(CDC* pDC, LPCSTR sample) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(pDC->GetSafeHdc(), sample, (int)std::strlen(sample), &size);
  return size.cy;
}

CString WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthA(hwnd);
  CString text;
  if (length <= 0) return text;
  // One more than the length, for the terminating zero that GetWindowTextA writes.
  std::vector<char> buffer((size_t)length + 1, '\0');
  ::GetWindowTextA(hwnd, buffer.data(), length + 1);
  text = buffer.data();
  return text;
}

// Selects the control's font for a scope.
class ControlFont {
 public:
  ControlFont(HWND hwnd, HDC hdc) : m_hdc(hdc) {
    // A control that was never given a font answers null; the DC then keeps its current font and
    // the destructor has nothing to restore.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
    if (font) m_old = ::SelectObject(hdc, font);
  }
  ~ControlFont() {
    if (m_old) ::SelectObject(m_hdc, m_old);
  }
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

 private:
  HDC m_hdc;
  HGDIOBJ m_old = nullptr;
};

}  // namespace

bool KTSkinButtonIsPushLike(DWORD style) {
  const DWORD type = style & kTypeMask;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW || type == kSkinButtonSplit ||
      type == kSkinButtonDefSplit)
    return true;
  return (style & BS_PUSHLIKE) != 0;
}

KTSkinButtonLook KTSkinButtonLookOf(DWORD style, UINT check, BOOL enabled, BOOL pressed, BOOL hot) {
  const DWORD type = style & kTypeMask;
  const bool isDefault = type == BS_DEFPUSHBUTTON || type == kSkinButtonDefSplit;
  if (KTSkinButtonIsPushLike(style)) {
    int state = kStateNormal;
    // The order sets the priority. A checked push-like button looks pressed only while the mouse
    // is away; under the mouse it shows the hot state, and the default look comes last.
    if (!enabled)
      state = kStateDisabled;
    else if (pressed)
      state = kStatePressed;
    else if (hot)
      state = kStateHot;
    else if (check == BST_CHECKED)
      state = kStatePressed;
    else if (isDefault)
      state = kStateDefault;
    return {BP_PUSHBUTTON, state};
  }
  const bool checkBox = IsCheckBoxType(type);
  if (checkBox || IsRadioType(type)) {
    // The base state is 1 to 4, and the check value then shifts it by whole groups.
    int state = !enabled ? kStateDisabled : pressed ? kStatePressed : hot ? kStateHot : kStateNormal;
    if (check != BST_UNCHECKED) state += kCheckedOffset;
    // Comes on top of the first shift, so a normal three-state box in the mixed state gets 1 + 4 +
    // 4 = 9. Radio buttons and two-state boxes stop at the checked group.
    if (checkBox && check == BST_INDETERMINATE && IsThreeStateType(type)) state += kCheckedOffset;
    return {checkBox ? BP_CHECKBOX : BP_RADIOBUTTON, state};
  }
  if (type == BS_GROUPBOX) return {BP_GROUPBOX, enabled ? 1 : 2};
  // Part 0 tells DrawButton to draw no background; the text step still runs.
  return {0, 0};
}

// ---- Life ----

CKTSkinObjectButton::CKTSkinObjectButton() {
  m_strClassName = "BUTTON";
  m_nCtlColorMessage = WM_CTLCOLORBTN;
}

void CKTSkinObjectButton::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  CKTSkinObjectFrame::OnSkinChanged(prevEnabled, newEnabled);
  // Flags from before the skin change could be stale, so the button starts neutral and the next
  // mouse or state message sets them again.
  m_bHot = m_bPressed = FALSE;
}

DWORD CKTSkinObjectButton::GetButtonStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }

bool CKTSkinObjectButton::IsLeftToControl() const {
  const DWORD type = GetButtonType();
  // Compares by order: each type from the first command-link value upward is left to the control.
  return type == BS_OWNERDRAW || type >= kSkinButtonCommandLinkFirst;
}

// ---- Routes ----

BOOL CKTSkinObjectButton::OnHookMessage(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  // Refused before the base class sees the message, so the control's own procedure handles it.
  if (IsLeftToControl()) return FALSE;
  return CKTSkinObjectFrame::OnHookMessage(msg, wParam, lParam, result);
}

BOOL CKTSkinObjectButton::OnHookDefWindowProc(UINT msg, WPARAM& wParam, LPARAM& lParam, LRESULT& result) {
  if (IsLeftToControl()) return FALSE;
  // A paint message that carries a DC in wParam is drawn straight into that DC, without a begin
  // and end of painting.
  if ((msg == WM_PAINT || msg == WM_PRINTCLIENT) && wParam && !IsIgnoredMessage(msg)) {
    Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    result = 0;
    return TRUE;
  }
  return CKTSkinObjectFrame::OnHookDefWindowProc(msg, wParam, lParam, result);
}

BOOL CKTSkinObjectButton::IsDefWindowProcMessage(UINT msg) {
  if (msg == WM_TIMER) return FALSE;
  // For a Windows Forms control only the colour messages, WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC,
  // can still count as default-procedure messages.
  if (m_bWindowsForms && !(msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)) return FALSE;
  return CKTSkinObjectFrame::IsDefWindowProcMessage(msg);
}

// ---- Messages ----

BOOL CKTSkinObjectButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint fills it in its buffer, and erasing here as well
      // would flicker.
      r = 1;
      return TRUE;
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      Paint(&dc);
      r = 0;
      return TRUE;
    }
    case WM_PRINTCLIENT:
      // The skin draws only when the client area is asked for; other print requests go to the
      // default handling.
      if (lParam & PRF_CLIENT) {
        Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        r = 0;
      } else {
        r = DefWindowProc(message, wParam, lParam);
      }
      return TRUE;
    case WM_MOUSEMOVE:
      // A group box has no hot look, as KTSkinButtonLookOf gives it just an enabled and a disabled
      // state.
      if (GetButtonType() == BS_GROUPBOX) return FALSE;
      r = DefWindowProc(message, wParam, lParam);
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      return TRUE;
    case WM_MOUSELEAVE:
      if (GetButtonType() == BS_GROUPBOX) return FALSE;
      r = DefWindowProc(message, wParam, lParam);
      // A point outside every client rectangle, which makes OnMouseAt clear the hot flag.
      OnMouseAt(CPoint(-1, -1));
      return TRUE;
    case WM_CREATE:
      r = CKTSkinObjectFrame::OnCreate(wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    // Focus, check mark, style and capture are read from the window while drawing, so the default
    // handling must store the new value before the repaint is requested.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case WM_CAPTURECHANGED:
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    case WM_ENABLE:
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      r = 0;
      return TRUE;
    case WM_UPDATEUISTATE:
      // The new cue flags must be stored first, because DrawButtonText queries them to hide the
      // mnemonic underline and the focus rectangle.
      r = CallSystemDefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    case BM_SETSTATE:
      // The control records its pushed state while hidden, so its own unskinned drawing does not
      // flash up before the skinned repaint.
      DefWindowProcHidden(message, wParam, lParam, false);
      m_bPressed = wParam != 0;
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      r = 0;
      return TRUE;
    case WM_SETTEXT: {
      r = DefWindowProcHidden(message, wParam, lParam, true);
      // A group box is normally painted without a background fill, so the old caption would show
      // through behind a shorter new one.
      if (GetButtonType() == BS_GROUPBOX) {
        HDC dc = ::GetDC(m_hWnd);
        if (dc) {
          {
            // The inner scope puts the old font back before the DC is released. The font is needed
            // because the strip's height comes from measuring text.
            ControlFont font(m_hWnd, dc);
            CRect strip = GetLayoutRect(CDC::FromHandle(dc), layoutGroupCaption);
            CRect client;
            ::GetClientRect(m_hWnd, &client);
            // Only the strip's height is kept. The old caption's width is no longer known, so the
            // full client width is cleared.
            strip.left = 0;
            strip.right = client.right;
            FillBackground(dc, strip, WM_CTLCOLORBTN);
          }
          ::ReleaseDC(m_hWnd, dc);
        }
      }
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    }
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

LRESULT CKTSkinObjectButton::DefWindowProcHidden(UINT msg, WPARAM wParam, LPARAM lParam, bool throughFrame) {
  const DWORD style = GetButtonStyle();
  const bool visible = (style & WS_VISIBLE) != 0;
  // Clears the bit directly in the style instead of calling ShowWindow, so the window is not
  // really hidden and sends no show or hide messages.
  if (visible) ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(style & ~WS_VISIBLE));
  const LRESULT result = throughFrame ? CKTSkinObjectFrame::OnSetText(wParam, lParam) : DefWindowProc(msg, wParam, lParam);
  // The call may have destroyed the window. The style is read again rather than restored from the
  // saved copy, so a change made during the call survives.
  if (visible && ::IsWindow(m_hWnd))
    ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_VISIBLE));
  return result;
}

void CKTSkinObjectButton::OnMouseAt(CPoint pt) {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  const BOOL hot = client.PtInRect(pt);
  // Mouse moves arrive in a stream; a repaint and a new tracking request happen only when the
  // pointer crosses the edge.
  if (hot == m_bHot) return;
  m_bHot = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (hot) {
    // A leave request is good for one WM_MOUSELEAVE, so it is made again on each entry. Without it
    // the button would stay hot after the mouse has gone.
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

// ---- Painting ----

void CKTSkinObjectButton::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  // A group box surrounds other controls, so it is drawn directly and the area inside it is not
  // filled.
  if (GetButtonType() == BS_GROUPBOX && !m_bWindowsForms) {
    PaintDirect(pDC, rc);
    return;
  }
  {
    CKTBufferDC buffer(pDC->GetSafeHdc(), rc);
    if (!buffer.GetSafeHdc()) return;
    HBRUSH brush = FillBackground(buffer.GetSafeHdc(), rc, WM_CTLCOLORBTN);
    // A null brush paints nothing, so the buffer would hold no valid background. In that case the
    // button is drawn straight over what the target already shows.
    if (brush != static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))) {
      // Declared after the buffer and so destroyed before it, which takes the control's font out
      // of the buffer's DC while that DC still exists.
      ControlFont font(m_hWnd, buffer.GetSafeHdc());
      buffer.SetBkMode(TRANSPARENT);
      DrawButton(&buffer, rc);
      return;
    }
    // The unfinished buffer must not reach the target, since PaintDirect draws there next.
    buffer.Discard();
  }
  PaintDirect(pDC, rc);
}

void CKTSkinObjectButton::PaintDirect(CDC* pDC, const CRect& rc) {
  ControlFont font(m_hWnd, pDC->GetSafeHdc());
  pDC->SetBkColor(GetColor(COLOR_BTNFACE));
  DrawButton(pDC, rc);
}

CSize CKTSkinObjectButton::GetGlyphSize(int part) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  const RECT box = {0, 0, kDefaultGlyph, kDefaultGlyph};
  SIZE size = {0, 0};
  // Asks for state 1 whatever the button shows, so the glyph and its text do not move when the
  // state changes. No skin class, a failed query or an empty size all lead to the default square.
  if (skinClass && skinClass->GetThemePartSize(part, 1, &box, ktSkinPartSizeDraw, &size) && size.cx > 0 &&
      size.cy > 0)
    return CSize(size.cx, size.cy);
  return CSize(kDefaultGlyph, kDefaultGlyph);
}

CRect CKTSkinObjectButton::GetLayoutRect(CDC* pDC, int layout) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const DWORD style = GetButtonStyle();
  switch (layout) {
    case layoutCheckGlyph:
    case layoutRadioGlyph: {
      const CSize glyph = GetGlyphSize(layout == layoutCheckGlyph ? BP_CHECKBOX : BP_RADIOBUTTON);
      const int h = TextHeight(pDC, " ");
      // Centres the glyph on a text line of one and a quarter text heights. With h = 16 and a
      // glyph of 13 the offset is (16 + 4 - 13) / 2 = 3. In a client area 40 high, top alignment
      // puts the glyph at 3, bottom alignment at 40 + 3 - 16 - 4 = 23, and centring at 13.
      const int offset = (h + h / 4 - glyph.cy) / 2;
      int top;
      switch (VertAlign(style)) {
        case BS_TOP: top = rc.top + offset; break;
        case BS_BOTTOM: top = rc.bottom + offset - h - h / 4; break;
        default: top = rc.top + (rc.Height() - glyph.cy) / 2; break;
      }
      // BS_LEFTTEXT puts the text on the left, so the glyph moves to the right edge; the text
      // layout below takes its room from the same side.
      const int left = (style & BS_LEFTTEXT) ? rc.right - glyph.cx : rc.left;
      return CRect(left, top, left + glyph.cx, top + glyph.cy);
    }
    case layoutCheckText:
    case layoutRadioText: {
      const CSize glyph = GetGlyphSize(layout == layoutCheckText ? BP_CHECKBOX : BP_RADIOBUTTON);
      if (style & BS_LEFTTEXT)
        rc.right -= glyph.cx + kGlyphGap;
      else
        rc.left += glyph.cx + kGlyphGap;
      return rc;
    }
    case layoutGroupCaption: {
      const int cxBorder = ::GetSystemMetrics(SM_CXBORDER);
      const CString text = WindowText(m_hWnd);
      // An empty caption gives a rectangle of no width but one line high, so the WM_SETTEXT code
      // still gets a strip to clear.
      if (text.IsEmpty()) {
        const int x = rc.left + cxBorder + kGroupCaptionLeft;
        return CRect(x, rc.top, x, rc.top + TextHeight(pDC, "x"));
      }
      SIZE extent = {0, 0};
      ::GetTextExtentPoint32A(pDC->GetSafeHdc(), text, text.GetLength(), &extent);
      // Room for one edge width on each side. With a border of 1, an edge of 2, a client width of
      // 200 and text 50 wide, the width is 54: left alignment starts at 9, right at 200 - 1 - 6 -
      // 54 = 139, and centre at 73 + 1 = 74.
      const int width = extent.cx + 2 * ::GetSystemMetrics(SM_CXEDGE);
      int left;
      switch (HorzAlign(style)) {
        case BS_RIGHT: left = rc.right - cxBorder - kGroupCaptionRight - width; break;
        case BS_CENTER: left = rc.left + (rc.Width() - width) / 2 + cxBorder; break;
        default: left = rc.left + cxBorder + kGroupCaptionLeft; break;
      }
      return CRect(left, rc.top, left + width, rc.top + extent.cy);
    }
    case layoutGroupFrame:
      // Moves the frame's top line down to the middle of the caption's height.
      rc.top += TextHeight(pDC, " ") / 2;
      return rc;
    case layoutPushContent:
      rc.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
      return rc;
    default:
      return rc;
  }
}

void CKTSkinObjectButton::DrawButton(CDC* pDC, const CRect& rect) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  if (!skinClass) return;
  const DWORD style = GetButtonStyle();
  const DWORD type = style & kTypeMask;
  const BOOL enabled = ::IsWindowEnabled(m_hWnd);
  // Holding the capture counts as hot, so a button held down and dragged off does not fall back to
  // its normal look.
  const BOOL hot = m_bHot || ::GetCapture() == m_hWnd;
  // Asked from the control on each draw, so no copy of the check mark can get out of step.
  const UINT check = (UINT)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0);
  const KTSkinButtonLook look = KTSkinButtonLookOf(style, check, enabled, m_bPressed, hot);
  pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
  switch (look.part) {
    case BP_PUSHBUTTON:
      skinClass->DrawThemeBackground(pDC, look.part, look.state, &rect);
      if (type == kSkinButtonSplit || type == kSkinButtonDefSplit) DrawSplitArrow(pDC, rect, enabled != FALSE);
      break;
    case BP_CHECKBOX:
    case BP_RADIOBUTTON: {
      const CRect glyph = GetLayoutRect(pDC, look.part == BP_CHECKBOX ? layoutCheckGlyph : layoutRadioGlyph);
      skinClass->DrawThemeBackground(pDC, look.part, look.state, &glyph);
      break;
    }
    case BP_GROUPBOX: {
      const CRect frame = GetLayoutRect(pDC, layoutGroupFrame);
      skinClass->DrawThemeBackground(pDC, look.part, look.state, &frame);
      // Cut the frame line behind the caption.
      CRect caption = GetLayoutRect(pDC, layoutGroupCaption);
      caption.left -= ::GetSystemMetrics(SM_CXEDGE);
      if (!caption.IsRectEmpty()) FillBackground(pDC->GetSafeHdc(), caption, WM_CTLCOLORBTN);
      break;
    }
    default:
      break;
  }
  // Drawn last, so the caption lies on top of the background and, for a group box, in the cleared
  // gap of the frame.
  DrawButtonText(pDC, look.part, look.state);
}

void CKTSkinObjectButton::DrawSplitArrow(CDC* pDC, const CRect& rect, bool enabled) {
  CRect inner = rect;
  inner.DeflateRect(kSplitInset, kSplitInset);
  // For a button 100 by 24 the inset leaves 4 to 96 across and 4 to 20 down, and the drop area is
  // x from 84 to 96.
  const CRect drop(inner.right - kSplitDropWidth, inner.top, inner.right, inner.bottom);
  const int r = drop.right, c = (drop.top + drop.bottom) / 2;
  const COLORREF arrow = GetColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  HBRUSH brush = ::CreateSolidBrush(arrow);
  HPEN pen = ::CreatePen(PS_SOLID, 1, arrow);
  HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), brush);
  HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), pen);
  // A small arrow pointing down. With r = 96 and c = 12 its corners are (88, 10), (94, 10) and
  // (91, 13).
  const POINT triangle[3] = {{r - 8, c - 2}, {r - 2, c - 2}, {r - 5, c + 1}};
  ::Polygon(pDC->GetSafeHdc(), triangle, 3);
  ::SelectObject(pDC->GetSafeHdc(), oldPen);
  ::SelectObject(pDC->GetSafeHdc(), oldBrush);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
  // A dark and a light line side by side make an etched divider at the drop area's left edge.
  pDC->FillSolidRect(drop.left, drop.top, 1, drop.Height(), GetColor(enabled ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
  pDC->FillSolidRect(drop.left + 1, drop.top, 1, drop.Height(), GetColor(COLOR_BTNHIGHLIGHT));
}

void CKTSkinObjectButton::DrawButtonText(CDC* pDC, int part, int state) {
  const DWORD style = GetButtonStyle();
  const DWORD type = style & kTypeMask;
  const bool pushLike = KTSkinButtonIsPushLike(style);
  const bool multiLine = (style & BS_MULTILINE) != 0;
  UINT format = multiLine ? (DT_NOCLIP | DT_WORDBREAK | DT_EDITCONTROL) : (DT_NOCLIP | DT_SINGLELINE);
  CRect layout = GetLayoutRect(pDC, TextLayoutOf(style));
  // Keeps the drop area out of the space in which the content is aligned, and out of the focus
  // rectangle, which is built from the same layout.
  if (type == kSkinButtonSplit || type == kSkinButtonDefSplit) layout.right -= kSplitDropWidth;

  // What is drawn, and its size.
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
  CString text;
  CSize content(0, 0);
  if (style & BS_BITMAP) {
    bitmap = reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return;
    content = CSize(bm.bmWidth, bm.bmHeight);
  } else if (style & BS_ICON) {
    icon = reinterpret_cast<HICON>(::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
    ICONINFO info = {};
    // GetIconInfo creates copies of the icon's bitmaps that belong to the caller, which is why
    // both are deleted below once the size is known.
    if (!icon || !::GetIconInfo(icon, &info)) return;
    // The colour bitmap gives the size directly. An icon without one stacks two masks in a single
    // bitmap, so a mask of 32 by 64 means an icon of 32 by 32.
    BITMAP bm = {};
    if (info.hbmColor && ::GetObjectA(info.hbmColor, sizeof bm, &bm))
      content = CSize(bm.bmWidth, bm.bmHeight);
    else if (info.hbmMask && ::GetObjectA(info.hbmMask, sizeof bm, &bm))
      content = CSize(bm.bmWidth, bm.bmHeight / 2);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  } else {
    text = WindowText(m_hWnd);
    if (text.IsEmpty()) return;
    // The width matters for multi-line text, which wraps against it; it is kept from going
    // negative when the button is narrower than its margins.
    CRect calc(0, 0, std::max(0, layout.Width()), 0);
    ::DrawTextA(pDC->GetSafeHdc(), text, text.GetLength(), &calc, format | DT_CALCRECT);
    content = CSize(calc.Width(), calc.Height());
  }

  CRect box = layout;
  const int cxBorder = ::GetSystemMetrics(SM_CXBORDER), cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  if (pushLike && !multiLine) box.DeflateRect(cxBorder, cyBorder);
  int x, y;
  // Computes the position for images and the focus rectangle and sets the matching text flag as
  // well, since single-line text is aligned by the draw call inside the box.
  switch (HorzAlign(style)) {
    case BS_LEFT: x = box.left + (pushLike ? cxBorder : 0); break;
    case BS_RIGHT:
      x = box.right - content.cx - (pushLike ? cxBorder : 0);
      format |= DT_RIGHT;
      break;
    default:
      x = box.left + (box.Width() - content.cx) / 2;
      format |= DT_CENTER;
      break;
  }
  switch (VertAlign(style)) {
    case BS_TOP: y = box.top + (pushLike ? cyBorder : 0); break;
    case BS_BOTTOM:
      y = box.bottom - content.cy - (pushLike ? cyBorder : 0);
      format |= DT_BOTTOM;
      break;
    default:
      y = box.top + (box.Height() - content.cy) / 2;
      format |= DT_VCENTER;
      break;
  }
  // The content's real bounds, used for multi-line text and for the focus rectangle of check boxes
  // and radio buttons.
  const CRect placed(x, y, x + content.cx, y + content.cy);

  const LRESULT uiState = ::SendMessageA(m_hWnd, WM_QUERYUISTATE, 0, 0);
  if (bitmap) {
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, x, y, content.cx,
                 content.cy, DST_BITMAP);
  } else if (icon) {
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, content.cx,
                 content.cy, DST_ICON);
  } else if (type != BS_USERBUTTON) {
    // While keyboard cues are hidden the mnemonic's ampersand is still processed, but its
    // underline is not drawn.
    if (uiState & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    if (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
    pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
    // Vertical alignment flags work only for single lines, so wrapped text gets its measured
    // rectangle, while a single line gets the whole box.
    CRect target = multiLine ? placed : box;
    // Left-aligned text has no alignment flag, so its margin has to come from the rectangle
    // itself.
    if (!multiLine && !(format & (DT_CENTER | DT_RIGHT))) target.left = x;
    if (CKTSkinManagerClass* skinClass = GetSkinClass())
      skinClass->DrawThemeText(pDC, part, state, text, format, &target);
  }

  if (::GetFocus() != m_hWnd || (uiState & UISF_HIDEFOCUS)) return;
  CRect focus;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  if (pushLike) {
    // On a client area 80 wide, with an edge of 2 and a border of 1, the rectangle runs from 3 to
    // 77.
    focus = layout;
    focus.DeflateRect(cxBorder, cyBorder);
  } else if (type == BS_USERBUTTON) {
    focus = client;
  } else {
    focus = CRect(placed.left - cxBorder, placed.top - cyBorder, placed.right + ::GetSystemMetrics(SM_CXEDGE),
                  placed.bottom + ::GetSystemMetrics(SM_CYEDGE));
    // Text that fills the control would push the widened rectangle past the client area, so it is
    // clipped.
    focus.IntersectRect(&focus, &client);
  }
  // The focus pattern depends on the DC's colours, so they are set to black on white instead of
  // being left as the caption drawing had them.
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetBkColor(RGB(255, 255, 255));
  ::DrawFocusRect(pDC->GetSafeHdc(), &focus);
}
