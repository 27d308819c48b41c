// The edit control's text and hint, its properties, the window's visibility,
// comparing, copying and the saved keys.
#include <cstring>

#include "platform/controls/richedit.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_edit_internal.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

// Holds the state of an edit box on a command bar and keeps it usable whether or not the box has a
// window. Text goes through GetRawText and SetRawText, which keep a cache beside the window; a
// hint is ordinary text in that window, recognised by comparison, and GetEditText and SetEditText
// translate between it and an empty value. The property setters store a member and then either
// message an open window or leave a flag that SetRect acts on at the next layout. Leaving the bar
// destroys the window but keeps its object, which SetRect can give a window again.
KT_IMPLEMENT_SERIAL(CKTControlEdit, CKTControl)

namespace {
constexpr int kDefaultWidth = 100;
// Schemas after which each key is saved.
constexpr UINT kSchemaLabel = 5;
constexpr UINT kSchemaReadOnly = 7;
constexpr UINT kSchemaHint = 8;
constexpr UINT kSchemaEditStyle = 16;
constexpr UINT kSchemaSpin = 18;
constexpr UINT kSchemaTextLimit = 34;
constexpr UINT kSchemaIcon = 36;
constexpr UINT kSchemaBuddy = 37;
}  // namespace

CKTControlEdit::CKTControlEdit() {
  m_nType = ktControlEdit;
  m_nWidth = kDefaultWidth;
  EnableAutomation();
}

CKTControlEdit::~CKTControlEdit() {
  // The lock is counted in the thread's mouse manager, so a control that goes away while editing
  // must give its own lock back.
  if (m_bMouseLocked) LockMouse(FALSE);
  DestroyEditCtrl();
  delete m_pEdit;
  m_pEdit = nullptr;
}

CKTControlEditCtrl* CKTControlEdit::CreateEditCtrl() { return new CKTControlEditCtrl; }

CKTControlEditCtrl* CKTControlEdit::EnsureEditCtrl() {
  if (!m_pEdit) {
    // Only the object is made here; SetRect creates its window. An override of CreateEditCtrl may
    // return null, which SetRect handles by storing the rectangle alone.
    m_pEdit = CreateEditCtrl();
    if (m_pEdit) m_pEdit->m_pControl = this;
  }
  return m_pEdit;
}

void CKTControlEdit::DestroyEditCtrl() {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
}

// ---- Text and hint

CString CKTControlEdit::GetRawText() {
  // The window is read only while the dirty flag is set; otherwise, and whenever there is no
  // window, the cache answers.
  if (m_pEdit && m_pEdit->GetSafeHwnd() && m_bTextDirty) {
    m_pEdit->GetWindowText(m_strTextCache);
    m_bTextDirty = FALSE;
  }
  return m_strTextCache;
}

void CKTControlEdit::SetRawText(const CString& strText) {
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    CString strWindow;
    m_pEdit->GetWindowText(strWindow);
    // An identical text is not written again, so the window is left undisturbed.
    if (std::strcmp(strWindow, strText) != 0) m_pEdit->SetEditText(strText);
  }
  // The cache and flag are set after the window has been written, so the new text stands whatever
  // the write did to them.
  m_strTextCache = strText;
  m_bTextDirty = FALSE;
}

CString CKTControlEdit::GetEditHint() const {
  if (!m_strEditHint.IsEmpty()) return m_strEditHint;
  return m_pAction ? m_pAction->GetEditHint() : CString();
}

BOOL CKTControlEdit::IsHintShowing() {
  const CString strHint = GetEditHint();
  return !strHint.IsEmpty() && GetRawText() == strHint;
}

CString CKTControlEdit::GetEditText() {
  const CString strRaw = GetRawText();
  // The comparison is by content alone: with the hint "Search", a box that holds "Search" reads as
  // empty, even if the user typed it.
  return strRaw == GetEditHint() ? CString() : strRaw;
}

void CKTControlEdit::SetEditText(const CString& strText) {
  SetRawText(strText.IsEmpty() ? GetEditHint() : strText);
}

