// The property-sheet engine: the sheet dialog, its tab control and
// buttons, page creation on first activation and the PSN_/PSM_ protocol.
#include "platform/comctl/propsheet.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/button.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "platform/resources/template_dialog.h"

// Runs a property sheet as a dialog holding a tab control, buttons and one child dialog per page.
// PropertySheetA turns the caller's pages into Page entries, builds a Sheet and an item-less
// template and creates the window; InitSheet then adds the controls and opens the start page.
// SetActive creates page windows on demand and keeps the active index, the tab selection and
// visibility in step. Answers collected through Notify decide whether a switch, apply or cancel
// goes ahead. EndSheet records the outcome but leaves the window alive; a live Sheet is freed on
// WM_NCDESTROY.
struct _PSP {
  std::vector<BYTE> bytes;  // the record as given (dwSize bytes, at least the full form)
  PROPSHEETPAGEA* psp() { return reinterpret_cast<PROPSHEETPAGEA*>(bytes.data()); }
};

namespace {

constexpr int kMarginDlu = 7;
constexpr int kButtonCxDlu = 50;
constexpr int kButtonCyDlu = 14;
constexpr int kButtonGapDlu = 4;

struct Page {
  HPROPSHEETPAGE hpage = nullptr;  // owned unless the caller made it
  bool ownsHandle = false;
  // Null until CreatePage succeeds, which happens when the page is first activated.
  HWND hwnd = nullptr;
  std::string title;
  // Template size in dialog units; Layout sizes the sheet for the largest width and height among
  // the pages.
  SIZE dlu{};
  // Set and cleared by PSM_CHANGED and PSM_UNCHANGED, and cleared by a successful Apply; it drives
  // the Apply button.
  bool changed = false;
  PROPSHEETPAGEA* psp() { return hpage->psp(); }
};

// State of one sheet window, passed to SheetProc as the dialog's creation parameter. DWLP_USER
// points at the embedded rec, so the Sheet must stay at one address while the window lives.
struct Sheet {
  platform::PropSheetRecord rec{};
  PROPSHEETHEADERA hdr{};
  std::string caption;
  std::vector<Page> pages;
  // -1 while no page counts as shown: before the start page, in the middle of a tab change and
  // after EndSheet.
  int active = -1;
  HWND tab = nullptr;
  // Where pages go, in the sheet's client coordinates. Layout fills it in, so Layout has to run
  // before the first CreatePage.
  RECT pageRect{};
  INT_PTR result = 0;
  bool ended = false;
  // The modal run's view of the outcome, kept past the window's end.
  INT_PTR* pResultOut = nullptr;
  bool* pEndedOut = nullptr;
  bool* pFreedOut = nullptr;  // set when the window's end frees this state
};

// Goes from the window to rec and through its engine pointer back to the Sheet. Null until
// InitSheet stores the pointer and after WM_NCDESTROY clears it.
Sheet* SheetOf(HWND hwnd) {
  auto* rec = reinterpret_cast<platform::PropSheetRecord*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
  return rec ? static_cast<Sheet*>(rec->engine) : nullptr;
}

// Record sizes are version markers: 40 the first form (no header texts),
// 48 and 52 the later ones; what a caller appends after the 52-byte form
// travels with the record.
size_t ExtraBytes(const PROPSHEETPAGEA* psp) { return psp->dwSize > 52 ? psp->dwSize - 52 : 0; }
// Distance to the next record in a caller's array: a dwSize of 60 gives 8 extra bytes on top of
// the structure.
size_t Stride(const PROPSHEETPAGEA* psp) { return sizeof(PROPSHEETPAGEA) + ExtraBytes(psp); }

HPROPSHEETPAGE CopyPage(const PROPSHEETPAGEA* src) {
  auto* h = new _PSP;
  h->bytes.assign(Stride(src), 0);
  std::memcpy(h->bytes.data(), src, h->bytes.size());
  // The first form has no header texts, so whatever lies in those two fields must not be taken for
  // pointers.
  if (src->dwSize < PROPSHEETPAGEA_V2_SIZE) {
    h->psp()->pszHeaderTitle = nullptr;
    h->psp()->pszHeaderSubTitle = nullptr;
  }
  // The callback sees the copy, not the caller's record. PSPCB_RELEASE from ReleasePage or
  // DestroyPropertySheetPage is the counterpart.
  if (h->psp()->dwFlags & PSP_USECALLBACK && h->psp()->pfnCallback)
    h->psp()->pfnCallback(nullptr, PSPCB_ADDREF, h->psp());
  return h;
}

// The page's template in memory (a copy made a child of the sheet) and its
// parsed form; false when it cannot be found.
bool LoadPageTemplate(PROPSHEETPAGEA* psp, std::vector<BYTE>* out, platform::res::DialogTemplate* parsed) {
  const void* data = nullptr;
  size_t size = 0;
  if (psp->dwFlags & PSP_DLGINDIRECT) {
    data = psp->pResource;
    size = 0x100000;  // read no further than the template's own items
  } else {
    HRSRC hRes = ::FindResourceA(psp->hInstance, psp->pszTemplate, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!hRes) return false;
    data = ::LockResource(::LoadResource(psp->hInstance, hRes));
    size = ::SizeofResource(psp->hInstance, hRes);
  }
  if (!data || !platform::res::ParseDialogTemplate(data, size, parsed)) return false;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  // The style is patched in a copy, since resource memory is not to be written; parsed->size
  // leaves out what follows the template.
  out->assign(bytes, bytes + parsed->size);
  // Pages are controls of the sheet, whatever style their template has.
  DWORD* pStyle = reinterpret_cast<DWORD*>(out->data() + (parsed->extended ? 12 : 0));
  DWORD style = *pStyle;
  // Popup and frame bits do not suit a child window. WS_VISIBLE goes too, so the page stays hidden
  // until SetActive has its consent and shows it.
  style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME |
             WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_BORDER | WS_DLGFRAME);
  // DS_CONTROL lets the Tab key move between the page's controls and those of the sheet.
  style |= WS_CHILD | DS_CONTROL | DS_3DLOOK;
  std::memcpy(pStyle, &style, sizeof style);
  return true;
}

