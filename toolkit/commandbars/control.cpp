// The control's fields and what they show: every displayed value is the
// control's own when set, else its action's. Texts and ids, the icon,
// visibility, layout and redraw requests, copying and comparing.
#include <algorithm>

#include "toolkit/commandbars/control_internal.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Clone creates its new object through this runtime class information.
KT_IMPLEMENT_SERIAL(CKTControl, CCmdTarget)

BEGIN_INTERFACE_MAP(CKTControl, CCmdTarget)
  INTERFACE_PART(CKTControl, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

void CKTControl::CDocTemplateMap::Copy(const CDocTemplateMap& other) {
  // The target is emptied before the source is read, so the two maps must be different objects.
  // CKTControl::Copy ensures that by returning early when given itself.
  RemoveAll();
  for (POSITION pos = other.GetStartPosition(); pos;) {
    UINT nKey = 0;
    BOOL bValue = FALSE;
    other.GetNextAssoc(pos, nKey, bValue);
    SetAt(nKey, bValue);
  }
}

CKTControl::CKTControl() {
  m_rcRow.SetRectEmpty();
  m_rcControl.SetRectEmpty();
}

CKTControl::~CKTControl() {
  // Unlinks from the action so that it is told to drop this control before the memory goes. In a
  // destructor the call reaches this class's SetAction, not an override.
  SetAction(nullptr);
  m_mapDocTemplatesAssigned.RemoveAll();
  m_mapDocTemplatesExcluded.RemoveAll();
}

// ---- Effective values

int CKTControl::GetStyle() const {
  // Unset is -1 for the custom style but 0 (automatic) for the next two. A custom style of 0
  // therefore ends the search and returns automatic, even when the own style is 3.
  if (m_nCustomStyle != -1) return m_nCustomStyle;
  if (m_nStyle != ktButtonAutomatic) return m_nStyle;
  if (m_nBuiltInStyle != ktButtonAutomatic) return m_nBuiltInStyle;
  return m_pParent ? m_pParent->GetDefaultButtonStyle() : ktButtonAutomatic;
}

BOOL CKTControl::GetEnabled() const {
  if (m_pParent) {
    int nOverride = m_pParent->IsControlEnabled(this);
    // An answer of -1 means that the bar has no opinion; any other value wins over the control and
    // its action.
    if (nOverride != -1) return nOverride;
  }
  if (m_bEnabled == -1) return m_pAction ? m_pAction->GetEnabled() : TRUE;
  // Returned as stored, so the values 4 and 5 of split buttons reach the caller. Test for non-zero
  // rather than comparing with TRUE.
  return m_bEnabled;
}

int CKTControl::GetCheckState() const {
  // Without an action, -1 is passed on to the caller.
  if (m_nChecked == -1 && m_pAction) return m_pAction->GetChecked();
  return m_nChecked;
}

int CKTControl::GetIconId() const {
  if (m_nCustomIconId != 0) return m_nCustomIconId;
  if (m_nIconId > 0) return m_nIconId;
  // With an action linked, the control's own command id is not consulted. An action with icon id 0
  // and id 500 gives 500, whatever m_nId holds.
  if (m_pAction) return m_pAction->GetIconId() > 0 ? m_pAction->GetIconId() : m_pAction->GetId();
  return m_nId;
}

int CKTControl::GetHelpId() const {
  if (m_nHelpId > 0) return m_nHelpId;
  // Unlike the icon id, an action's help id of 0 is returned as it is, with no fallback to a
  // command id.
  if (m_pAction) return m_pAction->GetHelpId();
  return m_nId;
}

CString CKTControl::GetShortcutText() const {
  if (!m_strShortcutText.IsEmpty()) return m_strShortcutText;
  // The automatic text, split off the caption, comes last: it shows when neither the control nor
  // its action has a shortcut text.
  if (m_pAction && !m_pAction->GetShortcutText().IsEmpty()) return m_pAction->GetShortcutText();
  return m_strShortcutTextAuto;
}

CString CKTControl::GetKeyboardTip() const {
  if (!m_strKeyboardTip.IsEmpty()) return m_strKeyboardTip;
  return m_pAction ? m_pAction->GetKeyboardTip() : CString();
}

CString CKTControl::GetCategory() const {
  if (!m_strCategory.IsEmpty()) return m_strCategory;
  return m_pAction ? m_pAction->GetCategory() : CString();
}

CString CKTControl::GetCaption() const {
  if (!m_strCustomCaption.IsEmpty()) return m_strCustomCaption;
  if (!m_strCaption.IsEmpty()) return m_strCaption;
  return m_pAction ? m_pAction->GetCaption() : CString();
}

CString CKTControl::GetDescription() const {
  if (!m_strDescriptionText.IsEmpty()) return m_strDescriptionText;
  return m_pAction ? m_pAction->GetDescription() : CString();
}

CString CKTControl::GetTooltip() const {
  if (!m_strTooltipText.IsEmpty()) return m_strTooltipText;
  return m_pAction ? m_pAction->GetTooltip() : CString();
}

// ---- Texts and ids

void CKTControl::SetCaption(LPCTSTR lpszCaption) {
  CString strCaption(lpszCaption ? lpszCaption : "");
  BOOL bShortcutChanged = FALSE;
  // "Open\tCtrl+O" is cut at the first tab: "Ctrl+O" becomes the automatic shortcut text and
  // "Open" the caption. A caption without a tab leaves the earlier shortcut text in place.
  int nTab = strCaption.Find('\t');
  if (nTab >= 0) {
    CString strShortcut = strCaption.Mid(nTab + 1);
    if (strShortcut != m_strShortcutTextAuto) {
      m_strShortcutTextAuto = strShortcut;
      bShortcutChanged = TRUE;
    }
    strCaption = strCaption.Left(nTab);
  }
  if (strCaption != m_strCaption) {
    m_strCaption = strCaption;
    OnCaptionChanged();
    DelayLayout();
  } else if (bShortcutChanged) {
    // A new shortcut text alone can change the measured size, so it asks for a layout too, but
    // without OnCaptionChanged.
    DelayLayout();
  }
}

void CKTControl::SetCaptionFromResource(UINT nIDString) {
  CString strCaption;
  // When the string can't be loaded, the present caption stays.
  if (GetResourceManager()->LoadString(&strCaption, nIDString)) SetCaption(strCaption);
}

// The tooltip and description are always replaced, even by empty parts, while the caption and
// keyboard tip are filled in just when empty. A prompt without a caption part lends its tooltip as
// the caption. Nothing changes when parsing fails.
void CKTControl::SetPrompt(LPCTSTR lpszPrompt) {
  KTPrompt prompt;
  if (!KTParsePrompt(lpszPrompt, prompt)) return;
  m_strTooltipText = prompt.strTooltip;
  m_strDescriptionText = prompt.strDescription;
  if (m_strCaption.IsEmpty()) {
    m_strCaption = prompt.strCaption.IsEmpty() ? m_strTooltipText : prompt.strCaption;
    OnCaptionChanged();
  }
  if (m_strKeyboardTip.IsEmpty()) m_strKeyboardTip = prompt.strKeyboardTip;
}

void CKTControl::SetID(int nId) {
  if (nId == m_nId) return;
  CString strPrompt;
  // The prompt is applied before the new id is stored, so an OnCaptionChanged handler that runs
  // from here still sees the old id.
  if (nId > 0 && GetResourceManager()->LoadString(&strPrompt, static_cast<UINT>(nId))) SetPrompt(strPrompt);
  m_nId = nId;
}

void CKTControl::SetCustomCaption(LPCTSTR lpszCaption) {
  CString strCaption(lpszCaption ? lpszCaption : "");
  if (strCaption == m_strCustomCaption) return;
  m_strCustomCaption = strCaption;
  OnCaptionChanged();
  DelayLayout();
}

void CKTControl::SetRarelyUsed(BOOL bRarelyUsed) {
  m_bRarelyUsed = bRarelyUsed;
  // Setting the mark does not raise the hide flag; just clearing is handled here.
  if (!bRarelyUsed) m_dwHideFlags &= ~static_cast<DWORD>(KT_HIDE_RARELY_USED);
}

void CKTControl::SetDefaultItem(BOOL bDefaultItem) {
  // The negations compare truth values, so 1 and another non-zero value count as equal.
  if (!bDefaultItem == !m_bDefaultItem) return;
  m_bDefaultItem = bDefaultItem;
  DelayLayout();
}

void CKTControl::SetStyle(int nStyle) {
  if (nStyle == m_nStyle) return;
  m_nStyle = nStyle;
  DelayLayout();
}

// ---- Visibility and requests

BOOL CKTControl::IsVisible(DWORD dwSkip) const {
  if (m_pAction && !m_pAction->IsVisible()) return FALSE;
  // Each flag is a separate reason to hide. With flags 0x22 and dwSkip 0x20, 0x02 remains and the
  // control is hidden; with flags 0x20 and the same dwSkip nothing remains and it is visible. An
  // invisible action can't be skipped this way.
  return (m_dwHideFlags & ~dwSkip) == 0;
}

void CKTControl::SetVisible(BOOL bVisible) {
  DWORD dwFlags = bVisible ? (m_dwHideFlags & ~static_cast<DWORD>(KT_HIDE_HIDDEN)) : (m_dwHideFlags | KT_HIDE_HIDDEN);
  if (dwFlags == m_dwHideFlags) return;
  // Goes through the virtual setter so that a derived class can react to the change.
  SetHideFlags(dwFlags);
  DelayLayout();
}

void CKTControl::SetHideFlags(DWORD dwFlags) { m_dwHideFlags = dwFlags; }

BOOL CKTControl::IsCaptionVisible() const {
  // Comes before the test for an empty caption, so in a popup bar the answer is TRUE even without
  // text.
  if (m_pParent && m_pParent->GetType() == ktBarTypePopup) return TRUE;
  if (GetCaption().IsEmpty()) return FALSE;
  switch (GetStyle()) {
    case ktButtonCaption:
    case ktButtonIconAndCaption:
    case ktButtonLarge:
      return TRUE;
    case ktButtonIcon:
      return FALSE;
    // The automatic style and caption-with-description name no answer here, so the control type
    // decides below.
    default:
      break;
  }
  switch (m_nType) {
    case ktControlButton:
    case ktControlButtonPopup:
    case ktControlSplitButtonPopup:
      // A button without an icon shows its caption instead, so that it is not blank.
      return GetImage(0) == nullptr;
    case ktControlPopup:
    case ktControlLabel:
    case ktControlCheckBox:
    case ktControlRadioButton:
      return TRUE;
    default:
      return FALSE;
  }
}

int CKTControl::ResetCustomization() {
  if (m_nCustomIconId == 0 && m_strCustomCaption.IsEmpty() && m_nCustomStyle == -1) return -1;
  // Noted before the text is emptied, so that OnCaptionChanged runs after the reset and just when
  // the visible caption was a custom one.
  const BOOL bCaption = !m_strCustomCaption.IsEmpty();
  m_nCustomIconId = 0;
  m_strCustomCaption.Empty();
  m_nCustomStyle = -1;
  if (bCaption) OnCaptionChanged();
  if (m_pParent) m_pParent->OnRecalcLayout();
  return 0;
}

void CKTControl::SetCustomIcon(HICON hIcon) {
  CKTImageManagerIconImage image;
  image.Attach(hIcon, FALSE);
  // The id handed back by the image manager becomes the custom icon id, which outranks every other
  // icon in GetIconId. No layout or redraw is requested here.
  m_nCustomIconId = static_cast<int>(GetImageManager()->AddCustomIcon(image));
}

void CKTControl::DelayLayout() {
  if (m_pParent) m_pParent->DelayLayout();
}

void CKTControl::DelayRedrawParent() {
  if (m_pParent && m_pParent->GetSafeHwnd()) m_pParent->DelayRedraw();
}

void CKTControl::RedrawParent(BOOL bAnimate) {
  // Uses the rectangle of the last layout, so a change that can alter the size needs DelayLayout
  // instead.
  if (m_pParent && IsVisible()) m_pParent->Redraw(m_rcControl, bAnimate);
}

BOOL CKTControl::IsCustomizeMode() const { return m_pParent && m_pParent->IsCustomizeMode(); }

CKTCommandBars* CKTControl::GetCommandBars() const {
  if (m_pParent) return m_pParent->GetCommandBars();
  // A control can sit in a collection without having a parent bar, so the collection is asked
  // next. The result is null when it has neither.
  return m_pControls ? m_pControls->GetCommandBars() : nullptr;
}

CKTPaintManager* CKTControl::GetPaintManager() const {
  if (m_pParent) return m_pParent->GetPaintManager();
  if (CKTCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr)
    return pCommandBars->GetPaintManager();
  return CKTPaintManager::GetCurrent();
}

CKTImageManager* CKTControl::GetImageManager() const {
  if (m_pParent) return m_pParent->GetImageManager();
  if (CKTCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr)
    return pCommandBars->GetImageManager();
  return ::GetImageManager();
}

// ---- Virtual operations with plain answers

void CKTControl::SetBeginGroup(BOOL bBeginGroup) {
  if (!bBeginGroup == !m_bBeginGroup) return;
  m_bBeginGroup = bBeginGroup;
  DelayLayout();
}

void CKTControl::SetEnabled(int bEnabled) {
  // The raw values are compared, so going from TRUE to -1 counts as a change even if the action is
  // enabled too.
  if (bEnabled == m_bEnabled) return;
  m_bEnabled = bEnabled;
  OnEnabledChanged();
  RedrawParent(TRUE);
}

void CKTControl::OnEnabledChanged() {}

void CKTControl::SetChecked(int nChecked) {
  if (nChecked == m_nChecked) return;
  m_nChecked = nChecked;
  RedrawParent(TRUE);
}

int CKTControl::GetSelected() const { return m_nSelected; }
void CKTControl::SetFocused(BOOL) {}
BOOL CKTControl::IsFocused() const { return FALSE; }
int CKTControl::GetPressed() const { return m_nPressed; }
void CKTControl::SetRect(CRect rcControl) { m_rcControl = rcControl; }
CKTCommandBar* CKTControl::GetCommandBar() const { return nullptr; }
BOOL CKTControl::IsFaceDrawingSkipped() const { return FALSE; }
void CKTControl::OnCalcDynamicSize(DWORD) {}
BOOL CKTControl::GetPopuped() const { return FALSE; }
void CKTControl::OnThemeChanged() {}

// Measuring and drawing share one paint manager routine; the last argument tells them apart, FALSE
// for measuring and TRUE for drawing.
CSize CKTControl::GetSize(CDC* pDC) { return GetPaintManager()->DrawControl(pDC, this, FALSE); }

void CKTControl::Draw(CDC* pDC) { GetPaintManager()->DrawControl(pDC, this, TRUE); }

CKTImageManagerIcon* CKTControl::GetImage(int nWidth) const {
  // Nothing to show for: no custom icon, no icon id of its own or of its
  // action, and no command id.
  if (m_nCustomIconId == 0 && m_nIconId <= 0) {
    // With an action the control's own id does not count: an action without icon id and command id
    // gives no image even if m_nId is set.
    if (m_pAction ? m_pAction->GetIconId() <= 0 && m_pAction->GetId() == 0 : m_nId == 0) return nullptr;
  }
  const int nIconId = GetIconId();
  // A negative command id passes the test above but is no icon id, so it gives null here.
  return nIconId > 0 ? GetImageManager()->GetImage(static_cast<UINT>(nIconId), nWidth) : nullptr;
}

void CKTControl::SetAction(CKTControlAction* pAction) {
  if (m_pAction == pAction) return;
  if (m_pAction) {
    CKTControlAction* pOld = m_pAction;
    // The pointer is cleared before the old action is told, and set before the new one is told.
    // Code called from either action then sees the link as it will be.
    m_pAction = nullptr;
    pOld->RemoveControl(this);
  }
  if (pAction) {
    m_pAction = pAction;
    pAction->AddControl(this);
  }
}

void CKTControl::SetWidth(int nWidth) {
  if (nWidth == m_nWidth) return;
  m_nWidth = nWidth;
  DelayLayout();
}

void CKTControl::SetHeight(int nHeight) {
  if (nHeight == m_nHeight) return;
  m_nHeight = nHeight;
  DelayLayout();
}

CSize CKTControl::GetButtonSize() const { return m_pParent ? m_pParent->GetButtonSize() : CSize(22, 22); }

CSize CKTControl::GetIconSize() const {
  // One non-zero dimension is enough to count as set: (0, 24) is returned as it is, not completed
  // from the bar.
  if (m_szIcon.cx != 0 || m_szIcon.cy != 0) return m_szIcon;
  return m_pParent ? m_pParent->GetIconSize() : CSize(16, 16);
}

void CKTControl::OnActionChanged(int nProperty) {
  // Called even when the control has a caption of its own that hides the action's, so handlers
  // can't assume that the shown text changed.
  if (nProperty == ktActionCaption) OnCaptionChanged();
  if (nProperty == ktActionEnabled) OnEnabledChanged();
}

void CKTControl::OnActionChanging(int) {}
void CKTControl::OnCaptionChanged() {}

void CKTControl::RestoreCommandBarList(CKTCommandBarList*) {}

void CKTControl::GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                                        CKTCommandBarsExchangeParam* pParam) {
  // GetCommandBar returns null in this class, so a control without a popup bar adds nothing to the
  // list.
  if (CKTCommandBar* pBar = GetCommandBar()) pBar->GenerateCommandBarList(nID, pCommandBarList, pParam);
}

