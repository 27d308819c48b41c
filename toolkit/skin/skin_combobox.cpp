// The combo box, date-time picker and month calendar skin objects.
#include "toolkit/skin/skin_combobox.h"

#include <algorithm>

#include "platform/comctl/datetime.h"
#include "platform/comctl/monthcal.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// These numbers are passed to the skin as the state of the field (part 0) and of the drop-down
// button alike.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };
constexpr DWORD kEdgeStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
// The frame of a border-fill combo box inside its one-pixel border.
constexpr int kInnerBand = 2;
// The insets are the width of the ring in which a background image may show. The field inside it,
// with the control's own text, is clipped out.
constexpr int kImageInset = 3;
constexpr int kPickerInset = 2;
// The check-box size in pixels when the skin has no usable image size for it.
constexpr int kDefaultGlyph = 13;
// The drop-down strip the platform leaves beyond a scroll-bar width.
constexpr int kStripExtra = 3;

}  // namespace

// The message is a parameter because the picker (DTM_SETMCCOLOR) and the calendar (MCM_SETCOLOR)
// both take the MCSC_ index in wParam and the colour in lParam, so one table serves both.
void KTSkinSetCalendarColors(CKTSkinObject* object, HWND hwnd, UINT message) {
  const struct {
    int which, color;
  } colors[] = {{MCSC_BACKGROUND, COLOR_WINDOW},       {MCSC_MONTHBK, COLOR_WINDOW},
                {MCSC_TEXT, COLOR_WINDOWTEXT},         {MCSC_TITLEBK, COLOR_ACTIVECAPTION},
                {MCSC_TITLETEXT, COLOR_CAPTIONTEXT},   {MCSC_TRAILINGTEXT, COLOR_GRAYTEXT}};
  for (const auto& c : colors) ::SendMessageA(hwnd, message, c.which, (LPARAM)object->GetColor(c.color));
}

// ---- Combo box ----

CKTSkinObjectComboBox::CKTSkinObjectComboBox() { m_strClassName = "COMBOBOX"; }

// Follows the platform's rule for edit controls: disabled and read-only fields ask their parent
// with the static message. A drop-down list has no edit child and, while enabled, asks with the
// edit message.
UINT CKTSkinObjectComboBox::GetCtlColorMessage() {
  if (!::IsWindowEnabled(m_hWnd)) return WM_CTLCOLORSTATIC;
  HWND edit = ::GetWindow(m_hWnd, GW_CHILD);
  if (edit && (::GetWindowLongA(edit, GWL_STYLE) & ES_READONLY)) return WM_CTLCOLORSTATIC;
  return WM_CTLCOLOREDIT;
}

// The function is looked up at run time, so the list is simply null where USER32 does not export
// it. The size field has to be filled in first, or the call fails.
HWND CKTSkinObjectComboBox::GetListWindow() const {
  using Fn = BOOL(WINAPI*)(HWND, PCOMBOBOXINFO);
  HMODULE user = ::GetModuleHandleA("USER32.DLL");
  auto getInfo = user ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(user, "GetComboBoxInfo")))
                      : nullptr;
  if (!getInfo) return nullptr;
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  return getInfo(m_hWnd, &info) ? info.hwndList : nullptr;
}

BOOL CKTSkinObjectComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      DrawComboBox(&dc);
      r = 0;
      return TRUE;
    }
    case WM_PRINTCLIENT:
      // While m_bNativePainting is set, the control is drawing itself into the buffer of
      // DrawComboBox. The message then goes to the control, since drawing here would enter
      // DrawComboBox again.
      if ((lParam & PRF_CLIENT) && !m_bNativePainting) {
        DrawComboBox(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        r = 0;
      } else {
        r = DefWindowProc(message, wParam, lParam);
      }
      return TRUE;
    // Answering 1 reports the background as erased. DrawComboBox fills it in its buffer, so a
    // separate erase would only flicker.
    case WM_ERASEBKGND:
      r = 1;
      return TRUE;
    case WM_CREATE: {
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      // DrawComboBox draws the border inside the client area, so the platform's own border and
      // edges are taken off. SWP_FRAMECHANGED is needed because Windows goes on using the old
      // frame size until then. The date-time picker handles WM_CREATE itself and keeps its edge,
      // which its DrawFrame relies on.
      const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
      const DWORD ex = (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
      ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(style & ~WS_BORDER));
      ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, (LONG)(ex & ~kEdgeStyles));
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return TRUE;
    }
    case WM_MOUSEMOVE:
      r = DefWindowProc(message, wParam, lParam);
      // The casts to short keep positions left of or above the client negative: 0xFFFF is -1, not
      // 65535.
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      return TRUE;
    case WM_MOUSELEAVE:
      r = DefWindowProc(message, wParam, lParam);
      OnMouseAt(CPoint(-1, -1));
      return TRUE;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONUP:
    case BM_SETSTYLE:
      // These messages change what the box shows. The control handles them first, so that the
      // repaint finds its new state.
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

