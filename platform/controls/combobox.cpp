// The combo box: layout of the selection field and drop button in the
// classic look, the edit child of the simple and drop-down kinds, the
// drop-down list's opening and closing with the CBN_ notifications, the
// keyboard (F4, Alt+Down, arrows, type-ahead in drop-down lists) and the CB_
// messages, most of which the list answers.
#include <algorithm>
#include <cstring>

#include "platform/base/crt.h"
#include "platform/base/mbcs.h"
#include "platform/controls/combobox_impl.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox_internal.h"
#include "platform/kernel/modules.h"

#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#endif
#ifndef DLGC_WANTCHARS
#define DLGC_WANTCHARS 0x0080
#endif

namespace platform::controls {
namespace {

constexpr int kEdge = 2;  // the sunken edge around the field

// Measures on a screen DC and puts the old font back before releasing it. The floor of 1 keeps the
// height positive when the metrics cannot be read and `tm` stays zero.
int FontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ControlFont(font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return std::max<int>(1, tm.tmHeight);
}

// The high bit means the key is down, as of the last input message this thread took from its
// queue.
bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The edit child: keys that belong to the combo box go there.
LRESULT CALLBACK EditSubclass(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Read before the WM_NCDESTROY branch removes the property, so that even the last message still
  // reaches the original procedure.
  auto old = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "#ComboEditProc"));
  HWND combo = GetParent(hwnd);
  ComboBoxImpl* cb = ComboBoxOf(combo);
  // When Key returns true the edit never sees the keystroke; when it returns false, as for Home
  // and End, the edit handles it as usual.
  if (cb && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && cb->Key(msg, wp)) return 0;
  if (cb && msg == WM_CHAR && (wp == VK_RETURN || wp == VK_ESCAPE) && cb->Dropped()) return 0;
  if (msg == WM_NCDESTROY) {
    RemovePropA(hwnd, "#ComboEditProc");
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return old ? CallWindowProcA(old, hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

// The class name is checked before the window's extra bytes are read, because in another class
// they would not hold this pointer. The list's class, ComboLBox, fails the test too. The result is
// null before WM_NCCREATE has run and after WM_NCDESTROY.
ComboBoxImpl* ComboBoxOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  char cls[16] = {};
  GetClassNameA(hwnd, cls, sizeof(cls));
  if (lstrcmpiA(cls, "ComboBox") != 0) return nullptr;
  return reinterpret_cast<ComboBoxImpl*>(GetWindowLongPtrA(hwnd, 0));
}

// A style that names no kind is treated as CBS_DROPDOWN. Only the stored copy changes, not the
// window's own style bits.
ComboBoxImpl::ComboBoxImpl(HWND hwnd, DWORD style) : hwnd_(hwnd), style_(style) {
  if (Kind() == 0) style_ |= CBS_DROPDOWN;
}

// Null before Create and again after WM_DESTROY, so callers must test the result.
ListBoxImpl* ComboBoxImpl::List() const { return list_ ? ListBoxOf(list_) : nullptr; }

void ComboBoxImpl::Notify(UINT code) { NotifyParent(hwnd_, code); }

// With a client width of 120, a scroll bar width of 17 and a closed height of 22, the button spans
// 101 to 118 across and 2 to 20 down. A simple box has no button and gets an empty rectangle.
RECT ComboBoxImpl::ButtonRect() const {
  if (Kind() == CBS_SIMPLE) return RECT{};
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int h = ClosedHeight();
  return RECT{rc.right - kEdge - GetSystemMetrics(SM_CXVSCROLL), kEdge, rc.right - kEdge, h - kEdge};
}

// Uses the closed height, not the client height, because a simple box's window also contains its
// list. For other kinds the field ends where the button begins.
RECT ComboBoxImpl::FieldRect() const {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  int h = ClosedHeight();
  RECT f{kEdge, kEdge, rc.right - kEdge, h - kEdge};
  if (Kind() != CBS_SIMPLE) f.right = ButtonRect().left;
  return f;
}

// Works out the dropped list's screen rectangle from the item count, the height the box was given
// and the work area. The result is only computed here; Drop and the CB_ handlers apply it. It
// works on a closed box too.
RECT ComboBoxImpl::DropRect() const {
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  int width = std::max<int>(droppedWidth_, wr.right - wr.left);
  ListBoxImpl* lb = List();
  int count = lb ? lb->Count() : 0;
  // The rows shown when the box was given no usable height: as many as there are items, up to
  // minVisible_, and at least one.
  int rows = std::max(1, std::min(count, std::max(minVisible_, 1)));
  // The 2 is the popup's one-pixel border at top and bottom. An empty list is still measured as
  // one row.
  int want = (lb ? lb->HeightForRows(count ? count : 1) : fieldHeight_) + 2;
  // dropHeight_ counts field and list together, so the closed window's height comes off first.
  int room = std::max(dropHeight_ - (wr.bottom - wr.top), 0);
  int height = want;
  if (!(style_ & CBS_NOINTEGRALHEIGHT) || room > 0) height = std::min(want, std::max(room, 0));
  int atLeast = (lb ? lb->HeightForRows(rows) : fieldHeight_) + 2;
  // The list takes the dropped height the box was given, with the bar for
  // what does not fit; a box given no room for one item still shows a few.
  const int oneItem = (lb ? std::max(1, lb->ItemHeight(0)) : fieldHeight_) + 2;
  if (height < oneItem) height = std::min(atLeast, want);
  if (lb && !(style_ & CBS_NOINTEGRALHEIGHT) && !(style_ & CBS_OWNERDRAWVARIABLE)) {
    int item = std::max(1, lb->ItemHeight(0));
    // Cuts the height to whole rows. With 30 items of 16 pixels and room for 128, the 128 becomes
    // (128 - 2) / 16 = 7 rows, 112 pixels, plus 2 for the border: 114.
    height = std::max(item, (height - 2) / item * item) + 2;
  }
  RECT r{wr.left, wr.bottom, wr.left + width, wr.bottom + height};
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Moves the list above the box only if it would pass the bottom of the work area and fits above.
  // For a box from 700 to 722 and a height of 114, the shift of 136 puts the list at 586 to 700.
  if (r.bottom > work.bottom && wr.top - height >= work.top) OffsetRect(&r, 0, -(height + (wr.bottom - wr.top)));
  return r;
}

// Builds the children in an order that matters: the font gives a first field height, the owner may
// replace it, and only then does Layout size the windows, which are all created 10 by 10.
void ComboBoxImpl::Create(const CREATESTRUCTA* cs) {
  font_ = nullptr;
  fieldHeight_ = FontHeight(font_);
  // The height asked for at creation is kept as the dropped height before Layout shrinks a
  // drop-down box to its field.
  dropHeight_ = cs ? cs->cy : 0;
  HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE));
  DWORD lbStyle = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL;
  if (style_ & CBS_OWNERDRAWFIXED) lbStyle |= LBS_OWNERDRAWFIXED;
  if (style_ & CBS_OWNERDRAWVARIABLE) lbStyle |= LBS_OWNERDRAWVARIABLE;
  if (style_ & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
  if (style_ & CBS_SORT) lbStyle |= LBS_SORT;
  if (style_ & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
  // Rounding to whole rows is done by DropRect and WholeItemsHeight, so the list must not also
  // adjust its own height.
  lbStyle |= LBS_NOINTEGRALHEIGHT;
  // A simple box keeps its list as a visible child. The other kinds use a popup, which can reach
  // beyond the parent's edges and stays hidden until Drop. Both pass hwnd_ as the creation
  // parameter, which ComboLBoxProc needs to find its combo box.
  if (Kind() == CBS_SIMPLE) {
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", nullptr, lbStyle | WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                            hwnd_, reinterpret_cast<HMENU>(1000), inst, hwnd_);
  } else {
    list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", nullptr, lbStyle | WS_POPUP | WS_BORDER,
                            0, 0, 10, 10, hwnd_, nullptr, inst, hwnd_);
  }
  // An owner-drawn field asks the owner for its height (item -1).
  if (style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    mis.itemID = static_cast<UINT>(-1);
    mis.itemHeight = static_cast<UINT>(fieldHeight_);
    SendMessageA(GetParent(hwnd_), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // The owner's answer counts only between 1 and 255; otherwise the height taken from the font
    // stays.
    if (mis.itemHeight > 0 && mis.itemHeight < 256) fieldHeight_ = static_cast<int>(mis.itemHeight);
  }
  // A drop-down list has no edit child; elsewhere a null edit_ is what marks that kind, and Paint
  // draws its text.
  if (Kind() != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_NOHIDESEL;
    if (style_ & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    if (style_ & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (style_ & CBS_LOWERCASE) es |= ES_LOWERCASE;
    if (!(GetWindowLongA(hwnd_, GWL_STYLE) & WS_DISABLED)) es |= 0;
    edit_ = CreateWindowExA(0, "Edit", nullptr, es, 0, 0, 10, 10, hwnd_, reinterpret_cast<HMENU>(1001), inst, nullptr);
    if (edit_) {
      // The edit's keys reach the combo box first.
      LONG_PTR old = GetWindowLongPtrA(edit_, GWLP_WNDPROC);
      // The property must be in place before the procedure is swapped, since EditSubclass looks up
      // the old procedure on its first message.
      SetPropA(edit_, "#ComboEditProc", reinterpret_cast<HANDLE>(old));
      SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclass));
    }
  }
  Layout();
}

// A drop-down kind's window is as high as its selection field: a height
// asked for (at creation, by SetWindowPos or MoveWindow) that differs from
// it is the height the box takes when dropped, field and list together.
void ComboBoxImpl::KeepClosedHeight(WINDOWPOS* pos) {
  if (!pos || Kind() == CBS_SIMPLE || (pos->flags & SWP_NOSIZE)) return;
  const int closed = ClosedHeight();
  // With a closed height of 22, a request for 150 stores 150 and leaves the window at 22. A
  // request for exactly 22, as Layout makes, leaves the stored height alone.
  if (pos->cy != closed) dropHeight_ = pos->cy;
  pos->cy = closed;
}

// A field height of 16 gives 16 + 2 + 4 = 22.
int ComboBoxImpl::ClosedHeight() const { return fieldHeight_ + 2 + 2 * kEdge; }  // the item, its margin, the edge

// Brings the window's height and the children's places in line with fieldHeight_ and dropHeight_.
// Call it after either the font or the field height changes.
void ComboBoxImpl::Layout() {
  RECT wr;
  GetWindowRect(hwnd_, &wr);
  int width = wr.right - wr.left;
  int fieldH = ClosedHeight();
  if (Kind() == CBS_SIMPLE) {
    // For a simple box dropHeight_ is the height of the whole window. The max keeps the list's
    // share from going negative when that is less than the field.
    int total = fieldH + WholeItemsHeight(std::max(dropHeight_, fieldH) - fieldH);
    if (wr.bottom - wr.top != total)
      SetWindowPos(hwnd_, nullptr, 0, 0, width, total, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (list_) SetWindowPos(list_, nullptr, 0, fieldH, width, std::max(total - fieldH, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (wr.bottom - wr.top != fieldH) {
    SetWindowPos(hwnd_, nullptr, 0, 0, width, fieldH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (edit_) {
    RECT f = FieldRect();
    // The edit sits one pixel inside the field on each side; the max calls keep a very narrow box
    // from asking for a negative size.
    SetWindowPos(edit_, nullptr, f.left + 1, f.top + 1, std::max<int>(0, f.right - f.left - 2),
                 std::max<int>(0, f.bottom - f.top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// Rounds a list height down to whole rows, counting the list's frame separately. With a frame of 4
// and items of 16, 110 leaves 106 for rows, room for 6, so the result is 4 + 96 = 100.
int ComboBoxImpl::WholeItemsHeight(int height) const {
  ListBoxImpl* lb = List();
  if (!lb || (style_ & (CBS_NOINTEGRALHEIGHT | CBS_OWNERDRAWVARIABLE))) return height;
  RECT wr, cr;
  GetWindowRect(list_, &wr);
  GetClientRect(list_, &cr);
  const int frame = (wr.bottom - wr.top) - cr.bottom;
  const int item = std::max(1, lb->ItemHeight(0));
  const int client = height - frame;
  // Too small for even one row: the height is returned as it is, since rounding down would leave
  // only the frame.
  if (client < item) return height;
  return frame + client / item * item;
}

void ComboBoxImpl::Paint(HDC dc) {
  RECT client;
  GetClientRect(hwnd_, &client);
  bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  HGDIOBJ oldFont = SelectObject(dc, ControlFont(font_));
  // Only the strip of the closed height is framed; in a simple box the list child lies below it.
  RECT frame{0, 0, client.right, ClosedHeight()};
  HWND parent = GetParent(hwnd_);
  // A disabled box asks with the static control's message, so the parent can colour it as it
  // colours disabled edits.
  UINT ctl = enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, ctl, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(DefWindowProcA(hwnd_, ctl, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  RECT field = FieldRect();
  FillRect(dc, &field, brush);
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
  if (Kind() != CBS_SIMPLE) {
    RECT b = ButtonRect();
    DrawFrameControl(dc, &b, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (pressed_ ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
  // The other two kinds have an edit child that shows the text, so only this kind draws its item.
  if (Kind() == CBS_DROPDOWNLIST) {
    ListBoxImpl* lb = List();
    int sel = lb ? lb->CurSel() : -1;
    RECT item = field;
    InflateRect(&item, -1, -1);
    bool hideFocus = (SendMessageA(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    if (style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
      // Without a selection this is -1 converted to unsigned, which tells the owner to draw an
      // empty field; itemData is then 0.
      dis.itemID = static_cast<UINT>(sel);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = ODS_COMBOBOXEDIT | (focused_ && !dropped_ ? ODS_SELECTED | ODS_FOCUS : 0) |
                      (enabled ? 0 : ODS_DISABLED) | (hideFocus ? ODS_NOFOCUSRECT : 0);
      dis.hwndItem = hwnd_;
      dis.hDC = dc;
      dis.rcItem = item;
      dis.itemData = sel >= 0 && lb ? lb->Data(sel) : 0;
      SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
      // While the list is open, the selection is shown there and the field gives up its highlight.
      bool highlight = focused_ && !dropped_;
      if (highlight) FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
      if (sel >= 0 && lb && lb->HasStrings()) {
        const std::string& t = lb->Text(sel);
        int oldMode = SetBkMode(dc, TRANSPARENT);
        // Enabled, unhighlighted text keeps the colour that the parent may have set on the DC in
        // answer to the WM_CTLCOLOR message.
        COLORREF oldText = SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
        RECT tr = item;
        tr.left += 1;
        // DT_NOPREFIX shows an ampersand in an item as it is instead of turning it into an
        // underline.
        DrawTextA(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, oldText);
        SetBkMode(dc, oldMode);
      }
      if (highlight && !hideFocus) DrawFocusRect(dc, &item);
    }
  }
  SelectObject(dc, oldFont);
}

// Applies CBS_UPPERCASE or CBS_LOWERCASE to ASCII letters only. Null text gives an empty string.
std::string ComboBoxImpl::CaseFold(const char* text) const {
  std::string s = text ? text : "";
  if (style_ & (CBS_UPPERCASE | CBS_LOWERCASE)) {
    for (size_t i = 0; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      // Both bytes of a GBK pair are skipped, because the second can have the value of a letter:
      // in C4 61 the 61 looks like 'a', and changing it would turn the pair into another
      // character. A lead byte at the very end has no partner and stays as it is.
      if (platform::IsGbkLead(c) && i + 1 < s.size()) {
        ++i;
        continue;
      }
      if ((style_ & CBS_UPPERCASE) && c >= 'a' && c <= 'z') s[i] = static_cast<char>(c - 32);
      if ((style_ & CBS_LOWERCASE) && c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c + 32);
    }
  }
  return s;
}

// The field shows the selected item.
void ComboBoxImpl::SyncText() {
  ListBoxImpl* lb = List();
  int sel = lb ? lb->CurSel() : -1;
  if (edit_) {
    // A selection of 0 or more implies that `lb` is not null. With no selection, or a list without
    // strings, the edit is emptied.
    std::string t = sel >= 0 && lb->HasStrings() ? lb->Text(sel) : std::string();
    SetWindowTextA(edit_, t.c_str());
    // While the box has the focus the whole text is selected, so the next typed character replaces
    // it.
    if (focused_ || GetFocus() == edit_) SendMessageA(edit_, EM_SETSEL, 0, -1);
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// An index outside the list changes nothing. The list, committed_ and the field are updated before
// CBN_SELCHANGE goes out, so a parent that asks for the selection in its handler gets the new one.
void ComboBoxImpl::SetSelection(int index, bool notify) {
  ListBoxImpl* lb = List();
  if (!lb) return;
  int old = lb->CurSel();
  if (index < 0 || index >= lb->Count()) return;
  lb->SetCurSel(index);
  committed_ = index;
  SyncText();
  if (notify && old != index) Notify(CBN_SELCHANGE);
}

// Takes over whatever the list has selected. committed_ is the last accepted index, so going from
// 2 to 5 notifies the parent, while accepting 2 again only refreshes the field.
void ComboBoxImpl::CommitFromList(bool notify) {
  ListBoxImpl* lb = List();
  if (!lb) return;
  int sel = lb->CurSel();
  bool changed = sel != committed_;
  committed_ = sel;
  SyncText();
  if (notify && changed) Notify(CBN_SELCHANGE);
}

void ComboBoxImpl::Drop() {
  if (dropped_ || Kind() == CBS_SIMPLE || !list_) return;
  // Sent before the list is searched or measured, so a parent that fills the list in this handler
  // gets a popup of the right size.
  Notify(CBN_DROPDOWN);
  if (!IsWindow(hwnd_)) return;
  ListBoxImpl* lb = List();
  // A drop-down box opens on the item matching the edit's text.
  if (edit_ && lb && lb->HasStrings()) {
    char buf[512] = {};
    GetWindowTextA(edit_, buf, sizeof(buf));
    // An empty edit is not searched for, and text that matches nothing leaves the list's selection
    // as it was.
    int i = buf[0] ? lb->Find(-1, buf, true) : -1;
    if (i < 0 && buf[0]) i = lb->Find(-1, buf, false);
    if (i >= 0) lb->SetCurSel(i);
  }
  // Recorded after the match above. A cancel returns to this index, and accepting without a move
  // sends no CBN_SELCHANGE.
  committed_ = lb ? lb->CurSel() : -1;
  RECT r = DropRect();
  // Set before the list is shown and given the capture, because mouse handling in ComboLBoxProc
  // depends on Dropped().
  dropped_ = true;
  movedInList_ = false;
  // SWP_NOACTIVATE leaves activation and focus where they are, so typing still goes to the combo
  // box.
  SetWindowPos(list_, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (lb && committed_ >= 0) lb->EnsureVisible(committed_);
  UpdateWindow(list_);
  // A change of capture can send WM_CAPTURECHANGED to the list; the flag keeps ListCaptureLost
  // from closing it while the combo box itself arranges the capture.
  recapturing_ = true;
  SetCapture(list_);
  recapturing_ = false;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// `ok` accepts the list's selection, otherwise committed_ is restored. `notifyEnd` governs only
// the CBN_SELENDOK or CBN_SELENDCANCEL message; CBN_CLOSEUP is sent either way.
void ComboBoxImpl::Close(bool ok, bool notifyEnd) {
  if (!dropped_) return;
  // Cleared first, because ReleaseCapture below sends WM_CAPTURECHANGED to the list, which leads
  // back here through ListCaptureLost; the test at the top then ends that second call.
  dropped_ = false;
  pressed_ = false;
  ListBoxImpl* lb = List();
  if (notifyEnd) Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!ok && lb) {
    // What the mouse only pointed at goes back.
    if (committed_ >= 0) lb->SetCurSel(committed_);
    else lb->SetCurSel(-1);
  }
  if (GetCapture() == list_) ReleaseCapture();
  if (IsWindow(list_)) ShowWindow(list_, SW_HIDE);
  Notify(CBN_CLOSEUP);
  // Comes last, so the parent sees CBN_SELENDOK, then CBN_CLOSEUP, then CBN_SELCHANGE if the index
  // changed.
  if (ok) CommitFromList(true);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// Another window taking the mouse cancels the open list, unless the list is only handing the
// capture over and back.
void ComboBoxImpl::ListCaptureLost() {
  if (dropped_ && !recapturing_) Close(false);
}

// Handles the mouse while the open list holds the capture, so points can lie anywhere on the
// screen, with negative coordinates too. True means the message is used up; false lets the
// ordinary list box code have it.
bool ComboBoxImpl::ListMouse(UINT msg, POINT pt) {
  if (!dropped_) return false;
  ListBoxImpl* lb = List();
  RECT client;
  GetClientRect(list_, &client);
  // Two tests are needed: the client rectangle covers the items, while the window rectangle in
  // screen coordinates also takes in the border and the scroll bar.
  POINT screen = pt;
  ClientToScreen(list_, &screen);
  RECT lr;
  GetWindowRect(list_, &lr);
  bool inClient = PtInRect(&client, pt) != FALSE;
  bool inWindow = PtInRect(&lr, screen) != FALSE;
  switch (msg) {
    case WM_MOUSEMOVE:
      // Movement outside the items is used up without effect, so the last item pointed at stays
      // selected.
      if (inClient && lb) {
        movedInList_ = true;
        lb->TrackHover(pt);
      }
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (inClient) {
        if (lb) lb->TrackHover(pt);
        movedInList_ = true;
        return true;
      }
      if (inWindow) {
        // The list's own scroll bar: track it, then take the mouse back.
        LRESULT hit = SendMessageA(list_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        // Covers both the release and the new capture; without it the first WM_CAPTURECHANGED
        // would cancel the list before the scroll bar is used.
        recapturing_ = true;
        ReleaseCapture();
        SendMessageA(list_, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
        // Messages run while the scroll bar is tracked and may close the list; a closed list must
        // not take the mouse again.
        if (dropped_) SetCapture(list_);
        recapturing_ = false;
        return true;
      }
      {
        // A click elsewhere closes the list; on the combo's own button it only closes.
        Close(false);
        return true;
      }
    case WM_LBUTTONUP:
      if (inClient && lb && lb->Count()) {
        bool outside = false;
        int i = lb->ItemFromPoint(pt, &outside);
        // Blank space below the last item counts as outside; a release there falls through and
        // leaves the list open.
        if (!outside) {
          lb->SetCurSel(i);
          Close(true);
          return true;
        }
      }
      // The release of the click that opened the list also arrives here, since the list has the
      // capture. It only lets the button spring back.
      pressed_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      return true;
  }
  return false;
}

// Shared by the combo box's own key messages, EditSubclass and the mouse wheel. True means the key
// is used up and must go no further.
bool ComboBoxImpl::Key(UINT msg, WPARAM vk) {
  ListBoxImpl* lb = List();
  if (!lb) return false;
  bool alt = msg == WM_SYSKEYDOWN || KeyDown(VK_MENU);
  // Alt+F4 is left alone so that it can still close the window.
  if (vk == VK_F4 && !alt) {
    if (Kind() == CBS_SIMPLE) return false;
    if (dropped_) Close(true);
    else Drop();
    return true;
  }
  if ((vk == VK_DOWN || vk == VK_UP) && alt) {
    if (Kind() == CBS_SIMPLE) return false;
    if (dropped_) Close(true);
    else Drop();
    return true;
  }
  if (msg == WM_SYSKEYDOWN) return false;
  if (dropped_ && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    // Enter accepts the list's selection and Escape goes back to committed_.
    Close(vk == VK_RETURN);
    return true;
  }
  // In the extended interface the Down key opens the list instead of moving the selection.
  if (extendedUi_ && !dropped_ && vk == VK_DOWN && Kind() != CBS_SIMPLE) {
    Drop();
    return true;
  }
  int n = lb->Count();
  // With no items, Up and Down are still used up, so they do not move the caret in the edit; other
  // keys pass through.
  if (!n) return vk == VK_UP || vk == VK_DOWN;
  int cur = lb->CurSel();
  // A page is one row less than what is shown, so one row carries over: 10 rows give a step of 9.
  // The step is never below 1.
  int page = std::max(1, (dropped_ ? lb->VisibleCount() : minVisible_) - 1);
  int to;
  switch (vk) {
    // With nothing selected, both Up and Down go to the first item.
    case VK_UP: to = cur < 0 ? 0 : cur - 1; break;
    case VK_DOWN: to = cur < 0 ? 0 : cur + 1; break;
    case VK_PRIOR: to = cur - page; break;
    case VK_NEXT: to = cur + page; break;
    case VK_HOME:
      // When there is an edit, Home and End move its caret.
      if (edit_) return false;
      to = 0;
      break;
    case VK_END:
      if (edit_) return false;
      to = n - 1;
      break;
    default: return false;
  }
  // Paging from item 3 of 5 by 9 gives 12, which becomes 4, the last item. A key that then changes
  // nothing is still used up, but sends no notification.
  to = std::clamp(to, 0, n - 1);
  if (to == cur) return true;
  lb->SetCurSel(to);
  // Key moves are accepted at once, even in an open list. A later Escape therefore returns to the
  // item last reached by key, not to the one selected on opening.
  CommitFromList(true);
  return true;
}

// `*handled` starts true and is reset by cases that want the default procedure as well;
// ComboBoxProc then ignores the returned value.
LRESULT ComboBoxImpl::Handle(UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  ListBoxImpl* lb = List();
  // Most CB_ messages have an LB_ twin whose results, including the error value -1, mean the same,
  // so the list's answer can be returned unchanged.
  auto toList = [&](UINT lbMsg, WPARAM w, LPARAM l) -> LRESULT {
    return list_ ? SendMessageA(list_, lbMsg, w, l) : CB_ERR;
  };
  switch (msg) {
    case WM_CREATE:
      Create(reinterpret_cast<CREATESTRUCTA*>(lp));
      // Returning -1 makes the window's creation fail; the box cannot work without its list.
      return list_ ? 0 : -1;
    case WM_DESTROY:
      // The parent gets CBN_CLOSEUP for a list that is still open, but no message about accepting
      // or cancelling.
      if (dropped_) Close(false, false);
      if (list_ && IsWindow(list_)) DestroyWindow(list_);
      // Messages can still arrive after this one; with a null handle, List() and toList report
      // that there is no list.
      list_ = nullptr;
      *handled = false;
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      // The height of an owner-drawn field came from the owner or CB_SETITEMHEIGHT, so a new font
      // does not change it.
      if (!(style_ & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) fieldHeight_ = FontHeight(font_);
      if (edit_) SendMessageA(edit_, WM_SETFONT, wp, FALSE);
      if (list_) SendMessageA(list_, WM_SETFONT, wp, FALSE);
      Layout();
      if (LOWORD(lp)) InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_WINDOWPOSCHANGING:
      // The structure is edited in place, and the system then applies the changed height.
      KeepClosedHeight(reinterpret_cast<WINDOWPOS*>(lp));
      return 0;
    // Places only the children. Calling Layout here could resize the window again from within its
    // own size message.
    case WM_SIZE:
      if (edit_) {
        RECT f = FieldRect();
        SetWindowPos(edit_, nullptr, f.left + 1, f.top + 1, std::max<int>(0, f.right - f.left - 2),
                     std::max<int>(0, f.bottom - f.top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (Kind() == CBS_SIMPLE && list_) {
        int fieldH = ClosedHeight();
        SetWindowPos(list_, nullptr, 0, fieldH, LOWORD(lp), std::max<int>(HIWORD(lp) - fieldH, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      // A DC passed in wParam belongs to the sender, so BeginPaint and EndPaint are used only when
      // there is none.
      HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(hwnd_, &ps);
      if (dc) Paint(dc);
      if (!wp) EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as done; Paint fills the field itself, which avoids a flash between
      // erasing and drawing.
      return 1;
    case WM_ENABLE:
      if (edit_) EnableWindow(edit_, wp != 0);
      if (list_ && Kind() == CBS_SIMPLE) EnableWindow(list_, wp != 0);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // Null when a dialog asks only in general; the message is present when it asks about one
      // keystroke.
      auto* m = reinterpret_cast<MSG*>(lp);
      // Enter and Escape belong to an open list.
      if (m && dropped_ && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= 0x0004;  // DLGC_WANTMESSAGE
      return code;
    }
    case WM_SETFOCUS:
      // The focus is passed on, and the edit's EN_SETFOCUS then sets focused_ and notifies the
      // parent, so neither happens here.
      if (edit_) {
        SetFocus(edit_);
        return 0;
      }
      if (!focused_) {
        focused_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wp);
      // Handing the focus to the box's own edit is not a loss of focus for the parent.
      if (edit_ && to == edit_) return 0;
      if (dropped_) Close(false);
      if (focused_) {
        focused_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
        Notify(CBN_KILLFOCUS);
      }
      return 0;
    }
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lp);
      UINT code = HIWORD(wp);
      if (edit_ && from == edit_) {
        switch (code) {
          case EN_SETFOCUS:
            // Guards against a second CBN_SETFOCUS when the focus returns from another part of the
            // same box.
            if (!focused_) {
              focused_ = true;
              SendMessageA(edit_, EM_SETSEL, 0, -1);
              Notify(CBN_SETFOCUS);
            }
            break;
          case EN_KILLFOCUS: {
            HWND now = GetFocus();
            // Focus that moves among the combo box, its edit and its list has not left the
            // control, so the parent hears nothing.
            if (now != hwnd_ && now != edit_ && now != list_) {
              if (dropped_) Close(false);
              focused_ = false;
              Notify(CBN_KILLFOCUS);
            }
            break;
          }
          case EN_CHANGE:
            Notify(CBN_EDITCHANGE);
            // An open list follows what is typed.
            if (dropped_ && lb && lb->HasStrings()) {
              char buf[512] = {};
              GetWindowTextA(edit_, buf, sizeof(buf));
              int i = buf[0] ? lb->Find(-1, buf, false) : -1;
              if (i >= 0) {
                // Only the list's selection moves; committed_ stays. A cancel still restores the
                // earlier item, and accepting reports a change.
                lb->SetCurSel(i);
              }
            }
            break;
          case EN_UPDATE:
            Notify(CBN_EDITUPDATE);
            break;
          case EN_ERRSPACE:
            Notify(static_cast<UINT>(CBN_ERRSPACE));
            break;
        }
        return 0;
      }
      if (list_ && from == list_) {
        // The popup kinds report their selection through Close and Key, so the list's own
        // notifications are used only for a simple box.
        if (code == LBN_SELCHANGE && Kind() == CBS_SIMPLE) CommitFromList(true);
        else if (code == LBN_DBLCLK && Kind() == CBS_SIMPLE) Notify(CBN_DBLCLK);
        return 0;
      }
      *handled = false;
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The parent colours the combo box's children as the combo box.
      HWND parent = GetParent(hwnd_);
      LRESULT r = parent ? SendMessageA(parent, msg, wp, lp) : 0;
      return r ? r : DefWindowProcA(hwnd_, msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd_ && GetFocus() != edit_) SetFocus(hwnd_);
      if (Kind() == CBS_SIMPLE) return 0;
      // The cast to short keeps the sign of the coordinates.
      POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      RECT b = ButtonRect();
      // A drop-down list opens from a click anywhere on it, a drop-down box only from its button.
      if (Kind() == CBS_DROPDOWNLIST || PtInRect(&b, p)) {
        if (dropped_) {
          Close(true);
        } else {
          // Set before Drop so that the button is painted pressed while the list opens; ListMouse
          // or Close clears it.
          pressed_ = true;
          Drop();
        }
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (!dropped_) {
        // One notch is 120: a delta of 240 moves two items up and -120 one down. A smaller delta,
        // such as 40, gives 0 and is ignored.
        int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        for (int k = 0; k < std::abs(notches); ++k) Key(WM_KEYDOWN, notches > 0 ? VK_UP : VK_DOWN);
      } else if (list_) {
        SendMessageA(list_, msg, wp, lp);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (Key(msg, wp)) return 0;
      *handled = false;
      return 0;
    case WM_CHAR:
      // Characters below a space, such as Enter or Backspace, do not search the list.
      if (!edit_ && lb && wp >= 0x20) {
        // Type-ahead in a drop-down list moves the selection.
        int before = lb->CurSel();
        SendMessageA(list_, WM_CHAR, wp, lp);
        // The list does the searching; the field and the parent are updated only if that moved the
        // selection.
        if (lb->CurSel() != before) {
          if (dropped_) lb->EnsureVisible(lb->CurSel());
          CommitFromList(true);
        }
        return 0;
      }
      if (edit_) SendMessageA(edit_, msg, wp, lp);
      return 0;
    // Without an edit, setting the text means selecting the item that matches it. No CBN_SELCHANGE
    // follows, and text that is not found leaves the selection alone.
    case WM_SETTEXT: {
      if (edit_) return SendMessageA(edit_, WM_SETTEXT, wp, lp);
      if (!lb || !lp) return CB_ERR;
      int i = lb->Find(-1, reinterpret_cast<LPCSTR>(lp), true);
      if (i < 0) return CB_ERR;
      SetSelection(i, false);
      return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (edit_) return SendMessageA(edit_, msg, wp, lp);
      std::string t;
      int sel = lb ? lb->CurSel() : -1;
      if (sel >= 0 && lb->HasStrings()) t = lb->Text(sel);
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      if (!lp || !wp) return 0;
      // One byte of the caller's buffer is kept for the terminating zero.
      size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
      // Whole characters only.
      size_t k = 0;
      // A GBK pair that would be cut in half is left out. For two pairs and a buffer of 4 bytes,
      // `n` is 3: the first pair fits, the second would reach 4, so 2 bytes are copied.
      while (k < n) {
        size_t step = platform::IsGbkLead(static_cast<unsigned char>(t[k])) && k + 1 < t.size() ? 2 : 1;
        if (k + step > n) break;
        k += step;
      }
      memcpy(reinterpret_cast<char*>(lp), t.data(), k);
      reinterpret_cast<char*>(lp)[k] = 0;
      return static_cast<LRESULT>(k);
    }

    // ---- CB_ messages ----
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      std::string folded;
      LPARAM value = lp;
      // In a list without strings lParam is the item's data, not a pointer, and must pass through
      // untouched.
      if (lb && lb->HasStrings() && lp) {
        // `folded` is declared outside this block because `value` points into it until the list
        // has taken the message.
        folded = CaseFold(reinterpret_cast<LPCSTR>(lp));
        value = reinterpret_cast<LPARAM>(folded.c_str());
      }
      LRESULT r = msg == CB_ADDSTRING ? toList(LB_ADDSTRING, 0, value) : toList(LB_INSERTSTRING, wp, value);
      // Inserting can shift the selected index. Following it here keeps the next commit from
      // reporting a change nobody made.
      if (lb) committed_ = lb->CurSel();
      // An open list is resized and placed again for the new number of items.
      if (dropped_) {
        RECT d = DropRect();
        SetWindowPos(list_, nullptr, d.left, d.top, d.right - d.left, d.bottom - d.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return r;
    }
    case CB_DELETESTRING: {
      LRESULT r = toList(LB_DELETESTRING, wp, 0);
      // As with inserting, the selected index may have shifted or gone.
      if (lb) committed_ = lb->CurSel();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      toList(LB_RESETCONTENT, 0, 0);
      committed_ = -1;
      if (edit_) SetWindowTextA(edit_, "");
      InvalidateRect(hwnd_, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return toList(LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
      return toList(LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT_PTR>(wp));
      if (!lb) return CB_ERR;
      // An index outside the list, -1 included, clears the selection and the field and returns
      // CB_ERR. Neither this path nor a valid index sends CBN_SELCHANGE.
      if (i < 0 || i >= lb->Count()) {
        lb->SetCurSel(-1);
        committed_ = -1;
        SyncText();
        return CB_ERR;
      }
      lb->SetCurSel(i);
      committed_ = i;
      SyncText();
      return i;
    }
    case CB_GETLBTEXT:
      return toList(LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
      return toList(LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
      return toList(LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
      return toList(LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
      if (!lb) return CB_ERR;
      // wParam is the index after which the search starts; -1 begins at the first item. A failed
      // search changes nothing.
      int i = lb->Find(static_cast<int>(static_cast<INT_PTR>(wp)), reinterpret_cast<LPCSTR>(lp), false);
      if (i < 0) return CB_ERR;
      lb->SetCurSel(i);
      committed_ = i;
      SyncText();
      return i;
    }
    case CB_SETITEMDATA:
      return toList(LB_SETITEMDATA, wp, lp);
    case CB_GETITEMDATA:
      return toList(LB_GETITEMDATA, wp, lp);
    case CB_SETITEMHEIGHT: {
      int h = static_cast<int>(lp);
      // Index -1 stands for the selection field, not an item. Its height must be from 1 to 255,
      // and Layout then resizes the window to it.
      if (static_cast<int>(static_cast<INT_PTR>(wp)) == -1) {
        if (h <= 0 || h > 255) return CB_ERR;
        fieldHeight_ = h;
        Layout();
        return CB_OKAY;
      }
      LRESULT r = toList(LB_SETITEMHEIGHT, wp, lp);
      // A new item height changes how many whole rows fit in a simple box, so its total height is
      // worked out again.
      if (r != CB_ERR && Kind() == CBS_SIMPLE) Layout();
      return r;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(static_cast<INT_PTR>(wp)) == -1) return fieldHeight_;
      return toList(LB_GETITEMHEIGHT, wp, 0);
    case CB_LIMITTEXT:
      if (edit_) SendMessageA(edit_, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_GETEDITSEL: {
      if (!edit_) return CB_ERR;
      // Locals receive the positions because either of the caller's pointers may be null. The
      // packed result has only 16 bits for each.
      DWORD s = 0, e = 0;
      SendMessageA(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
      if (wp) *reinterpret_cast<DWORD*>(wp) = s;
      if (lp) *reinterpret_cast<DWORD*>(lp) = e;
      return MAKELONG(s, e);
    }
    case CB_SETEDITSEL:
      if (!edit_) return CB_ERR;
      // The halves are sign-extended so that 0xFFFF reaches the edit as -1, which it treats
      // specially, and not as 65535.
      SendMessageA(edit_, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lp))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lp))));
      return TRUE;
    case CB_SHOWDROPDOWN:
      // Hiding the list this way accepts its selection, but the parent gets no CBN_SELENDOK.
      if (wp) Drop();
      else Close(true, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return CB_ERR;
      if (Kind() == CBS_SIMPLE) {
        GetWindowRect(hwnd_, r);
      } else {
        // Computed afresh, so a closed box answers with the rectangle it would drop to.
        RECT d = DropRect();
        RECT wr;
        GetWindowRect(hwnd_, &wr);
        *r = RECT{wr.left, wr.top, d.right, std::max(d.bottom, wr.bottom)};
      }
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH: {
      if (static_cast<int>(wp) < 0) return CB_ERR;
      // A wish, not a result: the list is never narrower than the box, so 100 on a box 120 wide
      // returns 120. Zero therefore means the box's own width.
      droppedWidth_ = static_cast<int>(wp);
      RECT wr;
      GetWindowRect(hwnd_, &wr);
      return std::max<int>(droppedWidth_, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(hwnd_, &wr);
      return std::max<int>(droppedWidth_, wr.right - wr.left);
    }
    case CB_SETEXTENDEDUI:
      extendedUi_ = wp != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return extendedUi_ ? TRUE : FALSE;
    case CB_GETTOPINDEX:
      return toList(LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
      return toList(LB_SETTOPINDEX, wp, 0);
    case CB_GETHORIZONTALEXTENT:
      return toList(LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT:
      return toList(LB_SETHORIZONTALEXTENT, wp, 0);
    case CB_INITSTORAGE:
      return toList(LB_INITSTORAGE, wp, lp);
    case CB_GETLOCALE:
    case CB_SETLOCALE:
      return 0x0804;
    case CB_DIR:
      return CB_ERR;
    case CB_SETMINVISIBLE:
      if (static_cast<int>(wp) <= 0) return FALSE;
      // Takes effect the next time the list is measured, and sets the page step of a closed box at
      // once.
      minVisible_ = static_cast<int>(wp);
      return TRUE;
    case CB_GETMINVISIBLE:
      return minVisible_;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lp);
      if (!info) return FALSE;
      info->rcItem = FieldRect();
      // One pixel in on each side, which is where Layout puts the edit.
      InflateRect(&info->rcItem, -1, -1);
      info->rcButton = ButtonRect();
      info->stateButton = Kind() == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : (pressed_ ? STATE_SYSTEM_PRESSED : 0);
      info->hwndCombo = hwnd_;
      info->hwndItem = edit_ ? edit_ : hwnd_;
      info->hwndList = list_;
      return TRUE;
    }
  }
  *handled = false;
  return 0;
}

namespace {

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* cb = reinterpret_cast<ComboBoxImpl*>(GetWindowLongPtrA(hwnd, 0));
  // The object lives from WM_NCCREATE to WM_NCDESTROY and is found through the window's first
  // extra slot. Messages that come before it exists go to the default procedure.
  if (msg == WM_NCCREATE && !cb) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    cb = new ComboBoxImpl(hwnd, cs ? static_cast<DWORD>(cs->style) : 0);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(cb));
    // The scroll-bar styles are the list's, not the field's.
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (style & (WS_VSCROLL | WS_HSCROLL))
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)));
  }
  if (msg == WM_NCDESTROY) {
    // The slot is cleared before the object goes, so a later lookup finds null instead of a freed
    // pointer.
    SetWindowLongPtrA(hwnd, 0, 0);
    delete cb;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  if (cb) {
    bool handled = false;
    LRESULT r = cb->Handle(msg, wp, lp, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The combo box's list: a list box that never takes activation and, while
// dropped, holds the mouse for the combo box.
LRESULT CALLBACK ComboLBoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE && !ListBoxOf(hwnd)) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    // The handle that Create passed as the creation parameter; it ties this list to its combo box
    // for ComboBoxOf below.
    HWND combo = cs ? reinterpret_cast<HWND>(cs->lpCreateParams) : nullptr;
    auto* lb = new ListBoxImpl(hwnd, cs ? static_cast<DWORD>(cs->style) : 0, combo);
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(lb));
  }
  ListBoxImpl* lb = ListBoxOf(hwnd);
  ComboBoxImpl* cb = lb ? ComboBoxOf(lb->combo()) : nullptr;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      // The coordinates are taken as signed, since with the capture held the mouse may be left of
      // or above the list.
      if (cb && cb->Dropped() &&
          cb->ListMouse(msg, POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}))
        return 0;
      // A simple box's double click is reported here and goes no further, so the list box code
      // does not see it.
      if (cb && cb->Kind() == CBS_SIMPLE && msg == WM_LBUTTONDBLCLK) {
        cb->Notify(CBN_DBLCLK);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      if (cb) cb->ListCaptureLost();
      break;
    case WM_SETFOCUS:
      // Typing stays with the combo box.
      if (cb && cb->Kind() != CBS_SIMPLE) {
        SetFocus(cb->edit() ? cb->edit() : cb->hwnd());
        return 0;
      }
      break;
  }
  return ListBoxCommonProc(hwnd, msg, wp, lp);
}

}  // namespace

void EnsureComboBoxClasses() {
  // The static initialiser runs once, however often this is called. The list box classes come
  // first because the combo box's list is built on their code.
  static const bool done = [] {
    EnsureListBoxClasses();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = ComboBoxProc;
    // Room for the one pointer that ComboBoxProc keeps at offset 0; ComboLBox below needs the same
    // for its list box object.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = u"ComboBox";
    bool a = RegisterAnsiSystemClass(wc) != 0;
    WNDCLASSEXW lc{};
    lc.cbSize = sizeof(lc);
    lc.style = CS_DBLCLKS | CS_SAVEBITS;
    lc.lpfnWndProc = ComboLBoxProc;
    lc.cbWndExtra = sizeof(LONG_PTR);
    lc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    lc.lpszClassName = u"ComboLBox";
    bool b = RegisterAnsiSystemClass(lc) != 0;
    // Both results are taken before they are combined, so a failure of the first registration does
    // not skip the second.
    return a && b;
  }();
  (void)done;
}

namespace {
// Registers the classes while the program's globals are initialised, so a dialog can create a
// ComboBox with no earlier call.
[[maybe_unused]] const bool kRegistered = (EnsureComboBoxClasses(), true);
}

}  // namespace platform::controls

// Asks the window by message, so the answer is put together on the thread that owns the combo box.
BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO info) {
  if (!info || !IsWindow(hwndCombo)) return FALSE;
  return SendMessageA(hwndCombo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? TRUE : FALSE;
}

PLATFORM_EXPORT("USER32.dll", "GetComboBoxInfo", &GetComboBoxInfo);
