// The property page's template and window: caption and size read from the
// template through the bounded template parser, the window created from a
// copy whose style makes it a hidden child control, and the size floor of
// the resize pass.
#include "toolkit/tabs/property_page.h"

#include <cstring>

#include "platform/afx/afx_state.h"
#include "platform/controls/dialog.h"
#include "platform/base/codepage.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/mathapi.h"
#include "platform/resources/resources.h"
#include "toolkit/tabs/property_sheet.h"

IMPLEMENT_DYNCREATE(CKTPropertyPage, CPropertyPage)

namespace {

constexpr UINT kPageResizeFlags = ResizeFlagNoGripper | ResizeFlagNoClipChildren;
constexpr DWORD kPageRecordSize = 48;
constexpr int kLineUnits = 5;
// Of the template's style the page keeps these and adds the others.
constexpr DWORD kKeptStyles = WS_CLIPCHILDREN | DS_SETFONT | DS_LOCALEDIT | DS_FIXEDSYS;
// WS_VISIBLE is in neither set, so the page starts hidden, and a template's WS_POPUP or WS_CAPTION
// drops out. DS_SETFONT has to survive from the template because it tells whether font data
// follows the header.
constexpr DWORD kPageStyles = WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
// Where the style sits in a standard and an extended template.
constexpr size_t kStyleOffset = 0;
// An extended template begins with a version and a signature of 2 bytes each, then a help id and
// an extended style of 4 each: 2 + 2 + 4 + 4 = 12.
constexpr size_t kExStyleOffset = 12;
// The bound for an in-memory template whose length nobody gave.
constexpr size_t kUnknownTemplateBytes = size_t{1} << 20;

// GBK from a 16-bit string.
CString Narrow(const std::u16string& text) {
  // A length of 0 makes WideCharToMultiByte fail, so empty text returns early.
  if (text.empty()) return CString();
  // The first call only measures. With an explicit length neither call counts or writes a
  // terminator; ReleaseBuffer(n) adds it.
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  CString out;
  if (n > 0) {
    LPSTR p = out.GetBuffer(n);
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), p, n, nullptr, nullptr);
    out.ReleaseBuffer(n);
  }
  return out;
}

}  // namespace

namespace kttabs {

CSize SystemDialogUnits(int cx, int cy) {
  const LONG units = ::GetDialogBaseUnits();
  // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
  // height. With base units of 8 x 16, 5 x 5 units give 10 x 10 pixels.
  return CSize(::MulDiv(cx, LOWORD(units), 4), ::MulDiv(cy, HIWORD(units), 8));
}

}  // namespace kttabs

CKTPropertyPage::CKTPropertyPage() : CKTResize(this, kPageResizeFlags) { CommonInit(); }

CKTPropertyPage::CKTPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption, kPageRecordSize), CKTResize(this, kPageResizeFlags) {
  CommonInit();
}

CKTPropertyPage::CKTPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption)
    : CPropertyPage(lpszTemplateName, nIDCaption, kPageRecordSize), CKTResize(this, kPageResizeFlags) {
  CommonInit();
}

CKTPropertyPage::~CKTPropertyPage() {
  // The resize part goes first: its grip and items refer to the window.
  RemoveAllControls();
}

void CKTPropertyPage::CommonInit() { m_szLine = kttabs::SystemDialogUnits(kLineUnits, kLineUnits); }

void CKTPropertyPage::DoDataExchange(CDataExchange*) {}

void CKTPropertyPage::SetCaption(LPCSTR lpszCaption) {
  m_strCaption = lpszCaption;
  // Points into the buffer of m_strCaption, so whoever changes that string must set the title
  // again. PSP_USETITLE also stops LoadTemplateInfo from replacing the caption.
  m_psp.pszTitle = m_strCaption;
  m_psp.dwFlags |= PSP_USETITLE;
}

void CKTPropertyPage::SetTemplate(const void* pTemplate, size_t nBytes) {
  m_psp.dwFlags |= PSP_DLGINDIRECT;
  // Only the pointer is stored. A length of 0 makes LoadTemplate find the size by parsing.
  m_psp.pResource = static_cast<LPCDLGTEMPLATE>(pTemplate);
  m_nTemplateBytes = nBytes;
}

