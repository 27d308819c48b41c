// The tab strip's model: its tabs, selection, hot and pressed tab, scroll
// offset, the paint-manager settings a host changes through it, markup
// captions and hit testing. Input is in tab_manager_mouse.cpp and
// tab_manager_keyboard.cpp, the buttons in tab_navigate_buttons.cpp.
#include "toolkit/tabs/tab_internal.h"
#include "toolkit/markup/markup_api.h"

namespace {

// The palette behind the predefined item colours.
const COLORREF kPredefinedColors[KT_TAB_PREDEFINED_COLOR_COUNT] = {
    RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
    RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192)};

}  // namespace

// Turns a predefined colour number into its palette entry and passes other values through
// unchanged, so a tab can store a number and still be given an ordinary RGB colour.
// KT_TAB_PREDEFINED_COLOR + 1, for example, becomes RGB(255, 219, 117).
COLORREF GetPredefinedTabColor(COLORREF clr) {
  if (clr >= KT_TAB_PREDEFINED_COLOR && clr < KT_TAB_PREDEFINED_COLOR + KT_TAB_PREDEFINED_COLOR_COUNT)
    return kPredefinedColors[clr - KT_TAB_PREDEFINED_COLOR];
  return clr;
}

CKTTabRowTable::Row* CKTTabRowTable::SetRowCount(int nCount) {
  ASSERT(nCount >= 0);
  // Rows are reallocated when the count changes, which discards their contents and makes earlier
  // row pointers invalid. With an equal count the rows are kept, apart from the reset of row 0
  // below. A count of 0 returns null.
  if (nCount != m_nCount) {
    delete[] m_pRows;
    m_pRows = nCount > 0 ? new Row[nCount]() : nullptr;
    m_nCount = nCount;
  }
  if (nCount > 0) {
    // Row 0 starts out spanning all tabs: five tabs give 0 to 4. An empty strip gives 0 to -1, a
    // range that holds nothing.
    m_pRows[0].nFirst = 0;
    m_pRows[0].nLast = m_pManager ? m_pManager->GetItemCount() - 1 : -1;
  }
  return m_pRows;
}

CKTTabManager::CKTTabManager() : m_themeTab(FALSE) {
  m_pRowTable = new CKTTabRowTable(this);
  // The order fixes the indexes HitTestNavigateButton() reports: left arrow 0, right arrow 1,
  // close 2. The close button starts in mode none; the tabs' own close buttons follow
  // m_nCloseButtonMode instead.
  m_buttons.Add(new CNavigateButtonArrowLeft(this, ktNavigateButtonAutomatic));
  m_buttons.Add(new CNavigateButtonArrowRight(this, ktNavigateButtonAutomatic));
  m_buttons.Add(new CNavigateButtonClose(this, ktNavigateButtonNone));
}

CKTTabManager::~CKTTabManager() {
  // Repeats the loop of DeleteAllItems() without its closing OnItemsChanged(), because the derived
  // host is already destroyed here and its Reposition() can no longer be reached.
  for (int i = 0; i < GetItemCount(); ++i) {
    m_arrItems[i]->OnRemoved();
    // Tabs are reference counted and may outlive the strip, so the back pointer is cleared before
    // the reference is given up. OnRemoved() still runs with it set.
    m_arrItems[i]->m_pManager = nullptr;
    m_arrItems[i]->InternalRelease();
  }
  m_arrItems.RemoveAll();
  m_pSelected = m_pHighlighted = m_pPressed = nullptr;
  m_buttons.RemoveAll();
  delete m_pRowTable;
  if (m_pMarkupContext) KTMarkupReleaseContext(&m_pMarkupContext);
  m_themeTab.CloseThemeData();
}

// ---- Slots ----

CString CKTTabManager::GetItemCaption(const CKTTabManagerItem* pItem) const { return pItem->m_strCaption; }

DWORD_PTR CKTTabManager::GetItemIcon(const CKTTabManagerItem* pItem) const { return pItem->m_dwIcon; }

