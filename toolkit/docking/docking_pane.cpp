// The pane: its texts, options, window and persisted values.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/image_manager.h"

CKTDockingPane::CKTDockingPane(CKTDockingPaneLayout* pLayout) : CKTDockingPaneBase(KTNodePane, pLayout) {}

// A positive id also serves as a string resource number. If that string exists it replaces the
// title, split as in SetTitle; otherwise the title stays as it was.
void CKTDockingPane::SetId(int nId) {
  m_nId = nId;
  CString str;
  if (nId > 0 && str.LoadString(static_cast<UINT>(nId))) SetTitle(str);
}

// Takes up to two lines in one text: the first becomes the title, the second the tab caption, and
// anything after a second line break is dropped. "Output\nOut\nMore" gives the title "Output" and
// the tab caption "Out". Null is treated as an empty text.
void CKTDockingPane::SetTitle(LPCSTR lpszText) {
  CString strText(lpszText ? lpszText : "");
  if (strText == m_strTitle) return;
  int nBreak = strText.Find('\n');
  if (!strText.IsEmpty() && nBreak >= 0) {
    m_strTitle = strText.Left(nBreak);
    CString strRest = strText.Mid(nBreak + 1);
    int nNext = strRest.Find('\n');
    m_strTabCaption = nNext >= 0 ? strRest.Left(nNext) : strRest;
  } else {
    // Without a line break the tab caption keeps its old value.
    m_strTitle = strText;
  }
  if (m_pParent) m_pParent->OnChildChanged(FALSE);
}

void CKTDockingPane::SetTabCaption(LPCSTR lpszText) {
  CString strText(lpszText ? lpszText : "");
  if (strText == m_strTabCaption) return;
  m_strTabCaption = strText;
  if (m_pParent) m_pParent->OnChildChanged(FALSE);
}

CKTImageManagerIcon* CKTDockingPane::GetIcon(int nWidth) const {
  return GetDockingPaneManager()->GetIcon(GetIconId(), nWidth);
}

// A value of -1 removes the pane's own colour, and GetItemColor then goes on to the window or the
// automatic colours.
void CKTDockingPane::SetItemColor(COLORREF clr) {
  m_clrItemTab = clr;
  if (m_pParent) m_pParent->OnChildChanged(FALSE);
}

// One of the tab strip's eight automatic colours.
constexpr COLORREF kAutomaticTabColor = 0x1000000;
// Ids are spread by remainder, so 2, 10 and 18 share the colour kAutomaticTabColor + 2. In C++ the
// remainder of a negative id is negative or zero: -3 gives kAutomaticTabColor - 3.
constexpr int kAutomaticTabColorCount = 8;

// The pane's own colour comes first, then the window's answer, then an automatic one picked by id.
COLORREF CKTDockingPane::GetItemColor() const {
  if (m_clrItemTab != static_cast<COLORREF>(-1)) return m_clrItemTab;
  if (m_pWnd && m_pWnd->GetSafeHwnd()) {
    // Zero means that the window gave no answer, so a window cannot ask for pure black, whose
    // value is also zero.
    if (LRESULT lAnswer = m_pWnd->SendMessage(WM_DOCKING_GETTABCOLOR)) return static_cast<COLORREF>(lAnswer);
  }
  // Negative ids give colours below the automatic range, as stored layouts
  // and owners have always seen them.
  return static_cast<COLORREF>(static_cast<int>(kAutomaticTabColor) + m_nId % kAutomaticTabColorCount);
}

void CKTDockingPane::SetEnabled(int nState) {
  if (nState == m_nEnabled) return;
  m_nEnabled = nState;
  if (m_pParent) m_pParent->OnChildChanged(TRUE);
}

// The manager's defaults are added with OR, so a pane can add options to them but cannot switch
// one of them off.
DWORD CKTDockingPane::GetOptions() const { return m_dwOptions | GetDockingPaneManager()->m_dwDefaultPaneOptions; }

// The rectangle's size also becomes the docking size, replacing the earlier one.
void CKTDockingPane::SetWindowRect(const CRect& rc) {
  m_rcWindow = rc;
  m_szDocking = CSize(rc.Width(), rc.Height());
}

void CKTDockingPane::CopyValues(const CKTDockingPane* pSource) {
  m_szDocking = pSource->m_szDocking;
  m_strTitle = pSource->m_strTitle;
  m_strTabCaption = pSource->m_strTabCaption;
  m_strTitleToolTip = pSource->m_strTitleToolTip;
  m_nIconId = pSource->m_nIconId;
  m_dwOptions = pSource->m_dwOptions;
  m_dwData = pSource->m_dwData;
  m_nId = pSource->m_nId;
  m_nEnabled = pSource->m_nEnabled;
  m_ptMinTrackSize = pSource->m_ptMinTrackSize;
  m_ptMaxTrackSize = pSource->m_ptMaxTrackSize;
}