// An explicit title, given as a string resource id or a pointer, wins over the template's caption.
// The caption is UTF-16 and is converted because the tabs are filled through the ANSI messages.
std::string PageTitle(PROPSHEETPAGEA* psp, const platform::res::DialogTemplate& parsed) {
  if ((psp->dwFlags & PSP_USETITLE) && psp->pszTitle) {
    if (IS_INTRESOURCE(psp->pszTitle)) {
      char buf[256] = {};
      ::LoadStringA(psp->hInstance, (UINT)(ULONG_PTR)psp->pszTitle, buf, sizeof buf);
      return buf;
    }
    return psp->pszTitle;
  }
  return platform::Utf16ToGbk(parsed.title);
}

// Sends a PSN_ code to one page and returns the answer its dialog procedure left in
// DWLP_MSGRESULT. A page without a window yields 0, so pages that were never opened neither veto
// anything nor receive PSN_APPLY or PSN_RESET.
LRESULT Notify(Sheet* s, int index, UINT code, LPARAM lParam) {
  Page& p = s->pages[(size_t)index];
  if (!p.hwnd) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = s->rec.hwndSheet;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lParam;
  return ::SendMessageA(p.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// Converts dialog units to pixels using the font of hwnd, which therefore must be a dialog.
RECT DluRect(HWND hwnd, int l, int t, int r, int b) {
  RECT rc{l, t, r, b};
  ::MapDialogRect(hwnd, &rc);
  return rc;
}

// Builds the page's window the first time and returns true at once afterwards. The window is
// placed but not shown; that is left to SetActive.
bool CreatePage(Sheet* s, int index) {
  Page& p = s->pages[(size_t)index];
  if (p.hwnd) return true;
  PROPSHEETPAGEA* psp = p.psp();
  std::vector<BYTE> tmpl;
  platform::res::DialogTemplate parsed;
  if (!LoadPageTemplate(psp, &tmpl, &parsed)) return false;
  // The page's callback can veto by returning 0, before a window exists that would have to be
  // undone.
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback && !psp->pfnCallback(nullptr, PSPCB_CREATE, psp))
    return false;
  // The page gets its record as the WM_INITDIALOG parameter and may keep the pointer. The record
  // sits in the heap block behind hpage, so growing the pages vector does not move it.
  HWND hwnd = ::CreateDialogIndirectParamA(psp->hInstance, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()),
                                           s->rec.hwndSheet, psp->pfnDlgProc, reinterpret_cast<LPARAM>(psp));
  if (!hwnd) return false;
  p.hwnd = hwnd;
  ::SetWindowPos(hwnd, HWND_TOP, s->pageRect.left, s->pageRect.top, s->pageRect.right - s->pageRect.left,
                 s->pageRect.bottom - s->pageRect.top, SWP_NOACTIVATE);
  return true;
}

