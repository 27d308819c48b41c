// The ribbon group's model: its properties, its controls kept together
// before its option button in the bar's controls, filling it from ids and
// toolbar resources, its life in a bar, copying and drawing.
#include <algorithm>
#include <vector>

#include "platform/resources/template_toolbar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

KT_IMPLEMENT_SERIAL(CKTRibbonGroup, CCmdTarget)

namespace {

// Sets or clears the bits of dwFlag and leaves the others alone; dwFlag may hold several bits.
// From flags 5, setting 2 gives 7 and clearing 4 gives 1. SetHideFlags is called only for a real
// change, so repeated layouts do not trigger it.
void SetHideFlag(CKTControl* pControl, DWORD dwFlag, BOOL bSet) {
  const DWORD dwFlags = pControl->GetHideFlags();
  const DWORD dwNew = bSet ? (dwFlags | dwFlag) : (dwFlags & ~dwFlag);
  if (dwNew != dwFlags) pControl->SetHideFlags(dwNew);
}

}  // namespace

void KTSetControlHideFlag(CKTControl* pControl, DWORD dwFlag, BOOL bSet) { SetHideFlag(pControl, dwFlag, bSet); }

// Searches forward in the order of the control's collection, starting after its own index. The
// result is null at the end of the collection or for a control that is in none.
CKTControl* KTNextVisibleControl(CKTControl* pControl) {
  CKTControls* pControls = pControl->GetControls();
  if (!pControls) return nullptr;
  for (int i = pControl->GetIndex() + 1; i < pControls->GetCount(); ++i) {
    CKTControl* pNext = pControls->GetAt(i);
    if (pNext && pNext->IsVisible()) return pNext;
  }
  return nullptr;
}

// The group holds one reference to each of its two helper controls from here until the destructor,
// whether or not it is in a bar.
CKTRibbonGroup::CKTRibbonGroup()
    : m_pOptionButton(new CKTRibbonGroupOption), m_pPopupControl(new CKTRibbonGroupControlPopup(this)) {
  m_pOptionButton->SetRibbonGroup(this);
}

CKTRibbonGroup::~CKTRibbonGroup() {
  RemoveAll();
  delete m_pLayoutInfo;
  // The links back to the group are cleared before the references are released, because another
  // holder may keep either control alive longer than the group.
  m_pOptionButton->SetRibbonGroup(nullptr);
  m_pPopupControl->SetRibbonGroup(nullptr);
  m_pPopupControl->SetShownGroup(nullptr);
  m_pOptionButton->InternalRelease();
  m_pPopupControl->InternalRelease();
}

BOOL CKTRibbonGroup::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The redraw command counts as handled even without a ribbon, so it does not travel on to the
  // base class.
  if (nID == KT_CONTROL_REDRAW_ID && nCode == KT_CONTROL_REDRAW_CODE) {
    if (m_pRibbonBar) m_pRibbonBar->Redraw(nullptr, FALSE);
    return TRUE;
  }
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- Model

void CKTRibbonGroup::SetID(int nId) {
  m_nId = nId;
  m_pOptionButton->SetID(nId);
  m_pPopupControl->SetID(nId);
}

void CKTRibbonGroup::SetCaption(LPCTSTR lpszCaption) {
  if (!lpszCaption) return;  // a null caption is ignored: the caption stays
  if (m_strCaption == lpszCaption) return;
  m_strCaption = lpszCaption;
  if (m_pParentBar) m_pParentBar->DelayLayout();
}

CKTRibbonTab* CKTRibbonGroup::GetParentTab() const { return m_pGroups ? m_pGroups->GetParentTab() : nullptr; }

// The caption is a strip along the group's bottom edge. With a bottom of 90 and a caption height
// of 17 it runs from 73 to 90; without a paint manager its height is 0.
CRect CKTRibbonGroup::GetCaptionRect() const {
  CRect rc = m_rcGroup;
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  rc.top = rc.bottom - (pPainter ? pPainter->GetGroupCaptionHeight() : 0);
  return rc;
}

