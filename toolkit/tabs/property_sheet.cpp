// The property sheet's construction, its in-memory template, creation of
// the client (pages measured, the start page, grip, buttons, navigator) and
// the page list with page switching.
#include "toolkit/tabs/property_sheet.h"

#include <cassert>
#include <cstring>

#include "platform/afx/afx_app.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/resize.h"

IMPLEMENT_DYNAMIC(CKTPropertySheet, CDialog)

namespace {
// Where the styles sit in the template.
constexpr size_t kTemplateStyle = 0;
constexpr size_t kTemplateExStyle = 4;
}  // namespace

BEGIN_MESSAGE_MAP(CKTPropertySheet, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_WM_SYSCOMMAND()
  ON_WM_CLOSE()
  ON_WM_PAINT()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CKTPropertySheet::CKTPropertySheet() { CommonConstruct(nullptr, 0); }

CKTPropertySheet::CKTPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  // The caption must be set before CommonConstruct, which stores a pointer to its text in m_psh.
  m_strCaption = GetResourceManager()->LoadString(nIDCaption);
  CommonConstruct(pParentWnd, iSelectPage);
}

CKTPropertySheet::CKTPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption;
  CommonConstruct(pParentWnd, iSelectPage);
}

void CKTPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  // The tab strip is the default; SetNavigator replaces it.
  m_pNavigator = new CKTPropertyPageTabNavigator();
  m_pNavigator->SetPropertySheet(this);
  memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = PROPSHEETHEADERA_V2_SIZE;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
  m_psh.pszCaption = m_strCaption;
  m_psh.nStartPage = iSelectPage;
  if (IsHelpAvailable()) m_psh.dwFlags |= PSH_HASHELP;
  // The zero bytes after the styles describe a dialog with no controls, no menu, the standard
  // window class and an empty title. OnCreate sets the real caption.
  m_pTemplate = new BYTE[kttabs::kSheetTemplateBytes]();
  SetTemplateStyle(kttabs::kSheetStyle);
  const DWORD dwExStyle = kttabs::kSheetExStyle;
  memcpy(m_pTemplate + kTemplateExStyle, &dwExStyle, sizeof dwExStyle);
  // The dialog keeps this pointer for DoModal, so the buffer must live as long as the sheet. Later
  // style changes are written into the same buffer.
  InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_pTemplate), pParentWnd);
}

CKTPropertySheet::~CKTPropertySheet() {
  // The window goes first, while the navigator and the template still exist and OnDestroy can
  // still run for this class. OnDestroy empties the button list, so the loop below finds buttons
  // only if it didn't run.
  if (m_hWnd) DestroyWindow();
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) delete m_arrButtons[i];
  m_arrButtons.RemoveAll();
  delete m_pNavigator;
  delete[] m_pTemplate;
}

DWORD CKTPropertySheet::TemplateStyle() const {
  DWORD dwStyle;
  memcpy(&dwStyle, m_pTemplate + kTemplateStyle, sizeof dwStyle);
  return dwStyle;
}

void CKTPropertySheet::SetTemplateStyle(DWORD dwStyle) {
  memcpy(m_pTemplate + kTemplateStyle, &dwStyle, sizeof dwStyle);
}

BOOL CKTPropertySheet::IsHelpAvailable() { return AfxGetApp() ? AfxHelpEnabled() : FALSE; }

INT_PTR CKTPropertySheet::DoModal() { return CDialog::DoModal(); }

BOOL CKTPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  // The resizing border is added only to the default style; a style passed by the caller is used
  // as it is.
  if (dwStyle == (DWORD)-1) dwStyle = kttabs::kSheetModelessStyle | (m_bResizable ? WS_THICKFRAME : 0);
  SetTemplateStyle(dwStyle);
  // Zero keeps the extended style set by the constructor.
  if (dwExStyle) memcpy(m_pTemplate + kTemplateExStyle, &dwExStyle, sizeof dwExStyle);
  m_psh.dwFlags |= PSH_MODELESS | PSH_USECALLBACK;
  m_bModeless = TRUE;
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_pTemplate), pParentWnd);
}