void FocusFirstControl(HWND page) {
  HWND first = ::GetNextDlgTabItem(page, nullptr, FALSE);
  if (first) ::SetFocus(first);
}

// Switches to page `index`: the current page may refuse to be left, the
// new one to be entered.
bool SetActive(Sheet* s, int index) {
  if (index < 0 || index >= (int)s->pages.size()) return false;
  if (index == s->active) return true;
  int old = s->active;
  // The old page is asked before the new one is created, so a refusal leaves everything as it was.
  if (old >= 0 && Notify(s, old, PSN_KILLACTIVE, 0) != 0) return false;
  if (!CreatePage(s, index)) {
    // The old page has already agreed to be left, so it is told that it is active again.
    if (old >= 0) Notify(s, old, PSN_SETACTIVE, 0);
    return false;
  }
  // Only -1 counts as a refusal here; other answers let the switch go on.
  if (Notify(s, index, PSN_SETACTIVE, 0) == -1) {
    if (old >= 0) Notify(s, old, PSN_SETACTIVE, 0);
    return false;
  }
  s->active = index;
  ::SendMessageA(s->tab, TCM_SETCURSEL, index, 0);
  HWND hNew = s->pages[(size_t)index].hwnd;
  ::SetWindowPos(hNew, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Hidden after the new page is shown on top, so the sheet does not show an empty area in
  // between.
  if (old >= 0 && s->pages[(size_t)old].hwnd) ::ShowWindow(s->pages[(size_t)old].hwnd, SW_HIDE);
  // Focus stays on the tab control if it is there, so a user moving along the tabs with the
  // keyboard is not thrown into the page.
  if (::GetFocus() != s->tab) FocusFirstControl(hNew);
  return true;
}

void UpdateApply(Sheet* s) {
  bool any = false;
  for (Page& p : s->pages) any = any || p.changed;
  // The button does not exist with PSH_NOAPPLYNOW, hence the test.
  if (HWND h = ::GetDlgItem(s->rec.hwndSheet, ID_APPLY_NOW)) ::EnableWindow(h, any);
}

// Records the outcome without destroying the window. For a modal sheet the flag behind pEndedOut
// stops the loop in PropertySheetA, which then destroys it; a modeless sheet's window stays until
// its owner destroys it.
void EndSheet(Sheet* s, INT_PTR result) {
  s->result = result;
  s->ended = true;
  if (s->pResultOut) *s->pResultOut = result;
  if (s->pEndedOut) *s->pEndedOut = true;
  // A modeless sheet's owner learns of the end from the missing page.
  if (s->active >= 0 && s->pages[(size_t)s->active].hwnd) ::ShowWindow(s->pages[(size_t)s->active].hwnd, SW_HIDE);
  s->active = -1;
}

// OK (bOK) and Apply: the page being left must accept, then every page
// applies; a page that answers invalid stops it.
bool Apply(Sheet* s, bool bOK) {
  // Just the active page is asked, as the others agreed when they were left.
  if (s->active >= 0 && Notify(s, s->active, PSN_KILLACTIVE, 0) != 0) return false;
  for (int i = 0; i < (int)s->pages.size(); ++i) {
    // bOK travels in lParam, so a page can tell OK from Apply.
    LRESULT r = Notify(s, i, PSN_APPLY, bOK);
    if (r == PSNRET_INVALID) {
      // Brings the complaining page to the front. Pages before it have already applied by now, but
      // the changed flags stay set because the loop did not finish.
      SetActive(s, i);
      return false;
    }
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  for (Page& p : s->pages) p.changed = false;
  UpdateApply(s);
  return true;
}

void Cancel(Sheet* s, bool bClose) {
  // The active page can veto the cancel; after that each created page gets PSN_RESET, with bClose
  // telling a close from the Cancel button.
  if (s->active >= 0 && Notify(s, s->active, PSN_QUERYCANCEL, 0) != 0) return;
  for (int i = 0; i < (int)s->pages.size(); ++i) Notify(s, i, PSN_RESET, bClose);
  EndSheet(s, 0);
}

// Sizes from the inside out: the largest page gives the tab control, which gives the button row
// and then the window. Open pages are moved along, so it can be run again for PSM_RECALCPAGESIZES.
void Layout(Sheet* s) {
  HWND hwnd = s->rec.hwndSheet;
  SIZE maxDlu{0, 0};
  for (Page& p : s->pages) {
    if (p.dlu.cx > maxDlu.cx) maxDlu.cx = p.dlu.cx;
    if (p.dlu.cy > maxDlu.cy) maxDlu.cy = p.dlu.cy;
  }
  RECT page = DluRect(hwnd, 0, 0, maxDlu.cx, maxDlu.cy);
  RECT margin = DluRect(hwnd, 0, 0, kMarginDlu, kMarginDlu);
  RECT button = DluRect(hwnd, 0, 0, kButtonCxDlu, kButtonCyDlu);
  RECT gap = DluRect(hwnd, 0, 0, kButtonGapDlu, kButtonGapDlu);
  // TCM_ADJUSTRECT with TRUE turns the page area into the tab control's own rectangle. A page of
  // 300 by 200 might become -4,-24 to 304,204: a control 308 wide and 228 high.
  RECT tabRect = page;
  ::SendMessageA(s->tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tabRect));
  int tabW = tabRect.right - tabRect.left, tabH = tabRect.bottom - tabRect.top;
  int x0 = margin.right, y0 = margin.bottom;
  ::MoveWindow(s->tab, x0, y0, tabW, tabH, FALSE);
  // The negative left and top are the border and tab strip, so subtracting them moves the page
  // inside: with -4 and -24 it starts at x0 + 4, y0 + 24.
  s->pageRect = {x0 - tabRect.left, y0 - tabRect.top, x0 - tabRect.left + page.right, y0 - tabRect.top + page.bottom};
  for (Page& p : s->pages)
    if (p.hwnd)
      ::MoveWindow(p.hwnd, s->pageRect.left, s->pageRect.top, page.right, page.bottom, FALSE);
  // Buttons right-aligned under the tab control, OK first.
  int bw = button.right, bh = button.bottom, by = y0 + tabH + gap.bottom * 2;
  int x = x0 + tabW;
  // Placed from the right edge leftwards, so OK ends up leftmost. A button that was not created
  // takes no room.
  for (int id : {IDHELP, ID_APPLY_NOW, IDCANCEL, IDOK}) {
    HWND h = ::GetDlgItem(hwnd, id);
    if (!h) continue;
    x -= bw;
    ::MoveWindow(h, x, by, bw, bh, FALSE);
    x -= gap.right * 3 / 2;
  }
  // This is the client size; the frame and caption are added next from the window's actual styles.
  RECT rc{0, 0, x0 + tabW + margin.right, by + bh + margin.bottom};
  ::AdjustWindowRectEx(&rc, (DWORD)::GetWindowLongA(hwnd, GWL_STYLE), FALSE, (DWORD)::GetWindowLongA(hwnd, GWL_EXSTYLE));
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // Centred on the owner, or the screen.
  RECT area;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (owner)
    ::GetWindowRect(owner, &area);
  else
    area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  // An owner from 0 to 1000 and a width of 400 give x1 = 300. Negative results become 0, which
  // keeps the caption reachable when the sheet is larger than its owner.
  int x1 = area.left + ((area.right - area.left) - w) / 2, y1 = area.top + ((area.bottom - area.top) - h) / 2;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  ::SetWindowPos(hwnd, nullptr, x1, y1, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The 10 by 10 size is provisional; Layout finds the button by its id and places it.
HWND MakeButton(HWND sheet, int id, const char* text, DWORD style) {
  HWND h = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 10, 10, sheet,
                             reinterpret_cast<HMENU>((INT_PTR)id), nullptr, nullptr);
  ::SendMessageA(h, WM_SETFONT, ::SendMessageA(sheet, WM_GETFONT, 0, 0), FALSE);
  return h;
}

bool InitSheet(HWND hwnd, Sheet* s) {
  // Stored before any control is created, so messages arriving meanwhile can find the Sheet
  // through SheetOf.
  s->rec.hwndSheet = hwnd;
  ::SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(&s->rec));
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&icc);
  // Made wide at first, so the tabs are laid out without scrolling before
  // the sheet is sized.
  s->tab = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 2000,
                             200, hwnd, reinterpret_cast<HMENU>((INT_PTR)AFX_IDC_TAB_CONTROL), nullptr, nullptr);
  if (!s->tab) return false;
  ::SendMessageA(s->tab, WM_SETFONT, ::SendMessageA(hwnd, WM_GETFONT, 0, 0), FALSE);
  // Covers the pages added before the window existed; for later ones AddPage inserts the tab
  // itself.
  for (int i = 0; i < (int)s->pages.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(s->pages[(size_t)i].title.c_str());
    ::SendMessageA(s->tab, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  MakeButton(hwnd, IDOK, "确定", BS_DEFPUSHBUTTON);
  MakeButton(hwnd, IDCANCEL, "取消", BS_PUSHBUTTON);
  // Starts disabled, since no page has reported a change yet.
  if (!(s->hdr.dwFlags & PSH_NOAPPLYNOW)) ::EnableWindow(MakeButton(hwnd, ID_APPLY_NOW, "应用(&A)", BS_PUSHBUTTON), FALSE);
  if (s->hdr.dwFlags & PSH_HASHELP) MakeButton(hwnd, IDHELP, "帮助", BS_PUSHBUTTON);
  // Has to come before SetActive, because CreatePage positions the page by pageRect.
  Layout(s);
  // Page 0 is used when no title matches or the index is out of range. If several titles match,
  // the last one wins.
  int start = 0;
  if (s->hdr.dwFlags & PSH_USEPSTARTPAGE) {
    for (int i = 0; i < (int)s->pages.size(); ++i)
      if (s->pages[(size_t)i].title == (s->hdr.pStartPage ? s->hdr.pStartPage : "")) start = i;
  } else if (s->hdr.nStartPage < s->pages.size()) {
    start = (int)s->hdr.nStartPage;
  }
  if (!SetActive(s, start)) {
    // A start page that refuses: the first that accepts.
    bool any = false;
    for (int i = 0; i < (int)s->pages.size() && !any; ++i) any = SetActive(s, i);
    if (!any) return false;
  }
  return true;
}

// Registers a page without creating its window. The handle's template is read just for size and
// title; if it cannot be loaded the page is still added, with size 0 and no title. A position of
// -1 or beyond the end appends.
void AddPage(Sheet* s, HPROPSHEETPAGE h, bool owns, int at = -1) {
  Page p;
  p.hpage = h;
  p.ownsHandle = owns;
  std::vector<BYTE> tmpl;
  platform::res::DialogTemplate parsed;
  if (LoadPageTemplate(h->psp(), &tmpl, &parsed)) {
    p.dlu = {parsed.cx, parsed.cy};
    p.title = PageTitle(h->psp(), parsed);
  }
  if (at < 0 || at > (int)s->pages.size()) at = (int)s->pages.size();
  s->pages.insert(s->pages.begin() + at, std::move(p));
  // Keeps active on the same page: with page 1 active, inserting at 0 makes it 2.
  if (s->active >= at) ++s->active;
  if (s->tab) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(s->pages[(size_t)at].title.c_str());
    ::SendMessageA(s->tab, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
  }
}

void ReleasePage(Page& p) {
  PROPSHEETPAGEA* psp = p.psp();
  // Called before the delete, as the callback still receives the record.
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback) psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
  if (p.ownsHandle) delete p.hpage;
  p.hpage = nullptr;
}