void CKTControlEdit::SetEditHint(const CString& strHint) {
  // The old hint must go while m_strEditHint still holds it, because IsHintShowing compares with
  // the current hint. With "Find" showing and "Search" coming in, the box is emptied here and
  // filled with "Search" below; in the other order "Find" would stay as real text. Text such as
  // "abc" passes through untouched.
  if (IsHintShowing()) SetRawText(CString());
  m_strEditHint = strHint;
  const CString strEffective = GetEditHint();
  if (GetRawText().IsEmpty() && !strEffective.IsEmpty()) SetRawText(strEffective);
}

// ---- Properties

void CKTControlEdit::SetReadOnly(BOOL bReadOnly) {
  // The member is kept as well as the message sent, since SetRect applies it to a window created
  // later.
  m_bReadOnly = bReadOnly;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SendMessage(EM_SETREADONLY, bReadOnly ? TRUE : FALSE);
}

void CKTControlEdit::SetTextLimit(int nLimit) {
  m_nTextLimit = nLimit;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) m_pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nLimit));
}

void CKTControlEdit::SetEditStyle(DWORD dwStyle) {
  m_dwEditStyle = dwStyle;
  // Without a window the stored style is enough, because SetRect passes it to CreateEdit.
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    m_bRecreate = TRUE;
    DelayLayout();
  }
}

void CKTControlEdit::EnableShellAutoComplete(DWORD dwFlags) {
  m_dwShellAutoCompleteFlags = dwFlags;
  ApplyShellAutoComplete();
}

void CKTControlEdit::ApplyShellAutoComplete() {
  // SetRect calls this again after creating a window, so flags set before there was one still take
  // effect.
  if (!m_dwShellAutoCompleteFlags || !HasOwnWindow()) return;
  // The shell's completion where the system has it; without it the flags
  // only stay for saving and copying.
  using ShellAutoCompleteFn = HRESULT(WINAPI*)(HWND, DWORD);
  HMODULE hShell = ::LoadLibraryA("shlwapi.dll");
  if (!hShell) return;
  if (FARPROC pfn = ::GetProcAddress(hShell, "SHAutoComplete"))
    reinterpret_cast<ShellAutoCompleteFn>(reinterpret_cast<void (*)()>(pfn))(m_pEdit->m_hWnd,
                                                                             m_dwShellAutoCompleteFlags);
  ::FreeLibrary(hShell);
}

void CKTControlEdit::ShowLabel(BOOL bHasLabel) {
  if (m_bHasLabel == bHasLabel) return;
  // No relayout flag is needed here: if the label's width changes, SetLabelWidth sets it.
  m_bHasLabel = bHasLabel;
  DelayLayout();
}

void CKTControlEdit::ShowSpinButtons(BOOL bShow) {
  if (m_bShowSpinButtons == bShow) return;
  m_bShowSpinButtons = bShow;
  // The bar may hand back the same rectangle, and SetRect skips an unchanged one unless this flag
  // is set; the room at the right would then stay as it was.
  m_bRelayout = TRUE;
  DelayLayout();
}

void CKTControlEdit::SetEditIconId(int nId) {
  if (m_nEditIconId == nId) return;
  m_nEditIconId = nId;
  m_bRelayout = TRUE;
  DelayLayout();
}

void CKTControlEdit::SetBuddyButtonId(int nId) {
  if (m_nBuddyButtonId == nId) return;
  m_nBuddyButtonId = nId;
  m_bRelayout = TRUE;
  DelayLayout();
}

void CKTControlEdit::SetLabelWidth(int nWidth) {
  if (m_nLabelWidth == nWidth) return;
  m_nLabelWidth = nWidth;
  // No layout is requested, because the width arrives while the control is being measured; the
  // flag makes the coming SetRect move the window.
  m_bRelayout = TRUE;
}

