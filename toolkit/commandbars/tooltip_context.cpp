// The tooltip context's construction, its settings and getters, the window
// each kind gets, and the tool records hosts fill in from their hit tests.
#include <cstdlib>
#include <cstring>

#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/commandbars/tooltip_kinds.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"

namespace {

// The text colour of the resource-image look.
constexpr COLORREF kResourceLookTextColor = RGB(76, 76, 76);

// Both fonts of a description: the normal one and the bold one for titles.
void MakeFonts(const LOGFONT& lf, CFont& normal, CFont& bold) {
  // Works on a copy because the two fonts differ only in weight. Each old font is deleted first,
  // since a CFont must not hold a handle when a new one is created in it.
  LOGFONT copy = lf;
  normal.DeleteObject();
  copy.lfWeight = FW_NORMAL;
  normal.CreateFontIndirect(&copy);
  bold.DeleteObject();
  copy.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&copy);
}

}  // namespace

CKTToolTipContext* CKTToolTipContext::m_pModuleContext = nullptr;

CKTToolTipContext::CKTToolTipContext()
    : m_dwComCtlVersion(GetComCtlVersion()), m_nMaxTipWidth(::GetSystemMetrics(SM_CXSCREEN) / 2), m_rcMargin(0, 0, 0, 0) {
  memset(&m_lastTool, 0, sizeof(m_lastTool));
  // The status font of the non-client metrics, in the resource language's
  // character set.
  NONCLIENTMETRICS ncm;
  memset(&ncm, 0, sizeof(ncm));
  ncm.cbSize = sizeof(ncm);
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  LOGFONT lf = ncm.lfStatusFont;
  lf.lfCharSet = GetResourceManager()->GetCharSet();
  MakeFonts(lf, m_fntNormal, m_fntBold);
}

CKTToolTipContext::~CKTToolTipContext() {
  DeleteToolTip();
  // The module filter would otherwise call a deleted object; with null it falls back to the class
  // library's filter. Another context may have installed itself since, and that one must stay.
  if (m_pModuleContext == this) m_pModuleContext = nullptr;
}

// ---- The window object

CWnd* CKTToolTipContext::CreateToolTip(CWnd* /*pOwner*/) {
  // Kinds 2 and 5 share one class and differ by the style flags that SetStyle gives them.
  switch (m_nStyle) {
    case kindOwnerDrawn:
    case kindResourceLook:
      return new CKTToolTipContextToolTip(this);
    case kindRichText:
      return new CRichEditToolTip(this);
    case kindThemeGradient:
      return new CLunaToolTip(this);
    case kindHtml:
      return new CHTMLToolTip(this);
    case kindMarkup:
      return new CMarkupToolTip(this);
    default:
      // Standard, balloon and unknown kinds share this class; CreateToolTipWindow adds TTS_BALLOON
      // for the balloon.
      return new CStandardToolTip;
  }
}

void CKTToolTipContext::DeleteToolTip() {
  if (!m_pToolTip) return;
  CWnd* pToolTip = m_pToolTip;
  // Cleared before the window is destroyed, so a call that comes back into the context meanwhile
  // finds no tooltip rather than a dying one.
  m_pToolTip = nullptr;
  if (pToolTip->GetSafeHwnd()) pToolTip->DestroyWindow();
  delete pToolTip;
}

void CKTToolTipContext::DestroyToolTipWindow() {
  // The next mouse move finds the object without a handle, creates the window and configures it
  // again; m_lastTool is zeroed then, because a new window knows no tools.
  if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
}

void CKTToolTipContext::SetToolTipWindow(CWnd* pToolTip) {
  // Without this test, setting the current window again would delete the very object being kept.
  // Any other window passed in becomes owned by the context.
  if (pToolTip == m_pToolTip) return;
  DeleteToolTip();
  m_pToolTip = pToolTip;
}

INT_PTR CKTToolTipContext::OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pTI) {
  return pWnd ? pWnd->OnToolHitTest(point, pTI) : -1;
}