// Only a change between inside and outside repaints. TrackMouseEvent reports one leave and then
// ends, so it is requested again on every entry; without it the box would stay hot after the
// cursor left.
void CKTSkinObjectComboBox::OnMouseAt(CPoint pt) {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  const BOOL hot = client.PtInRect(pt);
  if (hot == m_bHot) return;
  m_bHot = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (hot) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

// The order decides: disabled wins over everything, and pressed over hot. Pressed needs the mouse
// button down as well as the list open, so a list opened from the keyboard does not show a pressed
// button.
int CKTSkinObjectComboBox::GetPartState() {
  if (!::IsWindowEnabled(m_hWnd)) return kStateDisabled;
  if (::GetKeyState(VK_LBUTTON) < 0 && ::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)) return kStatePressed;
  if (m_bHot || ::GetCapture() == m_hWnd) return kStateHot;
  return kStateNormal;
}

void CKTSkinObjectComboBox::DrawComboBox(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // The low two bits hold one number, not flags: CBS_DROPDOWNLIST (3) contains the bit of
  // CBS_SIMPLE (1), so they have to be compared as a whole.
  if ((style & 3) == CBS_SIMPLE) {
    DrawSimpleBorder(pDC);
    return;
  }
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  HBRUSH brush = FillBackground(buffer.GetSafeHdc(), client, GetCtlColorMessage());
  m_bNativePainting = TRUE;
  // The HDC in wParam makes the control paint into the buffer, which supplies the field's text.
  // The clip region is reset afterwards so that nothing the control selected limits the drawing
  // below.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
  m_bNativePainting = FALSE;
  ::SelectClipRgn(buffer.GetSafeHdc(), nullptr);

  CKTSkinManagerClass* skinClass = GetSkinClass();
  CKTSkinManagerMetrics* metrics = GetMetrics();
  // Without a class or metrics, the control's own drawing already in the buffer is left as it is.
  if (!skinClass || !metrics) return;
  const bool leftButton = (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
  const int w = metrics->m_cxVScroll;
  // The strip has to cover the control's own button completely, whichever of the two scroll-bar
  // widths is larger. With both at 17 it is 20 wide; with a skin width of 24 and a system width of
  // 17 it is 25.
  const int stripWidth = std::max(w + 1, metrics->m_cxSystemVScroll + kStripExtra);
  CRect strip = client;
  if (leftButton)
    strip.right = strip.left + stripWidth;
  else
    strip.left = strip.right - stripWidth;
  ::FillRect(buffer.GetSafeHdc(), &strip, brush);
  // Comes after the strip is known and before the frame and button are drawn, so that those end up
  // on top.
  ClearEmptyFocusedField(buffer.GetSafeHdc(), client, strip, brush);

  const int state = GetPartState();
  if (skinClass->GetThemeEnumValue(0, state, TMT_BGTYPE, ktSkinBackgroundImage) == ktSkinBackgroundImage) {
    // The image is drawn over the whole client with the field clipped out, so the text survives.
    // For a client of 120 x 22 and a button width of 17, the protected field is (3, 3) to (100,
    // 19).
    CRect inner = client;
    inner.DeflateRect(kImageInset, kImageInset);
    if (leftButton)
      inner.left += w;
    else
      inner.right -= w;
    ::ExcludeClipRect(buffer.GetSafeHdc(), inner.left, inner.top, inner.right, inner.bottom);
    skinClass->DrawThemeBackground(&buffer, 0, state, &client);
    ::SelectClipRgn(buffer.GetSafeHdc(), nullptr);
  } else {
    // A border-fill skin gets a one-pixel line, and inside it bands of the field's brush that
    // cover what is left of the control's own edge. The button's width is left out of them.
    const COLORREF border = skinClass->GetThemeColor(0, state, TMT_BORDERCOLOR, GetColor(COLOR_WINDOWFRAME));
    buffer.Draw3dRect(&client, border, border);
    CRect inner = client;
    inner.DeflateRect(1, 1);
    if (leftButton)
      inner.left += w;
    else
      inner.right -= w;
    CKTSkinManagerSchema::FillFrameBandsBrush(&buffer, inner, kInnerBand, brush);
  }
  CRect button = client;
  if (leftButton)
    button.right = button.left + w;
  else
    button.left = button.right - w;
  // The button comes last, over the cleared strip, at the skin's scroll-bar width and the full
  // client height.
  skinClass->DrawThemeBackground(&buffer, CP_DROPDOWNBUTTON, state, &button);
}

void CKTSkinObjectComboBox::ClearEmptyFocusedField(HDC dc, const CRect& client, const CRect& strip, HBRUSH brush) {
  // A focused drop-down list with nothing chosen shows its field in the
  // field's own colour with the focus rectangle, not as a bar of the
  // selection colour with no text on it.
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // An owner-drawn field belongs to its owner's drawing and is left alone, as are boxes with an
  // edit child.
  if ((style & 3) != CBS_DROPDOWNLIST || (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) return;
  if (::GetFocus() != m_hWnd || ::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)) return;
  if (::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0) != CB_ERR) return;
  CRect field = client;
  field.DeflateRect(kImageInset, kImageInset);
  // A strip that starts right of the client's left edge means the button is on the right. With a
  // client 120 wide and a strip from 100, the field runs from 3 to 100 instead of 117.
  if (strip.left > client.left)
    field.right = std::min(field.right, strip.left);
  else
    field.left = std::max(field.left, strip.right);
  if (field.IsRectEmpty()) return;
  ::FillRect(dc, &field, brush);
  // DrawFocusRect inverts pixels, so drawing it over the control's own focus rectangle would erase
  // both; the fill above removes the old one first. UISF_HIDEFOCUS is set while the window is to
  // show no focus marks.
  if (!(::SendMessageA(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) ::DrawFocusRect(dc, &field);
}

void CKTSkinObjectComboBox::DrawSimpleBorder(CDC* pDC) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  // Only the edit field is framed, not the list below it. Index -1 asks for the field's height: 16
  // with a fixed frame of 3 gives 22.
  rc.bottom = rc.top + (int)::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)-1, 0) +
              2 * ::GetSystemMetrics(SM_CYFIXEDFRAME);
  HBRUSH brush = GetClientBrush(pDC);
  // The field of a simple combo box is framed like an edit control. Without a manager or an EDIT
  // class, the classic two-line edge below is used.
  CKTSkinManagerClass* edit = m_pManager ? m_pManager->GetSkinClass(this, "EDIT") : nullptr;
  if (edit && edit->GetThemeEnumValue(0, 0, TMT_BGTYPE, ktSkinBackgroundImage) == ktSkinBackgroundBorderFill) {
    const COLORREF border = edit->GetThemeColor(0, 0, TMT_BORDERCOLOR, GetColor(COLOR_WINDOWFRAME));
    pDC->Draw3dRect(&rc, border, border);
    rc.DeflateRect(1, 1);
    CKTSkinManagerSchema::FillFrameBandsBrush(pDC, rc, 1, brush);
  } else {
    pDC->Draw3dRect(&rc, GetColor(COLOR_BTNSHADOW), GetColor(COLOR_BTNHIGHLIGHT));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetColor(COLOR_3DDKSHADOW), GetColor(COLOR_3DLIGHT));
  }
  // Both branches have drawn two rings and moved in by one pixel, so this step reaches the third
  // ring, which is filled with the field's brush.
  rc.DeflateRect(1, 1);
  CKTSkinManagerSchema::FillFrameBandsBrush(pDC, rc, 1, brush);
}