void CKTPropertySheet::DoDataExchange(CDataExchange*) {}

// ---- Creation ----

int CKTPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  SetWindowText(m_strCaption);
  // A sheet without pages can't be created. CreateClient relies on this when it falls back to the
  // first page.
  if (GetPageCount() == 0) return -1;
  return CreateClient() ? 0 : -1;
}

// Builds everything inside the sheet, in a fixed order: measure the pages, create the start page,
// take its font and units, create the grip, buttons and navigator, activate the page and lay it
// all out. FALSE makes OnCreate fail, and with it the creation of the window.
BOOL CKTPropertySheet::CreateClient() {
  CKTPropertyPage* pStart = nullptr;
  CSize szPage(0, 0);
  for (int i = 0; i < GetPageCount(); ++i) {
    CKTPropertyPage* pPage = m_arrPages[i];
    if (!pPage->LoadTemplateInfo()) return FALSE;
    if (i == StartPage()) pStart = pPage;
    // Width and height are maximised separately: pages of 200 by 100 and 150 by 180 give 200 by
    // 180, so each page fits.
    szPage.cx = std::max(szPage.cx, pPage->GetPageSize().cx);
    szPage.cy = std::max(szPage.cy, pPage->GetPageSize().cy);
  }
  // A start index outside the list selects the first page.
  if (!pStart) pStart = m_arrPages[0];
  // The page's window must exist by now, because UpdateFont asks it for its font and MapDialogRect
  // converts with its dialog units.
  if (!CreatePage(pStart)) return FALSE;
  UpdateFont(pStart);
  if (!m_rcPage.IsRectEmpty()) {
    // An explicit size in dialog units of the start page.
    CRect rc(0, 0, m_rcPage.right, m_rcPage.bottom);
    pStart->MapDialogRect(rc);
    szPage = rc.Size();
  }
  // Until now the rectangle could hold dialog units; from here on it is the page's place in
  // pixels. It stays empty until the layout at the end.
  m_rcPage.SetRectEmpty();
  if (m_bResizable && !m_wndGrip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, CRect(0, 0, 0, 0), this, kSheetGripId))
    return FALSE;
  if (!CreateButtons() || !m_pNavigator->Create()) return FALSE;
  // Comes after the navigator's creation, because it also selects the page there.
  SetActivePage(pStart);
  OnPageModified(nullptr, FALSE);
  // The border lies in the page's non-client area, so it is added to keep the full size for the
  // contents: 200 by 180 becomes 204 by 184 with the frame.
  szPage += GetPageBorderExtent(m_nPageBorderStyle);
  RecalcLayout(&szPage, TRUE);
  return TRUE;
}

BOOL CKTPropertySheet::CreatePage(CKTPropertyPage* pPage) { return pPage->CreatePage(this); }

void CKTPropertySheet::UpdateFont(CKTPropertyPage* pPage) {
  LOGFONT lf{};
  auto hFont = reinterpret_cast<HFONT>(pPage->SendMessage(WM_GETFONT));
  // Without a usable page font, the system's icon title font is taken.
  if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf))
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0);
  // A CFont that still holds a handle can't take a new one, and this function may run again when
  // the sheet is created a second time.
  m_fntSheet.DeleteObject();
  m_fntSheet.CreateFontIndirect(&lf);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fntSheet.GetSafeHandle()), FALSE);
}

BOOL CKTPropertySheet::OnInitDialog() {
  if (m_pActivePage) {
    if (CWnd* pFirst = m_pActivePage->GetNextDlgTabItem(nullptr))
      SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pFirst->m_hWnd), TRUE);
  }
  // Loaded after CreateClient has sized the window, so a stored placement replaces the calculated
  // one.
  if (!m_strSection.IsEmpty()) LoadPlacement(m_strSection);
  // FALSE tells the dialog manager to leave the focus where it was set here.
  return FALSE;
}