BOOL CKTRibbonGroup::IsHighlighted() const {
  CKTRibbonScrollableBar* pScrollable = KTGetScrollableBar(m_pParentBar);
  return pScrollable && pScrollable->GetHighlightedGroup() == this;
}

// The selected tab matters only while the group stands in the ribbon bar itself. In another bar,
// or in none, the group's own flag decides alone.
BOOL CKTRibbonGroup::IsVisible() const {
  if (!m_bVisible) return FALSE;
  // Past this line the parent bar is not null and is the ribbon bar, which is why m_pRibbonBar is
  // used below without a check.
  if (!m_pParentBar || m_pParentBar != static_cast<CKTCommandBar*>(m_pRibbonBar)) return TRUE;
  return GetParentTab() && m_pRibbonBar->GetSelectedTab() == GetParentTab();
}

void CKTRibbonGroup::SetVisible(BOOL bVisible) {
  if (bVisible == m_bVisible) return;
  m_bVisible = bVisible;
  if (!m_pRibbonBar) return;
  // The selected tab's groups are shown anew before the layout runs, so that the layout works with
  // the new visibility. Without a ribbon only the flag is stored.
  m_pRibbonBar->ShowTabGroups(m_pRibbonBar->GetSelectedTab());
  m_pRibbonBar->RecalcLayoutNow();
}

// ---- Controls

CKTControls* CKTRibbonGroup::GetBarControls() const { return m_pParentBar ? m_pParentBar->GetControls() : nullptr; }

// Keeps the control's other-tab hide flag the opposite of the group's visibility. The control's
// other hide flags are not touched.
void CKTRibbonGroup::SyncHidden(CKTControl* pControl) const {
  SetHideFlag(pControl, kKTHideOtherTab, !IsVisible());
}

// Translates a position in the group to an index in the bar's controls. It relies on the group's
// controls standing directly before the option button. With the button at 12 and three controls at
// 9 to 11, position 1 gives 10, and position 3 or -1 gives 12. The result is -1 while the option
// button is not in the bar's collection.
int CKTRibbonGroup::BarIndexFor(int nBefore) const {
  CKTControls* pControls = GetBarControls();
  if (!pControls || m_pOptionButton->GetControls() != pControls) return -1;
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  return m_pOptionButton->GetIndex() + nBefore - GetCount();
}

// Second half of every insertion: the control is already in the bar's collection and now enters
// the group's array at the matching position. The group takes a reference of its own, which
// RemoveAt releases. A null control passes straight through, so callers need not check what the
// collection returned.
CKTControl* CKTRibbonGroup::Attach(CKTControl* pControl, int nBefore) {
  if (!pControl) return nullptr;
  if (nBefore < 0 || nBefore > GetCount()) nBefore = GetCount();
  m_arrControls.InsertAt(nBefore, pControl);
  pControl->InternalAddRef();
  pControl->SetRibbonGroup(this);
  SyncHidden(pControl);
  return pControl;
}

CKTControl* CKTRibbonGroup::Add(int nType, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary) {
  CKTControls* pControls = GetBarControls();
  if (!pControls) return nullptr;
  // The bar index must be computed before Attach enlarges the group's array, since BarIndexFor
  // counts back from the option button by the current number of controls.
  CKTControl* pControl = pControls->AddByType(nType, nId, lpszParameter, BarIndexFor(nBefore), bTemporary);
  return Attach(pControl, nBefore);
}

CKTControl* CKTRibbonGroup::AddControl(CKTControl* pControl, int nId, LPCTSTR lpszParameter, int nBefore,
                                       BOOL bTemporary) {
  CKTControls* pControls = GetBarControls();
  if (!pControl || !pControls) return nullptr;
  // The collection's return value replaces the argument, and that control is the one attached.
  pControl = pControls->AddControl(pControl, nId, lpszParameter, BarIndexFor(nBefore), bTemporary);
  return Attach(pControl, nBefore);
}

