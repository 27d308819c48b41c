// The "#32770" class and its default procedure: calls the dialog procedure
// stored at DWLP_DLGPROC, answers with DWLP_MSGRESULT, and does the dialog's
// own default work (focus saving and restoring, the default button, the
// background, closing through IDCANCEL).
#include <mutex>
#include <unordered_map>

#include "platform/controls/button.h"
#include "platform/controls/dialog_internal.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/originals.h"
#include "platform/user/winclass.h"

namespace platform::dlg {
namespace {

// The mutex guards the map, not the records in it: FindInfo returns a plain pointer after the lock
// is released. That pointer holds until DropInfo deletes the record during WM_NCDESTROY, so look
// the record up again after sending messages that may destroy the dialog.
struct Infos {
  std::mutex mu;
  std::unordered_map<HWND, DlgInfo*> map;
};

// Allocated once and not deleted, so that dialogs destroyed late during process exit still find a
// live map and mutex.
Infos& TheInfos() {
  static Infos* i = new Infos;
  return *i;
}

// Messages whose answer is the dialog procedure's return value itself, not
// DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  // The colour messages return a brush and the item messages an index or order, so a caller needs
  // the procedure's own value. WM_INITDIALOG's value tells the creator whether to set the first
  // focus.
  switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

// Records the focus only while it is inside the dialog. If it has already moved elsewhere, the
// earlier record stays and RestoreFocus can still use it.
void SaveFocus(HWND dlg) {
  HWND f = GetFocus();
  if (f && IsChild(dlg, f))
    if (DlgInfo* i = FindInfo(dlg)) i->focus = f;
}

void RestoreFocus(HWND dlg) {
  DlgInfo* i = FindInfo(dlg);
  HWND f = i ? i->focus : nullptr;
  // The saved control may since have been destroyed, moved to another parent or disabled; the
  // first tab stop then takes its place.
  if (!f || !IsWindow(f) || !IsChild(dlg, f) || !IsWindowEnabled(f)) f = FirstTabItem(dlg);
  if (f && IsWindowVisible(dlg)) {
    if (GetFocus() != f) SetDlgFocus(dlg, f);
  } else if (!f && IsWindowVisible(dlg)) {
    // Nothing to focus inside: the dialog keeps the focus itself.
    if (GetFocus() != dlg) SetFocus(dlg);
  } else if (i) {
    // The dialog is hidden, so the choice is only remembered, for the next activation to apply.
    i->focus = f;
  }
}

void EraseBackground(HWND dlg, HDC dc) {
  // The dialog asks itself for the brush, which gives its procedure the chance to answer.
  // WM_CTLCOLORDLG is one of the messages answered directly, so the brush arrives as the plain
  // return value.
  HBRUSH b = reinterpret_cast<HBRUSH>(SendMessageW(dlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(dlg)));
  if (!b) b = GetSysColorBrush(COLOR_3DFACE);
  RECT rc;
  GetClientRect(dlg, &rc);
  FillRect(dc, &rc, b);
}

void Reposition(HWND dlg) {
  if (GetWindowLongW(dlg, GWL_STYLE) & WS_CHILD) return;
  RECT wr, work;
  GetWindowRect(dlg, &wr);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  int x = wr.left, y = wr.top, w = wr.right - wr.left, h = wr.bottom - wr.top;
  // The right and bottom edges are corrected first and the left and top last, so a window larger
  // than the work area keeps its top left corner in view. On a work area from 0 to 1024, a window
  // 1200 wide at x = 10 first moves to -176 and then to 0.
  if (x + w > work.right) x = work.right - w;
  if (y + h > work.bottom) y = work.bottom - h;
  if (x < work.left) x = work.left;
  if (y < work.top) y = work.top;
  if (x != wr.left || y != wr.top) SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT DefaultHandling(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  auto def = [&]() {
    return ansi ? platform::original::DefWindowProcA(dlg, msg, wp, lp)
                : platform::original::DefWindowProcW(dlg, msg, wp, lp);
  };
  switch (msg) {
    case WM_ERASEBKGND:
      EraseBackground(dlg, reinterpret_cast<HDC>(wp));
      return TRUE;
    case WM_SHOWWINDOW:
      // Only hiding saves the focus; it has to happen before the default handling.
      if (!wp) SaveFocus(dlg);
      return def();
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE)
        SaveFocus(dlg);
      else
        RestoreFocus(dlg);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dlg);
      return 0;
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dlg, IDCANCEL);
      // A disabled Cancel button means the dialog may not be closed now. A dialog without such a
      // button still gets the command, with a null control handle.
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Posted, so WM_CLOSE has returned before the procedure acts on the command and perhaps ends
      // the dialog.
      PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_NCDESTROY: {
      DlgInfo* i = FindInfo(dlg);
      // The font is deleted only when the dialog owns it, and before DropInfo frees the record
      // that says so.
      if (i && i->ownFont && i->font) DeleteObject(i->font);
      DropInfo(dlg);
      return def();
    }
    case WM_SETFONT:
      if (DlgInfo* i = FindInfo(dlg, true)) {
        // An owned font is deleted when another replaces it, but not when the same handle is set
        // again. A font arriving by message belongs to its sender, so ownership ends here;
        // CreateFromTemplate sets ownFont again after sending its own font.
        if (i->ownFont && i->font && i->font != reinterpret_cast<HFONT>(wp)) DeleteObject(i->font);
        i->font = reinterpret_cast<HFONT>(wp);
        i->ownFont = false;
        i->base = FontBaseUnits(i->font);
      }
      if (LOWORD(lp)) InvalidateRect(dlg, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      DlgInfo* i = FindInfo(dlg);
      return reinterpret_cast<LRESULT>(i ? i->font : nullptr);
    }
    case DM_GETDEFID:
      return GetDefIdAnswer(dlg);
    case DM_SETDEFID:
      SetDefId(dlg, static_cast<int>(wp));
      return TRUE;
    case DM_REPOSITION:
      Reposition(dlg);
      return 0;
    case WM_NEXTDLGCTL:
      return NextDlgCtl(dlg, wp, lp);
    case WM_GETDLGCODE:
      return 0;
    case WM_INITDIALOG:
    case WM_COMMAND:
      return 0;
    case WM_ENTERMENULOOP:
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      return def();
    default:
      return def();
  }
}