void CKTPropertySheet::OnDestroy() {
  // The placement has to be read while the window still exists.
  if (!m_strSection.IsEmpty()) SavePlacement(m_strSection);
  CDialog::OnDestroy();
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) delete m_arrButtons[i];
  m_arrButtons.RemoveAll();
  // Clearing these two allows the sheet to be created again. Otherwise CreateClient would read the
  // old pixel size as dialog units, and SetActivePage would take the start page for already active
  // and return early. The page list stays.
  m_rcPage.SetRectEmpty();
  m_pActivePage = nullptr;
}

// ---- Pages ----

CKTPropertyPage* CKTPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < GetPageCount() ? m_arrPages[nPage] : nullptr;
}

int CKTPropertySheet::GetPageIndex(CKTPropertyPage* pPage) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_arrPages[i] == pPage) return i;
  return -1;
}

// Before the window exists there is no active page, so the start page stands in for it.
int CKTPropertySheet::GetActiveIndex() const { return m_hWnd ? GetPageIndex(m_pActivePage) : StartPage(); }

void CKTPropertySheet::PagesChanged() {
  m_pNavigator->OnPageChanged();
  // The selection is set again because the navigator has just been told that its list changed.
  if (m_pActivePage) m_pNavigator->SetActivePage(m_pActivePage);
  RecalcLayout(nullptr, FALSE);
}

void CKTPropertySheet::AddPage(CKTPropertyPage* pPage) {
  assert(pPage);
  m_arrPages.Add(pPage);
  pPage->SetSheet(this);
  // Before creation the page is only listed; CreateClient measures it later.
  if (!m_hWnd) return;
  CreatePage(pPage);
  PagesChanged();
}

void CKTPropertySheet::RemovePage(CKTPropertyPage* pPage) {
  const int nIndex = GetPageIndex(pPage);
  if (nIndex < 0) return;
  pPage->SetSheet(nullptr);
  m_arrPages.RemoveAt(nIndex);
  if (pPage == m_pActivePage) {
    // The page now at that index, or the new last one; none when empty.
    m_pActivePage = nullptr;
    // With m_pActivePage already null, the removed page isn't asked through OnKillActive and can't
    // refuse. Removing the last of three pages gives min(2, 1) = 1.
    if (GetPageCount() > 0) SetActivePage(std::min(nIndex, GetPageCount() - 1));
  }
  if (!m_hWnd) return;
  // Only the window is destroyed; the page object stays with the caller.
  if (pPage->m_hWnd) pPage->DestroyWindow();
  PagesChanged();
}

void CKTPropertySheet::RemovePage(int nPage) {
  if (CKTPropertyPage* pPage = GetPage(nPage)) RemovePage(pPage);
}

BOOL CKTPropertySheet::SetActivePage(int nPage) {
  if (!m_hWnd) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    m_psh.nStartPage = (UINT)nPage;
    return TRUE;
  }
  // An index outside the list gives a null page here, which the other overload rejects.
  return SetActivePage(GetPage(nPage));
}

BOOL CKTPropertySheet::SetActivePage(CKTPropertyPage* pPage) {
  if (!pPage) return FALSE;
  if (pPage == m_pActivePage) return TRUE;
  const int nIndex = GetPageIndex(pPage);
  if (nIndex < 0) return FALSE;
  if (!m_hWnd) {
    m_psh.nStartPage = (UINT)nIndex;
    return TRUE;
  }
  CKTPropertyPage* pOld = m_pActivePage;
  // The page being left can refuse, for instance when its input is invalid; nothing has changed at
  // that point.
  if (pOld && pOld->m_hWnd && !pOld->OnKillActive()) return FALSE;
  if (!CreatePage(pPage) || !pPage->OnSetActive()) {
    // The old page has already been told that it loses activation, so it is activated again when
    // the new one fails or refuses.
    if (pOld && pOld->m_hWnd) pOld->OnSetActive();
    return FALSE;
  }
  // Set before the navigator is told, so that a call back into this function for the same page
  // returns at once.
  m_pActivePage = pPage;
  m_pNavigator->SetActivePage(pPage);
  pPage->SetWindowPos(&CWnd::wndTop, m_rcPage.left, m_rcPage.top, m_rcPage.Width(), m_rcPage.Height(),
                      SWP_SHOWWINDOW);
  // Hidden only after the new page is shown on top, so the page area is not left empty in between.
  if (pOld && pOld->m_hWnd) pOld->ShowWindow(SW_HIDE);
  // If the focus is in the navigator it stays there, so the user can go on moving through the
  // pages with the keyboard.
  if (::GetFocus() != m_pNavigator->GetSafeHwnd()) {
    if (CWnd* pFirst = pPage->GetNextDlgTabItem(nullptr)) pFirst->SetFocus();
  }
  return TRUE;
}