// ---- Copies

void CKTControl::Copy(CKTControl* pControl, BOOL) {
  // Copies what defines the control and leaves out where it sits and its passing state: index,
  // parent, collection, rectangles, wrap, selection and pressed state. The rarely-used mark, the
  // built-in style and the ribbon group stay as they were too. A new field that should survive
  // Clone must be added here. The recursive argument is not used at this level.
  if (!pControl || pControl == this) return;
  m_nId = pControl->m_nId;
  // Linked through SetAction rather than assigned, so that the action is told of the copy and the
  // old action loses this control.
  SetAction(pControl->m_pAction);
  m_nTag = pControl->m_nTag;
  m_dwFlags = pControl->m_dwFlags;
  m_nType = pControl->m_nType;
  m_strCaption = pControl->m_strCaption;
  m_strShortcutText = pControl->m_strShortcutText;
  m_strShortcutTextAuto = pControl->m_strShortcutTextAuto;
  m_strTooltipText = pControl->m_strTooltipText;
  m_strDescriptionText = pControl->m_strDescriptionText;
  m_strParameter = pControl->m_strParameter;
  m_strKeyboardTip = pControl->m_strKeyboardTip;
  m_nCustomIconId = pControl->m_nCustomIconId;
  m_nIconId = pControl->m_nIconId;
  m_nHelpId = pControl->m_nHelpId;
  m_bTemporary = pControl->m_bTemporary;
  m_strCustomCaption = pControl->m_strCustomCaption;
  m_strCategory = pControl->m_strCategory;
  // The masked bits are 0x2E, so source flags of 0x23 arrive as 0x01: hidden by SetVisible is
  // kept, while wrapped and rarely used are dropped.
  m_dwHideFlags = pControl->m_dwHideFlags & ~static_cast<DWORD>(KT_HIDE_LAYOUT_BITS);
  m_bDefaultItem = pControl->m_bDefaultItem;
  m_bEnabled = pControl->m_bEnabled;
  m_nChecked = pControl->m_nChecked;
  m_nCustomStyle = pControl->m_nCustomStyle;
  m_nStyle = pControl->m_nStyle;
  // The copy is never narrower than this class's customise minimum, so its width can differ from
  // the source's.
  m_nWidth = std::max(pControl->m_nWidth, GetCustomizeMinWidth());
  m_nHeight = pControl->m_nHeight;
  m_szIcon = pControl->m_szIcon;
  m_bBeginGroup = pControl->m_bBeginGroup;
  m_bCloseSubMenuOnClick = pControl->m_bCloseSubMenuOnClick;
  m_nExecuteOnPressInterval = pControl->m_nExecuteOnPressInterval;
  m_mapDocTemplatesAssigned.Copy(pControl->m_mapDocTemplatesAssigned);
  m_mapDocTemplatesExcluded.Copy(pControl->m_mapDocTemplatesExcluded);
  // Comes last, so that an override sees all the copied fields.
  OnCaptionChanged();
}

