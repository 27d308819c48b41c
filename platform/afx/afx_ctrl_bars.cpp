// The tool-tip, toolbar, rebar and rich edit wrappers.
#include "platform/afx/afx_ctrl_bars.h"

#include "platform/resources/resources.h"

// Turns member calls on four common controls into window messages, so the state lives in the
// control and not in these objects. Create or CreateEx must succeed before the other methods have
// a window to talk to, and each destructor destroys that window. The tooltip, toolbar and rebar
// register their window classes on creation; the rich edit relies on its class being there
// already. Methods that fill a structure set its size member first, because the controls use it to
// tell structure versions apart.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {
// Must run before the window is created, since creation fails for a class that isn't registered.
void InitControls(DWORD icc) {
  INITCOMMONCONTROLSEX init = {sizeof(INITCOMMONCONTROLSEX), icc};
  ::InitCommonControlsEx(&init);
}
// A null list becomes a null handle, which takes the image list away from the control.
HIMAGELIST HandleOf(CImageList* p) { return p ? p->GetSafeHandle() : nullptr; }
}  // namespace

// ---- CToolTipCtrl ----

CToolTipCtrl::~CToolTipCtrl() { DestroyWindow(); }

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

// WS_POPUP is added whatever the caller passes, as a tooltip is a top-level window and not a
// child. Position and size are left to the control.
BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
  InitControls(ICC_WIN95_CLASSES);
  return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, platform::AfxHwndOf(pParentWnd), nullptr);
}

// Builds the key by which the control knows a tool, the pair of hwnd and uId. With nIDTool 0 the
// whole window is the tool, named by its own handle under its parent; otherwise the tool is an
// area of pWnd with that number. Adding, changing and deleting all come through here, so the same
// arguments find the same tool.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  memset(&ti, 0, sizeof ti);
  // The V2 size stops before the last, reserved member, which older versions of the control
  // library don't know.
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  HWND hWnd = pWnd->GetSafeHwnd();
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = (UINT_PTR)hWnd;
  } else {
    ti.hwnd = hWnd;
    ti.uFlags = 0;
    ti.uId = nIDTool;
  }
}

// The buffer starts zeroed and the control is offered one byte less than it holds, so an unknown
// tool gives an empty string.
void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  char buf[1024] = {};
  ti.lpszText = buf;
  SendMessage(TTM_GETTEXTA, sizeof buf - 1, (LPARAM)&ti);
  str = buf;
}

// The caller's structure is cleared first, so a text buffer set in lpszText beforehand is lost.
BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA& ToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  FillInToolInfo(ToolInfo, pWnd, nIDTool);
  return (BOOL)SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)&ToolInfo);
}

// lpRect must not be null. It is in client coordinates of pWnd and matters for tools with a
// number, not for whole-window ones.
void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

// The loaded string lasts only until this call returns, so the control has to take its copy while
// the message is handled.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  CString str;
  str.LoadStringA(nIDText);
  return AddTool(pWnd, str.GetString(), lpRectTool, nIDTool);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool) ti.rect = *lpRectTool;
  // TTF_SUBCLASS lets the control watch the window's mouse messages itself, so the owner needn't
  // relay them. It is or-ed in to keep the TTF_IDISHWND that FillInToolInfo may have set.
  ti.uFlags |= TTF_SUBCLASS;
  ti.lpszText = const_cast<LPSTR>(lpszText);
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

// Needs the same pWnd and nIDTool as AddTool, or the key matches nothing.
void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

// pt is in client coordinates of pWnd. lpToolInfo may be null and is written only on a hit.
BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFOA lpToolInfo) const {
  TTHITTESTINFOA hti{};
  hti.ti.cbSize = TTTOOLINFOA_V2_SIZE;
  hti.hwnd = pWnd->GetSafeHwnd();
  hti.pt = pt;
  if (SendMessage(TTM_HITTESTA, 0, (LPARAM)&hti)) {
    if (lpToolInfo) *lpToolInfo = hti.ti;
    return TRUE;
  }
  return FALSE;
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPSTR>(lpszText);
  SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  CString str;
  str.LoadStringA(nIDText);
  UpdateTipText(str.GetString(), pWnd, nIDTool);
}

