#include "controls/my_edit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "controls/res/controls_ids.h"
#include "platform/kernel/globalmem.h"

namespace {

// The clipboard's plain text, or empty when it cannot be opened or holds
// none. The block is read no further than its size, so text without a
// terminating 0 cannot run past it.
std::string ReadClipboardText(HWND owner) {
  std::string text;
  if (!::OpenClipboard(owner)) return text;
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(::GlobalLock(h))) {
      text.assign(p, strnlen(p, ::GlobalSize(h)));
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return text;
}

// Puts `text` on the clipboard as plain text; false when the clipboard could
// not be opened (another window holds it), in which case nothing changed.
bool WriteClipboardText(HWND owner, const std::string& text) {
  if (!::OpenClipboard(owner)) return false;
  ::EmptyClipboard();
  if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1)) {
    if (auto* p = static_cast<char*>(::GlobalLock(block))) {
      memcpy(p, text.c_str(), text.size() + 1);
      ::GlobalUnlock(block);
      if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
    } else {
      ::GlobalFree(block);
    }
  }
  ::CloseClipboard();
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(MyEdit, CEdit)
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

// The menu replaces the default right-button handling entirely. A password
// or read-only box offers nothing: copying a password or cutting from a
// read-only field must not be possible through the back door.
void MyEdit::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
  if (GetStyle() & (ES_PASSWORD | ES_READONLY)) return;

  CPoint cursor;
  ::GetCursorPos(&cursor);
  CMenu menu;
  if (!menu.LoadMenu(IDR_EDIT_POPUP)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return;
  }
  SetForegroundWindow();

  int start = 0, end = 0;
  GetSel(start, end);
  if (start == end) {
    popup->EnableMenuItem(ID_EDITPOPUP_COPY, MF_BYCOMMAND | MF_GRAYED);
    popup->EnableMenuItem(ID_EDITPOPUP_CUT, MF_BYCOMMAND | MF_GRAYED);
  }
  const std::string clip = ReadClipboardText(m_hWnd);
  if (clip.empty()) popup->EnableMenuItem(ID_EDITPOPUP_PASTE, MF_BYCOMMAND | MF_GRAYED);

  const UINT cmd = (UINT)popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);

  if (cmd == ID_EDITPOPUP_COPY || cmd == ID_EDITPOPUP_CUT || cmd == ID_EDITPOPUP_PASTE) {
    CString window;
    GetWindowText(window);
    const std::string text(window.GetString(), (size_t)window.GetLength());
    // The selection is in bytes of the text; it is clamped so that a stale
    // range can never reach outside it.
    const size_t len = text.size();
    const size_t s = std::min<size_t>((size_t)std::max(start, 0), len);
    const size_t e = std::clamp<size_t>((size_t)std::max(end, 0), s, len);
    const std::string before = text.substr(0, s), selected = text.substr(s, e - s), after = text.substr(e);
    if (cmd == ID_EDITPOPUP_COPY) {
      WriteClipboardText(m_hWnd, selected);
    } else if (cmd == ID_EDITPOPUP_CUT) {
      if (WriteClipboardText(m_hWnd, selected)) SetWindowText((before + after).c_str());
    } else {
      SetWindowText((before + clip + after).c_str());
    }
  }

  // Destroying the loaded menu destroys its pop-up with it. WM_NULL lets the
  // menu's own message loop end cleanly.
  PostMessage(WM_NULL, 0, 0);
  menu.DestroyMenu();
}