COLORREF CKTTabManager::GetItemColor(const CKTTabManagerItem* pItem) const {
  return GetPredefinedTabColor(pItem->m_clrItem);
}

CString CKTTabManager::GetItemTooltip(const CKTTabManagerItem* pItem) const { return pItem->m_strToolTip; }

void CKTTabManager::OnItemsChanged() {
  // MoveItem() and GetCurSel() trust m_nIndex, so a change to the array has to end here. Numbering
  // comes before the layout, which may read the indexes.
  for (int i = 0; i < GetItemCount(); ++i) m_arrItems[i]->m_nIndex = i;
  Reposition();
}

void CKTTabManager::SetSelectedItem(CKTTabManagerItem* pItem) {
  ASSERT(!pItem || pItem->m_pManager == this);  // only a tab of this strip is selected
  if (pItem == m_pSelected) return;
  // The selection is stored before the layout so that the layout sees it, and scrolling comes last
  // because it needs the new tab positions.
  m_pSelected = pItem;
  Reposition();
  EnsureVisible(pItem);
}

void CKTTabManager::OnKeyboardSelect(CKTTabManagerItem* pItem) {
  // OnBeforeItemClick() is asked first and can refuse by returning FALSE. It is called even for a
  // null tab, but the click that follows needs a real one.
  if (OnBeforeItemClick(pItem) && pItem) OnItemClick(pItem);
}

void CKTTabManager::GetItemMetrics(CSize* pszNormal, CSize* pszMin, CSize* pszMax) const {
  CKTTabPaintManager* pPaintManager = GetPaintManager();
  // Each pointer may be null if that size is not wanted. Lengths are held in cx alone; cy is 0.
  if (pszNormal) *pszNormal = CSize(pPaintManager->m_nFixedTabLength, 0);
  if (pszMin) *pszMin = CSize(pPaintManager->m_nMinTabLength, 0);
  if (pszMax) *pszMax = CSize(pPaintManager->m_nMaxTabLength, 0);
}

int CKTTabManager::GetItemsLength() const {
  CKTTabPaintManager* pPaintManager = GetPaintManager();
  // Rotated tabs all take one button height along the strip, so four tabs of height 20 give 80. In
  // other layouts the lengths stored in the tabs are added up, so they must have been laid out
  // before.
  if (pPaintManager->GetLayout() == ktTabLayoutRotated)
    return GetItemCount() * pPaintManager->GetAppearanceSet()->GetButtonHeight(this);
  int nLength = 0;
  for (int i = 0; i < GetItemCount(); ++i) nLength += m_arrItems[i]->m_nButtonLength;
  return nLength;
}

// Does nothing here, because the paint manager is kept by the host, which can override this slot
// as CKTTabControl does.
void CKTTabManager::SetPaintManager(CKTTabPaintManager*) {}

BOOL CKTTabManager::IsStaticFrame() const { return GetPaintManager()->m_bStaticFrame; }

int CKTTabManager::GetPosition() const { return GetPaintManager()->GetPosition(); }

void CKTTabManager::OnScroll(BOOL bTowardEnd) {
  // Offsets are zero or negative, so moving toward the end subtracts. With a step of 20, offset 0
  // becomes -20, one step back returns to 0, and another stays at 0 through the limit in
  // SetScrollOffset().
  SetScrollOffset(bTowardEnd ? m_nScrollOffset - m_nScrollStep : m_nScrollOffset + m_nScrollStep);
}

BOOL CKTTabManager::DrawParentBackground(CDC*, CRect) { return FALSE; }

void CKTTabManager::OnItemClick(CKTTabManagerItem* pItem) { SetSelectedItem(pItem); }

BOOL CKTTabManager::OnBeforeItemClick(CKTTabManagerItem*) { return TRUE; }

void CKTTabManager::OnItemsSwapped(CKTTabManagerItem*, CKTTabManagerItem*) {}

void CKTTabManager::OnItemMoved(CKTTabManagerItem*, int, int) {}

void CKTTabManager::OnNavigateCommand(int) {}

void CKTTabManager::OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) {
  OnNavigateCommand(pButton->GetID());
}