// ---- Date-time picker ----

CKTSkinObjectDateTime::CKTSkinObjectDateTime() = default;

void CKTSkinObjectDateTime::RefreshMetrics() {
  // The base goes first, so that the calendar colours are asked for after the metrics have been
  // refreshed.
  CKTSkinObjectComboBox::RefreshMetrics();
  KTSkinSetCalendarColors(this, m_hWnd, DTM_SETMCCOLOR);
}

// True for versions from 5.52 up to but not including 6.0, and again from 6.10 on; 6.0 itself is
// not modern. A picker with a client edge never is, and without a manager the version counts as 0.
// A modern border is drawn inside the client by DrawComboBox.
bool CKTSkinObjectDateTime::IsModernBorder() const {
  const DWORD version = m_pManager ? m_pManager->GetComCtlVersion() : 0;
  const bool modern = version >= kSkinComCtlVersion610 || (version >= kSkinComCtlVersion552 && version < 0x60000);
  return modern && !(::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// There is no pressed state here: the base asks CB_GETDROPPEDSTATE, which is a combo box message.
int CKTSkinObjectDateTime::GetPartState() {
  if (!::IsWindowEnabled(m_hWnd)) return kStateDisabled;
  return (m_bHot || ::GetCapture() == m_hWnd) ? kStateHot : kStateNormal;
}

BOOL CKTSkinObjectDateTime::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_CREATE:
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      // A picker made while the skin is on shows its calendar in the skin's
      // colours from the start, not only after the next skin change.
      if (m_pManager && m_pManager->IsEnabled()) KTSkinSetCalendarColors(this, m_hWnd, DTM_SETMCCOLOR);
      return TRUE;
    case WM_LBUTTONDOWN: {
      const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
      CRect client;
      ::GetClientRect(m_hWnd, &client);
      const CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
      // PtInRect leaves out the right edge, so with a client 200 wide and a scroll bar of 17 the
      // strip is x 183 to 199. Pickers with DTS_UPDOWN have a spin control there and keep the
      // default handling.
      const bool inStrip = client.PtInRect(pt) && pt.x >= client.right - ::GetSystemMetrics(SM_CXVSCROLL);
      if (::IsWindowEnabled(m_hWnd) && !(style & DTS_UPDOWN) && inStrip) {
        // The keyboard's way opens the calendar wherever the control's own
        // button would be.
        ::SetFocus(m_hWnd);
        // WM_SYSKEYDOWN with VK_DOWN stands for Alt+Down, which drops the calendar. The click
        // itself is not passed on.
        r = DefWindowProc(WM_SYSKEYDOWN, VK_DOWN, 0);
        return TRUE;
      }
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    }
    default:
      return CKTSkinObjectComboBox::OnWndMsg(message, wParam, lParam, pResult);
  }
}