// The dialog procedure sees each message first, and a zero answer passes it on to DefaultHandling.
// WM_INITDIALOG is the exception, since there zero is itself an answer: the procedure has set the
// focus.
LRESULT DlgProcCore(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dlg, DWLP_DLGPROC));
  if (proc) {
    // Cleared first, so a procedure that handles the message without setting a result answers 0
    // and not the result of an earlier message.
    SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(dlg, msg, wp, lp);
    // The procedure may have destroyed the dialog, and its window words can then no longer be
    // read.
    if (!IsWindow(dlg)) return AnswersDirectly(msg) ? r : 0;
    if (r || msg == WM_INITDIALOG) return AnswersDirectly(msg) ? r : GetWindowLongPtrW(dlg, DWLP_MSGRESULT);
  } else if (msg == WM_INITDIALOG) {
    return TRUE;  // no procedure: the first control takes the focus
  }
  return DefaultHandling(dlg, msg, wp, lp, ansi);
}

}  // namespace

DlgInfo* FindInfo(HWND dlg, bool create) {
  Infos& t = TheInfos();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.map.find(dlg);
  if (it != t.map.end()) return it->second;
  // A record is made only for a live window, because WM_NCDESTROY is what removes it again.
  if (!create || !IsWindow(dlg)) return nullptr;
  auto* i = new DlgInfo;
  i->base = FontBaseUnits(nullptr);
  t.map[dlg] = i;
  return i;
}

void DropInfo(HWND dlg) {
  Infos& t = TheInfos();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.map.find(dlg);
  if (it == t.map.end()) return;
  delete it->second;
  t.map.erase(it);
}

bool IsDialogWindow(HWND hwnd) {
  if (!hwnd) return false;
  // A record is enough, which also covers dialogs whose template names another window class.
  if (FindInfo(hwnd)) return true;
  WCHAR name[16];
  return GetClassNameW(hwnd, name, 16) && std::u16string(name) == u"#32770";
}

void EnsureDialogClass() {
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &::DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = u"#32770";
    RegisterSystemClass(&wc);
    RegisterSystemWindowProc(&::DefDlgProcA);
    return true;
  }();
  (void)done;
}

namespace {
// Registers the class during static initialisation. CreateFromTemplate calls EnsureDialogClass
// too, so a dialog created earlier than this line runs still finds its class.
const bool kRegistered = (EnsureDialogClass(), true);
}  // namespace

}  // namespace platform::dlg

namespace platform::original {

// The ANSI flag only selects the DefWindowProc form used as the last resort; the procedure gets
// the message parameters unchanged.
LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::dlg::DlgProcCore(dlg, msg, wp, lp, true);
}

LRESULT DefDlgProcW(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  return platform::dlg::DlgProcCore(dlg, msg, wp, lp, false);
}

}  // namespace platform::original

PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefDlgProcA, (HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam),
                     (dlg, msg, wParam, lParam))
PLATFORM_REPLACEABLE("USER32.dll", LRESULT, DefDlgProcW, (HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam),
                     (dlg, msg, wParam, lParam))
PLATFORM_EXPORT("USER32.dll", "DefDlgProcA", &DefDlgProcA);
PLATFORM_EXPORT("USER32.dll", "DefDlgProcW", &DefDlgProcW);