CKTControl* CKTRibbonGroup::InsertAt(CKTControl* pControl, int nBefore) {
  CKTControls* pControls = GetBarControls();
  if (!pControl || !pControls) return nullptr;
  pControl = pControls->InsertAt(pControl, BarIndexFor(nBefore));
  return Attach(pControl, nBefore);
}

// Creates an empty control of the source's class, inserts it, and only then copies the source into
// it. If the insertion fails, the new control is released and nothing is added.
CKTControl* CKTRibbonGroup::AddClone(CKTControl* pSource, int nBefore, BOOL bRecursive) {
  if (!pSource) return nullptr;
  CObject* pObject = pSource->GetRuntimeClass()->CreateObject();
  if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CKTControl))) {
    delete pObject;
    return nullptr;
  }
  CKTControl* pControl = static_cast<CKTControl*>(pObject);
  if (!InsertAt(pControl, nBefore)) {
    pControl->InternalRelease();
    return nullptr;
  }
  pControl->Copy(pSource, bRecursive);
  // The copy may have brought the source's hide flags along, so the flag is set again from this
  // group's visibility.
  SyncHidden(pControl);
  return pControl;
}

// Undoes Attach and the bar insertion. The group's reference is released last, so the control
// stays valid while the bar's collection lets go of it.
void CKTRibbonGroup::RemoveAt(int nIndex) {
  CKTControl* pControl = GetAt(nIndex);
  if (!pControl) return;
  pControl->SetRibbonGroup(nullptr);
  m_arrControls.RemoveAt(nIndex);
  if (CKTControls* pControls = pControl->GetControls()) pControls->Remove(pControl);
  pControl->InternalRelease();
}

void CKTRibbonGroup::Remove(CKTControl* pControl) {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrControls[i] == pControl) {
      RemoveAt(i);
      return;
    }
}

void CKTRibbonGroup::RemoveAll() {
  // Going backwards keeps the remaining indexes valid as the array shrinks.
  for (int i = GetCount() - 1; i >= 0; --i) RemoveAt(i);
}

// The inverse of BarIndexFor, computed without a search: bar index 10 with three controls and the
// option button at 12 gives 1. It holds only while the group's controls stand together before the
// button.
int CKTRibbonGroup::IndexOf(CKTControl* pControl) const {
  if (!pControl || pControl->GetRibbonGroup() != this) return -1;
  return pControl->GetIndex() + GetCount() - m_pOptionButton->GetIndex();
}

// Type 0 and id -1 match anything. With bRecursive, a control's own command bar is searched before
// the next control of the group, so a nested match can win over a later direct one.
CKTControl* CKTRibbonGroup::FindControl(int nType, int nId, BOOL bVisible, BOOL bRecursive) const {
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    if ((nType == 0 || pControl->GetType() == nType) && (nId == -1 || pControl->GetID() == nId) &&
        (!bVisible || pControl->IsVisible()))
      return pControl;
    if (!bRecursive) continue;
    CKTCommandBar* pBar = pControl->GetCommandBar();
    if (CKTControl* pFound = pBar ? pBar->GetControls()->FindControlEx(nType, nId, bVisible, TRUE) : nullptr)
      return pFound;
  }
  return nullptr;
}

// Changes the type in place only between popup types; otherwise a new control takes the old one's
// place. Callers must go on with the returned pointer, because the old control has then left the
// group and its reference is released. If no new control can be made, the old one is returned
// unchanged.
CKTControl* CKTRibbonGroup::SetControlType(CKTControl* pControl, int nType) {
  if (!pControl || pControl->GetRibbonGroup() != this) return pControl;
  if (pControl->GetType() == nType) return pControl;
  if (KTIsPopupControlType(pControl->GetType()) && KTIsPopupControlType(nType)) {
    pControl->SetType(nType);
    return pControl;
  }
  int nPos = 0;
  while (nPos < GetCount() && m_arrControls[nPos] != pControl) ++nPos;
  // The new control goes right after the old one, which is removed only at the end. For an old
  // control at position 1 the new one enters at 2 and moves to 1.
  CKTControl* pNew = Add(nType, pControl->GetID(), nullptr, nPos + 1, pControl->IsTemporary());
  if (!pNew) return pControl;
  // The qualified call copies just the base control's state, bypassing any override of the new
  // class, whose type differs from the source's. The type is set after it, so that the copy cannot
  // leave the old one in place.
  pNew->CKTControl::Copy(pControl, FALSE);
  pNew->SetType(nType);
  SyncHidden(pNew);
  Remove(pControl);
  return pNew;
}

