// The small window helpers declared with the draw helpers.
#include "platform/base/mbcs.h"
#include "platform/comctl/commctrl.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"

#include <cstring>

// Climbs through parents and owners to the outermost window and compares that window's last active
// popup with the foreground window. A dialog open above the frame therefore still counts as
// active; a null hWnd gives FALSE.
BOOL IsTopLevelParentActive(HWND hWnd) {
  HWND hTop = hWnd;
  for (HWND hParent = hWnd; hParent; hParent = ::AfxGetParentOwner(hParent)) hTop = hParent;
  return hTop && ::GetForegroundWindow() == ::GetLastActivePopup(hTop);
}

BOOL TrackMouse(HWND hWnd, DWORD dwFlags, DWORD dwHoverTime) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = 16;
  tme.dwFlags = dwFlags;
  tme.hwndTrack = hWnd;
  tme.dwHoverTime = dwHoverTime;
  return ::TrackMouseEvent(&tme);
}

BOOL GetIconTitleLogFont(LOGFONT* pLogFont) {
  ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, 60, pLogFont, 0);
  // The resource manager's character set replaces the one that came with the system's icon font.
  pLogFont->lfCharSet = GetResourceManager()->GetCharSet();
  return TRUE;
}

CKTClientCursorPos::CKTClientCursorPos(CWnd* pWnd) {
  ::GetCursorPos(this);
  // Without a window the point stays in screen coordinates.
  if (pWnd && pWnd->GetSafeHwnd()) ::ScreenToClient(pWnd->GetSafeHwnd(), this);
}

CSize DialogUnitsToPixels(int x, int y) {
  LONG units = ::GetDialogBaseUnits();
  // The base units hold the width of 4 horizontal units in the low word and the height of 8
  // vertical units in the high word. With 8 and 16, a size of (7, 14) becomes 14 by 28 pixels.
  return CSize(::MulDiv(x, LOWORD(units), 4), ::MulDiv(y, HIWORD(units), 8));
}

void MirrorArrowKey(CWnd* pWnd, UINT* pnChar) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return;
  // A mirrored window runs from right to left, so the two arrows are swapped in place and the
  // caller can go on as in an unmirrored one; other keys stay as they are.
  if (!(::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) return;
  if (*pnChar == VK_LEFT) *pnChar = VK_RIGHT;
  else if (*pnChar == VK_RIGHT) *pnChar = VK_LEFT;
}

void ScreenToWindowPoint(CWnd* pWnd, POINT* pPoint) {
  RECT rc{};
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
  pPoint->y -= rc.top;
  // In a mirrored window x counts from the right edge: for a window from 100 to 300, screen x 280
  // gives 20, not 180.
  if (::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) pPoint->x = rc.right - pPoint->x;
  else pPoint->x -= rc.left;
}

BOOL RegisterWndClass(HINSTANCE hInstance, LPCSTR lpszClassName, UINT nClassStyle, HICON hIcon,
                      HBRUSH hbrBackground) {
  WNDCLASSA wc{};
  wc.style = nClassStyle;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInstance ? hInstance : ::AfxGetInstanceHandle();
  wc.hIcon = hIcon;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = lpszClassName;
  return ::AfxRegisterClass(&wc);
}

void GetWindowTextString(HWND hWnd, CString& strText) {
  int n = ::GetWindowTextLengthA(hWnd);
  // The buffer has room for the terminating NUL beyond n, hence the n + 1 passed below.
  LPSTR buffer = strText.GetBufferSetLength(n);
  ::GetWindowTextA(hWnd, buffer, n + 1);
  strText.ReleaseBuffer();
  // The length query may report more than is really copied, so nothing may stay behind the first
  // NUL.
  int nul = (int)strlen(strText.GetString());
  if (nul < strText.GetLength()) strText = strText.Left(nul);
}

// Compacts the text in place, which works because out never passes in. The character after an
// ampersand is copied whatever it is: "&File" becomes "File", "A && B" becomes "A & B", and a lone
// ampersand at the end is dropped.
void StripAmpersands(LPSTR lpszText) {
  // A pointer of -1 is the common controls' text-callback marker, not an address that can be read.
  if (!lpszText || lpszText == (LPSTR)(INT_PTR)-1) return;
  char* out = lpszText;
  for (const char* in = lpszText; *in; ++in) {
    if (*in == '&') {
      ++in;
      if (!*in) break;
    }
    *out++ = *in;
  }
  *out = 0;
}

void StripAmpersands(CString& strText) {
  if (strText.Find('&') < 0) return;
  LPSTR buffer = strText.GetBuffer(strText.GetLength());
  StripAmpersands(buffer);
  strText.ReleaseBuffer();
}

