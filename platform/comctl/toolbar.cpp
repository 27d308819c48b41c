// The toolbar's window procedure and its button, string and image messages.
#include <algorithm>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/toolbar_internal.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/kernel/registry.h"
#include "platform/resources/resources.h"
#include "platform/user/winclass.h"

namespace platform::toolbar {

namespace {

// Runs the toolbar window: ToolbarProc attaches a Toolbar object to the window and turns messages
// into changes to its buttons, strings, images and settings. Callers' records become Button
// objects through FromRecord and go back through ToRecord. Changes that can move buttons go
// through a new layout and a full repaint, while smaller ones repaint a single button. The hot and
// pressed fields are indexes into the button list, so edits to the list must adjust them. Tooltip
// tools are keyed by command id and must be replaced when an id changes.
bool IsTextPointer(INT_PTR s) { return s != -1 && (static_cast<UINT_PTR>(s) >> 16) != 0; }

Button FromRecord(const TBBUTTON& r, bool ansi) {
  Button b;
  b.image = r.iBitmap;
  b.id = r.idCommand;
  b.state = r.fsState;
  b.style = r.fsStyle;
  b.data = r.dwData;
  b.iString = r.iString;
  // iString holds either a number or a text pointer. A value that fits in 16 bits, such as 5,
  // indexes the string pool, -1 means no text, and larger values such as 0x12345 are taken as
  // pointers.
  if (IsTextPointer(r.iString)) {
    // iString still holds the caller's pointer after this, so readers must check ownText first and
    // use the text member, as TextOf and ToRecord do.
    b.ownText = true;
    b.text = ansi ? cc::FromA(reinterpret_cast<LPCSTR>(r.iString)) : cc::FromW(reinterpret_cast<LPCWSTR>(r.iString));
  }
  return b;
}

// The string pointer handed out points into the Button itself, so it holds only while that button
// stays in place with its text unchanged. The button is not const because the ANSI form is stored
// in textA to outlive this call.
void ToRecord(Button& b, TBBUTTON* r, bool ansi) {
  std::memset(r, 0, sizeof(*r));
  r->iBitmap = b.image;
  r->idCommand = b.id;
  r->fsState = b.state;
  r->fsStyle = b.style;
  r->dwData = b.data;
  if (b.ownText) {
    // The caller gets our copy of the text, in its character set.
    if (ansi) {
      b.textA = Utf16ToGbk(b.text);
      r->iString = reinterpret_cast<INT_PTR>(b.textA.c_str());
    } else {
      r->iString = reinterpret_cast<INT_PTR>(b.text.c_str());
    }
  } else {
    // Without its own text the button returns the raw value it was given, normally a pool index or
    // -1.
    r->iString = b.iString;
  }
}

// Registers the button's rectangle with the tooltip. The rectangle is taken as it is now, so a new
// button must be laid out first. Separators get no tool.
void AddTool(Toolbar* tb, const Button& b) {
  if (!tb->tooltip || b.IsSep()) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = tb->hwnd;
  // Going through UINT keeps a negative id from being sign-extended: -1 becomes 0xFFFFFFFF in 64
  // bits. DelTool must build the same value or it would not find the tool.
  ti.uId = static_cast<UINT_PTR>(static_cast<UINT>(b.id));
  ti.rect = b.rc;
  // No text is stored; the tooltip asks for it when needed, and the WM_NOTIFY case answers through
  // OnToolTipNotify.
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tb->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// Looks the tool up by window and command id, so it must run while the button still has its old
// id.
void DelTool(Toolbar* tb, const Button& b) {
  if (!tb->tooltip || b.IsSep()) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = tb->hwnd;
  ti.uId = static_cast<UINT_PTR>(static_cast<UINT>(b.id));
  SendMessageW(tb->tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

// For changes that can move or resize buttons; InvalidateButton is enough when only one button's
// look changes.
void Changed(Toolbar* tb) {
  tb->Layout();
  InvalidateRect(tb->hwnd, nullptr, TRUE);
}

// Inserts count records starting at a position clamped to the list, so an index past the end
// appends. A null array or a count below one returns FALSE and changes nothing.
LRESULT InsertButtons(Toolbar* tb, int at, int count, const TBBUTTON* recs, bool ansi) {
  if (!recs || count <= 0) return FALSE;
  at = std::clamp(at, 0, tb->Count());
  for (int i = 0; i < count; ++i) {
    Button b = FromRecord(recs[i], ansi);
    tb->buttons.insert(tb->buttons.begin() + at + i, std::move(b));
    // Indexes at or after each insertion point move up. Inserting two buttons at 1 with hot at 1
    // takes it to 2 and then 3, so it still names the same button.
    if (tb->hot >= at + i) ++tb->hot;
    if (tb->pressed >= at + i) ++tb->pressed;
  }
  // The layout has to run before the tools are added, because AddTool copies each button's
  // rectangle.
  tb->Layout();
  for (int i = 0; i < count; ++i) AddTool(tb, tb->buttons[static_cast<size_t>(at + i)]);
  InvalidateRect(tb->hwnd, nullptr, TRUE);
  return TRUE;
}

// Removes one button after telling the owner about it, then repairs the indexes behind it. Returns
// FALSE for an index outside the list.
LRESULT DeleteButton(Toolbar* tb, int index) {
  if (!tb->Valid(index)) return FALSE;
  NMTOOLBARW nm{};
  nm.iItem = tb->buttons[static_cast<size_t>(index)].id;
  // The record's text points into the live button, so the owner must be notified before the erase.
  ToRecord(tb->buttons[static_cast<size_t>(index)], &nm.tbButton, false);
  tb->Notify(TBN_DELETINGBUTTON, &nm.hdr);
  // The owner can send messages to this toolbar while handling the notification, so the index is
  // checked again.
  if (!tb->Valid(index)) return FALSE;
  // The press is cancelled while the index still names this button; after the erase it would name
  // the next one.
  if (tb->pressed == index) CancelPress(tb);
  DelTool(tb, tb->buttons[static_cast<size_t>(index)]);
  tb->buttons.erase(tb->buttons.begin() + index);
  // A deleted hot button leaves nothing hot, while a hot button further on moves down: with 1
  // deleted, hot 3 becomes 2.
  if (tb->hot == index) {
    tb->hot = -1;
  } else if (tb->hot > index) {
    --tb->hot;
  }
  if (tb->pressed > index) --tb->pressed;
  Changed(tb);
  return TRUE;
}

// The buttons of the check group around `index`: the run of adjacent
// check-group buttons.
void UncheckGroup(Toolbar* tb, int index) {
  // BTNS_CHECKGROUP combines the check and group bits, so both must be present; a plain check
  // button ends the run, as does a separator.
  auto inGroup = [&](int i) {
    const Button& b = tb->buttons[static_cast<size_t>(i)];
    return !b.IsSep() && (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
  };
  // Both walks start beside the given button and leave it alone, so the one just checked keeps its
  // state. Only neighbours that were checked are repainted.
  for (int i = index - 1; i >= 0 && inGroup(i); --i) {
    if (tb->buttons[static_cast<size_t>(i)].state & TBSTATE_CHECKED) tb->InvalidateButton(i);
    tb->buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
  }
  for (int i = index + 1; i < tb->Count() && inGroup(i); ++i) {
    if (tb->buttons[static_cast<size_t>(i)].state & TBSTATE_CHECKED) tb->InvalidateButton(i);
    tb->buttons[static_cast<size_t>(i)].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
  }
}

// Serves the messages that set or clear a single state flag by command id. FALSE means the id is
// unknown; a known button gives TRUE even if the flag already had that value.
LRESULT SetStateBit(Toolbar* tb, int id, BYTE bit, bool on) {
  int index = tb->IndexOf(id);
  if (index < 0) return FALSE;
  Button& b = tb->buttons[static_cast<size_t>(index)];
  BYTE old = b.state;
  b.state = on ? static_cast<BYTE>(b.state | bit) : static_cast<BYTE>(b.state & ~bit);
  // Only checking touches the neighbours. Unchecking the group's one checked button leaves the
  // group with none checked.
  if (bit == TBSTATE_CHECKED && on && (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) UncheckGroup(tb, index);
  // A button disabled in the middle of a press must not go on to complete it.
  if (bit == TBSTATE_ENABLED && !on && tb->pressed == index) CancelPress(tb);
  if (old != b.state) {
    // Hiding or showing a button moves those after it, so it needs a layout; the other flags
    // change only this button's look.
    if (bit == TBSTATE_HIDDEN) {
      Changed(tb);
    } else {
      tb->InvalidateButton(index);
    }
  }
  return TRUE;
}

// Fills in just the fields named in the mask and returns the button's index, or -1 on failure. The
// button is named by command id unless TBIF_BYINDEX makes wp an index.
LRESULT GetButtonInfo(Toolbar* tb, WPARAM wp, LPARAM lp, bool ansi) {
  auto* info = reinterpret_cast<TBBUTTONINFOW*>(lp);
  // A larger size is accepted, so callers built with a longer structure still work.
  if (!info || info->cbSize < TBBUTTONINFO_SIZE) return -1;
  int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : tb->IndexOf(static_cast<int>(wp));
  if (!tb->Valid(index)) return -1;
  Button& b = tb->buttons[static_cast<size_t>(index)];
  DWORD m = info->dwMask;
  if (m & TBIF_COMMAND) info->idCommand = b.id;
  if (m & TBIF_IMAGE) info->iImage = b.image;
  if (m & TBIF_STATE) info->fsState = b.state;
  if (m & TBIF_STYLE) info->fsStyle = b.style;
  if (m & TBIF_LPARAM) info->lParam = b.data;
  // This is the width the layout produced, which can differ from the cx a caller asked for in
  // SetButtonInfo.
  if (m & TBIF_SIZE) info->cx = static_cast<WORD>(b.rc.right - b.rc.left);
  if (m & TBIF_TEXT) {
    std::u16string text = tb->TextOf(b);
    if (ansi) {
      // The two structures differ only in the type of their text pointer, so the other fields are
      // reached through the wide form for both character sets.
      auto* a = reinterpret_cast<TBBUTTONINFOA*>(lp);
      cc::CopyOutA(text, a->pszText, a->cchText);
    } else {
      cc::CopyOutW(text, info->pszText, info->cchText);
    }
  }
  return index;
}

// Applies the fields named in the mask and remembers whether any of them can move buttons, so that
// several changes cost at most one layout.
LRESULT SetButtonInfo(Toolbar* tb, WPARAM wp, LPARAM lp, bool ansi) {
  auto* info = reinterpret_cast<const TBBUTTONINFOW*>(lp);
  if (!info || info->cbSize < TBBUTTONINFO_SIZE) return FALSE;
  int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : tb->IndexOf(static_cast<int>(wp));
  if (!tb->Valid(index)) return FALSE;
  Button& b = tb->buttons[static_cast<size_t>(index)];
  DWORD m = info->dwMask;
  bool relayout = false;
  if (m & TBIF_COMMAND) {
    // The tool is removed under the old id and added under the new one; changing the id first
    // would leave the old tool behind.
    DelTool(tb, b);
    b.id = info->idCommand;
    AddTool(tb, b);
  }
  if (m & TBIF_IMAGE) b.image = info->iImage;
  if (m & TBIF_STATE) {
    // The exclusive-or leaves only the flags that differ. Changing just the enabled flag gives
    // zero after the mask and needs no layout, while setting the wrap flag does.
    relayout |= ((b.state ^ info->fsState) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) != 0;
    b.state = info->fsState;
  }
  if (m & TBIF_STYLE) {
    relayout |= b.style != info->fsStyle;
    b.style = info->fsStyle;
  }
  if (m & TBIF_LPARAM) b.data = info->lParam;
  if (m & TBIF_SIZE) {
    b.cx = info->cx;
    relayout = true;
  }
  if (m & TBIF_TEXT) {
    b.ownText = true;
    // The button now has its own text, so the link to the string pool is cut.
    b.iString = -1;
    b.text = ansi ? cc::FromA(reinterpret_cast<const TBBUTTONINFOA*>(lp)->pszText) : cc::FromW(info->pszText);
    relayout = true;
  }
  if (relayout) {
    Changed(tb);
  } else {
    tb->InvalidateButton(index);
  }
  return TRUE;
}

// Appends strings to the pool and returns the index of the first new one, which buttons then use
// as iString. With three strings present, the additions start at 3. Failure returns -1.
LRESULT AddString(Toolbar* tb, WPARAM wp, LPARAM lp, bool ansi) {
  int first = static_cast<int>(tb->strings.size());
  auto inst = reinterpret_cast<HINSTANCE>(wp);
  if (inst) {
    // A string resource whose first character separates the strings.
    WCHAR buf[1024];
    int n = LoadStringW(inst, static_cast<UINT>(lp), buf, 1024);
    if (n <= 0) return -1;
    char16_t sep = buf[0];
    std::u16string cur;
    // A resource holding "|Cut|Copy|" yields "Cut" and "Copy". An empty text between two
    // separators is kept, so later indexes do not shift.
    for (int i = 1; i < n; ++i) {
      if (buf[i] == sep) {
        tb->strings.push_back(cur);
        cur.clear();
      } else {
        cur += buf[i];
      }
    }
    // Picks up a last string without a closing separator; after a closing one nothing is left to
    // add.
    if (!cur.empty()) tb->strings.push_back(cur);
  } else {
    if (!lp) return -1;
    // Texts one after another, the last followed by an empty one.
    if (ansi) {
      auto* p = reinterpret_cast<LPCSTR>(lp);
      // For "Cut", a null, "Copy" and two nulls, each pass skips the text and its terminator, and
      // the second null in a row ends the loop.
      while (*p) {
        size_t len = std::strlen(p);
        tb->strings.push_back(cc::FromA(p));
        p += len + 1;
      }
    } else {
      auto* p = reinterpret_cast<LPCWSTR>(lp);
      while (*p) {
        size_t len = std::char_traits<char16_t>::length(p);
        tb->strings.push_back(std::u16string(p, len));
        p += len + 1;
      }
    }
  }
  // Buttons may already refer to the new indexes, so their texts and widths can change now.
  Changed(tb);
  return first;
}

// Returns the text length without the terminator, or -1 for an unknown id. A null lp asks for the
// length alone, so a caller can size its buffer, with room for the terminator, before asking for
// the text.
LRESULT GetButtonText(Toolbar* tb, int id, LPARAM lp, bool ansi) {
  int index = tb->IndexOf(id);
  if (index < 0) return -1;
  std::u16string text = tb->TextOf(tb->buttons[static_cast<size_t>(index)]);
  if (ansi) {
    std::string g = Utf16ToGbk(text);
    if (lp) std::memcpy(reinterpret_cast<char*>(lp), g.c_str(), g.size() + 1);
    // The ANSI length counts bytes and not characters: two Chinese characters give 4.
    return static_cast<LRESULT>(g.size());
  }
  if (lp) std::memcpy(reinterpret_cast<WCHAR*>(lp), text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return static_cast<LRESULT>(text.size());
}

// The buffer size is in the low word of wp and the string index in the high word, so
// MAKEWPARAM(32, 2) asks for string 2 in at most 32 units. A null lp returns the length only.
LRESULT GetString(Toolbar* tb, WPARAM wp, LPARAM lp, bool ansi) {
  int max = LOWORD(wp);
  int index = HIWORD(wp);
  if (index < 0 || index >= static_cast<int>(tb->strings.size())) return -1;
  const std::u16string& s = tb->strings[static_cast<size_t>(index)];
  if (!lp) return ansi ? static_cast<LRESULT>(Utf16ToGbk(s).size()) : static_cast<LRESULT>(s.size());
  return ansi ? cc::CopyOutA(s, reinterpret_cast<LPSTR>(lp), max) : cc::CopyOutW(s, reinterpret_cast<LPWSTR>(lp), max);
}

// Swaps one of the image lists and returns the previous handle without destroying it here.
LRESULT SetImageList(Toolbar* tb, ImageKind kind, HIMAGELIST list) {
  HIMAGELIST& slot = tb->lists[static_cast<int>(kind)];
  HIMAGELIST old = slot;
  slot = list;
  // Only the normal list sets the bitmap size; a hot or disabled list is expected to match it.
  // Clearing the normal list keeps the last size.
  if (kind == ImageKind::Normal && list) {
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(list, &cx, &cy)) tb->bitmap = SIZE{cx, cy};
  }
  Changed(tb);
  return reinterpret_cast<LRESULT>(old);
}

// Saves the buttons (command, state, style, image) under the caller's key,
// and puts saved buttons back in their saved order and states.
LRESULT SaveRestore(Toolbar* tb, bool save, const TBSAVEPARAMSW* sp, bool ansi) {
  if (!sp || !sp->hkr) return FALSE;
  std::u16string sub = ansi ? cc::FromA(reinterpret_cast<const TBSAVEPARAMSA*>(sp)->pszSubKey) : cc::FromW(sp->pszSubKey);
  std::u16string value =
      ansi ? cc::FromA(reinterpret_cast<const TBSAVEPARAMSA*>(sp)->pszValueName) : cc::FromW(sp->pszValueName);
  HKEY key = nullptr;
  if (save) {
    if (RegCreateKeyExW(sp->hkr, sub.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
      return FALSE;
    // Each button takes three ints: id, state with style, and image. The state fills the low byte
    // and the style the bits above, so an enabled check button (state 0x04, style 0x02) is stored
    // as 0x0204.
    std::vector<int> data;
    for (const Button& b : tb->buttons) {
      data.push_back(b.id);
      data.push_back(b.state | (b.style << 8));
      data.push_back(b.image);
    }
    LONG r = RegSetValueExW(key, value.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size() * sizeof(int)));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
  }
  if (RegOpenKeyExW(sp->hkr, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  // The first query fetches only type and size. Data that is not binary, or not a multiple of 12
  // bytes, is refused before the toolbar is touched.
  DWORD size = 0, type = 0;
  if (RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY ||
      size % (3 * sizeof(int)) != 0) {
    RegCloseKey(key);
    return FALSE;
  }
  std::vector<int> data(size / sizeof(int));
  LONG r = RegQueryValueExW(key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return FALSE;
  // The current buttons become a stock to pick from. Those the saved data does not name are
  // dropped when this list goes away.
  std::vector<Button> old = std::move(tb->buttons);
  tb->buttons.clear();
  for (size_t i = 0; i + 2 < data.size(); i += 3) {
    // A match supplies text, style and data from the live button; the saved record supplies only
    // state and image. Taking it out of the stock keeps one button from being restored twice.
    auto it = std::find_if(old.begin(), old.end(), [&](const Button& b) { return b.id == data[i]; });
    Button b;
    if (it != old.end() && !it->IsSep()) {
      b = *it;
      old.erase(it);
    } else if ((data[i + 1] >> 8) & BTNS_SEP) {
      // Separators are rebuilt from the saved record and not taken from the stock.
      b.style = BTNS_SEP;
      b.id = data[i];
    } else {
      continue;  // a button this toolbar no longer has
    }
    b.state = static_cast<BYTE>(data[i + 1] & 0xFF);
    b.image = data[i + 2];
    tb->buttons.push_back(std::move(b));
  }
  // Both indexes referred to the old order and could now name another button.
  tb->hot = -1;
  tb->pressed = -1;
  Changed(tb);
  return TRUE;
}

// Creates the toolbar's own tooltip and tells the owner its handle. If creation fails, the toolbar
// works on without tooltips.
void CreateOwnToolTip(Toolbar* tb) {
  tb->tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, tb->hwnd, nullptr, nullptr, nullptr);
  if (!tb->tooltip) return;
  // Marks the window as ours, so that WM_DESTROY destroys it; one supplied through TB_SETTOOLTIPS
  // is left alone.
  tb->ownTooltip = true;
  NMTOOLTIPSCREATED nm{};
  nm.hwndToolTips = tb->tooltip;
  tb->Notify(NM_TOOLTIPSCREATED, &nm.hdr);
}

// The tools are plain rectangles inside the toolbar, so the tooltip sees mouse movement only
// through the messages passed on here.
void RelayToToolTip(Toolbar* tb, UINT msg, WPARAM wp, LPARAM lp) {
  if (!tb->tooltip) return;
  MSG m{};
  m.hwnd = tb->hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = static_cast<DWORD>(GetMessageTime());
  DWORD pos = GetMessagePos();
  // The casts keep the sign for screens left of or above the primary one: 0xFFF6 means -10, not
  // 65526.
  m.pt = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
  SendMessageW(tb->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Toolbar* tb = FromHwnd(hwnd);
  // There is no object before WM_NCCREATE or after WM_NCDESTROY, so messages at those times get
  // default handling.
  if (!tb) {
    if (msg == WM_NCCREATE) {
      tb = new Toolbar;
      tb->hwnd = hwnd;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(tb));
      // Notifications go to the creating parent until TB_SETPARENT or CCM_SETNOTIFYWINDOW names
      // another window.
      tb->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  if (tb->tooltip && ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE))
    RelayToToolTip(tb, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      // The answer decides whether NotifyToolbar sends the wide or the ANSI notifications.
      tb->unicodeParent = cc::AskParentUnicode(hwnd, tb->notify);
      if (tb->Style() & TBSTYLE_TOOLTIPS) CreateOwnToolTip(tb);
      tb->Layout();
      tb->AutoSize();
      return 0;
    case WM_DESTROY:
      if (tb->ownTooltip && IsWindow(tb->tooltip)) DestroyWindow(tb->tooltip);
      // With the handle cleared, later messages no longer relay to the tooltip or change its
      // tools.
      tb->tooltip = nullptr;
      return 0;
    case WM_NCDESTROY:
      // The slot is cleared before the delete, so a message arriving afterwards finds no object
      // and not a freed one.
      SetWindowLongPtrW(hwnd, 0, 0);
      if (tb->ownList) ImageList_Destroy(tb->ownList);
      delete tb;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      // This is the tooltip asking for the text that AddTool left to a callback.
      if (nm && nm->hwndFrom == tb->tooltip && (nm->code == TTN_GETDISPINFOA || nm->code == TTN_GETDISPINFOW))
        return OnToolTipNotify(tb, nm);
      // Other notifications of the tooltip (TTN_SHOW, TTN_POP) go on to the owner.
      return tb->notify ? SendMessageW(tb->notify, WM_NOTIFY, wp, lp) : 0;
    }
    case CCM_SETWINDOWTHEME:
    case CCM_SETCOLORSCHEME:
      return 0;
    case CCM_GETCOLORSCHEME:
      return FALSE;
    case WM_SETFONT:
      tb->font = reinterpret_cast<HFONT>(wp);
      Changed(tb);
      return 0;
    case WM_ERASEBKGND:
      return tb->EraseBackground(reinterpret_cast<HDC>(wp)) ? 1 : 0;
    case WM_PAINT: {
      // A nonzero wp is a device context supplied by the sender, so it is painted without
      // BeginPaint and EndPaint.
      if (wp) {
        tb->Paint(reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      tb->Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      tb->EraseBackground(reinterpret_cast<HDC>(wp));
      tb->Paint(reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SIZE:
      if (!tb->inAutoSize) {
        tb->Layout();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        auto* ss = reinterpret_cast<STYLESTRUCT*>(lp);
        // Buttons inserted while there was no tooltip have no tools yet, so all are registered
        // now. Removing the style later leaves the tooltip in place.
        if ((ss->styleNew & TBSTYLE_TOOLTIPS) && !tb->tooltip) {
          CreateOwnToolTip(tb);
          for (const Button& b : tb->buttons) AddTool(tb, b);
        }
      }
      Changed(tb);
      return 0;
    case WM_CANCELMODE:
      CancelPress(tb);
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window gaining the capture, so a change back to this toolbar does not end the
      // press.
      if (reinterpret_cast<HWND>(lp) != hwnd && tb->pressed >= 0) CancelPress(tb);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;

    case TB_BUTTONSTRUCTSIZE:
      return 0;  // the record's layout is the build's
    case TB_ADDBUTTONSA:
    case TB_ADDBUTTONSW:
      return InsertButtons(tb, tb->Count(), static_cast<int>(wp), reinterpret_cast<const TBBUTTON*>(lp),
                           msg == TB_ADDBUTTONSA);
    case TB_INSERTBUTTONA:
    case TB_INSERTBUTTONW: {
      int at = static_cast<int>(wp);
      // A negative index such as -1 means the end of the list.
      if (at < 0) at = tb->Count();
      return InsertButtons(tb, at, 1, reinterpret_cast<const TBBUTTON*>(lp), msg == TB_INSERTBUTTONA);
    }
    case TB_DELETEBUTTON:
      return DeleteButton(tb, static_cast<int>(wp));
    case TB_GETBUTTON: {
      int index = static_cast<int>(wp);
      if (!tb->Valid(index) || !lp) return FALSE;
      // The record carries no character set; answer in the window's.
      ToRecord(tb->buttons[static_cast<size_t>(index)], reinterpret_cast<TBBUTTON*>(lp), !tb->unicodeParent);
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return tb->Count();
    case TB_COMMANDTOINDEX:
      return tb->IndexOf(static_cast<int>(wp));
    case TB_MOVEBUTTON: {
      int from = static_cast<int>(wp), to = static_cast<int>(lp);
      if (!tb->Valid(from) || !tb->Valid(to)) return FALSE;
      Button b = std::move(tb->buttons[static_cast<size_t>(from)]);
      tb->buttons.erase(tb->buttons.begin() + from);
      // The target index applies to the list after the removal: moving 0 to 2 in A B C D gives B C
      // A D.
      tb->buttons.insert(tb->buttons.begin() + to, std::move(b));
      tb->hot = -1;
      Changed(tb);
      return TRUE;
    }
    case TB_GETITEMRECT: {
      int index = static_cast<int>(wp);
      if (!tb->Valid(index) || !lp) return FALSE;
      const Button& b = tb->buttons[static_cast<size_t>(index)];
      *reinterpret_cast<RECT*>(lp) = b.rc;
      // The rectangle is written for hidden buttons too; the result tells the caller whether the
      // button is visible.
      return b.Visible();
    }
    case TB_GETRECT: {
      int index = tb->IndexOf(static_cast<int>(wp));
      if (index < 0 || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = tb->buttons[static_cast<size_t>(index)].rc;
      return TRUE;
    }
    case TB_SETCMDID: {
      int index = static_cast<int>(wp);
      if (!tb->Valid(index)) return FALSE;
      // The old tool must go while the button still has the id it was registered under.
      DelTool(tb, tb->buttons[static_cast<size_t>(index)]);
      tb->buttons[static_cast<size_t>(index)].id = static_cast<int>(lp);
      AddTool(tb, tb->buttons[static_cast<size_t>(index)]);
      return TRUE;
    }
    case TB_GETBUTTONINFOA:
    case TB_GETBUTTONINFOW:
      return GetButtonInfo(tb, wp, lp, msg == TB_GETBUTTONINFOA);
    case TB_SETBUTTONINFOA:
    case TB_SETBUTTONINFOW:
      return SetButtonInfo(tb, wp, lp, msg == TB_SETBUTTONINFOA);
    case TB_ADDSTRINGA:
    case TB_ADDSTRINGW:
      return AddString(tb, wp, lp, msg == TB_ADDSTRINGA);
    case TB_GETBUTTONTEXTA:
    case TB_GETBUTTONTEXTW:
      return GetButtonText(tb, static_cast<int>(wp), lp, msg == TB_GETBUTTONTEXTA);
    case TB_GETSTRINGA:
    case TB_GETSTRINGW:
      return GetString(tb, wp, lp, msg == TB_GETSTRINGA);

    case TB_ENABLEBUTTON:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_INDETERMINATE:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_INDETERMINATE, LOWORD(lp) != 0);
    case TB_MARKBUTTON:
      return SetStateBit(tb, static_cast<int>(wp), TBSTATE_MARKED, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE:
    case TB_ISBUTTONHIGHLIGHTED: {
      int index = tb->IndexOf(static_cast<int>(wp));
      if (index < 0) return -1;
      static const BYTE kBits[] = {TBSTATE_ENABLED, TBSTATE_CHECKED, TBSTATE_PRESSED,
                                   TBSTATE_HIDDEN, TBSTATE_INDETERMINATE, TBSTATE_MARKED};
      // The table follows the order of the consecutive query messages, starting at
      // TB_ISBUTTONENABLED. TB_ISBUTTONHIDDEN is three further on and so selects TBSTATE_HIDDEN;
      // reordering the table would return the wrong flags.
      BYTE bit = kBits[msg - TB_ISBUTTONENABLED];
      return (tb->buttons[static_cast<size_t>(index)].state & bit) ? TRUE : FALSE;
    }
    case TB_SETSTATE: {
      int index = tb->IndexOf(static_cast<int>(wp));
      if (index < 0) return FALSE;
      Button& b = tb->buttons[static_cast<size_t>(index)];
      BYTE old = b.state;
      b.state = static_cast<BYTE>(LOWORD(lp));
      // Neighbours are unchecked only when this button becomes checked, not when the caller
      // repeats a state it already had.
      if ((b.state & TBSTATE_CHECKED) && !(old & TBSTATE_CHECKED) && (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP)
        UncheckGroup(tb, index);
      if ((old ^ b.state) & (TBSTATE_HIDDEN | TBSTATE_WRAP)) {
        Changed(tb);
      } else {
        tb->InvalidateButton(index);
      }
      return TRUE;
    }
    case TB_GETSTATE: {
      int index = tb->IndexOf(static_cast<int>(wp));
      return index < 0 ? -1 : tb->buttons[static_cast<size_t>(index)].state;
    }

    case TB_ADDBITMAP:
    case TB_LOADIMAGES: {
      TBADDBITMAP std{};
      const TBADDBITMAP* ab = reinterpret_cast<const TBADDBITMAP*>(lp);
      int count = static_cast<int>(wp);
      if (msg == TB_LOADIMAGES) {
        // Here wp is the image set's id and lp the instance, so a TBADDBITMAP is filled in to
        // share the path of TB_ADDBITMAP.
        std.hInst = reinterpret_cast<HINSTANCE>(lp);
        std.nID = wp;
        ab = &std;
        count = 0;
      }
      int first = AddBitmap(tb, count, ab);
      // A negative result means that no images were added, so the layout stays as it is.
      if (first >= 0) Changed(tb);
      return first;
    }
    case TB_REPLACEBITMAP: {
      auto* rb = reinterpret_cast<const TBREPLACEBITMAP*>(lp);
      if (!rb) return FALSE;
      for (AddedBitmap& a : tb->added) {
        // The bitmap to replace is found by the instance and id under which it was added.
        if (a.inst != rb->hInstOld || a.id != rb->nIDOld) continue;
        HBITMAP bmp = rb->hInstNew ? LoadBitmapW(rb->hInstNew, reinterpret_cast<LPCWSTR>(rb->nIDNew))
                                   : reinterpret_cast<HBITMAP>(rb->nIDNew);
        if (!bmp || !tb->ownList) return FALSE;
        // The new bitmap is cut into images in a temporary list, with light grey as the
        // transparent colour, and then copied over the old slots so that button image indexes stay
        // valid.
        HIMAGELIST tmp = ImageList_Create(tb->bitmap.cx, tb->bitmap.cy, ILC_COLOR32 | ILC_MASK, rb->nButtons, 4);
        ImageList_AddMasked(tmp, bmp, RGB(192, 192, 192));
        // The smaller count wins: three new images for five old ones replace the first three and
        // leave the last two.
        for (int i = 0; i < std::min(a.count, ImageList_GetImageCount(tmp)); ++i)
          ImageList_Copy(tb->ownList, a.first + i, tmp, i, ILCF_MOVE);
        ImageList_Destroy(tmp);
        // Only a bitmap loaded here is deleted; a handle passed in by the caller stays the
        // caller's.
        if (rb->hInstNew) DeleteObject(bmp);
        // Remembering the new source lets a later replacement name this bitmap as the old one.
        a.inst = rb->hInstNew;
        a.id = rb->nIDNew;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      return FALSE;
    }
    case TB_CHANGEBITMAP: {
      int index = tb->IndexOf(static_cast<int>(wp));
      if (index < 0) return FALSE;
      tb->buttons[static_cast<size_t>(index)].image = static_cast<int>(lp);
      tb->InvalidateButton(index);
      return TRUE;
    }
    case TB_GETBITMAP: {
      int index = tb->IndexOf(static_cast<int>(wp));
      return index < 0 ? 0 : tb->buttons[static_cast<size_t>(index)].image;
    }
    case TB_SETBITMAPSIZE:
      tb->bitmap = SIZE{std::max(0, static_cast<int>(LOWORD(lp))), std::max(0, static_cast<int>(HIWORD(lp)))};
      Changed(tb);
      return TRUE;
    case TB_SETBUTTONSIZE:
      tb->buttonSet = SIZE{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      Changed(tb);
      return TRUE;
    case TB_GETBUTTONSIZE:
      return MAKELONG(tb->button.cx, tb->button.cy);
    case TB_SETBUTTONWIDTH:
      tb->minWidth = LOWORD(lp);
      tb->maxWidth = HIWORD(lp);
      Changed(tb);
      return TRUE;
    case TB_SETIMAGELIST:
      return SetImageList(tb, ImageKind::Normal, reinterpret_cast<HIMAGELIST>(lp));
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(tb->List(ImageKind::Normal));
    case TB_SETHOTIMAGELIST:
      return SetImageList(tb, ImageKind::Hot, reinterpret_cast<HIMAGELIST>(lp));
    case TB_GETHOTIMAGELIST:
      return reinterpret_cast<LRESULT>(tb->List(ImageKind::Hot));
    case TB_SETDISABLEDIMAGELIST:
      return SetImageList(tb, ImageKind::Disabled, reinterpret_cast<HIMAGELIST>(lp));
    case TB_GETDISABLEDIMAGELIST:
      return reinterpret_cast<LRESULT>(tb->List(ImageKind::Disabled));

    case TB_GETHOTITEM:
      return tb->hot;
    case TB_SETHOTITEM: {
      int old = tb->hot;
      int index = static_cast<int>(wp);
      if (!tb->Valid(index)) index = -1;
      // The owner may refuse the change, yet the previous index is returned either way. An invalid
      // index has become -1, which clears the hot button.
      tb->SetHot(index, HICF_OTHER);
      return old;
    }
    case TB_SETANCHORHIGHLIGHT: {
      BOOL old = tb->anchorHighlight;
      tb->anchorHighlight = wp != 0;
      return old;
    }
    case TB_GETANCHORHIGHLIGHT:
      return tb->anchorHighlight;
    case TB_GETPADDING:
      return MAKELONG(tb->padding.cx, tb->padding.cy);
    case TB_SETPADDING: {
      LRESULT old = MAKELONG(tb->padding.cx, tb->padding.cy);
      tb->padding = SIZE{LOWORD(lp), HIWORD(lp)};
      Changed(tb);
      return old;
    }
    case TB_GETMETRICS: {
      auto* m = reinterpret_cast<TBMETRICS*>(lp);
      if (!m) return 0;
      if (m->dwMask & TBMF_PAD) {
        m->cxPad = tb->padding.cx;
        m->cyPad = tb->padding.cy;
      }
      if (m->dwMask & TBMF_BARPAD) {
        m->cxBarPad = tb->cxBarPad;
        m->cyBarPad = tb->cyBarPad;
      }
      if (m->dwMask & TBMF_BUTTONSPACING) {
        m->cxButtonSpacing = tb->cxSpacing;
        m->cyButtonSpacing = tb->cySpacing;
      }
      return 0;
    }
    case TB_SETMETRICS: {
      auto* m = reinterpret_cast<const TBMETRICS*>(lp);
      if (!m) return 0;
      if (m->dwMask & TBMF_PAD) tb->padding = SIZE{m->cxPad, m->cyPad};
      if (m->dwMask & TBMF_BARPAD) {
        tb->cxBarPad = m->cxBarPad;
        tb->cyBarPad = m->cyBarPad;
      }
      if (m->dwMask & TBMF_BUTTONSPACING) {
        tb->cxSpacing = m->cxButtonSpacing;
        tb->cySpacing = m->cyButtonSpacing;
      }
      Changed(tb);
      return 0;
    }
    case TB_SETLISTGAP:
      tb->listGap = static_cast<int>(wp);
      Changed(tb);
      return 0;
    case TB_GETTOOLTIPS:
      return reinterpret_cast<LRESULT>(tb->tooltip);
    case TB_SETTOOLTIPS:
      if (tb->ownTooltip && tb->tooltip && tb->tooltip != reinterpret_cast<HWND>(wp)) {
        // The replaced tooltip stays the caller's to destroy.
        tb->ownTooltip = false;
      }
      tb->tooltip = reinterpret_cast<HWND>(wp);
      // The new tooltip knows none of the buttons, so each is registered with it.
      for (const Button& b : tb->buttons) AddTool(tb, b);
      return 0;
    case TB_SETPARENT: {
      HWND old = tb->notify;
      tb->notify = reinterpret_cast<HWND>(wp);
      tb->unicodeParent = cc::AskParentUnicode(hwnd, tb->notify);
      return reinterpret_cast<LRESULT>(old);
    }
    case CCM_SETNOTIFYWINDOW: {
      HWND old = tb->notify;
      tb->notify = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_AUTOSIZE:
      tb->Layout();
      tb->AutoSize();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TB_GETMAXSIZE: {
      if (!lp) return FALSE;
      *reinterpret_cast<SIZE*>(lp) = tb->MaxSize();
      return TRUE;
    }
    case TB_GETIDEALSIZE: {
      auto* sz = reinterpret_cast<SIZE*>(lp);
      if (!sz) return FALSE;
      SIZE m = tb->MaxSize();
      // Only the asked-for dimension is written, height for a nonzero wp and width otherwise; the
      // other keeps the caller's value.
      if (wp) {
        sz->cy = m.cy;
      } else {
        sz->cx = m.cx;
      }
      return TRUE;
    }
    case TB_SETROWS:
      tb->SetRows(std::max(1, static_cast<int>(LOWORD(wp))), HIWORD(wp) != 0, reinterpret_cast<RECT*>(lp));
      return 0;
    case TB_GETROWS:
      return tb->rows;
    case TB_GETTEXTROWS:
      return tb->maxTextRows;
    case TB_SETMAXTEXTROWS:
      tb->maxTextRows = std::max(0, static_cast<int>(wp));
      Changed(tb);
      return TRUE;
    case TB_HITTEST: {
      if (!lp) return -1;
      return tb->HitTest(*reinterpret_cast<const POINT*>(lp));
    }
    case TB_SETINDENT:
      tb->indent = static_cast<int>(wp);
      Changed(tb);
      return TRUE;
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = tb->exStyle;
      tb->exStyle = static_cast<DWORD>(lp);
      Changed(tb);
      return old;
    }
    case TB_GETEXTENDEDSTYLE:
      return tb->exStyle;
    case TB_SETSTYLE:
      // Changing the style sends WM_STYLECHANGED, and that case does the layout and creates a
      // tooltip if needed.
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(lp));
      return 0;
    case TB_GETSTYLE:
      return static_cast<LRESULT>(tb->Style());
    case TB_SETDRAWTEXTFLAGS: {
      DWORD old = tb->dtFlags;
      tb->dtMask = static_cast<DWORD>(wp);
      // Only the bits in the mask change: flags 0x25 with mask 0x0F and new value 0x02 become
      // 0x22.
      tb->dtFlags = (tb->dtFlags & ~static_cast<DWORD>(wp)) | (static_cast<DWORD>(lp) & static_cast<DWORD>(wp));
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TB_SAVERESTOREA:
    case TB_SAVERESTOREW:
      return SaveRestore(tb, wp != 0, reinterpret_cast<const TBSAVEPARAMSW*>(lp), msg == TB_SAVERESTOREA);
    case TB_CUSTOMIZE:
      return 0;
    case TB_GETOBJECT:
      return E_NOTIMPL;
    case TB_SETINSERTMARK:
      return 0;
    case TB_GETINSERTMARK:
      // An index of -1 reports that there is no insertion mark; only its colour is stored.
      if (lp) *reinterpret_cast<TBINSERTMARK*>(lp) = TBINSERTMARK{-1, 0};
      return 0;
    case TB_INSERTMARKHITTEST:
      return FALSE;
    case TB_SETINSERTMARKCOLOR: {
      COLORREF old = tb->insertMarkColor;
      tb->insertMarkColor = static_cast<COLORREF>(lp);
      return old;
    }
    case TB_GETINSERTMARKCOLOR:
      return tb->insertMarkColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : tb->insertMarkColor;
    case TB_MAPACCELERATORA:
    case TB_MAPACCELERATORW: {
      // The button whose text has the character after its ampersand.
      WCHAR ch = static_cast<WCHAR>(wp);
      if (msg == TB_MAPACCELERATORA) {
        char c[2] = {static_cast<char>(wp), 0};
        std::u16string s = cc::FromA(c);
        // The ANSI character is converted first, so that it can be compared with the buttons'
        // UTF-16 text.
        ch = s.empty() ? 0 : s[0];
      }
      // Only a to z are folded, so other letters must match exactly.
      auto upper = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
      ch = upper(ch);
      for (const Button& b : tb->buttons) {
        std::u16string t = tb->TextOf(b);
        // Writing the bound as i + 1 keeps an empty text from underflowing and ignores an
        // ampersand at the very end.
        for (size_t i = 0; i + 1 < t.size(); ++i) {
          if (t[i] != u'&') continue;
          // A doubled ampersand stands for a literal one, so both are skipped: "Save && E&xit"
          // answers to X.
          if (t[i + 1] == u'&') {
            ++i;
            continue;
          }
          if (upper(t[i + 1]) == ch && b.Visible() && (b.state & TBSTATE_ENABLED)) {
            if (lp) *reinterpret_cast<UINT*>(lp) = static_cast<UINT>(b.id);
            return TRUE;
          }
          // Only the first real mnemonic of a text counts. If it does not match, or its button is
          // hidden or disabled, the search goes on with the next button.
          break;
        }
      }
      return FALSE;
    }
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *tb, &r)) return r;
      break;
  }
  // Mouse messages come last, and those OnMouse does not take still get default handling.
  if (((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE) && OnMouse(tb, msg, wp, lp)) return 0;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Returns null outside the span from WM_NCCREATE to WM_NCDESTROY, so callers that may run then
// must check.
Toolbar* FromHwnd(HWND hwnd) { return reinterpret_cast<Toolbar*>(GetWindowLongPtrW(hwnd, 0)); }

// Returns the leftmost match, separators included, so when ids repeat only the first such button
// can be reached by id.
int Toolbar::IndexOf(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (buttons[static_cast<size_t>(i)].id == id) return i;
  return -1;
}

HFONT Toolbar::Font() const { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The button's own text wins over the pool. An index outside the pool, -1 included, gives an empty
// string.
std::u16string Toolbar::TextOf(const Button& b) const {
  if (b.ownText) return b.text;
  if (b.iString >= 0 && b.iString < static_cast<INT_PTR>(strings.size())) return strings[static_cast<size_t>(b.iString)];
  return {};
}

bool Toolbar::ShowsText(const Button& b) const {
  if (b.IsSep() || maxTextRows == 0) return false;
  // In a list-style toolbar with mixed buttons, text appears only on buttons that ask for it with
  // BTNS_SHOWTEXT.
  if ((exStyle & TBSTYLE_EX_MIXEDBUTTONS) && (Style() & TBSTYLE_LIST) && !(b.style & BTNS_SHOWTEXT)) return false;
  return !TextOf(b).empty();
}

bool Toolbar::HasDropArrow(const Button& b) const {
  // A whole-dropdown button shows the arrow by itself; a plain dropdown button needs the toolbar's
  // extended style as well.
  return (b.style & BTNS_WHOLEDROPDOWN) || ((b.style & BTNS_DROPDOWN) && (exStyle & TBSTYLE_EX_DRAWDDARROWS));
}

LRESULT Toolbar::Notify(UINT code, NMHDR* nm) { return cc::SendNotify(hwnd, notify, code, nm); }

// Sends the wide or ANSI form as the owner prefers. With an invalid index the notification still
// goes out, with the id but a zeroed button record.
LRESULT Toolbar::NotifyToolbar(UINT codeA, UINT codeW, int index, int id) {
  if (unicodeParent) {
    NMTOOLBARW nm{};
    nm.iItem = id;
    if (Valid(index)) {
      ToRecord(buttons[static_cast<size_t>(index)], &nm.tbButton, false);
      nm.rcButton = buttons[static_cast<size_t>(index)].rc;
    }
    return Notify(codeW, &nm.hdr);
  }
  NMTOOLBARA nm{};
  nm.iItem = id;
  if (Valid(index)) {
    ToRecord(buttons[static_cast<size_t>(index)], &nm.tbButton, true);
    nm.rcButton = buttons[static_cast<size_t>(index)].rc;
  }
  return Notify(codeA, &nm.hdr);
}

// Moves the hot state to another button, or to none with -1. Returns false only if the owner
// refuses, and then nothing changes.
bool Toolbar::SetHot(int index, DWORD reason) {
  if (index == hot) return true;
  NMTBHOTITEM nm{};
  nm.idOld = Valid(hot) ? buttons[static_cast<size_t>(hot)].id : 0;
  nm.idNew = Valid(index) ? buttons[static_cast<size_t>(index)].id : 0;
  // Going from no hot button to 2 adds the entering flag; going from 2 to -1 adds the leaving
  // flag.
  nm.dwFlags = reason | (hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  if (Notify(TBN_HOTITEMCHANGE, &nm.hdr)) return false;  // the owner refused
  int old = hot;
  hot = index;
  // Either index may be -1 here, which InvalidateButton ignores.
  InvalidateButton(old);
  InvalidateButton(hot);
  return true;
}

void Toolbar::Command(int index) {
  if (!Valid(index)) return;
  // The id is read before the send, because the owner may change the buttons while handling the
  // command.
  int id = buttons[static_cast<size_t>(index)].id;
  if (notify) SendMessageW(notify, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

void Toolbar::InvalidateButton(int index) {
  if (!Valid(index)) return;
  RECT rc = buttons[static_cast<size_t>(index)].rc;
  InvalidateRect(hwnd, &rc, TRUE);
}

}  // namespace platform::toolbar

// Creates a toolbar and sets it up with the same messages a caller could send. Returns null if the
// window cannot be created; the results of the setup messages are not checked.
HWND CreateToolbarEx(HWND hwnd, DWORD ws, UINT wID, int nBitmaps, HINSTANCE hBMInst, UINT_PTR wBMID,
                     LPCTBBUTTON lpButtons, int iNumButtons, int dxButton, int dyButton, int dxBitmap, int dyBitmap,
                     UINT uStructSize) {
  platform::RegisterToolbarClass();
  HWND tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, ws, 0, 0, 100, 30, hwnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
  if (!tb) return nullptr;
  SendMessageW(tb, TB_BUTTONSTRUCTSIZE, uStructSize, 0);
  // The sizes are set before any images are added, because the bitmap size determines how a bitmap
  // strip is divided.
  if (dxBitmap > 0 && dyBitmap > 0) SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELONG(dxBitmap, dyBitmap));
  if (dxButton > 0 && dyButton > 0) SendMessageW(tb, TB_SETBUTTONSIZE, 0, MAKELONG(dxButton, dyButton));
  if (nBitmaps > 0 && (hBMInst || wBMID)) {
    TBADDBITMAP ab{hBMInst, wBMID};
    SendMessageW(tb, TB_ADDBITMAP, static_cast<WPARAM>(nBitmaps), reinterpret_cast<LPARAM>(&ab));
  }
  // The ANSI message is used, so text pointers in the records are read as ANSI strings.
  if (lpButtons && iNumButtons > 0)
    SendMessageA(tb, TB_ADDBUTTONSA, static_cast<WPARAM>(iNumButtons), reinterpret_cast<LPARAM>(lpButtons));
  // Sizing comes last, once images and buttons are there to measure.
  SendMessageW(tb, TB_AUTOSIZE, 0, 0);
  return tb;
}

namespace platform {

void RegisterToolbarClass() {
  // The static initialiser runs once however often this is called. The tooltip class is registered
  // as well, because a toolbar may create a tooltip while it is being created.
  static const bool done = [] {
    RegisterToolTipClass();
    cc::RegisterControlClass(TOOLBARCLASSNAMEW, &toolbar::ToolbarProc, CS_DBLCLKS | CS_GLOBALCLASS);
    return true;
  }();
  (void)done;
}

namespace {
// Runs during static initialisation and ties the registration to ICC_BAR_CLASSES; the comma
// expression only gives the constant a value.
const bool kToolbarInit = (AddCommonControlsInit(ICC_BAR_CLASSES, &RegisterToolbarClass), true);
}  // namespace

}  // namespace platform