// ---- Items ----

CKTTabManagerItem* CKTTabManager::AddItem(int nIndex, CKTTabManagerItem* pItem) {
  if (!pItem) pItem = new CKTTabManagerItem;
  ASSERT(!pItem->m_pManager);  // a tab belongs to one strip
  // The strip takes over the caller's reference and releases it when the tab is removed.
  pItem->m_pManager = this;
  // An index equal to the count is valid and appends; anything outside the range appends too.
  if (nIndex < 0 || nIndex > GetItemCount()) nIndex = GetItemCount();
  m_arrItems.InsertAt(nIndex, pItem);

  CKTTabPaintManager* pPaintManager = GetPaintManager();
  // Colours are dealt out in turn and start again at the end of the palette. The counter lives in
  // the paint manager, so strips sharing one continue the same sequence. A colour stored in the
  // tab before this call is replaced.
  pItem->m_clrItem = KT_TAB_PREDEFINED_COLOR + (pPaintManager->m_nItemCounter % KT_TAB_PREDEFINED_COLOR_COUNT);
  pPaintManager->m_nItemCounter++;

  if (m_nCloseButtonMode != ktNavigateButtonNone)
    pItem->m_buttons.Add(new CNavigateButtonTabClose(pItem, m_nCloseButtonMode));

  OnItemsChanged();
  return pItem;
}

BOOL CKTTabManager::DeleteItem(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount()) return FALSE;
  CKTTabManagerItem* pItem = m_arrItems[nIndex];
  // Noted before the release below, which may destroy the tab. The hot and pressed pointers are
  // cleared for the same reason.
  BOOL bSelected = pItem == m_pSelected;
  if (m_pHighlighted == pItem) m_pHighlighted = nullptr;
  if (m_pPressed == pItem) m_pPressed = nullptr;
  m_arrItems.RemoveAt(nIndex);
  pItem->OnRemoved();
  pItem->m_pManager = nullptr;
  pItem->InternalRelease();
  if (bSelected) {
    // The deleted tab may no longer be compared against.
    m_pSelected = nullptr;
    // The tab that slid into the gap is selected, or the new last one: deleting tab 3 of 0 to 3
    // asks for 3 and is limited to 2. The host's SetSelectedItem() still runs, so CKTTabControl's
    // owner can refuse, leaving nothing selected.
    SetCurSel(nIndex);
  }
  OnItemsChanged();
  return TRUE;
}

void CKTTabManager::DeleteAllItems() {
  for (int i = 0; i < GetItemCount(); ++i) {
    m_arrItems[i]->OnRemoved();
    m_arrItems[i]->m_pManager = nullptr;
    m_arrItems[i]->InternalRelease();
  }
  m_arrItems.RemoveAll();
  // Cleared directly and not through SetSelectedItem(), so a host such as CKTTabControl sends no
  // selection notifications.
  m_pPressed = m_pSelected = m_pHighlighted = nullptr;
  OnItemsChanged();
}

void CKTTabManager::MoveItem(CKTTabManagerItem* pItem, int nIndex) {
  if (!pItem || pItem->m_pManager != this) return;
  int nOld = pItem->m_nIndex;
  // The stored index must still lead to this tab in the array; otherwise the move is dropped.
  if (nOld < 0 || nOld >= GetItemCount() || m_arrItems[nOld] != pItem || nIndex == nOld) return;
  // The index is the place after removal: in A B C D, moving B to 2 gives A C B D. A negative or
  // too large index means the last place. The selection is a pointer and so follows its tab.
  if (nIndex < 0 || nIndex >= GetItemCount()) nIndex = GetItemCount() - 1;
  m_arrItems.RemoveAt(nOld);
  m_arrItems.InsertAt(nIndex, pItem);
  OnItemsChanged();
}