// The cast relies on the source being a pane. ASSERT checks that in debug builds alone, so callers
// must make sure of it themselves.
void CKTDockingPane::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap*, DWORD) {
  ASSERT(pSource->GetType() == KTNodePane);
  CopyValues(static_cast<const CKTDockingPane*>(pSource));
}

// ---- The window ----

void CKTDockingPane::Attach(CWnd* pWnd) {
  m_pWnd = pWnd;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  pManager->RedrawPanes();
  // A container that has no window yet is skipped; the window then keeps its present parent.
  if (m_pWnd && m_pParent && m_pParent->GetPaneHwnd()) ::SetParent(m_pWnd->GetSafeHwnd(), m_pParent->GetPaneHwnd());
  // A window that arrives after the frame's initial update gets its own.
  if (m_pWnd && m_pWnd->GetSafeHwnd() && pManager->IsInitialUpdateDone() && pManager->m_bSendInitialUpdate)
  {
    // SendMessageToDescendants reaches the children but not the window itself, hence the separate
    // message before it.
    m_pWnd->SendMessage(WM_INITIALUPDATE);
    m_pWnd->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  }
}

// The window is hidden and handed to the docking site before the pointer is dropped. Left under
// the container's window it would be destroyed together with it, since Windows destroys children
// with their parent.
void CKTDockingPane::Detach() {
  if (!m_pWnd) return;
  if (m_pWnd->GetSafeHwnd()) {
    m_pWnd->ShowWindow(SW_HIDE);
    CWnd* pSite = GetDockingPaneManager()->GetSite();
    if (pSite && pSite->GetSafeHwnd()) ::SetParent(m_pWnd->GetSafeHwnd(), pSite->GetSafeHwnd());
  }
  m_pWnd = nullptr;
  GetDockingPaneManager()->RedrawPanes();
}

void CKTDockingPane::ShowWindow(BOOL bShow) {
  // The owner is told before m_pWnd is looked at, so a window that it attaches while handling the
  // notification is shown by the next line.
  if (bShow) GetDockingPaneManager()->NotifyOwner(KTNotifyShowWindow, reinterpret_cast<LPARAM>(this));
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKTDockingPane::SetFocus() {
  // If the focus is already on the window or one of its children it stays there, so an edit field
  // inside the pane does not lose it.
  if (m_pWnd && m_pWnd->GetSafeHwnd() && !IsFocus()) m_pWnd->SetFocus();
}

BOOL CKTDockingPane::IsFocus() const {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  HWND hFocus = ::GetFocus();
  return hFocus && (hFocus == m_pWnd->GetSafeHwnd() || ::IsChild(m_pWnd->GetSafeHwnd(), hFocus));
}

void CKTDockingPane::Select() { GetDockingPaneManager()->ShowPane(this, TRUE); }
void CKTDockingPane::Close() { GetDockingPaneManager()->ClosePane(this); }
void CKTDockingPane::Hide() { GetDockingPaneManager()->HidePane(this); }

CKTDockingPaneTabbedContainer* CKTDockingPane::GetTabbedContainer() const {
  return m_pParent && m_pParent->GetType() == KTNodeTabbedContainer
             ? static_cast<CKTDockingPaneTabbedContainer*>(m_pParent)
             : nullptr;
}

// A hidden pane does not count as floating, even if its container still belongs to a floating
// frame.
BOOL CKTDockingPane::IsFloating() const {
  return m_pParent && !IsHidden() && m_pParent->FindAncestorOfType(KTNodeFloatingFrame) != nullptr;
}

BOOL CKTDockingPane::IsSelected() const {
  CKTDockingPaneTabbedContainer* pContainer = GetTabbedContainer();
  return pContainer && pContainer->GetSelected() == this;
}

CWnd* CKTDockingPane::GetDockingSite() const { return m_pParent ? m_pParent->GetDockingSite() : nullptr; }

BOOL CKTDockingPane::IsHidden() const { return m_pParent ? m_pParent->IsHidden() : FALSE; }

void CKTDockingPane::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  pInfo->ptMinTrackSize = m_ptMinTrackSize;
  pInfo->ptMaxTrackSize = m_ptMaxTrackSize;
}

void CKTDockingPane::SetParentContainer(CKTDockingPaneBaseContainer* pContainer) {
  m_pParent = pContainer;
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  if (pContainer) {
    if (HWND hParent = pContainer->GetPaneHwnd()) ::SetParent(m_pWnd->GetSafeHwnd(), hParent);
  } else {
    // Without a container the window is hidden and parked under the manager's window, so it does
    // not go down with the old container's.
    m_pWnd->ShowWindow(SW_HIDE);
    CKTDockingPaneManager* pManager = GetDockingPaneManager();
    if (pManager->GetSafeHwnd()) ::SetParent(m_pWnd->GetSafeHwnd(), pManager->GetSafeHwnd());
    m_pDockingSite = nullptr;
  }
}