void CKTSkinObjectDateTime::DrawFrame(CDC* pDC) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  const int state = GetPartState();
  if ((::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) && skinClass &&
      skinClass->GetThemeEnumValue(0, state, TMT_BGTYPE, ktSkinBackgroundImage) == ktSkinBackgroundImage &&
      !skinClass->GetBackgroundImageFile(0, state).IsEmpty()) {
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    // A window DC has its origin at the window's corner, so the screen rectangle is moved to (0,
    // 0). The clip of the inner area is undone by RestoreDC, leaving the caller's DC as it was.
    window.OffsetRect(-window.left, -window.top);
    CRect inner = window;
    inner.DeflateRect(kPickerInset, kPickerInset);
    const int saved = ::SaveDC(pDC->GetSafeHdc());
    ::ExcludeClipRect(pDC->GetSafeHdc(), inner.left, inner.top, inner.right, inner.bottom);
    skinClass->DrawThemeBackground(pDC, 0, state, &window);
    ::RestoreDC(pDC->GetSafeHdc(), saved);
    return;
  }
  CKTSkinObjectComboBox::DrawFrame(pDC);
}

void CKTSkinObjectDateTime::DrawComboBox(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  const bool enabled = ::IsWindowEnabled(m_hWnd) != FALSE;
  const COLORREF fill = GetColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
  buffer.FillSolidRect(&client, fill);
  m_bNativePainting = TRUE;
  // The picker is asked to print itself into the buffer. The flag around the call makes OnWndMsg
  // hand WM_PRINTCLIENT to the control instead of drawing the skin again.
  DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer.GetSafeHdc()), 0);
  m_bNativePainting = FALSE;

  CKTSkinManagerClass* skinClass = GetSkinClass();
  if (!skinClass) return;
  const int state = GetPartState();
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const bool modern = IsModernBorder();
  const int cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  if (modern) {
    if (skinClass->GetThemeEnumValue(0, state, TMT_BGTYPE, ktSkinBackgroundImage) == ktSkinBackgroundImage) {
      CRect inner = client;
      inner.DeflateRect(kPickerInset, kPickerInset);
      ::ExcludeClipRect(buffer.GetSafeHdc(), inner.left, inner.top, inner.right, inner.bottom);
      skinClass->DrawThemeBackground(&buffer, 0, state, &client);
    } else {
      const COLORREF border = skinClass->GetThemeColor(0, state, TMT_BORDERCOLOR, GetColor(COLOR_WINDOWFRAME));
      buffer.Draw3dRect(&client, border, border);
      CRect inner = client;
      inner.DeflateRect(1, 1);
      // The second ring is painted in the fill colour to cover the inner pixel of the control's
      // own border.
      buffer.Draw3dRect(&inner, fill, fill);
    }
  } else {
    // The older look clears the control's button first: 20 pixels at the right for a scroll bar of
    // 17.
    buffer.FillSolidRect(client.right - (cxVScroll + kStripExtra), client.top, cxVScroll + kStripExtra,
                         client.Height(), fill);
  }
  ::SelectClipRgn(buffer.GetSafeHdc(), nullptr);

  if (style & DTS_SHOWNONE) {
    CRect inner = client;
    inner.DeflateRect(1, 1);
    // The check box sits in a square as wide as the inner height. For a client 22 high the square
    // is 20 wide from x 1, and a 13-pixel glyph is centred at x 4 to 17.
    const CRect square(inner.left, inner.top, inner.left + inner.Height(), inner.bottom);
    buffer.FillSolidRect(&square, fill);
    CKTSkinManagerClass* button = m_pManager ? m_pManager->GetSkinClass(this, "BUTTON") : nullptr;
    if (button) {
      SIZE glyph = {kDefaultGlyph, kDefaultGlyph};
      SIZE skinGlyph = {0, 0};
      // The skin's size counts only when both dimensions are positive; otherwise the default size
      // stays.
      if (button->GetThemePartSize(BP_CHECKBOX, 0, nullptr, ktSkinPartSizeTrue, &skinGlyph) && skinGlyph.cx > 0 &&
          skinGlyph.cy > 0)
        glyph = skinGlyph;
      SYSTEMTIME time = {};
      const bool none = ::SendMessageA(m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_NONE;
      // GDT_NONE means the box is not ticked. The BUTTON states used are 1 and 4 for unticked,
      // enabled and disabled, and 5 and 8 for ticked.
      const int glyphState = none ? (enabled ? 1 : 4) : (enabled ? 5 : 8);
      const CRect box(square.left + (square.Width() - glyph.cx) / 2, square.top + (square.Height() - glyph.cy) / 2,
                      square.left + (square.Width() - glyph.cx) / 2 + glyph.cx,
                      square.top + (square.Height() - glyph.cy) / 2 + glyph.cy);
      button->DrawThemeBackground(&buffer, BP_CHECKBOX, glyphState, &box);
    }
  }
  // A modern picker keeps the button the control drew, and an up-down picker its spin control. The
  // fill comes first so that transparent pixels of the skin's button show the field colour.
  if (!(style & DTS_UPDOWN) && !modern) {
    const CRect strip(client.right - cxVScroll, client.top, client.right, client.bottom);
    buffer.FillSolidRect(&strip, fill);
    skinClass->DrawThemeBackground(&buffer, CP_DROPDOWNBUTTON, state, &strip);
  }
}

// ---- Month calendar ----

void CKTSkinObjectMonthCal::RefreshMetrics() {
  // As in the picker, the frame's metrics are refreshed before the colours are read and sent to
  // the control.
  CKTSkinObjectFrame::RefreshMetrics();
  KTSkinSetCalendarColors(this, m_hWnd, MCM_SETCOLOR);
}

BOOL CKTSkinObjectMonthCal::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Only creation is handled here. The control's own creation runs first, so that the colour
  // messages reach a calendar that is already set up.
  if (message != WM_CREATE) return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  *pResult = CKTSkinObjectFrame::OnCreate(wParam, lParam);
  // Made while the skin is on: the skin's colours from the start.
  if (m_pManager && m_pManager->IsEnabled()) KTSkinSetCalendarColors(this, m_hWnd, MCM_SETCOLOR);
  return TRUE;
}