// ---- Kind and style flags

BOOL CKTToolTipContext::IsBalloonStyleSupported() const { return m_dwComCtlVersion >= kComCtlVersion580; }

void CKTToolTipContext::SetStyle(int nStyle) {
  if (nStyle == m_nStyle) return;
  if (nStyle == kindBalloon && !IsBalloonStyleSupported()) return;
  m_nStyle = nStyle;
  // The kind decides the class of the window object, so it goes even if the flag changes below
  // have no effect, as from standard to HTML.
  DeleteToolTip();
  const DWORD dwOwnerDrawn = KT_TTS_RAISEDBORDER | KT_TTS_NOCLASSSHADOW;
  // The kind's bits are passed for removal and added back only if wanted. Going from kind 2 to
  // kind 5, flags of 0x3002 become 0x0002 here and 0x4002 after the next call.
  ModifyToolTipStyle(dwOwnerDrawn, nStyle == kindOwnerDrawn ? dwOwnerDrawn : 0);
  ModifyToolTipStyle(KT_TTS_RESOURCELOOK, nStyle == kindResourceLook ? KT_TTS_RESOURCELOOK : 0);
}

void CKTToolTipContext::ModifyToolTipStyle(DWORD dwRemove, DWORD dwAdd) {
  // Removal comes first, so a bit named in both arguments ends up set.
  DWORD dwStyle = (m_dwToolTipStyle & ~dwRemove) | dwAdd;
  if (dwStyle == m_dwToolTipStyle) return;
  m_dwToolTipStyle = dwStyle;
  DeleteToolTip();
}

void CKTToolTipContext::ShowTitleAndDescription(BOOL bShowTitleAndDescription, int nTitleIcon) {
  // No window is replaced here: the filter reads these values as it handles mouse moves, so they
  // apply from the next new tool.
  m_bShowTitleAndDescription = bShowTitleAndDescription;
  m_nTitleIcon = nTitleIcon;
}

void CKTToolTipContext::ShowImage(BOOL bShowImage, int nImageBase, int nImageWidth) {
  m_bShowImage = bShowImage;
  // The image id is this base plus the hit tool id: base 100 and hit 3 ask for image 103.
  m_nImageBase = nImageBase;
  m_nImageWidth = nImageWidth;
  DeleteToolTip();
}

// ---- Look

void CKTToolTipContext::SetMaxTipWidth(int nWidth) {
  m_nMaxTipWidth = nWidth;
  // The width is sent only when a window is configured after creation, so the present handle has
  // to go for it to take effect.
  DestroyToolTipWindow();
}

void CKTToolTipContext::SetTipBkColor(COLORREF clr) {
  m_clrBack = clr;
  DestroyToolTipWindow();
}

void CKTToolTipContext::SetTipTextColor(COLORREF clr) {
  m_clrText = clr;
  DestroyToolTipWindow();
}

COLORREF CKTToolTipContext::GetTipBkColor() const {
  // A colour of -1 means none was set, and ConfigureToolTipWindow then sends the window no colour
  // message.
  return m_clrBack != (COLORREF)-1 ? m_clrBack : ToolkitColor(COLOR_INFOBK);
}

COLORREF CKTToolTipContext::GetTipTextColor() const {
  if (m_clrText != (COLORREF)-1) return m_clrText;
  return (m_dwToolTipStyle & KT_TTS_RESOURCELOOK) ? kResourceLookTextColor : ToolkitColor(COLOR_INFOTEXT);
}

void CKTToolTipContext::SetMargin(LPCRECT lprc) {
  if (!lprc) return;
  m_rcMargin = *lprc;
  DestroyToolTipWindow();
}

void CKTToolTipContext::SetDelayTime(DWORD dwDuration, int nTime) {
  switch (dwDuration) {
    case TTDT_RESHOW:
      m_nReshowDelay = nTime;
      break;
    case TTDT_AUTOPOP:
      m_nAutopopDelay = nTime;
      break;
    case TTDT_INITIAL:
      m_nInitialDelay = nTime;
      break;
    default:
      // Any other duration code, TTDT_AUTOMATIC included, changes nothing and leaves the window
      // alone.
      return;
  }
  DestroyToolTipWindow();
}

