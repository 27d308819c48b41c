// The saved form of a controls collection and of the control kinds: the
// collection's enumerated controls with their classes and its baseline,
// the control's keys gated by the schemas that brought them, the button's
// old style key and the popup's reference to its saved popup bar.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange.h"

namespace {

const CSize kNoSize(0, 0);

// The schemas that brought the keys below.
constexpr UINT kSchemaBaseline = 2;       // above it: the collection's baseline
constexpr UINT kSchemaCategory = 1;       // above it: "Category"
constexpr UINT kSchemaTemplates = 3;      // above it: document templates, "DefaultItem"
constexpr UINT kSchemaCloseSubMenu = 6;   // above it: "CloseSubMenuOnClick"
constexpr UINT kSchemaCustomStyle = 7;    // above it: "CustomStyle"
constexpr UINT kSchemaHelpId = 16;        // above it: "HelpId"
constexpr UINT kSchemaStyle = 17;         // above it: the control's "Style"
constexpr UINT kSchemaSize = 18;          // above it: "Width", "Height", "ExecuteOnPressInterval"
constexpr UINT kSchemaShortcutAuto = 22;  // above it: "ShortcutTextAuto"
constexpr UINT kSchemaKeyboardTip = 23;   // above it: "KeyboardTip"
constexpr UINT kSchemaIconSize = 25;      // above it: "IconSize"
constexpr UINT kSchemaPopupStyle = 5;     // from it (below kSchemaButtonStyle) a popup's own "Style"

CKTCommandBars* ExchangeCommandBars(CKTPropExchange* pPX) {
  CKTCommandBarsExchangeParam* pParam = KTExchangeParam(pPX);
  return pParam ? pParam->pCommandBars : nullptr;
}

}  // namespace

// ---- The collection

void CKTControls::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  CKTCommandBarsExchangeParam* pParam = KTExchangeParam(pPX);
  KTEnumeratorPtr pEnum(pPX->GetEnumerator("Control"));
  if (!pPX->IsLoading()) {
    CArray<CKTControl*, CKTControl*> arrSaved;
    for (int i = 0; i < GetCount(); ++i)
      if (ShouldSerializeControl(m_arrControls[i])) arrSaved.Add(m_arrControls[i]);
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(arrSaved.GetSize()));
    for (INT_PTR i = 0; pos && i < arrSaved.GetSize(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = arrSaved[i];
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTControl));
      arrSaved[i]->DoPropExchange(pItem.get());
    }
    BOOL bBaseline = (!pParam || pParam->bSaveOriginalControls) && m_pOriginalControls;
    PX_Bool(pPX, "OriginalControls", bBaseline, FALSE);
    if (bBaseline) {
      KTSectionPtr pSection(pPX->GetSection("OriginalControls"));
      m_pOriginalControls->DoPropExchange(pSection.get());
    }
    BOOL bCustomized = FALSE;
    PX_Bool(pPX, "CustomizedControls", bCustomized, FALSE);
    return;
  }

  RemoveAll();
  POSITION pos = pEnum->GetPosition(0);
  if (pEnum->GetCount() > kKTMaxStoredItems) AfxThrowArchiveException(CArchiveException::badIndex);
  while (pos) {
    KTSectionPtr pItem(pEnum->GetNext(pos));
    CObject* pObject = nullptr;
    if (!pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTControl)) || !pObject) {
      delete pObject;
      AfxThrowArchiveException(CArchiveException::badClass);
    }
    CKTControl* pControl = static_cast<CKTControl*>(pObject);
    pControl->m_pControls = this;
    try {
      pControl->DoPropExchange(pItem.get());
    } catch (...) {
      pControl->InternalRelease();
      throw;
    }
    InsertAt(pControl, -1);
  }
  RefreshIndexes();
  if (pPX->GetSchema() <= kSchemaBaseline) return;
  BOOL bBaseline = FALSE;
  PX_Bool(pPX, "OriginalControls", bBaseline, FALSE);
  if (bBaseline) {
    CKTControls* pBaseline = new CKTOriginalControls;
    pBaseline->SetCommandBars(GetCommandBars());
    SetOriginalControls(pBaseline);
    KTSectionPtr pSection(pPX->GetSection("OriginalControls"));
    pBaseline->DoPropExchange(pSection.get());
  }
  BOOL bCustomized = FALSE;
  PX_Bool(pPX, "CustomizedControls", bCustomized, FALSE);
  if (bCustomized) {
    // Read past and dropped.
    std::unique_ptr<CKTControls, void (*)(CKTControls*)> pDropped(new CKTControls,
                                                                  [](CKTControls* p) { p->InternalRelease(); });
    pDropped->SetCommandBars(GetCommandBars());
    KTSectionPtr pSection(pPX->GetSection("CustomizedControls"));
    pDropped->DoPropExchange(pSection.get());
  }
}

// ---- One control

