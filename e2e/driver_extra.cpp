/*
 * Reads and drives the program's windows through the driver's input and wait helpers. AddStaffName
 * chooses the menu command, then has AnswerInput fill the name dialog that the editor's add button
 * opens. MenuBarWindow and OpenPopupBar each find a toolkit bar, whose items BarItems then reads
 * through accessibility as names with screen rectangles. The functions keep no state between
 * calls, and report failure by a false, null or empty result or, for a pixel, a marker value.
 */
#include "e2e/driver_extra.h"

#include "app/res/records_ids.h"
#include "controls/res/input_ids.h"
#include "platform/access/oleacc.h"
#include "platform/base/codepage.h"
#include "platform/com/bstr.h"
#include "platform/comctl/commctrl.h"

namespace e2e {

uint32_t PixelAt(HWND hwnd, int x, int y) {
  HDC dc = ::GetDC(hwnd);
  if (!dc) return 0xFFFFFFFFu;
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(hwnd, dc);
  if (c == CLR_INVALID) return 0xFFFFFFFFu;
  // COLORREF keeps red in its low byte, so the channels are swapped: 0x000080FF becomes 0xFF8000.
  // The top byte stays 0, so no colour equals the failure value.
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

bool AnswerInput(const char* caption, const char* first, const char* second) {
  HWND input = WaitForTop(caption);
  if (!input) return false;
  TypeInto(Descendant(input, IDC_INPUT_EDIT1), first);
  if (second) TypeInto(Descendant(input, IDC_INPUT_EDIT2), second);
  Click(Descendant(input, IDOK));
  return WaitGone(caption);
}

bool AddStaffName(HWND frame, unsigned command, const char* caption, const char* name) {
  Command(frame, command);
  HWND editor = WaitForTop("部门管理");
  if (!editor) return false;
  const std::string add = std::string("(&A)添加") + caption;
  HWND button = DescendantWithText(editor, add.c_str(), "Button");
  bool listed = false;
  if (button) {
    Click(button);
    const std::string title = std::string("添加") + caption;
    if (AnswerInput(title.c_str(), name)) {
      HWND names = Descendant(editor, IDC_MENSHI_NAMES, "ListBox");
      listed = WaitUntil(
          [&] {
            // Start index -1 searches the whole list; a miss gives LB_ERR, which is negative.
            return ::SendMessageA(names, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(name)) >= 0;
          },
          3000);
    }
  }
  ::PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
  // The cancel is only posted, so the editor may still be open here; the next menu command has to
  // wait until it is gone.
  WaitGone("部门管理");
  return listed;
}

bool TickInList(HWND list, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    const int row = FindRow(list, text);
    if (row < 0) return false;
    ClickRow(list, row);
    // Space toggles the box: a row already ticked ends up unticked, and the check below returns
    // false.
    Key(VK_SPACE);
    const UINT state = static_cast<UINT>(::SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    if ((state >> 12) != 2) return false;  // state image 2: ticked
  }
  return true;
}

HWND MenuBarWindow(HWND frame) { return DescendantWithText(frame, "Menu Bar", "KTToolBar"); }

std::vector<BarItem> BarItems(HWND bar) {
  std::vector<BarItem> items;
  IAccessible* access = nullptr;
  if (!bar || FAILED(::AccessibleObjectFromWindow(bar, OBJID_CLIENT, IID_IAccessible,
                                                  reinterpret_cast<void**>(&access))) ||
      !access)
    return items;
  LONG count = 0;
  access->get_accChildCount(&count);
  // Child ids count from 1, as 0 means the bar itself.
  for (LONG child = 1; child <= count; ++child) {
    VARIANT id;
    ::VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child;
    BarItem item;
    LONG x = 0, y = 0, w = 0, h = 0;
    // Skipped children leave no gap: if child 2 has no area, child 3 becomes items[1].
    if (access->accLocation(&x, &y, &w, &h, id) != S_OK || w <= 0 || h <= 0) continue;
    item.rect = RECT{x, y, x + w, y + h};
    BSTR name = nullptr;
    if (SUCCEEDED(access->get_accName(id, &name)) && name) {
      item.name = platform::Utf16ToGbk(std::u16string(name));
      ::SysFreeString(name);
    }
    items.push_back(item);
  }
  access->Release();
  return items;
}

HWND OpenPopupBar() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND w, LPARAM lp) -> BOOL {
        if (!::IsWindowVisible(w) || ClassOf(w) != "KTPopupBar") return TRUE;
        *reinterpret_cast<HWND*>(lp) = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace e2e
