// Compiled alone: file-local names it shares with another file of its folder.
// The up-down control's skin object: two arrow halves with hot and pressed
// states, and the border it shares with a buddy edit.
#include "toolkit/skin/skin_spin.h"

#include "platform/comctl/updown.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// These numbers go to DrawThemeBackground as state ids and serve all four arrow parts.
enum { kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4 };

}  // namespace

CKTSkinObjectSpin::CKTSkinObjectSpin() { m_strClassName = "SPIN"; }

// The middle pixel belongs to neither half. In a control 20 pixels high the middle is 10: rows 0
// to 9 are the upper button, 11 to 19 the lower. With UDS_HORZ the left half is the lower button.
int CKTSkinObjectSpin::HitTestButton(CPoint pt) const {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  if (!rc.PtInRect(pt)) return buttonNone;
  if ((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE) & UDS_HORZ) {
    const int middle = (rc.left + rc.right) / 2;
    return pt.x < middle ? buttonLower : pt.x > middle ? buttonUpper : buttonNone;
  }
  const int middle = (rc.top + rc.bottom) / 2;
  return pt.y > middle ? buttonLower : pt.y < middle ? buttonUpper : buttonNone;
}

BOOL CKTSkinObjectSpin::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  const int nPainted =
      KTSkinPaintWholeWindow(this, message, wParam, lParam, pResult, [this](CDC* pDC) { Paint(pDC); });
  // A negative value means the paint helper did not take the message, which then goes on to the
  // switch.
  if (nPainted >= 0) return nPainted;
  switch (message) {
    case WM_MOUSEMOVE:
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      r = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      // This point lies outside the client area, so no half stays hot.
      OnMouseAt(CPoint(-1, -1));
      r = 0;
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The control handles the press first; the pressed half is then recorded for drawing.
      r = DefWindowProc(message, wParam, lParam);
      const int hit = HitTestButton(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      if (hit != buttonNone) {
        m_nPressed = hit;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      return TRUE;
    }
    case WM_LBUTTONUP:
      // No hit test here: the pressed half is let go wherever the button comes up.
      if (m_nPressed != buttonNone) {
        m_nPressed = buttonNone;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

void CKTSkinObjectSpin::OnMouseAt(CPoint pt) {
  const int hot = HitTestButton(pt);
  if (hot == m_nHot) return;
  m_nHot = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // A leave request lasts for one WM_MOUSELEAVE, so it is renewed each time a half becomes hot.
  if (hot != buttonNone) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

// A half looks pressed while it is held with the cursor over it, and hot when the cursor has slid
// off it. Hovering over one half while the other is held leaves the hovered one normal.
int CKTSkinObjectSpin::ButtonState(int button, bool enabled) const {
  if (!enabled) return kStateDisabled;
  const int other = button == buttonLower ? buttonUpper : buttonLower;
  const bool pressed = m_nPressed == button, hot = m_nHot == button;
  if (pressed && hot) return kStatePressed;
  if (pressed || (hot && m_nPressed != other)) return kStateHot;
  return kStateNormal;
}

void CKTSkinObjectSpin::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  int low = 0, high = 0;
  ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  HWND buddy = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0));
  // Equal range ends leave nothing to step through, so both arrows are drawn disabled, as they are
  // when the control or its buddy is disabled.
  const bool enabled = low != high && ::IsWindowEnabled(m_hWnd) && (!buddy || ::IsWindowEnabled(buddy));
  buffer.FillSolidRect(&client, GetColor(COLOR_BTNFACE));

  CRect arrows = client;
  // A buddy with a client edge is made to look like one box with the arrows: window colour behind
  // them and a border around the outside.
  if (buddy && (::GetWindowLongA(buddy, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) {
    const COLORREF window = GetColor(COLOR_WINDOW);
    buffer.FillSolidRect(&client, window);
    const bool right = (style & UDS_ALIGNRIGHT) != 0, left = (style & UDS_ALIGNLEFT) != 0;
    // The arrows give up one pixel on the outer side, where the border runs.
    if (right) arrows.right -= 1;
    if (left) arrows.left += 1;
    if (right || left) {
      // The border colour comes from the EDIT skin class, to match the buddy; the system frame
      // colour stands in when there is no such class.
      CKTSkinManagerClass* edit = m_pManager ? m_pManager->GetSkinClass(this, "EDIT") : nullptr;
      const COLORREF border =
          edit ? edit->GetThemeColor(0, 0, TMT_BORDERCOLOR, GetColor(COLOR_WINDOWFRAME)) : GetColor(COLOR_WINDOWFRAME);
      buffer.Draw3dRect(&client, border, border);
      // The buddy's side stays open: its line is covered again, corners
      // kept.
      const int x = right ? client.left : client.right - 1;
      // At a height of 20 this covers rows 1 to 18 and leaves rows 0 and 19 to the top and bottom
      // border lines.
      buffer.FillSolidRect(x, client.top + 1, 1, client.Height() - 2, window);
      arrows.top += 1;
      arrows.bottom -= 1;
    }
  }

  CKTSkinManagerClass* skinClass = GetSkinClass();
  // Without a skin class the background and border stay, with no arrows on them.
  if (!skinClass) return;
  // The first half is the left or top one. Left is the lower button but top is the upper one, so
  // the order of the parts differs between the two branches, in step with HitTestButton.
  CRect first = arrows, second = arrows;
  if (style & UDS_HORZ) {
    first.right = second.left = (arrows.left + arrows.right) / 2;
    skinClass->DrawThemeBackground(&buffer, SPNP_DOWNHORZ, ButtonState(buttonLower, enabled), &first);
    skinClass->DrawThemeBackground(&buffer, SPNP_UPHORZ, ButtonState(buttonUpper, enabled), &second);
  } else {
    first.bottom = second.top = (arrows.top + arrows.bottom) / 2;
    skinClass->DrawThemeBackground(&buffer, SPNP_UP, ButtonState(buttonUpper, enabled), &first);
    skinClass->DrawThemeBackground(&buffer, SPNP_DOWN, ButtonState(buttonLower, enabled), &second);
  }
}