CKTTabManagerItem* CKTTabManager::FindNextVisibleItem(int nIndex, int nStep) const {
  ASSERT(nStep == 1 || nStep == -1);
  // The search starts beside nIndex, not at it, and does not wrap. Starting from -1 with step 1,
  // or from the count with step -1, therefore covers the whole strip.
  for (nIndex += nStep; nIndex >= 0 && nIndex < GetItemCount(); nIndex += nStep) {
    CKTTabManagerItem* pItem = m_arrItems[nIndex];
    if (pItem->IsVisible() && pItem->IsEnabled()) return pItem;
  }
  return nullptr;
}

// ---- Selection and state ----

int CKTTabManager::GetCurSel() const { return m_pSelected ? m_pSelected->m_nIndex : -1; }

void CKTTabManager::SetCurSel(int nIndex) {
  if (GetItemCount() == 0) {
    SetSelectedItem(nullptr);
    return;
  }
  // A negative index selects the first tab; it does not clear the selection. That happens here
  // just for an empty strip.
  if (nIndex < 0) nIndex = 0;
  if (nIndex >= GetItemCount()) nIndex = GetItemCount() - 1;
  SetSelectedItem(m_arrItems[nIndex]);
}

void CKTTabManager::SetActive(BOOL bActive) {
  if (m_bActive == bActive) return;
  m_bActive = bActive;
  Reposition();
}

CKTTabManagerItem* CKTTabManager::HitTest(CPoint pt) const {
  if (!m_rcControl.PtInRect(pt)) return nullptr;
  // Keeps tabs that reach beyond the header, for example after scrolling, from being hit there. An
  // empty header rectangle sets no limit.
  if (!m_rcHeader.IsRectEmpty() && !m_rcHeader.PtInRect(pt)) return nullptr;
  for (int i = 0; i < GetItemCount(); ++i) {
    CKTTabManagerItem* pItem = m_arrItems[i];
    // Hidden and disabled tabs do not answer. The rectangles come from the last layout, and where
    // two overlap the lower index wins.
    if (pItem->m_rcItem.PtInRect(pt) && pItem->IsEnabled() && pItem->IsVisible()) return pItem;
  }
  return nullptr;
}

// ---- Scrolling ----

void CKTTabManager::SetScrollOffset(int nOffset) {
  // Positive offsets become 0, so the strip cannot be pulled away from its start. The limit is
  // applied before the comparison, which saves a layout when the result is unchanged.
  if (nOffset > 0) nOffset = 0;
  if (nOffset == m_nScrollOffset) return;
  m_nScrollOffset = nOffset;
  Reposition();
}

void CKTTabManager::EnsureVisible(CKTTabManagerItem* pItem) {
  // Null arrives here when SetSelectedItem() clears the selection.
  if (!pItem) return;
  GetPaintManager()->EnsureVisible(this, pItem);
}

// ---- Paint-manager settings ----

void CKTTabManager::ShowIcons(BOOL bShow) {
  // The setting belongs to the paint manager, as do those in the setters below. Another strip
  // sharing that manager gets it too, but just this strip is laid out again.
  GetPaintManager()->m_bShowIcons = bShow;
  Reposition();
}

void CKTTabManager::SetPosition(int nPosition) {
  GetPaintManager()->SetPosition(nPosition);
  Reposition();
}

void CKTTabManager::SetLayout(int nLayout) {
  GetPaintManager()->SetLayout(nLayout);
  Reposition();
}

int CKTTabManager::GetLayout() const { return GetPaintManager()->GetLayout(); }

void CKTTabManager::SetItemMetrics(CSize szNormal, CSize szMin, CSize szMax) {
  CKTTabPaintManager* pPaintManager = GetPaintManager();
  // Counterpart of GetItemMetrics(): the cx values are stored and the cy values are ignored.
  pPaintManager->m_nFixedTabLength = szNormal.cx;
  pPaintManager->m_nMinTabLength = szMin.cx;
  pPaintManager->m_nMaxTabLength = szMax.cx;
  Reposition();
}

CKTTabPaintManager::CColorSet* CKTTabManager::SetColor(int nStyle) {
  CKTTabPaintManager::CColorSet* pSet = GetPaintManager()->SetColor(nStyle);
  Reposition();
  return pSet;
}

