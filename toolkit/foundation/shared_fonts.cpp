#include "toolkit/foundation/shared_fonts.h"

#include <cstring>

#include "platform/base/mbcs.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"

CKTAuxData::CKTAuxData() {
  hcurDragNone = hcurDragCopy = hcurDragMove = hcurHand = hcurHSplitBar = hcurVSplitBar = hcurMove = nullptr;
  CKTSystemVersion* version = GetSystemVersion();
  bWin95 = version->IsWin95();
  bWin98 = version->IsWin98();
  bWinNT4 = version->IsWinNT4();
  bWin2K = version->IsWin2000();
  bWinXP = version->IsWinXP();
  nComCtlVersion = GetComCtlVersion();
  UpdateSysColors();
  UpdateSysMetrics();
  LoadSysCursors();
  UpdateSysFonts(nullptr, nullptr);
}

CKTAuxData::~CKTAuxData() { FreeSysFonts(); }

CKTAuxData* GetAuxData() {
  static CKTAuxData* data = new CKTAuxData;
  return data;
}

void CKTAuxData::UpdateSysColors() {
  RefreshToolkitColors();
  static const int kIndices[20] = {15, 16, 21, 20, 22, 18, 17, 13, 14, 4, 7, 5, 6, 8, 2, 3, 27, 28, 9, 19};
  COLORREF* colors = &clr3DFace;
  CKTColorManager* manager = GetColorManager();
  for (int i = 0; i < 20; ++i) colors[i] = manager->GetColor(kIndices[i]);
  for (int i = 0; i < 20; ++i) clrDerived[i] = manager->GetColor(30 + i);
}

void CKTAuxData::UpdateSysMetrics() {
  cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
  cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
  cxSize = 18;
  cySize = 18;
  cxHThumb = ::GetSystemMetrics(SM_CXHTHUMB);
  cyVThumb = ::GetSystemMetrics(SM_CYVTHUMB);
  cyMenuItem = ::GetSystemMetrics(SM_CYMENU);
}

BOOL CKTAuxData::LoadSysCursors() {
  CKTResourceManager* resources = GetResourceManager();
  if (!(hcurDragNone = resources->LoadCursor(KT_IDC_DRAG_NONE))) return FALSE;
  if (!(hcurDragCopy = resources->LoadCursor(KT_IDC_DRAG_COPY))) return FALSE;
  if (!(hcurDragMove = resources->LoadCursor(KT_IDC_DRAG_MOVE))) return FALSE;
  hcurHand = ::LoadCursorA(nullptr, IDC_HAND);
  if (!hcurHand && !(hcurHand = resources->LoadCursor(KT_IDC_HAND))) return FALSE;
  if (!(hcurHSplitBar = resources->LoadCursor(KT_IDC_SPLIT_HORZ))) return FALSE;
  if (!(hcurVSplitBar = resources->LoadCursor(KT_IDC_SPLIT_VERT))) return FALSE;
  if (!(hcurMove = ::LoadCursorA(nullptr, IDC_SIZEALL))) return FALSE;
  return TRUE;
}

void CKTAuxData::SetResourceModule(HMODULE hModule) {
  GetResourceManager()->SetResourceModule(hModule);
  LoadSysCursors();
}

BOOL CKTAuxData::FontExists(LPCSTR lpszFaceName) { return ::FontExists(lpszFaceName); }

BOOL CKTAuxData::CreateFont(const LOGFONT& lfSource, CFont* pFont, long lfWeight, BYTE lfUnderline,
                            long lfOrientation, long lfEscapement) {
  pFont->DeleteObject();
  LOGFONT lf = lfSource;
  if (lfWeight != -1) lf.lfWeight = lfWeight;
  if (lfUnderline != 0xFF) lf.lfUnderline = lfUnderline;
  if (lfOrientation != -1) lf.lfOrientation = lfOrientation;
  if (lfEscapement != -1) lf.lfEscapement = lfEscapement;
  return pFont->Attach(::CreateFontIndirectA(&lf));
}

void CKTAuxData::FreeSysFonts() {
  for (CFont* f : {&font, &fontBold, &fontULine, &fontVert, &fontVertBold, &fontIconTitle, &fontIconTitleBold,
                   &fontMarlettIcon, &fontStatus, &fontSmCaption})
    f->DeleteObject();
}