BOOL CKTControl::Compare(CKTControl* pOther) {
  // Enabled and check state, tag, height, shortcut texts and category are not compared, so
  // differences in them go unnoticed. The icon is compared by its effective id, so a change in the
  // linked action can make two controls differ.
  if (!pOther) return FALSE;
  // The own style fields: the style a bar gives its automatic controls is
  // not the control's, and a baseline copy has no bar.
  return m_nStyle == pOther->m_nStyle && m_nCustomStyle == pOther->m_nCustomStyle && m_nType == pOther->m_nType && m_nId == pOther->m_nId &&
         m_dwFlags == pOther->m_dwFlags && !m_bBeginGroup == !pOther->m_bBeginGroup &&
         GetIconId() == pOther->GetIconId() && m_strCaption == pOther->m_strCaption &&
         m_strTooltipText == pOther->m_strTooltipText && m_strDescriptionText == pOther->m_strDescriptionText &&
         m_strCustomCaption == pOther->m_strCustomCaption && m_nCustomStyle == pOther->m_nCustomStyle &&
         m_strParameter == pOther->m_strParameter &&
         (m_dwHideFlags & KT_HIDE_CUSTOMIZE) == (pOther->m_dwHideFlags & KT_HIDE_CUSTOMIZE) &&
         m_nWidth == pOther->m_nWidth;
}

CKTControl* CKTControl::Clone(BOOL bRecursive) {
  // Creates an object of the most derived class, which must therefore support dynamic creation;
  // otherwise CreateObject gives null and so does Clone.
  CObject* pObject = GetRuntimeClass()->CreateObject();
  CKTControl* pClone = pObject && pObject->IsKindOf(RUNTIME_CLASS(CKTControl)) ? static_cast<CKTControl*>(pObject)
                                                                                 : nullptr;
  if (!pClone) {
    // Reached with null or with an object of a foreign class; deleting null does nothing.
    delete pObject;
    return nullptr;
  }
  // The virtual Copy lets a derived class add its own fields.
  pClone->Copy(this, bRecursive);
  return pClone;
}

// ---- The command map

BOOL CKTControl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Both code and id must match; a message with just one of them goes on to the command target's
  // normal routing.
  if (nCode == KT_CONTROL_REDRAW_CODE && nID == KT_CONTROL_REDRAW_ID) {
    RedrawParent(FALSE);
    return TRUE;
  }
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