void CKTControl::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  const UINT nSchema = pPX->GetSchema();
  const BOOL bLoading = pPX->IsLoading();
  PX_Int(pPX, "Type", m_nType, ktControlButton);
  int nId = m_pAction ? m_pAction->GetId() : m_nId;
  PX_Int(pPX, "Id", nId, -1);
  if (bLoading) {
    m_nId = nId;
    if (CKTControlAction* pAction = CKTCommandBars::GetAction(ExchangeCommandBars(pPX), static_cast<UINT>(nId)))
      SetAction(pAction);
  }
  PX_Int(pPX, "IconId", m_nIconId, 0);
  PX_Bool(pPX, "BeginGroup", m_bBeginGroup, FALSE);
  int nTag = static_cast<int>(m_nTag);
  PX_Int(pPX, "Tag", nTag, 0);
  if (bLoading) m_nTag = static_cast<DWORD_PTR>(static_cast<UINT>(nTag));
  PX_DWord(pPX, "Flags", m_dwFlags, 0);
  PX_DWord(pPX, "HideFlags", m_dwHideFlags, 0);
  PX_String(pPX, "Caption", m_strCaption, "");
  PX_String(pPX, "ShortcutText", m_strShortcutText, "");
  PX_String(pPX, "TooltipText", m_strTooltipText, "");
  PX_String(pPX, "DescriptionText", m_strDescriptionText, "");
  PX_String(pPX, "Parameter", m_strParameter, "");
  PX_Int(pPX, "CustomIconId", m_nCustomIconId, 0);
  PX_String(pPX, "CustomCaption", m_strCustomCaption, "");
  if (nSchema > kSchemaCategory) PX_String(pPX, "Category", m_strCategory, "");
  if (m_nCustomIconId > 0) {
    KTSectionPtr pSection(pPX->GetSection("CustomIcon"));
    CKTCommandBars* pCommandBars = ExchangeCommandBars(pPX);
    CKTImageManager* pImages = pCommandBars ? pCommandBars->GetImageManager() : GetImageManager();
    pImages->ExchangeIconSet(static_cast<UINT>(m_nCustomIconId), pSection.get());
  }
  if (nSchema > kSchemaTemplates) {
    CKTCommandBarsOptions::ExchangeCommandSet(pPX, "DocTemplatesExcluded", m_mapDocTemplatesExcluded);
    CKTCommandBarsOptions::ExchangeCommandSet(pPX, "DocTemplatesAssigned", m_mapDocTemplatesAssigned);
    PX_Bool(pPX, "DefaultItem", m_bDefaultItem, FALSE);
  }
  if (nSchema > kSchemaCloseSubMenu) PX_Bool(pPX, "CloseSubMenuOnClick", m_bCloseSubMenuOnClick, TRUE);
  if (nSchema > kSchemaCustomStyle) {
    PX_Int(pPX, "CustomStyle", m_nCustomStyle, -1);
    // Before the style kinds, 0 meant "not chosen".
    if (bLoading && nSchema < kSchemaStyle + 1 && m_nCustomStyle == 0) m_nCustomStyle = -1;
  }
  if (nSchema > kSchemaHelpId) PX_Int(pPX, "HelpId", m_nHelpId, 0);
  if (nSchema > kSchemaStyle) PX_Int(pPX, "Style", m_nStyle, 0);
  if (nSchema > kSchemaSize) {
    PX_Int(pPX, "Width", m_nWidth, 0);
    PX_Int(pPX, "Height", m_nHeight, 0);
    PX_Int(pPX, "ExecuteOnPressInterval", m_nExecuteOnPressInterval, 0);
  }
  if (nSchema > kSchemaShortcutAuto) PX_String(pPX, "ShortcutTextAuto", m_strShortcutTextAuto, "");
  if (nSchema > kSchemaKeyboardTip) PX_String(pPX, "KeyboardTip", m_strKeyboardTip, "");
  if (nSchema > kSchemaIconSize) PX_Size(pPX, "IconSize", m_szIcon, kNoSize);
  if (bLoading) {
    m_nWidth = KTBoundStoredLength(m_nWidth);
    m_nHeight = KTBoundStoredLength(m_nHeight);
    m_szIcon = CSize(KTBoundStoredLength(m_szIcon.cx), KTBoundStoredLength(m_szIcon.cy));
    OnCaptionChanged();
  }
}

void CKTControlButton::DoPropExchange(CKTPropExchange* pPX) {
  CKTControl::DoPropExchange(pPX);
  if (pPX && pPX->GetSchema() <= kSchemaStyle) PX_Int(pPX, "Style", m_nStyle, 0);
}

void CKTControlPopup::DoPropExchange(CKTPropExchange* pPX) {
  CKTControl::DoPropExchange(pPX);
  if (!pPX) return;
  UINT nBarId = m_pCommandBar ? m_pCommandBar->GetBarID() : 0;
  PX_UInt(pPX, "CommandBarId", nBarId, 0);
  if (pPX->IsLoading()) m_nSavedBarId = nBarId;
  const UINT nSchema = pPX->GetSchema();
  if (nSchema >= kSchemaPopupStyle && nSchema <= kSchemaStyle) PX_Int(pPX, "Style", m_nStyle, 0);
}