void RemovePage(Sheet* s, int index) {
  if (index < 0 || index >= (int)s->pages.size()) return;
  if (index == s->active) {
    // Another page takes its place first; the last page just goes.
    int next = index + 1 < (int)s->pages.size() ? index + 1 : index - 1;
    if (next >= 0) {
      s->active = -1;  // the removed page is not asked whether it may be left
      SetActive(s, next);
    } else {
      s->active = -1;
    }
  }
  Page& p = s->pages[(size_t)index];
  // The window goes first, because its procedure may still use the record that ReleasePage frees.
  if (p.hwnd) ::DestroyWindow(p.hwnd);
  ReleasePage(p);
  s->pages.erase(s->pages.begin() + index);
  // With three pages and page 1 both active and removed, page 2 takes over and becomes index 1
  // once the entry is erased.
  if (s->active > index) --s->active;
  ::SendMessageA(s->tab, TCM_DELETEITEM, index, 0);
  if (s->active >= 0) ::SendMessageA(s->tab, TCM_SETCURSEL, s->active, 0);
}

int IndexOfHwnd(Sheet* s, HWND h) {
  for (int i = 0; i < (int)s->pages.size(); ++i)
    if (s->pages[(size_t)i].hwnd == h) return i;
  return -1;
}
int IndexOfPage(Sheet* s, HPROPSHEETPAGE h) {
  for (int i = 0; i < (int)s->pages.size(); ++i)
    if (s->pages[(size_t)i].hpage == h) return i;
  return -1;
}