CKTTabPaintManager::CColorSet* CKTTabManager::SetColorSet(CKTTabPaintManager::CColorSet* pColorSet) {
  CKTTabPaintManager::CColorSet* pSet = GetPaintManager()->SetColorSet(pColorSet);
  Reposition();
  return pSet;
}

CKTTabPaintManager::CAppearanceSet* CKTTabManager::SetAppearance(int nStyle) {
  CKTTabPaintManager::CAppearanceSet* pSet = GetPaintManager()->SetAppearance(nStyle);
  Reposition();
  return pSet;
}

CKTTabPaintManager::CAppearanceSet* CKTTabManager::SetAppearanceSet(
    CKTTabPaintManager::CAppearanceSet* pAppearanceSet) {
  CKTTabPaintManager::CAppearanceSet* pSet = GetPaintManager()->SetAppearanceSet(pAppearanceSet);
  Reposition();
  return pSet;
}

BOOL CKTTabManager::IsHorizontal() const {
  int nPosition = GetPosition();
  return nPosition == ktTabPositionTop || nPosition == ktTabPositionBottom;
}

// ---- Markup captions and the dialog texture ----

void CKTTabManager::EnableMarkup(BOOL bEnable) {
  // Both sides are reduced to a yes or no, so any nonzero bEnable counts as on, and a call that
  // changes nothing keeps the present context and elements.
  if ((m_pMarkupContext != nullptr) == (bEnable != FALSE)) return;
  for (int i = 0; i < GetItemCount(); ++i) {
    // Elements are released before the context they depend on.
    if (m_arrItems[i]->m_pMarkupElement) KTMarkupReleaseElement(&m_arrItems[i]->m_pMarkupElement);
  }
  if (m_pMarkupContext) KTMarkupReleaseContext(&m_pMarkupContext);
  if (bEnable) m_pMarkupContext = KTMarkupCreateContext(nullptr);
}

void CKTTabManager::EnableTabDialogTexture(HWND hWnd, BOOL bTab) {
  m_themeTab.OpenThemeData(hWnd, u"TAB");
  // The dialog texture flags: enable, and with a tab's texture.
  const DWORD kTextureTab = 6, kTextureWindow = 5;
  m_themeTab.EnableThemeDialogTexture(hWnd, bTab ? kTextureTab : kTextureWindow);
}

// ---- Navigate buttons ----

CKTTabManagerNavigateButton* CKTTabManager::FindNavigateButton(int nId) const {
  for (int i = 0; i < m_buttons.GetSize(); ++i) {
    if (m_buttons[i]->GetID() == nId) return m_buttons[i];
  }
  // Null means the strip has no button with this id; the buttons on the tabs are not searched.
  return nullptr;
}

CKTTabManagerNavigateButton* CKTTabManager::HitTestNavigateButton(CPoint pt, BOOL bStripOnly, int* pnIndex) const {
  CKTTabManagerNavigateButton* pFound = nullptr;
  int nFound = -1;
  for (int i = 0; i < m_buttons.GetSize(); ++i) {
    if (m_buttons[i]->GetRect().PtInRect(pt)) {
      pFound = m_buttons[i];
      nFound = i;
      break;
    }
  }
  // Strip buttons win over those on tabs. HitTest() finds enabled, visible tabs, so buttons on
  // other tabs are not reached.
  if (!pFound && !bStripOnly) {
    CKTTabManagerItem* pItem = HitTest(pt);
    if (pItem) {
      for (int i = 0; i < pItem->m_buttons.GetSize(); ++i) {
        if (pItem->m_buttons[i]->GetRect().PtInRect(pt)) {
          pFound = pItem->m_buttons[i];
          nFound = i;
          break;
        }
      }
    }
  }
  // A disabled button ends the search with null, even a strip button lying over a tab's button.
  if (!pFound || !pFound->IsEnabled()) return nullptr;
  // Written on success alone, so the caller's value survives a miss. The index counts within the
  // list that held the button: 0 may be the strip's left arrow or a tab's first button, and
  // GetItem() tells them apart.
  if (pnIndex) *pnIndex = nFound;
  return pFound;
}