// ---- CToolBarCtrl ----

CToolBarCtrl::~CToolBarCtrl() { DestroyWindow(); }

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  InitControls(ICC_BAR_CLASSES);
  BOOL bCreated = CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
  // The control must learn the size of TBBUTTON before any button is added, so this comes straight
  // after creation.
  if (bCreated) SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  return bCreated;
}

// The window starts with an empty rectangle and rcBorders has no effect; the two style arguments
// are simply merged.
BOOL CToolBarCtrl::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  (void)rcBorders;
  return Create(dwStyle | dwCtrlStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// Width is in the low word and height in the high one: 0x00160017 means 23 by 22.
CSize CToolBarCtrl::GetButtonSize() const {
  DWORD dw = (DWORD)SendMessage(TB_GETBUTTONSIZE);
  return CSize(LOWORD(dw), HIWORD(dw));
}

// Returns the list set before, or null. The toolbar doesn't own its image lists, so the caller
// must keep the new one alive while it is in use.
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_SETIMAGELIST, 0, (LPARAM)HandleOf(pImageList)));
}
CImageList* CToolBarCtrl::SetHotImageList(CImageList* pImageList) {
  return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_SETHOTIMAGELIST, 0, (LPARAM)HandleOf(pImageList)));
}
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* pImageList) {
  return CImageList::FromHandle((HIMAGELIST)SendMessage(TB_SETDISABLEDIMAGELIST, 0, (LPARAM)HandleOf(pImageList)));
}

// idButton is a command ID, not a position. The first message asks for the length alone, the
// second copies the text; a missing button answers -1 and gives an empty string.
CString CToolBarCtrl::GetButtonText(UINT idButton) const {
  CString str;
  int nLen = (int)SendMessage(TB_GETBUTTONTEXT, idButton, 0);
  if (nLen > 0) {
    LPSTR p = str.GetBuffer(nLen + 1);
    int n = (int)SendMessage(TB_GETBUTTONTEXT, idButton, (LPARAM)p);
    str.ReleaseBuffer(n > 0 ? n : 0);
  }
  return str;
}

// With a module in hInst, nID is a resource ID. The module is searched for by the bitmap's ID.
// Returns the index of the first new image, or -1.
int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
  TBADDBITMAP tbab{};
  tbab.hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nBitmapID), reinterpret_cast<LPCSTR>(RT_BITMAP));
  tbab.nID = nBitmapID;
  return (int)SendMessage(TB_ADDBITMAP, nNumButtons, (LPARAM)&tbab);
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
  TBADDBITMAP tbab{};
  tbab.hInst = nullptr;
  // With hInst null, the control reads nID as a bitmap handle.
  tbab.nID = (UINT_PTR)(pBitmap ? pBitmap->GetSafeHandle() : nullptr);
  return (int)SendMessage(TB_ADDBITMAP, nNumButtons, (LPARAM)&tbab);
}

int CToolBarCtrl::AddString(UINT nStringID) {
  // The control loads the string from the resource module itself.
  return (int)SendMessage(TB_ADDSTRING, (WPARAM)AfxGetResourceHandle(), nStringID);
}

// ---- CReBarCtrl ----