void CKTControlEdit::GetCharFormat(CHARFORMAT2A* pFormat) {
  std::memset(pFormat, 0, sizeof(*pFormat));
  // Only the two colours are marked as valid, so applying the format leaves the font from SetRect
  // alone.
  pFormat->dwMask = CFM_COLOR | CFM_BACKCOLOR;
  const BOOL bGrey = !GetEnabled() || IsHintShowing();
  pFormat->crTextColor = ToolkitColor(bGrey ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  CKTPaintManager* pPaintManager = GetPaintManager();
  // The edit background is a palette entry or a colour (entries above 62
  // come back as they are).
  pFormat->crBackColor = pPaintManager ? pPaintManager->GetPaletteColor(static_cast<UINT>(pPaintManager->GetControlEditBackColor(this)))
                                       : ToolkitColor(COLOR_WINDOW);
}

// ---- The icon

void CKTControlEdit::AdjustIconRect(CRect& rc) {
  if (m_nEditIconId <= 0) return;
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
  // A 16 pixel wide icon moves the left edge by 16 + 2 = 18. An id without an image reserves no
  // room, matching DrawEditIcon, which then draws nothing.
  if (pIcon) rc.left += pIcon->GetWidth() + kKTEditIconGap;
}

void CKTControlEdit::DrawEditIcon(CDC* pDC, int x, int nTop, int, int nBottom) {
  if (m_nEditIconId <= 0 || !pDC) return;
  CKTImageManager* pImages = GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId)) : nullptr;
  if (!pIcon) return;
  const CSize sz(pIcon->GetWidth(), pIcon->GetHeight());
  // Centred between top and bottom: from 2 to 24 with a height of 16 gives (2 + 24 - 16) / 2 = 5,
  // which leaves 3 pixels above and below.
  const CPoint pt(x, (nTop + nBottom - sz.cy) / 2);
  pIcon->Draw(pDC, pt, GetEnabled() ? pIcon->GetNormalImage() : pIcon->GetDisabledImage(), sz);
}

// ---- Visibility

void CKTControlEdit::UpdateEditVisibility() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  // The window shows only while the control is in a collection, on a bar that has a window, and
  // visible itself. OnRemoved relies on the first condition to hide it.
  const BOOL bShow = m_pControls && m_pParent && IsVisible() && m_pParent->GetSafeHwnd();
  m_pEdit->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                            (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTControlEdit::SetHideFlags(DWORD dwFlags) {
  // OnCalcDynamicSize comes through here on each call, so without this return an unchanged state
  // would request another layout every time.
  if (dwFlags == m_dwHideFlags) return;
  m_dwHideFlags = dwFlags;
  UpdateEditVisibility();
  DelayLayout();
}

void CKTControlEdit::OnCalcDynamicSize(DWORD dwMode) {
  const BOOL bVertical = (dwMode & KT_LAYOUT_VERTDOCK) != 0;
  // Only the vertical bit changes and other reasons for hiding survive: 0x01 becomes 0x05 on a
  // vertical bar and 0x01 again afterwards.
  SetHideFlags(bVertical ? (m_dwHideFlags | kKTEditHideVertical) : (m_dwHideFlags & ~kKTEditHideVertical));
}

void CKTControlEdit::OnRemoved() {
  UpdateEditVisibility();
  // A control that still belongs to a collection keeps its window.
  if (!m_pControls) DestroyEditCtrl();
  CKTControl::OnRemoved();
}

void CKTControlEdit::SetParent(CKTCommandBar* pParent) {
  CKTControl::SetParent(pParent);
  // A move to another bar does not destroy the window here; SetRect notices the different parent
  // window and recreates it.
  if (!pParent) DestroyEditCtrl();
}

void CKTControlEdit::OnEnabledChanged() {
  if (!m_pEdit || !m_pEdit->GetSafeHwnd()) return;
  m_pEdit->EnableWindow(GetEnabled() ? TRUE : FALSE);
  // The text colour depends on the enabled state, so the format has to follow it.
  m_pEdit->UpdateCharFormat();
}

// Makes the next SetRect apply the font and colours again even if the rectangle stays the same.
void CKTControlEdit::OnThemeChanged() { m_bRelayout = TRUE; }

void CKTControlEdit::OnActionChanged(int nProperty) {
  CKTControl::OnActionChanged(nProperty);
  if (nProperty == ktActionVisible) UpdateEditVisibility();
  if (nProperty == ktActionEditHint) {
    // Second half of a hint change: OnActionChanging has emptied a box that showed the old hint,
    // so an empty box takes the new one here and typed text stays.
    const CString strHint = GetEditHint();
    if (GetRawText().IsEmpty() && !strHint.IsEmpty()) SetRawText(strHint);
  }
}

void CKTControlEdit::OnActionChanging(int nProperty) {
  // This must happen before the action changes, while the old hint can still be recognised.
  if (nProperty == ktActionEditHint && IsHintShowing()) SetRawText(CString());
}

BOOL CKTControlEdit::IsCaptionVisible() const {
  // On a popup the caption counts as visible even when it is empty; elsewhere an empty one never
  // does.
  if (m_pParent && m_pParent->GetType() == ktBarTypePopup) return TRUE;
  if (GetCaption().IsEmpty()) return FALSE;
  switch (GetStyle()) {
    case ktButtonCaption:
    case ktButtonIconAndCaption:
    case ktButtonLarge:
      return TRUE;
    default:
      return m_bHasLabel;
  }
}

// ---- Comparing, copying, saving

BOOL CKTControlEdit::Compare(CKTControl* pOther) {
  return CKTControl::Compare(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CKTControlEdit));
}

