// Filling any command bar from a list of command ids or from an RT_TOOLBAR
// resource (a WORD version, image width, image height and item count, then
// the items' command ids, 0 for a separator).
#include <algorithm>
#include <vector>

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/image_manager.h"

namespace {

// The header words of an RT_TOOLBAR resource.
struct ToolBarResourceHeader {
  // The four words are 8 bytes and must keep this order, because the header is copied straight
  // from the resource bytes.
  WORD wVersion;
  WORD wWidth;
  WORD wHeight;
  WORD wItemCount;
};
// The icon width a toolbar resource does not change.
constexpr int kDefaultIconWidth = 16;

}  // namespace

BOOL CKTCommandBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
  // The old controls go before anything is checked, so each failure below leaves an empty bar, and
  // so does id 0.
  m_pControls->RemoveAll();
  if (nIDResource == 0) return FALSE;
  HINSTANCE hInstance = AfxGetResourceHandle();
  HRSRC hResource = ::FindResourceA(hInstance, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR);
  if (!hResource) return FALSE;
  HGLOBAL hData = ::LoadResource(hInstance, hResource);
  if (!hData) return FALSE;
  const DWORD dwSize = ::SizeofResource(hInstance, hResource);
  const BYTE* pData = static_cast<const BYTE*>(::LockResource(hData));
  if (!pData || dwSize < sizeof(ToolBarResourceHeader)) {
    ::FreeResource(hData);
    return FALSE;
  }
  ToolBarResourceHeader header;
  memcpy(&header, pData, sizeof(header));
  // A count the resource does not hold is cut to what it holds.
  const size_t nHeld = (dwSize - sizeof(header)) / sizeof(WORD);
  // A resource of 14 bytes holds (14 - 8) / 2 = 3 ids, so a stated count of 10 becomes 3 and
  // nothing past its end is read.
  const size_t nCount = std::min<size_t>(header.wItemCount, nHeld);
  std::vector<UINT> ids(nCount);
  for (size_t i = 0; i < nCount; ++i) {
    WORD wId;
    memcpy(&wId, pData + sizeof(header) + i * sizeof(WORD), sizeof(WORD));
    ids[i] = wId;
  }
  BOOL bResult = SetButtons(ids.data(), static_cast<int>(nCount));
  if (bLoadIcons) {
    const CSize szIcon(header.wWidth, header.wHeight);
    // Failing icons turn the result to FALSE, but the buttons already made stay on the bar.
    if (!GetImageManager()->SetIconsById(nIDResource, ids.data(), static_cast<int>(nCount), szIcon, 0))
      bResult = FALSE;
    // Only the width decides: a 16 by 15 image leaves the bar's icon size alone, while 24 by 24
    // sets it.
    if (header.wWidth != kDefaultIconWidth) SetIconSize(szIcon);
  }
  ::FreeResource(hData);
  return bResult;
}

BOOL CKTCommandBar::SetButtons(const UINT* pIds, int nCount) {
  // The messages to the site run foreign handlers that may release the bar. This reference keeps
  // it alive until the loop is done.
  CKTSelfReference hold(this);
  m_pControls->RemoveAll();
  CWnd* pSite = GetSite();
  const HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  BOOL bBeginGroup = FALSE;
  for (int i = 0; pIds && i < nCount; ++i) {
    if (pIds[i] == 0) {
      // A separator creates no control but marks the next one. In 100, 0, 0, 200 the control 200
      // begins one group, and a trailing 0 has no effect.
      bBeginGroup = TRUE;
      continue;
    }
    KT_CONTROL_CREATE_REQUEST request;
    request.nId = static_cast<int>(pIds[i]);
    request.bFromButtonList = TRUE;
    // The index counts list entries including separators, so in 100, 0, 200 the last button is
    // announced with index 2.
    request.nIndex = i;
    request.pCommandBar = this;
    request.strCaption = m_strTitle;
    request.nType = ktControlButton;
    CKTControl* pControl = nullptr;
    // The site can supply a finished control by answering nonzero with pControl set. Otherwise the
    // request, as the site left it, tells which type, id and style to create.
    if (hWndSite && ::SendMessage(hWndSite, WM_KT_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request)) != 0) {
      if (request.pControl) pControl = m_pControls->AddControl(request.pControl, request.nId);
    }
    if (!pControl) {
      pControl = m_pControls->AddByType(request.nType, request.nId);
      // An entry that cannot be created is skipped. A pending group mark is kept for the next
      // control.
      if (!pControl) continue;
      if (request.nStyle != pControl->GetOwnStyle()) {
        pControl->SetStyle(request.nStyle);
        DelayLayout();
      }
      if (request.nType == ktControlPopup) pControl->SetIconId(request.nId);
    }
    if (bBeginGroup) pControl->SetBeginGroup(TRUE);
    bBeginGroup = FALSE;
    // The site's window is tested again because its handler may have destroyed it during the first
    // message.
    if (hWndSite && ::IsWindow(hWndSite)) {
      request.pControl = pControl;
      ::SendMessage(hWndSite, WM_KT_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&request));
    }
  }
  return TRUE;
}