CReBarCtrl::~CReBarCtrl() { DestroyWindow(); }

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CReBarCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  InitControls(ICC_COOL_CLASSES);
  return CWnd::CreateEx(dwExStyle, REBARCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// fMask names the members to be filled; without it himl would stay null. A failed query also gives
// null.
CImageList* CReBarCtrl::GetImageList() const {
  REBARINFO rbi{};
  rbi.cbSize = sizeof rbi;
  rbi.fMask = RBIM_IMAGELIST;
  return GetBarInfo(&rbi) ? CImageList::FromHandle(rbi.himl) : nullptr;
}

BOOL CReBarCtrl::SetImageList(CImageList* pImageList) {
  REBARINFO rbi{};
  rbi.cbSize = sizeof rbi;
  rbi.fMask = RBIM_IMAGELIST;
  rbi.himl = HandleOf(pImageList);
  return SetBarInfo(&rbi);
}

// ---- CRichEditCtrl ----

CRichEditCtrl::~CRichEditCtrl() { DestroyWindow(); }

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

// Registers nothing, unlike the other wrappers: the rich edit class must exist before this call or
// creation fails.
BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::CreateEx(dwExStyle, RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Rich edit takes a pointer to the point in wParam and the character in lParam, where a plain edit
// control returns packed coordinates.
CPoint CRichEditCtrl::GetCharPos(long lChar) const {
  POINTL pt{};
  SendMessage(EM_POSFROMCHAR, (WPARAM)&pt, lChar);
  return CPoint(pt.x, pt.y);
}

// EM_GETLINE reads the buffer's size from its first WORD, hence the minimum of 2 bytes and the cap
// at 0xFFFF. No terminator is added here, so go by the returned count.
int CRichEditCtrl::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  if (nMaxLength < 2) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = (WORD)(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
  return (int)SendMessage(EM_GETLINE, nIndex, (LPARAM)lpszBuffer);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
  CHARRANGE cr{};
  SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
  nStartChar = cr.cpMin;
  nEndChar = cr.cpMax;
}

// 0 and -1 select the whole text.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
  CHARRANGE cr{(LONG)nStartChar, (LONG)nEndChar};
  SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
}

// wParam 0 asks for the default format; GetSelectionCharFormat passes 1 for the selection. Callers
// needn't set cbSize.
DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const {
  cf.cbSize = 60;
  return (DWORD)SendMessage(EM_GETCHARFORMAT, 0, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
  cf.cbSize = 60;
  return (DWORD)SendMessage(EM_GETCHARFORMAT, 1, (LPARAM)&cf);
}
DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const {
  pf.cbSize = 156;
  return (DWORD)SendMessage(EM_GETPARAFORMAT, 0, (LPARAM)&pf);
}
// Only the members named in cf.dwMask are applied, so the caller must set that mask.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
  cf.cbSize = 60;
  return (BOOL)SendMessage(EM_SETCHARFORMAT, 0, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
  cf.cbSize = 60;
  return (BOOL)SendMessage(EM_SETCHARFORMAT, 1 /* SCF_SELECTION */, (LPARAM)&cf);
}
// With nothing selected, the format goes to the word at the insertion point.
BOOL CRichEditCtrl::SetWordCharFormat(CHARFORMAT& cf) {
  cf.cbSize = 60;
  return (BOOL)SendMessage(EM_SETCHARFORMAT, 3 /* SCF_SELECTION | SCF_WORD */, (LPARAM)&cf);
}
BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = 156;
  return (BOOL)SendMessage(EM_SETPARAFORMAT, 0, (LPARAM)&pf);
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE cr{};
  SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr);
  CString str;
  int nLen = cr.cpMax - cr.cpMin;
  if (nLen <= 0) return str;
  // Characters may be two bytes each.
  LPSTR p = str.GetBuffer(nLen * 2 + 1);
  // Leaves a valid empty string should the control write nothing.
  p[0] = 0;
  long n = (long)SendMessage(EM_GETSELTEXT, 0, (LPARAM)p);
  str.ReleaseBuffer(n > 0 ? (int)n : 0);
  return str;
}

// An end before the start gives 0 and an empty string, so -1 can't stand for the end of the text
// here.
long CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  refString.Empty();
  if (nLast < nFirst) return 0;
  TEXTRANGE tr{};
  tr.chrg.cpMin = nFirst;
  tr.chrg.cpMax = nLast;
  // Two bytes a character plus the terminator: 3 to 8 is five characters, so 11 bytes.
  int nLen = (nLast - nFirst) * 2 + 1;
  tr.lpstrText = refString.GetBuffer(nLen);
  tr.lpstrText[0] = 0;
  long n = (long)SendMessage(EM_GETTEXTRANGE, 0, (LPARAM)&tr);
  refString.ReleaseBuffer(n > 0 ? (int)n : 0);
  return n;
}