// ---- Settings ----

void CKTPropertySheet::SetNavigator(CKTPropertyPageNavigator* pNavigator) {
  // The sheet takes ownership and deletes the navigator it had. Null is ignored because other
  // functions use m_pNavigator without checking it.
  if (!pNavigator) return;
  delete m_pNavigator;
  m_pNavigator = pNavigator;
  m_pNavigator->SetPropertySheet(this);
}

void CKTPropertySheet::SetResizable(BOOL bResizable) {
  m_bResizable = bResizable;
  const DWORD dwStyle = TemplateStyle();
  // Changes only the template, so it takes effect when the window is next created.
  SetTemplateStyle(bResizable ? dwStyle | WS_THICKFRAME : dwStyle & ~(DWORD)WS_THICKFRAME);
}

// The space a border takes in total, both sides together. It must equal what
// CKTPropertyPage::OnNcCalcSize removes.
CSize CKTPropertySheet::GetPageBorderExtent(int nStyle) {
  switch (nStyle) {
    case ktPageBorderFrame: return CSize(4, 4);
    case ktPageBorderBottomLine: return CSize(0, 2);
    default: return CSize(0, 0);
  }
}

void CKTPropertySheet::SetPageSize(int cx, int cy) {
  if (m_hWnd) {
    // With a window the size is in pixels and excludes the border. Before creation it is kept in
    // dialog units, which CreateClient converts.
    const CSize sz = CSize(cx, cy) + GetPageBorderExtent(m_nPageBorderStyle);
    RecalcLayout(&sz, FALSE);
  } else {
    m_rcPage = CRect(0, 0, cx, cy);
  }
}

void CKTPropertySheet::SetPageBorderStyle(int nStyle) {
  // Swaps the old border for the new one and keeps the contents' size: 204 by 184 with the frame
  // becomes 200 by 182 with the bottom line.
  const CSize sz = m_rcPage.Size() - GetPageBorderExtent(m_nPageBorderStyle) + GetPageBorderExtent(nStyle);
  m_nPageBorderStyle = nStyle;
  if (!m_hWnd) return;
  // The pages' non-client areas follow the new style.
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_arrPages[i]->m_hWnd)
      m_arrPages[i]->SetWindowPos(nullptr, 0, 0, 0, 0,
                                  SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RecalcLayout(&sz, FALSE);
}

void CKTPropertySheet::SetTitle(LPCSTR lpszText) {
  m_strCaption = lpszText;
  // The assignment may have moved the string's buffer, so the pointer in m_psh is set again.
  m_psh.pszCaption = m_strCaption;
  if (m_hWnd) SetWindowText(m_strCaption);
}

BOOL CKTPropertySheet::AutoLoadPlacement(LPCSTR lpszSection) {
  m_strSection = lpszSection;
  // Without a window the name is only remembered; OnInitDialog loads the placement and OnDestroy
  // saves it under the same name. An empty name turns both off.
  return m_hWnd ? LoadPlacement(lpszSection) : TRUE;
}

BOOL CKTPropertySheet::LoadPlacement(LPCSTR lpszSection) { return KTLoadWindowPlacement(m_hWnd, lpszSection); }

BOOL CKTPropertySheet::SavePlacement(LPCSTR lpszSection) { return KTSaveWindowPlacement(m_hWnd, lpszSection); }
