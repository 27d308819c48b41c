// Editing an item's label in place with an Edit child: the owner may refuse
// to begin (LVN_BEGINLABELEDIT) and decides whether the new text is kept
// (LVN_ENDLABELEDIT). Without an Edit class there is simply no editing.
#include <algorithm>

#include "platform/comctl/listview_internal.h"
#include "platform/controls/edit.h"

namespace platform::listview {

namespace {

constexpr const char16_t* kOwnerProp = u"SysListView32.Editor";

// Runs in front of the Edit's own procedure, which is kept in `editProc`. The list view is looked
// up through a window property on each message; without it or the procedure, the default handling
// applies.
LRESULT CALLBACK EditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND owner = reinterpret_cast<HWND>(GetPropW(hwnd, reinterpret_cast<LPCWSTR>(kOwnerProp)));
  ListView* lv = owner ? FromHwnd(owner) : nullptr;
  WNDPROC base = lv ? lv->editProc : nullptr;
  if (!lv || !base) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_GETDLGCODE:
      // In a dialog, Enter and Escape would otherwise go to the default and cancel buttons and not
      // reach WM_KEYDOWN below.
      return CallWindowProcW(base, hwnd, msg, wp, lp) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        EndEdit(lv, false);
        return 0;
      }
      if (wp == VK_ESCAPE) {
        EndEdit(lv, true);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == '\r' || wp == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The Edit handles the loss first, since EndEdit destroys it. `editEnding` keeps a focus
      // change made while the owner is being asked from ending the edit twice.
      LRESULT r = CallWindowProcW(base, hwnd, msg, wp, lp);
      if (lv->edit == hwnd && !lv->editEnding) EndEdit(lv, false);
      return r;
    }
    case WM_NCDESTROY: {
      RemovePropW(hwnd, reinterpret_cast<LPCWSTR>(kOwnerProp));
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
      return CallWindowProcW(base, hwnd, msg, wp, lp);
    }
    default:
      break;
  }
  return CallWindowProcW(base, hwnd, msg, wp, lp);
}

}  // namespace

HWND BeginEdit(ListView* lv, int i) {
  // Ending the earlier edit calls the owner, who may change the rows, so `i` is checked after it.
  if (lv->edit) EndEdit(lv, false);
  if (!lv->Valid(i) || !(lv->style & LVS_EDITLABELS)) return nullptr;
  HWND hwnd = lv->hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  lv->EnsureVisible(i, false);
  std::u16string text(lv->View(i, 0, LVIF_TEXT).text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  item.iItem = i;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size()) + 1;
  item.state = lv->StateOf(i);
  item.lParam = (lv->style & LVS_OWNERDATA) ? 0 : lv->rows[static_cast<size_t>(i)].lParam;
  if (lv->NotifyDispInfo(LVN_BEGINLABELEDITA, LVN_BEGINLABELEDITW, &item, false)) return nullptr;
  // The owner may have destroyed the window or removed the row while answering; nonzero from it
  // above means no editing.
  if (!IsWindow(hwnd) || !lv->Valid(i)) return nullptr;
  RECT rc;
  lv->ItemRect(i, LVIR_LABEL, &rc);
  RECT client = lv->Client();
  rc.right = std::min(rc.right, client.right);
  HWND edit = CreateWindowExW(0, u"Edit", reinterpret_cast<LPCWSTR>(text.c_str()),
                              WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rc.left, rc.top,
                              std::max<int>(rc.right - rc.left, 40), rc.bottom - rc.top + 2, hwnd,
                              nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  lv->edit = edit;
  lv->editItem = i;
  lv->editEnding = false;
  // The property goes on before the procedure is replaced, as EditSubclass finds its list view
  // through it.
  SetPropW(edit, reinterpret_cast<LPCWSTR>(kOwnerProp), reinterpret_cast<HANDLE>(hwnd));
  lv->editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclass)));
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(lv->font), FALSE);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  return edit;
}

void EndEdit(ListView* lv, bool cancel) {
  HWND edit = lv->edit;
  if (!edit || lv->editEnding) return;
  // Set before the owner is asked; a nested call then returns at once.
  lv->editEnding = true;
  int i = lv->editItem;
  int len = GetWindowTextLengthW(edit);
  // One extra place for the terminator GetWindowTextW writes, cut off again below: "abc" uses 4,
  // then 3.
  std::u16string text(static_cast<size_t>(len) + 1, u'\0');
  GetWindowTextW(edit, text.data(), len + 1);
  text.resize(static_cast<size_t>(len));
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = i;
  // The owner is told of a cancel too, by a null text.
  item.pszText = cancel ? nullptr : text.data();
  item.cchTextMax = cancel ? 0 : len + 1;
  item.lParam = lv->Valid(i) && !(lv->style & LVS_OWNERDATA) ? lv->rows[static_cast<size_t>(i)].lParam : 0;
  HWND hwnd = lv->hwnd;
  LRESULT keep = lv->NotifyDispInfo(LVN_ENDLABELEDITA, LVN_ENDLABELEDITW, &item, false);
  // `lv` may be gone with its window, so nothing in it is touched.
  if (!IsWindow(hwnd)) return;
  lv->edit = nullptr;
  lv->editItem = -1;
  if (keep && !cancel && lv->Valid(i)) {
    LVITEMW set{};
    set.mask = LVIF_TEXT;
    set.iItem = i;
    lv->SetItem(set, text, false, true);
  }
  // Read before the Edit is destroyed, which takes the focus from it. If the user has gone to
  // another window, the focus stays there.
  bool hadFocus = GetFocus() == edit;
  DestroyWindow(edit);
  lv->editEnding = false;
  if (hadFocus) SetFocus(hwnd);
  lv->InvalidateItem(i);
}

}  // namespace platform::listview