namespace {

void SetFace(LOGFONT& lf, LPCSTR lpszFace) {
  strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace

BOOL CKTAuxData::UpdateSysFonts(LPCSTR lpszFaceName, LPCSTR lpszVertFaceName) {
  FreeSysFonts();
  NONCLIENTMETRICSA ncm;
  memset(&ncm, 0, sizeof(ncm));
  ncm.cbSize = 340;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);

  LOGFONT lf = ncm.lfMenuFont;
  BYTE nMenuCharSet = lf.lfCharSet;
  lf.lfCharSet = GetResourceManager()->GetCharSet();

  BOOL bFaceGiven = lpszFaceName && *lpszFaceName && FontExists(lpszFaceName);
  if (bFaceGiven) {
    SetFace(lf, lpszFaceName);
  } else if (!lpszFaceName && bUseTahoma && nMenuCharSet <= 2 && FontExists("Tahoma")) {
    SetFace(lf, "Tahoma");
  }

  if (!CreateFont(lf, &font)) return FALSE;
  if (!CreateFont(lf, &fontBold, FW_BOLD)) return FALSE;
  if (!CreateFont(lf, &fontULine, -1, 1)) return FALSE;

  LOGFONT lfVert = lf;
  if (lpszVertFaceName && *lpszVertFaceName && FontExists(lpszVertFaceName)) {
    SetFace(lfVert, lpszVertFaceName);
  } else if (_stricmp(ncm.lfMenuFont.lfFaceName, "Tahoma") != 0 && FontExists("Arial")) {
    SetFace(lfVert, "Arial");
  }
  if (!CreateFont(lfVert, &fontVert, -1, 0xFF, 900, 2700)) return FALSE;
  if (!CreateFont(lfVert, &fontVertBold, FW_BOLD, 0xFF, 900, 2700)) return FALSE;

  LOGFONT lfIcon{};
  GetIconTitleLogFont(&lfIcon);
  if (!CreateFont(lfIcon, &fontIconTitle)) return FALSE;
  if (!CreateFont(lfIcon, &fontIconTitleBold, FW_BOLD)) return FALSE;

  LOGFONT lfStatus = ncm.lfStatusFont;
  LOGFONT lfSmCaption = ncm.lfSmCaptionFont;
  if (bFaceGiven) {
    SetFace(lfStatus, lpszFaceName);
    SetFace(lfSmCaption, lpszFaceName);
  }

  LOGFONT lfMarlett{};
  lfMarlett.lfHeight = lfIcon.lfHeight;
  lfMarlett.lfCharSet = SYMBOL_CHARSET;
  SetFace(lfMarlett, "Marlett");
  if (!CreateFont(lfMarlett, &fontMarlettIcon)) return FALSE;
  if (!CreateFont(lfStatus, &fontStatus)) return FALSE;
  if (!CreateFont(lfSmCaption, &fontSmCaption)) return FALSE;
  return TRUE;
}

BOOL CKTAuxData::UseTahomaFont(BOOL bUseTahomaFont) {
  bUseTahoma = bUseTahomaFont;
  return UpdateSysFonts(nullptr, nullptr);
}

BOOL CKTAuxData::SetMenuFont(CFont* pFont, CFont* pFontVert) {
  if (pFont && pFont->GetSafeHandle()) {
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    if (!CreateFont(lf, &font) || !CreateFont(lf, &fontBold, FW_BOLD) || !CreateFont(lf, &fontULine, -1, 1) ||
        !CreateFont(lf, &fontStatus))
      return FALSE;
  }
  if (pFontVert && pFontVert->GetSafeHandle()) {
    LOGFONT lf{};
    pFontVert->GetLogFont(&lf);
    if (!CreateFont(lf, &fontVert) || !CreateFont(lf, &fontVertBold, FW_BOLD)) return FALSE;
  }
  return TRUE;
}

CString GetToolkitVersion(BOOL bShort) {
  CString text;
  text.Format(bShort ? "%d.%02d" : "Brisel Toolkit v%d.%02d", 15, 0);
  return text;
}