BOOL CKTPropertyPage::LoadTemplate(HGLOBAL& hTemplate, HINSTANCE& hInstance) {
  hTemplate = nullptr;
  hInstance = AfxGetInstanceHandle();
  const void* pSource = nullptr;
  size_t nBytes = 0;
  HGLOBAL hResource = nullptr;
  // An in-memory template wins over a resource, and the module returned with it is the
  // application's instance instead of the resource module.
  if ((m_psp.dwFlags & PSP_DLGINDIRECT) && m_psp.pResource) {
    pSource = m_psp.pResource;
    nBytes = m_nTemplateBytes;
    if (nBytes == 0) {
      // No length given: as long as the parser finds it.
      platform::res::DialogTemplate t;
      if (!platform::res::ParseDialogTemplate(pSource, kUnknownTemplateBytes, &t)) return FALSE;
      nBytes = t.size;
    }
  } else {
    hInstance = AfxGetResourceHandle();
    if (!hInstance) return FALSE;
    HRSRC hInfo = ::FindResourceA(hInstance, m_psp.pszTemplate, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!hInfo) return FALSE;
    hResource = ::LoadResource(hInstance, hInfo);
    if (!hResource) return FALSE;
    pSource = ::LockResource(hResource);
    nBytes = ::SizeofResource(hInstance, hInfo);
  }
  if (pSource && nBytes > 0) {
    // The copy gives CreatePage memory it may write the style into, which a loaded resource does
    // not offer. An empty source leaves the handle null and the result FALSE.
    hTemplate = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (void* p = hTemplate ? ::GlobalLock(hTemplate) : nullptr) {
      memcpy(p, pSource, nBytes);
      ::GlobalUnlock(hTemplate);
    }
  }
  if (hResource) ::FreeResource(hResource);
  return hTemplate != nullptr;
}

BOOL CKTPropertyPage::LoadTemplateInfo() {
  HGLOBAL hTemplate = nullptr;
  HINSTANCE hInstance = nullptr;
  if (!LoadTemplate(hTemplate, hInstance)) return FALSE;
  const void* p = ::GlobalLock(hTemplate);
  platform::res::DialogTemplate t;
  const BOOL bParsed = p && platform::res::ParseDialogTemplate(p, ::GlobalSize(hTemplate), &t);
  if (bParsed) {
    m_szLine = kttabs::SystemDialogUnits(kLineUnits, kLineUnits);
    if (!(m_psp.dwFlags & PSP_USETITLE)) m_strCaption = Narrow(t.title);
    // An estimate made before any window exists; CreatePage replaces it with the window's real
    // size.
    m_szPage = platform::TemplateSizeInPixels(t);
  }
  ::GlobalUnlock(hTemplate);
  ::GlobalFree(hTemplate);
  return bParsed;
}

BOOL CKTPropertyPage::CreatePage(CWnd* pParentWnd) {
  // A repeated call is harmless: the existing window is kept.
  if (m_hWnd) return TRUE;
  HGLOBAL hTemplate = nullptr;
  HINSTANCE hInstance = nullptr;
  if (!LoadTemplate(hTemplate, hInstance)) return FALSE;
  auto* p = static_cast<BYTE*>(::GlobalLock(hTemplate));
  const size_t nBytes = ::GlobalSize(hTemplate);
  platform::res::DialogTemplate t;
  BOOL bResult = FALSE;
  if (p && platform::res::ParseDialogTemplate(p, nBytes, &t)) {
    const DWORD dwStyle = (t.style & kKeptStyles) | kPageStyles;
    // Patches the copy only, so the source template keeps its own style and can be loaded again.
    memcpy(p + (t.extended ? kExStyleOffset : kStyleOffset), &dwStyle, sizeof dwStyle);
    bResult = CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(p), pParentWnd, nullptr, hInstance);
    if (bResult) {
      CRect rc;
      GetWindowRect(rc);
      // From here on the created size is the floor that AdjustSize applies. OnInitDialog has
      // already run inside CreateIndirect, when m_bCreated was still FALSE.
      m_szPage = rc.Size();
      m_bCreated = TRUE;
    }
  }
  ::GlobalUnlock(hTemplate);
  ::GlobalFree(hTemplate);
  return bResult;
}

void CKTPropertyPage::EndDialog(int nID) {
  // The page is a child window, so the request to close goes to the sheet. FromHandlePermanent
  // yields null for a parent without a lasting CWnd object, and then nothing happens, as with a
  // parent of another class.
  CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  if (pParent && pParent->IsKindOf(RUNTIME_CLASS(CKTPropertySheet)))
    static_cast<CKTPropertySheet*>(pParent)->EndSheet(nID);
}

BOOL CKTPropertyPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Runs after the base class, when the template's controls exist.
  CKTResize::Init();
  return TRUE;
}

void CKTPropertyPage::AdjustSize(CSize& size) {
  // Each direction has its own floor: a page of 300 x 200 in a window of 250 x 400 is laid out at
  // 300 x 400.
  if (size.cx < m_szPage.cx) size.cx = m_szPage.cx;
  if (size.cy < m_szPage.cy) size.cy = m_szPage.cy;
}

LRESULT CKTPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

void CKTPropertyPage::OnSize(UINT nType, int cx, int cy) {
  CPropertyPage::OnSize(nType, cx, cy);
  // The bars come before the layout, because showing or hiding one changes the client area.
  UpdateBars();
  CKTResize::Size();
}

// Without a sheet the result is 0, the same value as ktPageBorderNone.
int CKTPropertyPage::SheetBorderStyle() const { return m_pSheet ? m_pSheet->GetPageBorderStyle() : 0; }