// Appends a control for each id and keeps the controls already there. An id of 0 makes no control
// but marks the next one as the start of a group: 10, 0, 11 gives two controls, with a separator
// before 11.
BOOL CKTRibbonGroup::SetButtons(const UINT* pIds, int nCount) {
  CKTControls* pControls = GetBarControls();
  if (!pControls) return FALSE;
  // The site's message handlers run arbitrary code during the loop, so the group holds a reference
  // to itself until it returns.
  CKTSelfReference hold(this);
  CWnd* pSite = m_pParentBar->GetSite();
  const HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  BOOL bBeginGroup = FALSE;
  for (int i = 0; pIds && i < nCount; ++i) {
    if (pIds[i] == 0) {
      bBeginGroup = TRUE;
      continue;
    }
    KT_CONTROL_CREATE_REQUEST request;
    request.nId = static_cast<int>(pIds[i]);
    request.bFromButtonList = TRUE;
    request.nIndex = i;
    request.pCommandBar = m_pParentBar;
    request.nType = ktControlButton;
    CKTControl* pControl = nullptr;
    // The site may hand over a control of its own or merely change the request. Its control is
    // used only when the message returns nonzero and the pointer is set; otherwise one is built
    // from the request's type, id and style as the site left them.
    if (hWndSite && ::SendMessage(hWndSite, WM_KT_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request)) != 0 &&
        request.pControl)
      pControl = pControls->AddControl(request.pControl, request.nId, nullptr, BarIndexFor(-1));
    if (!pControl) {
      pControl = pControls->AddByType(request.nType, request.nId, nullptr, BarIndexFor(-1));
      // Skipping here leaves bBeginGroup set, so a pending separator passes to the next control
      // that can be created.
      if (!pControl) continue;
      if (request.nStyle != pControl->GetOwnStyle()) pControl->SetStyle(request.nStyle);
      if (request.nType == ktControlPopup) pControl->SetIconId(request.nId);
    }
    if (bBeginGroup) pControl->SetBeginGroup(TRUE);
    bBeginGroup = FALSE;
    Attach(pControl, -1);
    // The handle is tested again because a handler may have destroyed the site's window since it
    // was read.
    if (hWndSite && ::IsWindow(hWndSite)) {
      request.pControl = pControl;
      ::SendMessage(hWndSite, WM_KT_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&request));
    }
  }
  return TRUE;
}

BOOL CKTRibbonGroup::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  nIDResource = LOWORD(nIDResource);
  if (nIDResource == 0) return FALSE;
  HINSTANCE hInstance = AfxGetResourceHandle();
  HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR);
  if (!hResource) return FALSE;
  HGLOBAL hData = ::LoadResource(hInstance, hResource);
  if (!hData) return FALSE;
  const void* pData = ::LockResource(hData);
  // A count the resource does not hold is refused before anything changes.
  platform::res::ToolBarTemplate toolbar;
  const bool bParsed =
      pData && platform::res::ParseToolBarTemplate(pData, ::SizeofResource(hInstance, hResource), &toolbar);
  ::FreeResource(hData);
  if (!bParsed) return FALSE;
  std::vector<UINT> ids(toolbar.items.begin(), toolbar.items.end());
  // The zero ids stay in the list, since SetButtons reads them as separators.
  BOOL bResult = SetButtons(ids.data(), static_cast<int>(ids.size()));
  if (bLoadIcons && m_pRibbonBar) {
    const CSize szIcon(toolbar.width, toolbar.height);
    // A failure to load the icons makes the result FALSE, but the buttons already added remain.
    if (!m_pRibbonBar->GetImageManager()->SetIconsById(nIDResource, ids.data(), static_cast<int>(ids.size()),
                                                        szIcon, 0))
      bResult = FALSE;
  }
  return bResult;
}