void CKTDockingPane::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_pDockingSite = pSite;
  // MFC passes a null hDWP when it merely measures the layout, so nothing may be moved or shown
  // then. A call without any parameters counts as a real layout.
  if (pParams && !pParams->hDWP) return;
  m_rcWindow = rect;
  // An empty rectangle hides the pane's window, and it is not moved in that case.
  ShowWindow(!rect.IsRectEmpty());
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  if (pSite && pSite->GetSafeHwnd() && m_pParent && m_pParent->GetPaneHwnd() && !rect.IsRectEmpty()) {
    // rect is in the site's coordinates, but the window is a child of the container. With the
    // container at 100, 50 in the site, a left top corner of 104, 70 becomes 4, 20.
    CRect rc = rect;
    ::MapWindowPoints(pSite->GetSafeHwnd(), m_pParent->GetPaneHwnd(), reinterpret_cast<LPPOINT>(&rc), 2);
    m_pWnd->MoveWindow(rc, TRUE);
  }
  if (m_nEnabled != kPaneEnabledFull) m_pWnd->EnableWindow((m_nEnabled & kPaneEnabledWindow) != 0);
}

// ---- Persistence ----

BOOL CKTDockingPane::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  CKTDockingPaneLayout* pLayout = GetLayout();
  KT_DOCKINGPANE_INFO record;
  if (!pPX->IsLoading()) {
    const KT_DOCKINGPANE_INFO* pRecord = pLayout->FindRecord(this);
    if (pRecord) record = *pRecord;
  }

  // The three texts share one property, joined by line breaks, which the loop further down takes
  // apart again.
  CString strTitle = m_strTitle + "\n" + m_strTabCaption + "\n" + m_strTitleToolTip;
  PX_String(pPX, "Title", strTitle);
  PX_Int(pPX, "ID", m_nId, 0);
  PX_Int(pPX, "IconID", m_nIconId, -1);
  PX_DWord(pPX, "Options", m_dwOptions, 0);

  // Holders are stored by node index, with 0 for none, so the nodes must have their numbers before
  // the panes are saved.
  int nDocking = record.pDockingHolder ? record.pDockingHolder->m_nIndex : 0;
  int nFloating = record.pFloatingHolder ? record.pFloatingHolder->m_nIndex : 0;
  int nLast = record.pLastHolder ? record.pLastHolder->m_nIndex : 0;
  PX_Int(pPX, "DockingHolder", nDocking, 0);
  PX_Int(pPX, "FloatingHolder", nFloating, 0);
  PX_Int(pPX, "LastHolder", nLast, 0);
  PX_Long(pPX, "MinTrackX", m_ptMinTrackSize.x, 0);
  PX_Long(pPX, "MinTrackY", m_ptMinTrackSize.y, 0);
  PX_Long(pPX, "MaxTrackX", m_ptMaxTrackSize.x, kDockingMaxTrackSize);
  PX_Long(pPX, "MaxTrackY", m_ptMaxTrackSize.y, kDockingMaxTrackSize);
  constexpr UINT kSchemaWithTabValues = 9;
  // Data with schema 9 or below does not contain these three values, and the members then keep
  // what they had.
  if (pPX->GetSchema() > kSchemaWithTabValues) {
    PX_DWord(pPX, "TabColor", m_clrItemTab, static_cast<DWORD>(-1));
    PX_Int(pPX, "HelpId", m_nHelpId, 0);
    PX_DWord(pPX, "Tag", m_dwData, 0);
  }
  if (!pPX->IsLoading()) return TRUE;

  // Title, tab caption and tooltip, split at line breaks.
  CString parts[3];
  int nPart = 0;
  for (int i = 0; i < strTitle.GetLength(); ++i) {
    if (strTitle[i] == '\n') {
      // The third line break ends the split, so "A\nB\nC\nD" gives A, B and C. Texts missing at
      // the end come out empty.
      if (++nPart == 3) break;
    } else {
      parts[nPart] += strTitle[i];
    }
  }
  m_strTitle = parts[0];
  m_strTabCaption = parts[1];
  m_strTitleToolTip = parts[2];

  // A holder is a tabbed container; an index naming anything else is none.
  auto holder = [pContext](int nIndex) -> CKTDockingPaneBaseContainer* {
    // Without a load context no index can be resolved and the pane gets no holders.
    CKTDockingPaneBase* pNode = pContext ? pContext->Lookup(nIndex) : nullptr;
    return pNode && pNode->GetType() == KTNodeTabbedContainer ? static_cast<CKTDockingPaneBaseContainer*>(pNode)
                                                               : nullptr;
  };
  record.pPane = this;
  record.pDockingHolder = holder(nDocking);
  record.pFloatingHolder = holder(nFloating);
  record.pLastHolder = holder(nLast);
  pLayout->GetPaneList().push_back(record);
  // A loaded pane needs a positive id for success; an ID that is absent from the data takes the
  // default 0 and so reports FALSE.
  return m_nId > 0;
}