BOOL TakeParentSnapshot(CWnd* pWnd, CBitmap* pBitmap) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  HWND hParent = ::GetParent(pWnd->GetSafeHwnd());
  if (!hParent) return FALSE;
  pBitmap->DeleteObject();
  // The rectangle is needed in the parent's client coordinates, where the parent's DC has its
  // origin. Mapping both corners in one call keeps left and right in order under a mirrored
  // parent.
  RECT rc{};
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
  ::MapWindowPoints(nullptr, hParent, (LPPOINT)&rc, 2);
  HDC hParentDC = ::GetDC(hParent);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hParentDC, rc.right - rc.left, rc.bottom - rc.top);
  HDC hMemDC = ::CreateCompatibleDC(hParentDC);
  HGDIOBJ old = ::SelectObject(hMemDC, hBitmap);
  ::BitBlt(hMemDC, 0, 0, rc.right - rc.left, rc.bottom - rc.top, hParentDC, rc.left, rc.top, SRCCOPY);
  ::SelectObject(hMemDC, old);
  ::DeleteDC(hMemDC);
  ::ReleaseDC(hParent, hParentDC);
  // pBitmap owns the bitmap from here on, so it is not deleted here; its former bitmap was deleted
  // above to make room.
  return pBitmap->Attach(hBitmap);
}

BOOL DrawParentBackground(CDC* pDC, CWnd* pWnd, CBitmap* pBitmap) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
  // Only a window with the transparent style shows its parent through; FALSE tells the caller that
  // nothing was painted.
  if (!(::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TRANSPARENT)) return FALSE;
  if (!TakeParentSnapshot(pWnd, pBitmap)) return FALSE;
  RECT rc{};
  ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
  HDC hMemDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HGDIOBJ old = ::SelectObject(hMemDC, pBitmap->GetSafeHandle());
  ::BitBlt(pDC->GetSafeHdc(), 0, 0, rc.right, rc.bottom, hMemDC, 0, 0, SRCCOPY);
  ::SelectObject(hMemDC, old);
  ::DeleteDC(hMemDC);
  return TRUE;
}

COLORREF GetBitmapTransparentColor(HBITMAP hBitmap) {
  if (!hBitmap || ::GetObjectType(hBitmap) != OBJ_BITMAP) return (COLORREF)-1;
  HDC hMemDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(hMemDC, hBitmap);
  // The top left pixel names the transparent colour. A failed GetPixel gives CLR_INVALID, the same
  // value as the early return above.
  COLORREF clr = ::GetPixel(hMemDC, 0, 0);
  ::SelectObject(hMemDC, old);
  ::DeleteDC(hMemDC);
  return clr;
}

HICON CreateIconFromBitmap(HBITMAP hBitmap) {
  COLORREF clrMask = GetBitmapTransparentColor(hBitmap);
  BITMAP bm{};
  if (!::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmWidth == 0 || bm.bmHeight == 0) return nullptr;
  HIMAGELIST hList = ::ImageList_Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
  if (!hList) return nullptr;
  ::ImageList_AddMasked(hList, hBitmap, clrMask);
  // The icon is a separate object that outlives the list; the caller destroys it.
  HICON hIcon = ::ImageList_GetIcon(hList, 0, 0);
  ::ImageList_Destroy(hList);
  return hIcon;
}

namespace {

struct ClickOutsideState {
  HHOOK hHook = nullptr;
  HWND hWnd = nullptr;
};

// The state is kept per thread because the hook is installed for the calling thread alone.
ClickOutsideState& ClickOutside() {
  static thread_local ClickOutsideState state;
  return state;
}

LRESULT CALLBACK ClickOutsideProc(int nCode, WPARAM wParam, LPARAM lParam) {
  ClickOutsideState& state = ClickOutside();
  if (nCode == HC_ACTION && state.hWnd) {
    switch (wParam) {
      case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: {
        auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
        RECT rc{};
        ::GetWindowRect(state.hWnd, &rc);
        // A press outside the watched window moves the focus to its owner, or to its parent if it
        // has none, and the answer 1 swallows the press so that its target never gets it. Presses
        // inside pass on to the next hook.
        if (!::PtInRect(&rc, info->pt)) {
          HWND hOwner = ::GetWindow(state.hWnd, GW_OWNER);
          if (!hOwner) hOwner = ::GetParent(state.hWnd);
          ::SetFocus(hOwner);
          return 1;
        }
        break;
      }
      default:
        break;
    }
  }
  return ::CallNextHookEx(state.hHook, nCode, wParam, lParam);
}

}  // namespace

void SetClickOutsideHook(CWnd* pWnd) {
  ClickOutsideState& state = ClickOutside();
  if (!pWnd) {
    if (state.hHook) ::UnhookWindowsHookEx(state.hHook);
    state.hHook = nullptr;
    state.hWnd = nullptr;
    return;
  }
  // One hook serves the thread: a further call only changes the watched window, and a call with
  // null removes the hook.
  if (!state.hHook) state.hHook = ::SetWindowsHookExA(WH_MOUSE, ClickOutsideProc, nullptr, ::GetCurrentThreadId());
  state.hWnd = pWnd->GetSafeHwnd();
}
