// The quick-access toolbar's popups and copies: the customise button and
// the more button open popups built afresh each time (the context menu of
// the customise button, the more popup of the copies that did not fit),
// the customise menu's check items add and remove copies of the default
// commands, and the ribbon adds a copy of any control it allows.
//
// The context menu itself is built in ribbon_bar_context_menu.cpp, the
// menu's commands are handled in ribbon_quick_access_commands.cpp.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_more_popup.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

IMPLEMENT_DYNAMIC(CKTRibbonBarMorePopupToolBar, CKTPopupToolBar)

namespace {

// The ribbon at the root of the control's bars: the customise button may
// stand in the more popup, whose root is the ribbon.
CKTRibbonBar* RootRibbonOf(const CKTControl* pControl) {
  CKTCommandBar* pParent = pControl->GetParent();
  return pParent ? KTGetRibbonBar(pParent->GetRootParent()) : nullptr;
}

// The popup control lets its popup bar go and takes the new one (the
// creator's reference passes to the control).
void ReplacePopupBar(CKTControlPopup* pControl, CKTCommandBar* pNewBar) {
  pControl->SetCommandBar(pNewBar);
  if (pNewBar) pNewBar->InternalRelease();
}

// The style of a quick-access copy: icon only for galleries and popups.
constexpr int kCopyStyleIconOnly = ktButtonIcon;
// The width of the image a copy needs to keep its own icon.
constexpr int kQuickAccessImageWidth = 16;

BOOL TakesQuickAccessIcon(int nType) {
  return (nType >= ktControlButton && nType <= ktControlSplitButtonPopup) || nType == ktControlGallery;
}

}  // namespace

// ---- The two popup buttons

BOOL CKTRibbonBarControlQuickAccessPopup::OnSetPopup(BOOL bPopup) {
  CKTSelfReference hold(this);
  if (bPopup) {
    ReplacePopupBar(this, nullptr);
    if (CKTRibbonBar* pRibbonBar = RootRibbonOf(this)) {
      CKTSelfReference holdBar(pRibbonBar);
      ReplacePopupBar(this, pRibbonBar->CreateContextMenu(this));
    }
  }
  return CKTControlPopup::OnSetPopup(bPopup);
}

BOOL CKTRibbonBar::CControlQuickAccessMorePopup::OnSetPopup(BOOL bPopup) {
  CKTSelfReference hold(this);
  if (bPopup) {
    ReplacePopupBar(this, nullptr);
    if (CKTRibbonBar* pRibbonBar = KTGetRibbonBar(GetParent())) ReplacePopupBar(this, pRibbonBar->CreateMoreQuickAccessPopup());
  }
  return CKTControlPopup::OnSetPopup(bPopup);
}

// ---- The more popup

CKTRibbonBarMorePopupToolBar::CKTRibbonBarMorePopupToolBar(CKTRibbonBar* pRibbonBar) : m_pRibbonBar(pRibbonBar) {
  SetBorders(CRect(3, 3, 3, 3));
  SetHoverTracking(FALSE);
}

CSize CKTRibbonBarMorePopupToolBar::GetIconSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetIconSize() : CKTPopupToolBar::GetIconSize();
}

CSize CKTRibbonBarMorePopupToolBar::GetButtonSize() const {
  return m_pRibbonBar ? m_pRibbonBar->GetButtonSize() : CKTPopupToolBar::GetButtonSize();
}

void CKTRibbonBarMorePopupToolBar::FillCommandBarEntry(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = m_pRibbonBar ? m_pRibbonBar->GetRibbonPaintManager() : nullptr;
  if (pPainter)
    pPainter->FillMorePopupToolBar(pDC, this);
  else
    CKTPopupToolBar::FillCommandBarEntry(pDC);
}

CKTPopupBar* CKTRibbonBar::CreateMoreQuickAccessPopup() {
  CKTRibbonBarMorePopupToolBar* pPopup = new CKTRibbonBarMorePopupToolBar(this);
  pPopup->SetCommandBars(GetCommandBars());
  CKTControls* pControls = pPopup->GetControls();
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!(pControl->GetHideFlags() & KT_HIDE_WRAP)) continue;
    if (CKTControl* pCopy = pControls->AddCopy(pControl)) KTSetControlHideFlag(pCopy, KT_HIDE_WRAP, FALSE);
  }
  if (CKTControl* pCustomize = pControls->AddCopy(m_pQuickAccessPopup)) KTSetControlHideFlag(pCustomize, KT_HIDE_WRAP, FALSE);
  pPopup->SetWidthLimit(kKTRibbonMorePopupWidth);
  return pPopup;
}

// ---- The check items of the default commands

CKTRibbonBar::CControlQuickAccessCommand::CControlQuickAccessCommand(CKTRibbonQuickAccessControls* pQuickAccessControls,
                                                                     CKTControl* pDefault)
    : m_pQuickAccessControls(pQuickAccessControls), m_pDefault(pDefault), m_pCopy(nullptr) {
  m_pDefault->InternalAddRef();
  m_pCopy = pQuickAccessControls->FindCopy(pDefault);
  if (m_pCopy) m_pCopy->InternalAddRef();
}

CKTRibbonBar::CControlQuickAccessCommand::~CControlQuickAccessCommand() {
  if (m_pCopy) m_pCopy->InternalRelease();
  m_pDefault->InternalRelease();
}

void CKTRibbonBar::CControlQuickAccessCommand::OnExecute() {
  CKTSelfReference hold(this);
  CKTControlButton::OnExecute();
  CKTRibbonBar* pRibbonBar = m_pQuickAccessControls->GetRibbonBar();
  CKTSelfReference holdBar(pRibbonBar);
  if (m_pCopy) {
    CKTControl* pCopy = m_pCopy;
    m_pCopy = nullptr;
    m_pQuickAccessControls->Remove(pCopy);
    pCopy->InternalRelease();
  } else if (CKTControl* pCopy = m_pQuickAccessControls->AddCopy(m_pDefault)) {
    KTSetControlHideFlag(pCopy, KT_HIDE_CUSTOMIZE, FALSE);
  }
  pRibbonBar->RecalcLayoutNow();
}

// ---- Adding a copy

CKTControl* CKTRibbonBar::AddQuickAccessCopy(CKTControl* pControl) {
  if (!pControl) return nullptr;
  CKTControl* pCopy = m_pQuickAccessControls->AddCopy(pControl);
  if (!pCopy) return nullptr;
  pCopy->SetBeginGroup(FALSE);
  pCopy->SetHideFlags(0);
  pCopy->SetFlags(pCopy->GetFlags() & ~static_cast<DWORD>(KT_CONTROLFLAG_NO_MOVABLE));
  const int nType = pCopy->GetType();
  pCopy->SetStyle(nType == ktControlGallery || nType == ktControlPopup ? kCopyStyleIconOnly : ktButtonAutomatic);
  if (m_nQuickAccessIconId != -1 && TakesQuickAccessIcon(nType) && !pCopy->GetImage(kQuickAccessImageWidth))
    pCopy->SetIconId(m_nQuickAccessIconId);
  RecalcLayoutNow();
  return pCopy;
}