void CKTControlEdit::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControl::Copy(pControl, bRecursive);
  if (!pControl || pControl == this || !pControl->IsKindOf(RUNTIME_CLASS(CKTControlEdit))) return;
  CKTControlEdit* pSource = static_cast<CKTControlEdit*>(pControl);
  m_dwEditStyle = pSource->m_dwEditStyle;
  // Reading through GetEditText keeps a hint showing in the source from being copied as text.
  SetEditText(pSource->GetEditText());
  m_bHasLabel = pSource->m_bHasLabel;
  SetReadOnly(pSource->m_bReadOnly);
  // The source's own hint is copied, not the one from its action. Coming after the text, this call
  // also replaces an old hint that SetEditText may just have shown.
  SetEditHint(pSource->m_strEditHint);
  EnableShellAutoComplete(pSource->m_dwShellAutoCompleteFlags);
  m_bShowSpinButtons = pSource->m_bShowSpinButtons;
  m_nTextLimit = pSource->m_nTextLimit;
  m_nBuddyButtonId = pSource->m_nBuddyButtonId;
}

void CKTControlEdit::DoPropExchange(CKTPropExchange* pPX) {
  CKTControl::DoPropExchange(pPX);
  const UINT nSchema = pPX->GetSchema();
  // The locals start from the members: on saving they are the values written, and on loading a key
  // that the schema lacks leaves its member unchanged.
  BOOL bHasLabel = m_bHasLabel, bReadOnly = m_bReadOnly, bSpin = m_bShowSpinButtons;
  LONG nWidth = m_nWidth, nTextLimit = m_nTextLimit, nIcon = m_nEditIconId, nBuddy = m_nBuddyButtonId;
  CString strHint = m_strEditHint;
  DWORD dwAutoComplete = m_dwShellAutoCompleteFlags, dwStyle = m_dwEditStyle;
  if (nSchema > kSchemaLabel) {
    PX_Bool(pPX, "HasLabel", bHasLabel, FALSE);
    PX_Long(pPX, "Width", nWidth, 0);
  }
  if (nSchema > kSchemaReadOnly) PX_Bool(pPX, "ReadOnly", bReadOnly, FALSE);
  if (nSchema > kSchemaHint) {
    PX_String(pPX, "EditHint", strHint, "");
    PX_DWord(pPX, "ShellAutoCompleteFlags", dwAutoComplete, 0);
  }
  // The comparison is strict: schema 16 has no EditStyle key, 17 has one.
  if (nSchema > kSchemaEditStyle) PX_DWord(pPX, "EditStyle", dwStyle, 0);
  if (nSchema > kSchemaSpin) PX_Bool(pPX, "ShowSpinButtons", bSpin, FALSE);
  if (nSchema > kSchemaTextLimit) PX_Long(pPX, "TextLimit", nTextLimit, 0);
  if (nSchema > kSchemaIcon) PX_Long(pPX, "EditIconId", nIcon, 0);
  if (nSchema > kSchemaBuddy) PX_Long(pPX, "BuddyButtonId", nBuddy, 0);
  if (!pPX->IsLoading()) return;
  m_bHasLabel = bHasLabel;
  // The stored width comes from outside the program, so it passes through a bounding function
  // before use.
  m_nWidth = KTBoundStoredLength(nWidth);
  m_bReadOnly = bReadOnly;
  m_strEditHint = strHint;
  m_dwEditStyle = dwStyle;
  m_bShowSpinButtons = bSpin;
  m_nTextLimit = nTextLimit;
  m_nEditIconId = nIcon;
  m_nBuddyButtonId = nBuddy;
  EnableShellAutoComplete(dwAutoComplete);
}