// A dialog procedure's return value says only whether it handled the message; the actual result
// goes through DWLP_MSGRESULT.
INT_PTR Answer(HWND hwnd, LRESULT value) {
  ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, value);
  return TRUE;
}

INT_PTR CALLBACK SheetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    Sheet* s = reinterpret_cast<Sheet*>(lParam);
    // On failure the window is left standing. PropertySheetA finds ended set when creation returns
    // and destroys the window, which also frees the Sheet.
    if (!InitSheet(hwnd, s)) {
      s->ended = true;
      if (s->pEndedOut) *s->pEndedOut = true;
      if (s->pResultOut) *s->pResultOut = -1;
    }
    return FALSE;  // the page's first control has the focus
  }
  Sheet* s = SheetOf(hwnd);
  if (!s) return FALSE;
  switch (msg) {
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->hwndFrom != s->tab) return FALSE;
      int sel = (int)::SendMessageA(s->tab, TCM_GETCURSEL, 0, 0);
      if (nm->code == TCN_SELCHANGING) {
        // The page being left may refuse; then the tab stays.
        bool refuse = s->active >= 0 && Notify(s, s->active, PSN_KILLACTIVE, 0) != 0;
        // A nonzero answer to TCN_SELCHANGING keeps the tab control on its present tab.
        return Answer(hwnd, refuse);
      }
      if (nm->code == TCN_SELCHANGE) {
        // With active at -1, SetActive knows of no old page, so restoring or hiding it is done
        // here.
        int old = s->active;
        s->active = -1;  // already asked in TCN_SELCHANGING
        if (!SetActive(s, sel)) {
          s->active = old;
          ::SendMessageA(s->tab, TCM_SETCURSEL, old, 0);
        } else if (old >= 0 && s->pages[(size_t)old].hwnd) {
          ::ShowWindow(s->pages[(size_t)old].hwnd, SW_HIDE);
        }
        return Answer(hwnd, 0);
      }
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (Apply(s, true)) EndSheet(s, 1);
          return TRUE;
        case ID_APPLY_NOW:
          Apply(s, false);
          return TRUE;
        case IDCANCEL:
          Cancel(s, false);
          return TRUE;
        case IDCLOSE:
          Cancel(s, true);
          return TRUE;
        case IDHELP:
          if (s->active >= 0) Notify(s, s->active, PSN_HELP, 0);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      Cancel(s, true);
      return TRUE;
    case PSM_SETCURSEL: {
      // A handle takes precedence over the index. An unknown handle gives -1, which SetActive
      // rejects.
      int index = lParam ? IndexOfPage(s, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : (int)wParam;
      return Answer(hwnd, SetActive(s, index));
    }
    case PSM_SETCURSELID:
      return Answer(hwnd, FALSE);
    case PSM_ADDPAGE:
      // The sheet owns the pages given to it.
      AddPage(s, reinterpret_cast<HPROPSHEETPAGE>(lParam), true);
      return Answer(hwnd, TRUE);
    case PSM_INSERTPAGE:
      AddPage(s, reinterpret_cast<HPROPSHEETPAGE>(lParam), true, (int)wParam);
      return Answer(hwnd, TRUE);
    case PSM_REMOVEPAGE: {
      int index = lParam ? IndexOfPage(s, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : (int)wParam;
      RemovePage(s, index);
      return Answer(hwnd, 0);
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      int i = IndexOfHwnd(s, reinterpret_cast<HWND>(wParam));
      // A window that is not one of the pages gives -1 and changes nothing.
      if (i >= 0) s->pages[(size_t)i].changed = msg == PSM_CHANGED;
      UpdateApply(s);
      return Answer(hwnd, 0);
    }
    case PSM_APPLY:
      return Answer(hwnd, Apply(s, false));
    case PSM_CANCELTOCLOSE:
      // The changes cannot be undone any more: Cancel becomes Close.
      if (HWND h = ::GetDlgItem(hwnd, IDCANCEL)) ::SetWindowTextA(h, "关闭");
      if (HWND h = ::GetDlgItem(hwnd, IDOK)) ::EnableWindow(h, FALSE);
      return Answer(hwnd, 0);
    case PSM_QUERYSIBLINGS:
      // Asks the open pages in order and stops at the first nonzero answer.
      for (Page& p : s->pages)
        if (p.hwnd)
          if (LRESULT r = ::SendMessageA(p.hwnd, PSM_QUERYSIBLINGS, wParam, lParam)) return Answer(hwnd, r);
      return Answer(hwnd, 0);
    case PSM_PRESSBUTTON: {
      static const int ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
      // Posted, not sent, so the sender gets its reply before the button's action runs. An index
      // beyond the table is ignored.
      if (wParam < sizeof ids / sizeof ids[0]) ::PostMessageA(hwnd, WM_COMMAND, (WPARAM)ids[wParam], 0);
      return Answer(hwnd, 0);
    }
    case PSM_SETTITLEA: {
      std::string title = IS_INTRESOURCE(lParam) ? std::string() : reinterpret_cast<LPCSTR>(lParam);
      if (wParam & PSH_PROPTITLE) title += " 属性";
      ::SetWindowTextA(hwnd, title.c_str());
      return Answer(hwnd, 0);
    }
    case PSM_GETTABCONTROL:
      return Answer(hwnd, reinterpret_cast<LRESULT>(s->tab));
    case PSM_GETCURRENTPAGEHWND:
      // Null once the sheet has ended; that is the sign for a modeless owner to destroy the
      // window.
      return Answer(hwnd, s->active >= 0 && !s->ended ? reinterpret_cast<LRESULT>(s->pages[(size_t)s->active].hwnd) : 0);
    case PSM_ISDIALOGMESSAGE: {
      MSG* m = reinterpret_cast<MSG*>(lParam);
      if (m && m->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) &&
          (m->wParam == VK_TAB || m->wParam == VK_PRIOR || m->wParam == VK_NEXT) && !s->pages.empty()) {
        int n = (int)s->pages.size();
        bool back = m->wParam == VK_PRIOR || (m->wParam == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000));
        // Adding n - 1 steps back without going negative: with three pages, 0 backwards gives 2
        // and 2 forwards gives 0. The key counts as handled even if a page refuses.
        SetActive(s, ((s->active < 0 ? 0 : s->active) + (back ? n - 1 : 1)) % n);
        return Answer(hwnd, TRUE);
      }
      return Answer(hwnd, ::IsDialogMessageA(hwnd, m));
    }
    case PSM_HWNDTOINDEX:
      return Answer(hwnd, IndexOfHwnd(s, reinterpret_cast<HWND>(wParam)));
    case PSM_INDEXTOHWND:
      return Answer(hwnd, wParam < s->pages.size() ? reinterpret_cast<LRESULT>(s->pages[wParam].hwnd) : 0);
    case PSM_PAGETOINDEX:
      return Answer(hwnd, IndexOfPage(s, reinterpret_cast<HPROPSHEETPAGE>(lParam)));
    case PSM_INDEXTOPAGE:
      return Answer(hwnd, wParam < s->pages.size() ? reinterpret_cast<LRESULT>(s->pages[wParam].hpage) : 0);
    case PSM_GETRESULT:
      // -1 means the sheet is still open; afterwards 1 stands for OK and 0 for cancel.
      return Answer(hwnd, s->ended ? s->result : -1);
    case PSM_RECALCPAGESIZES:
      Layout(s);
      return Answer(hwnd, TRUE);
    case WM_NCDESTROY:
      // The page windows, being children, are gone by this message, so their records can be
      // released.
      for (Page& p : s->pages) ReleasePage(p);
      ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
      // Tells a PropertySheetA call still inside window creation that it must not touch or free
      // the Sheet again.
      if (s->pFreedOut) *s->pFreedOut = true;
      delete s;
      return FALSE;
  }
  return FALSE;
}