// ---- Life in a bar

void CKTRibbonGroup::OnGroupAdded() {
  CKTControls* pControls = GetBarControls();
  if (!pControls) return;
  m_pOptionButton->SetRibbonGroup(this);
  // The option button goes in before the popup control, and the group's later controls are
  // inserted in front of it. The added reference leaves one for the bar's collection besides the
  // group's own.
  pControls->Append(m_pOptionButton);
  m_pOptionButton->InternalAddRef();
  SyncHidden(m_pOptionButton);
  m_pOptionButton->SetID(m_nId);
  m_pPopupControl->SetRibbonGroup(this);
  pControls->Append(m_pPopupControl);
  m_pPopupControl->SetCaption(m_strCaption);
  m_pPopupControl->SetDescription(nullptr);
  m_pPopupControl->InternalAddRef();
  SyncHidden(m_pPopupControl);
  CKTCommandBars* pCommandBars = m_pRibbonBar ? m_pRibbonBar->GetCommandBars() : nullptr;
  if (pCommandBars && pCommandBars->IsActionsEnabled()) {
    CKTControlAction* pAction = pCommandBars->CreateAction(static_cast<UINT>(m_nId));
    if (pAction) {
      // An action that already has a caption keeps it; only an empty one takes the group's. The
      // popup control and the option button then share this one action.
      if (pAction->GetCaption().IsEmpty()) pAction->SetCaption(m_strCaption);
      m_pPopupControl->SetAction(pAction);
      m_pOptionButton->SetAction(pAction);
    }
  }
}

void CKTRibbonGroup::OnGroupRemoved() {
  // Leaving the bar may drop the last outside reference to the group, so it holds itself until the
  // end.
  CKTSelfReference hold(this);
  RemoveAll();
  if (m_pParentBar && m_pParentBar == static_cast<CKTCommandBar*>(m_pRibbonBar)) {
    m_pPopupControl->SetRibbonGroup(nullptr);
    if (CKTControls* pControls = m_pPopupControl->GetControls()) {
      pControls->Remove(m_pPopupControl);
    }
    // The ribbon must not keep a removed group as its highlighted one.
    if (m_pRibbonBar->GetHighlightedGroup() == this) m_pRibbonBar->ClearHighlightedGroup();
  }
  m_pOptionButton->SetRibbonGroup(nullptr);
  if (CKTControls* pControls = m_pOptionButton->GetControls()) pControls->Remove(m_pOptionButton);
}

// Takes over the source's properties and appends copies of its controls; controls already in this
// group stay. A collection link that is already set is kept. Without a parent bar the properties
// and the two helper controls are copied, but no group controls.
void CKTRibbonGroup::Copy(CKTRibbonGroup* pSource) {
  if (!pSource || pSource == this) return;
  m_nId = pSource->m_nId;
  m_nIconId = pSource->m_nIconId;
  m_bShowOptionButton = pSource->m_bShowOptionButton;
  m_strCaption = pSource->m_strCaption;
  if (!m_pGroups) m_pGroups = pSource->m_pGroups;
  m_bControlsGrouping = pSource->m_bControlsGrouping;
  m_bControlsCentering = pSource->m_bControlsCentering;
  m_bVisible = pSource->m_bVisible;
  CKTControls* pControls = GetBarControls();
  const BOOL bOptionInBar = pControls && m_pOptionButton->GetControls() == pControls;
  // The index is read once, before the loop, because every copy inserted pushes the option button
  // along. From index 5, three copies land at 5, 6 and 7 and the button ends at 8.
  const int nOption = bOptionInBar ? m_pOptionButton->GetIndex() : -1;
  for (int i = 0; pControls && i < pSource->GetCount(); ++i) {
    CKTControl* pControl = pControls->AddCopy(pSource->GetAt(i), nOption < 0 ? -1 : nOption + i);
    if (!pControl) continue;
    pControl->SetRibbonGroup(this);
    // The source may have been hidden with its tab, so its copy starts without that flag.
    SetHideFlag(pControl, kKTHideOtherTab, FALSE);
    m_arrControls.Add(pControl);
    pControl->InternalAddRef();
  }
  m_pOptionButton->Copy(pSource->m_pOptionButton);
  SetHideFlag(m_pOptionButton, kKTHideOtherTab, FALSE);
  m_pPopupControl->Copy(pSource->m_pPopupControl);
  SetHideFlag(m_pPopupControl, kKTHideOtherTab, FALSE);
}

