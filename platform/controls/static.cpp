// Compiled alone: file-local names it shares with another file of its folder.
// The static control's behaviour: images loaded from the template's name,
// the image and icon messages, SS_NOTIFY clicks, and transparency to the
// mouse otherwise.
#include "platform/controls/dialog.h"
#include "platform/controls/static_internal.h"
#include "platform/kernel/modules.h"
#include "platform/user/originals.h"
#include "platform/user/winclass.h"

namespace platform::stat {
namespace {

// Answers the window messages of the "Static" class and registers that class while the program's
// globals are initialised. StaticProc reads the style afresh for each message and keeps the font
// and image handles in the window's extra bytes, where Paint finds them. An image arrives at
// WM_CREATE through LoadNamedImage, or later by STM_SETICON or STM_SETIMAGE; both ways end in
// SetImage, which stores the handle, fits the window to it and asks for a repaint. Notify reports
// to the parent, and stays silent without SS_NOTIFY.
void Notify(HWND h, WORD code) {
  if (!(GetWindowLongW(h, GWL_STYLE) & SS_NOTIFY)) return;
  HWND parent = GetParent(h);
  if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

// A null handle, or one that cannot be queried, gives 0 by 0, which FitToImage takes as a reason
// to leave the window's size alone.
SIZE ImageSize(HANDLE image, bool icon) {
  SIZE s{0, 0};
  if (!image) return s;
  if (icon) {
    ICONINFO ii{};
    if (!GetIconInfo(static_cast<HICON>(image), &ii)) return s;
    BITMAP bm{};
    GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    // An icon without a colour bitmap stacks its two masks in hbmMask, so a 32 by 64 mask means a
    // 32 by 32 icon.
    s = SIZE{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    // GetIconInfo creates both bitmaps for the caller, so they would leak on each call if not
    // deleted here.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
  } else {
    BITMAP bm{};
    if (GetObjectW(image, sizeof bm, &bm)) s = SIZE{bm.bmWidth, bm.bmHeight};
  }
  return s;
}

// An image control takes its image's size unless it centres the image.
void FitToImage(HWND h) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  DWORD type = style & SS_TYPEMASK;
  if ((type != SS_ICON && type != SS_BITMAP) || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
  SIZE s = ImageSize(reinterpret_cast<HANDLE>(GetWindowLongPtrW(h, kImageOffset)), type == SS_ICON);
  if (s.cx <= 0 || s.cy <= 0) return;
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  // SetWindowPos takes the outer size, so the border is added to the image: a window 52 wide with
  // a client width of 50 gives ncx 2, and a 32-pixel image asks for 34.
  int ncx = (wr.right - wr.left) - cr.right, ncy = (wr.bottom - wr.top) - cr.bottom;
  SetWindowPos(h, nullptr, 0, 0, s.cx + ncx, s.cy + ncy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The previous handle goes back to the caller and is not deleted here. The explicit invalidation
// matters when the new image has the old one's size or FitToImage returns early.
HANDLE SetImage(HWND h, HANDLE image) {
  HANDLE old = reinterpret_cast<HANDLE>(SetWindowLongPtrW(h, kImageOffset, reinterpret_cast<LONG_PTR>(image)));
  FitToImage(h);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

// The image a template names: "\xFFFF" and an ordinal, or a name.
void LoadNamedImage(HWND h, const CREATESTRUCTW* cs) {
  DWORD type = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
  if ((type != SS_ICON && type != SS_BITMAP) || !cs->lpszName || !cs->lpszName[0]) return;
  // The unit after 0xFFFF is the resource number: {0xFFFF, 101} becomes the integer name 101, not
  // a string pointer.
  LPCWSTR name = cs->lpszName[0] == 0xFFFF ? reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(cs->lpszName[1]))
                                            : cs->lpszName;
  HANDLE image;
  if (type == SS_ICON) {
    bool real = (cs->style & SS_REALSIZEIMAGE) != 0;
    // With a width and height of 0, LR_DEFAULTSIZE picks the system's icon size; leaving it out
    // for SS_REALSIZEIMAGE keeps the resource's own size.
    image = LoadImageW(cs->hInstance, name, IMAGE_ICON, 0, 0, real ? LR_SHARED : (LR_DEFAULTSIZE | LR_SHARED));
    // A name the module lacks may still be one of the system's predefined icons, which load with a
    // null instance.
    if (!image) image = LoadIconW(nullptr, name);
  } else {
    image = LoadImageW(cs->hInstance, name, IMAGE_BITMAP, 0, 0, 0);
  }
  if (image) SetImage(h, image);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  DWORD type = style & SS_TYPEMASK;
  switch (msg) {
    case WM_NCCREATE:
      if (style & SS_SUNKEN)
        SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_STATICEDGE);
      // Breaking rather than returning lets the default procedure finish WM_NCCREATE.
      break;
    case WM_CREATE:
      LoadNamedImage(h, reinterpret_cast<const CREATESTRUCTW*>(lp));
      // SWP_FRAMECHANGED has the frame recalculated for the edge style added in WM_NCCREATE; the
      // other flags keep place, size and order.
      if (style & SS_SUNKEN)
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      Notify(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
      Notify(h, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      Notify(h, wp ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing is done, because the text and image painters fill the background
      // themselves.
      return TRUE;
    case WM_PAINT: {
      // A nonzero wParam is a DC supplied by the sender, so BeginPaint and EndPaint are skipped.
      if (wp) {
        Paint(h, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(h, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETFONT:
      SetWindowLongPtrW(h, kFontOffset, static_cast<LONG_PTR>(wp));
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(h, kFontOffset);
    case WM_SETTEXT: {
      // The default procedure stores the text first, so the repaint reads the new one.
      LRESULT r = platform::original::DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_UPDATEUISTATE: {
      LRESULT r = platform::original::DefWindowProcW(h, msg, wp, lp);
      // Only text shows prefix underlines; type <= SS_RIGHT covers left, centre and right (0 to
      // 2).
      if (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case STM_SETICON:
      // This message carries the icon in wParam, whereas STM_SETIMAGE has the kind there and the
      // handle in lParam.
      if (type != SS_ICON) return 0;
      return reinterpret_cast<LRESULT>(SetImage(h, reinterpret_cast<HANDLE>(wp)));
    case STM_GETICON:
      return type == SS_ICON ? GetWindowLongPtrW(h, kImageOffset) : 0;
    case STM_SETIMAGE:
      // The kind must match the control's type; a mismatch returns 0 and leaves the stored image
      // as it was.
      if (!((wp == IMAGE_ICON || wp == IMAGE_CURSOR) && type == SS_ICON) && !(wp == IMAGE_BITMAP && type == SS_BITMAP))
        return 0;
      return reinterpret_cast<LRESULT>(SetImage(h, reinterpret_cast<HANDLE>(lp)));
    case STM_GETIMAGE:
      if (((wp == IMAGE_ICON || wp == IMAGE_CURSOR) && type == SS_ICON) || (wp == IMAGE_BITMAP && type == SS_BITMAP))
        return GetWindowLongPtrW(h, kImageOffset);
      return 0;
    default:
      break;
  }
  return platform::original::DefWindowProcW(h, msg, wp, lp);
}

}  // namespace
}  // namespace platform::stat

namespace platform {

void RegisterStaticClass() {
  // The static local runs the lambda on the first call only, so later calls register nothing.
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &stat::StaticProc;
    wc.cbWndExtra = stat::kExtraBytes;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = u"Static";
    RegisterSystemClass(&wc);
    return true;
  }();
  (void)done;
}

namespace {
const bool kRegistered = (RegisterStaticClass(), true);
}  // namespace

}  // namespace platform
