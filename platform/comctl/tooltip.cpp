// The tooltip control's window procedure and its tool records.
#include <algorithm>
#include <cstring>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/tooltip_internal.h"
#include "platform/resources/resources.h"
#include "platform/user/winclass.h"

namespace platform::tooltip {

namespace {

// Keeps a tooltip window's list of tools and answers its messages. ToolTipProc creates a Tip at
// WM_NCCREATE and stores its pointer in the window's extra bytes, where later messages find it
// until WM_NCDESTROY frees it. Records coming in pass through ReadTool or KeyOf, and WriteTool
// fills records going out; both character sets share one layout apart from the type of the text
// pointer. The current and pending tools are indexes into the list, so a removal goes through
// DelTool, which tells ToolRemoved before it erases. ToolText works out the text, if need be by
// asking the tool's window.
bool IsResourceId(const void* p) { return reinterpret_cast<UINT_PTR>(p) >> 16 == 0; }

// The parts of a tool record both character sets share; the text is read
// apart. cbSize says whether lParam is there.
struct ToolIn {
  UINT cbSize = 0;
  Tool tool;
  bool hasText = false;
};

// A null or too short record is refused before anything is copied. lParam lies beyond the shorter
// record size, so it is read only when cbSize covers it and otherwise stays 0.
template <typename Info>
bool ReadHead(LPARAM lp, ToolIn* in) {
  auto* ti = reinterpret_cast<const Info*>(lp);
  if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return false;
  in->cbSize = ti->cbSize;
  in->tool.flags = ti->uFlags;
  in->tool.hwnd = ti->hwnd;
  in->tool.id = ti->uId;
  in->tool.rect = ti->rect;
  in->tool.hinst = ti->hinst;
  if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) in->tool.lParam = ti->lParam;
  return true;
}

// The callback marker is all one bits, so it must be ruled out before the pointer is read as text.
// A value that fits 16 bits is a resource id: 101 >> 16 is 0, while 0x12345 >> 16 is 1 and means
// real text.
bool ReadTool(LPARAM lp, bool ansi, ToolIn* in) {
  if (ansi) {
    if (!ReadHead<TOOLINFOA>(lp, in)) return false;
    LPSTR s = reinterpret_cast<const TOOLINFOA*>(lp)->lpszText;
    if (s == LPSTR_TEXTCALLBACKA) {
      in->tool.callback = true;
    } else if (s && IsResourceId(s)) {
      in->tool.resId = reinterpret_cast<UINT_PTR>(s);
    } else {
      in->tool.text = cc::FromA(s);
    }
  } else {
    if (!ReadHead<TOOLINFOW>(lp, in)) return false;
    LPWSTR s = reinterpret_cast<const TOOLINFOW*>(lp)->lpszText;
    if (s == LPSTR_TEXTCALLBACKW) {
      in->tool.callback = true;
    } else if (s && IsResourceId(s)) {
      in->tool.resId = reinterpret_cast<UINT_PTR>(s);
    } else {
      in->tool.text = cc::FromW(s);
    }
  }
  return true;
}

// The text a caller reads back: the callback marker, the resource id, or the
// text copied into the caller's buffer (assumed to hold 80 characters, the
// size of the notification's buffer, unless the caller says otherwise).
template <typename Info>
void WriteHead(const Tool& tool, Info* ti) {
  ti->uFlags = tool.flags;
  ti->hwnd = tool.hwnd;
  ti->uId = tool.id;
  ti->rect = tool.rect;
  ti->hinst = tool.hinst;
  if (ti->cbSize >= TTTOOLINFOA_V2_SIZE) ti->lParam = tool.lParam;
}

// The caller must have checked lp and its cbSize. A callback or resource tool replaces the
// caller's pointer, while plain text is copied into the buffer behind it; a pointer that is null,
// an id or the marker is no buffer, so nothing is written there.
void WriteTool(const Tool& tool, LPARAM lp, bool ansi, int max = 80) {
  if (ansi) {
    auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
    WriteHead(tool, ti);
    if (tool.callback) {
      ti->lpszText = LPSTR_TEXTCALLBACKA;
    } else if (tool.resId) {
      ti->lpszText = reinterpret_cast<LPSTR>(tool.resId);
    } else if (ti->lpszText && !IsResourceId(ti->lpszText) && ti->lpszText != LPSTR_TEXTCALLBACKA) {
      cc::CopyOutA(tool.text, ti->lpszText, max);
    }
  } else {
    auto* ti = reinterpret_cast<TOOLINFOW*>(lp);
    WriteHead(tool, ti);
    if (tool.callback) {
      ti->lpszText = LPSTR_TEXTCALLBACKW;
    } else if (tool.resId) {
      ti->lpszText = reinterpret_cast<LPWSTR>(tool.resId);
    } else if (ti->lpszText && !IsResourceId(ti->lpszText) && ti->lpszText != LPSTR_TEXTCALLBACKW) {
      cc::CopyOutW(tool.text, ti->lpszText, max);
    }
  }
}

// The record's window and id, which name a tool.
bool KeyOf(LPARAM lp, HWND* w, UINT_PTR* id) {
  auto* ti = reinterpret_cast<const TOOLINFOW*>(lp);
  if (!ti || ti->cbSize < TTTOOLINFOA_V1_SIZE) return false;
  *w = ti->hwnd;
  *id = ti->uId;
  return true;
}

// -1 stands for a bad record as well as for no match. An index of 0 or more therefore also proves
// that lp is not null and has at least the first record size, which callers rely on when they read
// or fill it.
int FindByRecord(Tip* t, LPARAM lp) {
  HWND w;
  UINT_PTR id;
  if (!KeyOf(lp, &w, &id)) return -1;
  return t->Find(w, id);
}

// A missing or dead window counts as Unicode. A reply that is neither format, such as 0 from a
// window that ignores the message, leaves the choice to IsWindowUnicode.
bool AskUnicode(HWND tip, HWND tool) {
  if (!tool || !IsWindow(tool)) return true;
  LRESULT r = SendMessageW(tool, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(tip), NF_QUERY);
  if (r == NFR_UNICODE) return true;
  if (r == NFR_ANSI) return false;
  return IsWindowUnicode(tool) != FALSE;
}

LRESULT AddTool(Tip* t, LPARAM lp, bool ansi) {
  ToolIn in;
  if (!ReadTool(lp, ansi, &in)) return FALSE;
  // Asked once and kept, since ToolText picks the notification's layout from it. The tool is still
  // a local here, so the other window may change the list while it answers.
  in.tool.unicodeNotify = AskUnicode(t->hwnd, in.tool.hwnd);
  t->tools.push_back(std::move(in.tool));
  const Tool& tool = t->tools.back();
  if ((tool.flags & TTF_SUBCLASS) && tool.Window()) SubclassTool(t->hwnd, tool.Window());
  return TRUE;
}

// A negative index is ignored, so the result of a failed search can be passed straight in.
void DelTool(Tip* t, int index) {
  if (index < 0) return;
  // A copy, because the flags and window are needed after the entry is erased.
  Tool gone = t->tools[static_cast<size_t>(index)];
  ToolRemoved(t, index);
  t->tools.erase(t->tools.begin() + index);
  if ((gone.flags & TTF_SUBCLASS) && gone.Window()) {
    // Several tools may be rectangles of one window and share its subclassing. With three such
    // tools, removing two leaves it in place and removing the third ends it.
    bool still = std::any_of(t->tools.begin(), t->tools.end(), [&](const Tool& o) {
      return (o.flags & TTF_SUBCLASS) && o.Window() == gone.Window();
    });
    if (!still) UnsubclassTool(t->hwnd, gone.Window());
  }
}

LRESULT SetToolInfo(Tip* t, LPARAM lp, bool ansi) {
  int index = FindByRecord(t, lp);
  if (index < 0) return 0;
  ToolIn in;
  if (!ReadTool(lp, ansi, &in)) return 0;
  Tool& tool = t->tools[static_cast<size_t>(index)];
  bool wasSub = (tool.flags & TTF_SUBCLASS) != 0;
  // The record has no field for the notification format and a short one has no lParam, so both are
  // carried over before the new tool replaces the old.
  in.tool.unicodeNotify = tool.unicodeNotify;
  if (in.cbSize < TTTOOLINFOA_V2_SIZE) in.tool.lParam = tool.lParam;
  tool = std::move(in.tool);
  if (!wasSub && (tool.flags & TTF_SUBCLASS)) SubclassTool(t->hwnd, tool.Window());
  if (index == t->current) SendMessageW(t->hwnd, TTM_UPDATE, 0, 0);
  return 0;
}

LRESULT UpdateText(Tip* t, LPARAM lp, bool ansi) {
  int index = FindByRecord(t, lp);
  if (index < 0) return 0;
  ToolIn in;
  if (!ReadTool(lp, ansi, &in)) return 0;
  Tool& tool = t->tools[static_cast<size_t>(index)];
  // ToolText prefers a resource id or a callback to stored text, so all three change together; an
  // old id left behind would hide the new text. The instance changes only along with an id.
  tool.text = std::move(in.tool.text);
  tool.callback = in.tool.callback;
  tool.resId = in.tool.resId;
  if (in.tool.resId) tool.hinst = in.tool.hinst;
  if (index == t->current && t->shown) SendMessageW(t->hwnd, TTM_UPDATE, 0, 0);
  return 0;
}

LRESULT HitTest(Tip* t, LPARAM lp, bool ansi) {
  if (!lp) return FALSE;
  auto* hit = reinterpret_cast<TTHITTESTINFOW*>(lp);
  // The first match in list order wins. A tool that is a window matches on the window alone, while
  // a rectangle also needs the point inside it, right and bottom edges excluded: {0,0,20,20} holds
  // (19,19) but not (20,20).
  for (size_t i = 0; i < t->tools.size(); ++i) {
    const Tool& tool = t->tools[i];
    bool match = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == hit->hwnd
                                             : tool.hwnd == hit->hwnd && PtInRect(&tool.rect, hit->pt);
    if (!match) continue;
    // Both forms put the record at the same place.
    LPARAM rec = ansi ? reinterpret_cast<LPARAM>(&reinterpret_cast<TTHITTESTINFOA*>(lp)->ti)
                      : reinterpret_cast<LPARAM>(&hit->ti);
    if (reinterpret_cast<TOOLINFOW*>(rec)->cbSize >= TTTOOLINFOA_V1_SIZE) WriteTool(tool, rec, ansi);
    return TRUE;
  }
  return FALSE;
}

LRESULT GetText(Tip* t, WPARAM wp, LPARAM lp, bool ansi) {
  int index = FindByRecord(t, lp);
  if (index < 0) return 0;
  int max = wp ? static_cast<int>(wp) : 80;
  // For a callback tool this sends a notification to the tool's window, unlike TTM_GETTOOLINFO,
  // which hands back just the marker.
  std::u16string text = ToolText(t, index);
  if (ansi) {
    auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
    if (ti->lpszText && !IsResourceId(ti->lpszText)) cc::CopyOutA(text, ti->lpszText, max);
  } else {
    auto* ti = reinterpret_cast<TOOLINFOW*>(lp);
    if (ti->lpszText && !IsResourceId(ti->lpszText)) cc::CopyOutW(text, ti->lpszText, max);
  }
  return 0;
}

LRESULT SetDelay(Tip* t, WPARAM wp, LPARAM lp) {
  // The low word is signed, so 0xFFFF is read as -1. A negative value clears the set flag, and
  // Delay then works out a default.
  int value = static_cast<short>(LOWORD(lp));
  switch (wp) {
    case TTDT_AUTOMATIC:
      for (int k = TTDT_RESHOW; k <= TTDT_INITIAL; ++k) t->delaySet[k] = false;
      if (value >= 0) {
        // The other two times follow from the initial one: 500 gives 5000 for autopop and 100 for
        // reshow, the same ratios Tip::Delay uses.
        t->delay[TTDT_INITIAL] = value;
        t->delay[TTDT_AUTOPOP] = value * 10;
        t->delay[TTDT_RESHOW] = value / 5;
        for (int k = TTDT_RESHOW; k <= TTDT_INITIAL; ++k) t->delaySet[k] = true;
      }
      break;
    case TTDT_RESHOW:
    case TTDT_AUTOPOP:
    case TTDT_INITIAL:
      t->delaySet[wp] = value >= 0;
      t->delay[wp] = value;
      break;
    default:
      break;
  }
  return 0;
}

LRESULT SetTitle(Tip* t, WPARAM wp, LPARAM lp, bool ansi) {
  t->titleIcon = wp;
  t->title = ansi ? cc::FromA(reinterpret_cast<LPCSTR>(lp)) : cc::FromW(reinterpret_cast<LPCWSTR>(lp));
  if (t->shown) SendMessageW(t->hwnd, TTM_UPDATE, 0, 0);
  return TRUE;
}

LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Tip* t = FromHwnd(hwnd);
  // Null before WM_NCCREATE, when Windows may already send WM_GETMINMAXINFO, and again after
  // WM_NCDESTROY. Such messages get default handling. The class must reserve extra bytes for a
  // pointer at offset 0.
  if (!t) {
    if (msg == WM_NCCREATE) {
      t = new Tip;
      t->hwnd = hwnd;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
      // Always a top-most tool window that never activates, whatever the
      // creator asked for.
      LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      SetWindowLongW(hwnd, GWL_STYLE, (style | WS_POPUP) & ~(WS_CHILD | WS_BORDER | WS_CAPTION | WS_THICKFRAME));
      LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
      SetWindowLongW(hwnd, GWL_EXSTYLE, ex | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      // Setting the extended style does not move the window in the z-order; this call does.
      SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case WM_DESTROY: {
      // Tools go from the back, so no entry has to move, and DelTool also ends the subclassing of
      // their windows. The Tip itself stays, as more messages arrive before WM_NCDESTROY.
      Pop(t);
      while (!t->tools.empty()) DelTool(t, static_cast<int>(t->tools.size()) - 1);
      return 0;
    }
    case WM_NCDESTROY:
      // The pointer is cleared before the Tip is freed, so a message that still comes finds null.
      // The font from WM_SETFONT belongs to its sender and is not deleted, unlike the two fonts
      // made here.
      SetWindowLongPtrW(hwnd, 0, 0);
      if (t->ownFont) DeleteObject(t->ownFont);
      if (t->boldFont) DeleteObject(t->boldFont);
      delete t;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCHITTEST:
      // A tip over its own tool lets the mouse through to the tool.
      if (t->current >= 0 && (t->tools[static_cast<size_t>(t->current)].flags & TTF_TRANSPARENT))
        return HTTRANSPARENT;
      return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // The mouse reached the tip itself: it gets out of the way.
      if (!t->tracking) Pop(t);
      return 0;
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      // The bold font was derived from the old font; dropping it makes TitleFont build a new one.
      if (t->boldFont) {
        DeleteObject(t->boldFont);
        t->boldFont = nullptr;
      }
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(t->Font());
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // A device context in wParam is the caller's: it is drawn on without BeginPaint and not
      // released.
      if (wp) {
        Paint(t, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(t, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(t, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_TIMER:
      OnTimer(t, wp);
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(t->shownText.size());
    case WM_GETTEXT:
      return cc::CopyOutW(t->shownText, reinterpret_cast<LPWSTR>(lp), static_cast<int>(wp));
    case WM_STYLECHANGED:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_NOTIFYFORMAT:
      return NFR_UNICODE;
    case CCM_SETVERSION:
    case CCM_GETVERSION:
      return 6;
    case CCM_SETWINDOWTHEME:
      return 0;

    case TTM_ACTIVATE:
      t->active = wp != 0;
      // A tracked tip stays up. pending has to go with the timer, or TTM_POPUP would still show
      // the tool that was waiting.
      if (!t->active && !t->tracking) {
        Pop(t);
        KillTimer(hwnd, kShowTimer);
        t->pending = -1;
      }
      return 0;
    case TTM_ADDTOOLA:
    case TTM_ADDTOOLW:
      return AddTool(t, lp, msg == TTM_ADDTOOLA);
    case TTM_DELTOOLA:
    case TTM_DELTOOLW:
      DelTool(t, FindByRecord(t, lp));
      return 0;
    case TTM_NEWTOOLRECTA:
    case TTM_NEWTOOLRECTW: {
      int index = FindByRecord(t, lp);
      if (index >= 0) t->tools[static_cast<size_t>(index)].rect = reinterpret_cast<const TOOLINFOW*>(lp)->rect;
      return 0;
    }
    case TTM_GETTOOLINFOA:
    case TTM_GETTOOLINFOW: {
      int index = FindByRecord(t, lp);
      if (index < 0) return FALSE;
      WriteTool(t->tools[static_cast<size_t>(index)], lp, msg == TTM_GETTOOLINFOA);
      return TRUE;
    }
    case TTM_SETTOOLINFOA:
    case TTM_SETTOOLINFOW:
      return SetToolInfo(t, lp, msg == TTM_SETTOOLINFOA);
    case TTM_UPDATETIPTEXTA:
    case TTM_UPDATETIPTEXTW:
      return UpdateText(t, lp, msg == TTM_UPDATETIPTEXTA);
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(t->tools.size());
    case TTM_ENUMTOOLSA:
    case TTM_ENUMTOOLSW: {
      if (wp >= t->tools.size() || !lp) return FALSE;
      if (reinterpret_cast<TOOLINFOW*>(lp)->cbSize < TTTOOLINFOA_V1_SIZE) return FALSE;
      WriteTool(t->tools[wp], lp, msg == TTM_ENUMTOOLSA);
      return TRUE;
    }
    case TTM_GETCURRENTTOOLA:
    case TTM_GETCURRENTTOOLW: {
      if (t->current < 0 || !t->shown) return FALSE;
      if (lp && reinterpret_cast<TOOLINFOW*>(lp)->cbSize >= TTTOOLINFOA_V1_SIZE)
        WriteTool(t->tools[static_cast<size_t>(t->current)], lp, msg == TTM_GETCURRENTTOOLA);
      return TRUE;
    }
    case TTM_HITTESTA:
    case TTM_HITTESTW:
      return HitTest(t, lp, msg == TTM_HITTESTA);
    case TTM_GETTEXTA:
    case TTM_GETTEXTW:
      return GetText(t, wp, lp, msg == TTM_GETTEXTA);
    case TTM_RELAYEVENT:
      if (lp) OnRelay(t, reinterpret_cast<const MSG*>(lp));
      return 0;
    case TTM_WINDOWFROMPOINT:
      return lp ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lp))) : 0;
    case TTM_SETDELAYTIME:
      return SetDelay(t, wp, lp);
    case TTM_GETDELAYTIME:
      // wp becomes an index into a four-entry array, so TTDT_AUTOMATIC and values out of range get
      // the initial time.
      return (wp >= TTDT_RESHOW && wp <= TTDT_INITIAL) ? t->Delay(static_cast<int>(wp)) : t->Delay(TTDT_INITIAL);
    case TTM_SETTIPBKCOLOR:
      t->bk = static_cast<COLORREF>(wp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_SETTIPTEXTCOLOR:
      t->fg = static_cast<COLORREF>(wp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TTM_GETTIPBKCOLOR:
      return t->BkColor();
    case TTM_GETTIPTEXTCOLOR:
      return t->TextColor();
    case TTM_SETMAXTIPWIDTH: {
      int old = t->maxWidth;
      t->maxWidth = static_cast<int>(lp);
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return t->maxWidth;
    case TTM_SETMARGIN:
      if (lp) t->margin = *reinterpret_cast<const RECT*>(lp);
      return 0;
    case TTM_GETMARGIN:
      if (lp) *reinterpret_cast<RECT*>(lp) = t->margin;
      return 0;
    case TTM_POP:
      Pop(t);
      t->tracking = false;
      return 0;
    case TTM_POPUP: {
      // A tool still waiting is shown at once, ahead of its timer; with none waiting, the current
      // one is shown again.
      int index = t->pending >= 0 ? t->pending : t->current;
      if (index >= 0) Show(t, index, false);
      return 0;
    }
    case TTM_UPDATE:
      if (t->shown && t->current >= 0) Show(t, t->current, t->tracking);
      return 0;
    case TTM_GETBUBBLESIZE: {
      int index = FindByRecord(t, lp);
      if (index < 0) return 0;
      SIZE sz = WindowSizeFor(t, ToolText(t, index));
      return MAKELONG(sz.cx, sz.cy);
    }
    case TTM_ADJUSTRECT:
      if (!lp) return FALSE;
      AdjustRect(t, wp != 0, reinterpret_cast<RECT*>(lp));
      return TRUE;
    case TTM_SETTITLEA:
    case TTM_SETTITLEW:
      return SetTitle(t, wp, lp, msg == TTM_SETTITLEA);
    case TTM_GETTITLE: {
      auto* g = reinterpret_cast<TTGETTITLE*>(lp);
      if (!g) return 0;
      // Values above the predefined icons are handles, which do not belong in this field, so they
      // are reported as TTI_NONE.
      g->uTitleBitmap = static_cast<UINT>(t->titleIcon <= TTI_ERROR_LARGE ? t->titleIcon : TTI_NONE);
      if (g->pszTitle && g->cch) cc::CopyOutW(t->title, g->pszTitle, static_cast<int>(g->cch));
      return 0;
    }
    case TTM_TRACKACTIVATE:
      TrackActivate(t, lp ? FindByRecord(t, lp) : t->current, wp != 0);
      return 0;
    case TTM_TRACKPOSITION:
      // The words are signed, since screens left of or above the primary have negative
      // coordinates: 0xFF38 is -200. The position is stored even when not tracking.
      t->trackPos = POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      if (t->tracking) MoveTracked(t);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Tip* FromHwnd(HWND hwnd) { return reinterpret_cast<Tip*>(GetWindowLongPtrW(hwnd, 0)); }

// Both parts must match, as one window can hold many tools. If a pair is in the list twice, the
// first is found.
int Tip::Find(HWND w, UINT_PTR id) const {
  for (size_t i = 0; i < tools.size(); ++i)
    if (tools[i].hwnd == w && tools[i].id == id) return static_cast<int>(i);
  return -1;
}

// kind must be an index from 0 to 3. Unset times are worked out on each call, so they follow the
// user's double-click time: 500 ms gives 5000 for autopop, 100 for reshow and 500 for initial.
int Tip::Delay(int kind) const {
  if (delaySet[kind]) return delay[kind];
  int dbl = static_cast<int>(GetDoubleClickTime());
  switch (kind) {
    case TTDT_AUTOPOP:
      return dbl * 10;
    case TTDT_RESHOW:
      return dbl / 5;
    default:
      return dbl;
  }
}

HFONT Tip::Font() {
  if (font) return font;
  if (!ownFont) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    // If the query or the creation fails, ownFont stays null: the stock font is used and the next
    // call tries again.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) ownFont = CreateFontIndirectW(&ncm.lfStatusFont);
  }
  return ownFont ? ownFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT Tip::TitleFont() {
  if (!boldFont) {
    LOGFONTW lf{};
    GetObjectW(Font(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    boldFont = CreateFontIndirectW(&lf);
  }
  return boldFont;
}

std::u16string ToolText(Tip* t, int index) {
  if (index < 0 || index >= static_cast<int>(t->tools.size())) return {};
  Tool& tool = t->tools[static_cast<size_t>(index)];
  if (tool.resId) {
    WCHAR buf[1024];
    int n = LoadStringW(tool.hinst, static_cast<UINT>(tool.resId), buf, 1024);
    return std::u16string(buf, static_cast<size_t>(n > 0 ? n : 0));
  }
  if (!tool.callback) return tool.text;
  // Ask the tool's window, in its character set. The answer is text, a
  // pointer to text, or a resource id of the instance it names.
  HWND to = tool.hwnd;
  std::u16string out;
  // Window and id are copied because the other window may add or delete tools while it answers.
  // The reference to the tool may then dangle, so nothing after SendMessage uses it; Find looks
  // the entry up afresh.
  UINT_PTR id = tool.id;
  if (tool.unicodeNotify) {
    NMTTDISPINFOW nm{};
    nm.hdr.hwndFrom = t->hwnd;
    nm.hdr.idFrom = id;
    nm.hdr.code = TTN_GETDISPINFOW;
    nm.lpszText = nm.szText;
    nm.uFlags = tool.flags;
    nm.lParam = tool.lParam;
    SendMessageW(to, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
    // An id must be recognised before the pointer is followed. The marker returned as an answer
    // yields empty text.
    if (nm.lpszText && IsResourceId(nm.lpszText) && nm.lpszText != LPSTR_TEXTCALLBACKW) {
      WCHAR buf[1024];
      int n = LoadStringW(nm.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(nm.lpszText)), buf, 1024);
      out.assign(buf, static_cast<size_t>(n > 0 ? n : 0));
    } else if (nm.lpszText && nm.lpszText != LPSTR_TEXTCALLBACKW) {
      // szText holds 80 characters and was filled by the other window, so the last one is forced
      // to be a terminator.
      if (nm.lpszText == nm.szText) nm.szText[79] = 0;
      out = nm.lpszText;
    }
    // The window asks for its answer to be kept. With callback cleared, later calls return the
    // stored text and send nothing; an answer given as an id is stored as the loaded string.
    if (nm.uFlags & TTF_DI_SETITEM) {
      int again = t->Find(to, id);  // the window may have changed the tools meanwhile
      if (again >= 0) {
        t->tools[static_cast<size_t>(again)].text = out;
        t->tools[static_cast<size_t>(again)].callback = false;
      }
    }
    return out;
  }
  NMTTDISPINFOA nm{};
  nm.hdr.hwndFrom = t->hwnd;
  nm.hdr.idFrom = id;
  nm.hdr.code = TTN_GETDISPINFOA;
  nm.lpszText = nm.szText;
  nm.uFlags = tool.flags;
  nm.lParam = tool.lParam;
  SendMessageA(to, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&nm));
  if (nm.lpszText && IsResourceId(nm.lpszText) && nm.lpszText != LPSTR_TEXTCALLBACKA) {
    WCHAR buf[1024];
    int n = LoadStringW(nm.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(nm.lpszText)), buf, 1024);
    out.assign(buf, static_cast<size_t>(n > 0 ? n : 0));
  } else if (nm.lpszText && nm.lpszText != LPSTR_TEXTCALLBACKA) {
    if (nm.lpszText == nm.szText) nm.szText[79] = 0;
    out = cc::FromA(nm.lpszText);
  }
  if (nm.uFlags & TTF_DI_SETITEM) {
    int again = t->Find(to, id);
    if (again >= 0) {
      t->tools[static_cast<size_t>(again)].text = out;
      t->tools[static_cast<size_t>(again)].callback = false;
    }
  }
  return out;
}

}  // namespace platform::tooltip

namespace platform {

void RegisterToolTipClass() {
  static const bool done = cc::RegisterControlClass(TOOLTIPS_CLASSW, &tooltip::ToolTipProc, CS_DBLCLKS | CS_GLOBALCLASS | CS_SAVEBITS);
  (void)done;
}

namespace {
// The comma expression runs the call for its effect and yields true as the constant's value, so
// the registration function is handed over during static initialisation.
const bool kToolTipInit =
    (AddCommonControlsInit(ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES,
                           &RegisterToolTipClass),
     true);
}  // namespace

}  // namespace platform