// The sheet's own template: a captioned dialog without items.
std::vector<WORD> SheetTemplate(DWORD style, DWORD exStyle, const std::string& caption) {
  std::vector<WORD> w;
  auto dword = [&](DWORD v) {
    // Low word first, the memory order of a DWORD in the template.
    w.push_back((WORD)(v & 0xFFFF));
    w.push_back((WORD)(v >> 16));
  };
  auto text = [&](const std::string& s) {
    for (char16_t c : platform::GbkToUtf16(s)) w.push_back((WORD)c);
    w.push_back(0);
  };
  // DS_SETFONT announces the point size and face name that follow the caption; without it they
  // would not belong to the template.
  dword(style | DS_SETFONT);
  dword(exStyle);
  // No items, position 0,0, size 100 by 100, then empty menu and class entries. Layout replaces
  // the size later.
  w.insert(w.end(), {0, 0, 0, 100, 100, 0, 0});
  text(caption);
  w.push_back(9);
  text("宋体");
  return w;
}

}  // namespace

HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA psp) {
  if (!psp || psp->dwSize < PROPSHEETPAGEA_V1_SIZE) return nullptr;
  return CopyPage(psp);
}

// For a handle that was not given to a sheet; a sheet releases its own pages, and a second release
// would free the record twice.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage) {
  if (!hPage) return FALSE;
  PROPSHEETPAGEA* psp = hPage->psp();
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback) psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
  delete hPage;
  return TRUE;
}