void CKTRibbonGroup::SetRect(int nLeft, int nTop, int nRight, int nBottom) {
  m_rcGroup.SetRect(nLeft, nTop, nRight, nBottom);
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  const int nCaption = pPainter ? pPainter->GetGroupCaptionHeight() : 0;
  // A reduced group is represented by its popup control, which fills the whole rectangle;
  // otherwise the popup control is hidden by the wrap flag.
  if (m_bReduced) {
    SetHideFlag(m_pPopupControl, KT_HIDE_WRAP, FALSE);
    m_pPopupControl->SetRect(m_rcGroup);
    m_pPopupControl->SetWrap(TRUE);
  } else {
    SetHideFlag(m_pPopupControl, KT_HIDE_WRAP, TRUE);
  }
  // A button switched off is hidden outright, one in a reduced group only by the wrap flag.
  // Showing it clears both flags, since either may be left from an earlier layout.
  if (!m_bShowOptionButton) {
    SetHideFlag(m_pOptionButton, KT_HIDE_HIDDEN, TRUE);
  } else if (m_bReduced) {
    SetHideFlag(m_pOptionButton, KT_HIDE_WRAP, TRUE);
  } else {
    SetHideFlag(m_pOptionButton, KT_HIDE_HIDDEN | KT_HIDE_WRAP, FALSE);
    m_pOptionButton->SetWrap(TRUE);
    // The button sits in the right end of the caption. For right 100, bottom 90 and a caption
    // height of 17 it spans 82 to 97 across and 73 to 87 down.
    m_pOptionButton->SetRect(CRect(nRight - nCaption - 1, nBottom - nCaption, nRight - 3, nBottom - 3));
  }
}

void CKTRibbonGroup::Draw(CDC* pDC, CRect rcClipBox) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  // The group itself is painted first, so that its controls appear on top of it.
  if (pPainter) pPainter->DrawGroup(pDC, this);
  BOOL bFirst = TRUE;
  CRect rcMeet;
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    if (!pControl->IsVisible()) continue;
    // A separator needs a visible control before it, so the first visible control never draws one.
    // Groups with m_bControlsGrouping set get no separators here.
    if (!m_bControlsGrouping && pControl->GetBeginGroup() && !bFirst && m_pParentBar)
      m_pParentBar->GetPaintManager()->DrawCommandBarSeparator(pDC, m_pParentBar, pControl);
    bFirst = FALSE;
    // The clip box limits only the drawing of the control; a control outside it still counts as
    // the first one for the separators.
    if (rcMeet.IntersectRect(pControl->GetRect(), rcClipBox)) pControl->Draw(pDC);
  }
  if (m_pPopupControl->IsVisible()) m_pPopupControl->Draw(pDC);
  if (m_pOptionButton->IsVisible()) m_pOptionButton->Draw(pDC);
}

// Lays the visible controls side by side without gaps, each at its own size, starting one caption
// height below the group's top. Hidden controls take no room: after a control 22 wide, the next
// visible one starts 22 further right. The row does not wrap at the group's right edge.
void CKTRibbonGroup::RepositionControlsInRow(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  int x = m_rcGroup.left + kKTRibbonRowIndent;
  const int y = m_rcGroup.top + (pPainter ? pPainter->GetGroupCaptionHeight() : 0);
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pControl = m_arrControls[i];
    if (!pControl->IsVisible()) continue;
    const CSize sz = pControl->GetSize(pDC);
    pControl->SetRect(CRect(x, y, x + sz.cx, y + sz.cy));
    x += sz.cx;
  }
}