void CKTToolTipContext::SetFont(const LOGFONT* pLogFont) {
  if (!pLogFont) return;
  MakeFonts(*pLogFont, m_fntNormal, m_fntBold);
  DestroyToolTipWindow();
}

void CKTToolTipContext::SetFont(CFont* pFont) {
  LOGFONT lf;
  // Only the font's description is taken, so the caller's CFont need not outlive this call.
  if (!pFont || !pFont->GetSafeHandle() || !pFont->GetLogFont(&lf)) return;
  SetFont(&lf);
}

// ---- Tool records

BOOL CKTToolTipContext::IsHeapText(LPCSTR lpszText) {
  // This judges the pointer value, not where the memory came from, so a string literal passes as
  // well. FreeText must therefore get only pointers that came from DuplicateText.
  return lpszText && lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(lpszText);
}

LPSTR CKTToolTipContext::DuplicateText(LPCSTR lpszText) {
  if (!IsHeapText(lpszText)) return const_cast<LPSTR>(lpszText);
  size_t nLength = strlen(lpszText);
  LPSTR lpszCopy = static_cast<LPSTR>(malloc(nLength + 1));
  // The extra byte carries the terminator: "Open" takes 5 bytes. If the allocation fails, the
  // result is null and the record simply has no text.
  if (lpszCopy) memcpy(lpszCopy, lpszText, nLength + 1);
  return lpszCopy;
}

void CKTToolTipContext::FreeText(LPSTR lpszText) {
  if (IsHeapText(lpszText)) free(lpszText);
}

void CKTToolTipContext::FreeTexts(TOOLINFO& ti, CKTToolTipExtension& ext) {
  FreeText(ti.lpszText);
  // Each pointer is cleared after its text is freed, so a second call on the same record frees
  // nothing.
  ti.lpszText = nullptr;
  FreeText(ext.pszDescription);
  ext.pszDescription = nullptr;
  FreeText(ext.pszTitle);
  ext.pszTitle = nullptr;
}

void CKTToolTipContext::FillInToolInfo(TOOLINFO* pTI, HWND hWnd, CRect rc, UINT_PTR nID, LPCSTR lpszText) {
  if (!pTI || pTI->cbSize < TTTOOLINFOA_V1_SIZE) return;
  pTI->hwnd = hWnd;
  pTI->uId = nID;
  pTI->rect = rc;
  // The old text pointer is overwritten without being freed, so the record should arrive without a
  // heap text; the filter zeroes it before each hit test.
  pTI->lpszText = DuplicateText(lpszText);
}

void CKTToolTipContext::FillInToolInfoEx(TOOLINFO* pTI, HWND hWnd, CRect rc, UINT_PTR nID, LPCSTR lpszText,
                                         LPCSTR lpszTitle, LPCSTR lpszDescription, CKTImageManager* pImageManager) {
  if (!pTI || pTI->cbSize < TTTOOLINFOA_V1_SIZE) return;
  FillInToolInfo(pTI, hWnd, rc, nID, lpszText);
  // The shorter record ends before lParam, so the size is tested before that field is read.
  if (pTI->cbSize != TTTOOLINFOA_V2_SIZE || !pTI->lParam) return;
  auto* pExt = reinterpret_cast<CKTToolTipExtension*>(pTI->lParam);
  // Title and description are stored together or not at all. IsHeapText comes before each
  // dereference because a resource id or the callback marker is not a readable address.
  if (IsHeapText(lpszTitle) && *lpszTitle && IsHeapText(lpszDescription) && *lpszDescription) {
    pExt->pszTitle = DuplicateText(lpszTitle);
    pExt->pszDescription = DuplicateText(lpszDescription);
  }
  // The pointer is stored even without a title, and FreeTexts does not release it.
  pExt->pImageManager = pImageManager;
}