INT_PTR PropertySheetA(LPCPROPSHEETHEADERA lppsph) {
  if (!lppsph || lppsph->dwSize < PROPSHEETHEADERA_V1_SIZE) return -1;
  auto* s = new Sheet;
  // dwSize tells the record's version, not its size here.
  s->hdr = *lppsph;
  if (lppsph->dwSize < PROPSHEETHEADERA_V2_SIZE) {
    s->hdr.hbmWatermark = nullptr;
    s->hdr.hplWatermark = nullptr;
    s->hdr.hbmHeader = nullptr;
  }
  s->rec.engine = s;
  s->rec.dwFlags = s->hdr.dwFlags;
  if (s->hdr.pszCaption && !IS_INTRESOURCE(s->hdr.pszCaption)) s->caption = s->hdr.pszCaption;
  if (s->hdr.dwFlags & PSH_PROPTITLE) s->caption += " 属性";
  for (UINT i = 0; i < s->hdr.nPages; ++i) {
    if (s->hdr.dwFlags & PSH_PROPSHEETPAGE) {
      const BYTE* base = reinterpret_cast<const BYTE*>(s->hdr.ppsp);
      size_t offset = 0;
      // Records may differ in length, so the position is found by adding up the strides of those
      // before it.
      for (UINT j = 0; j < i; ++j) offset += Stride(reinterpret_cast<LPCPROPSHEETPAGEA>(base + offset));
      AddPage(s, CopyPage(reinterpret_cast<LPCPROPSHEETPAGEA>(base + offset)), true);
    } else {
      AddPage(s, s->hdr.phpage[i], true);
    }
  }
  // The window does not exist yet, so the Sheet is deleted directly.
  if (s->pages.empty()) {
    delete s;
    return -1;
  }
  bool modeless = (s->hdr.dwFlags & PSH_MODELESS) != 0;
  std::vector<WORD> tmpl = SheetTemplate(DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                                         WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, s->caption);
  // The callback gets the template's memory and can alter it before the window is created from it.
  if ((s->hdr.dwFlags & PSH_USECALLBACK) && s->hdr.pfnCallback)
    s->hdr.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(tmpl.data()));

  INT_PTR result = -1;
  bool ended = false;
  bool freed = false;
  // Creation can fail after the window has already received WM_NCDESTROY and freed the Sheet; this
  // flag tells the two failures apart.
  s->pFreedOut = &freed;
  HWND owner = s->hdr.hwndParent;
  bool reenable = false;
  if (!modeless) {
    s->pResultOut = &result;
    s->pEndedOut = &ended;
    s->pFreedOut = &freed;
    // An owner that was disabled beforehand is left alone and is not enabled at the end.
    if (owner && ::IsWindowEnabled(owner)) {
      ::EnableWindow(owner, FALSE);
      reenable = true;
    }
  }
  HWND hwnd = ::CreateDialogIndirectParamA(s->hdr.hInstance, reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), owner,
                                           &SheetProc, reinterpret_cast<LPARAM>(s));
  if (!hwnd) {
    if (reenable) ::EnableWindow(owner, TRUE);
    // The Sheet is still ours only if WM_NCDESTROY did not run.
    if (!freed) {
      for (Page& p : s->pages) ReleasePage(p);
      delete s;
    }
    return -1;
  }
  s->pFreedOut = nullptr;  // the locals end with this call
  if (s->ended) {  // no page could be shown
    if (reenable) ::EnableWindow(owner, TRUE);
    ::DestroyWindow(hwnd);
    return -1;
  }
  if ((s->hdr.dwFlags & PSH_USECALLBACK) && s->hdr.pfnCallback) s->hdr.pfnCallback(hwnd, PSCB_INITIALIZED, 0);
  ::ShowWindow(hwnd, SW_SHOW);
  // A modeless sheet returns its window at once and relies on the caller's message loop, which
  // passes messages on through PSM_ISDIALOGMESSAGE.
  if (modeless) return reinterpret_cast<INT_PTR>(hwnd);

  MSG msg;
  // Looks only at the locals and the window handle, since the Sheet is freed if the window is
  // destroyed from within a handler. In that case result is still -1 unless EndSheet ran first.
  while (!ended && ::IsWindow(hwnd)) {
    // The quit message is posted again so that the caller's own loop sees it as well.
    if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      ::PostQuitMessage((int)msg.wParam);
      break;
    }
    // Goes through the sheet so that Ctrl+Tab and the page keys are tried before the normal dialog
    // keys.
    if (!::SendMessageA(hwnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg))) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  // Enabled before the sheet is destroyed, so activation can return to the owner instead of
  // another window.
  if (reenable) ::EnableWindow(owner, TRUE);
  if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return result;
}
