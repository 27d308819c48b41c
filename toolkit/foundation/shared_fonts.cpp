/*
 * Holds the colours, metrics, cursors and fonts that the toolkit shares, in one object that
 * GetAuxData makes on first use. The constructor loads the groups in turn, and each loading method
 * can run again later to replace its own group. Fonts are derived in UpdateSysFonts from the
 * system's menu, status, small-caption and icon-title fonts; SetMenuFont can then replace some of
 * them.
 */
#include "toolkit/foundation/shared_fonts.h"

#include <cstring>

#include "platform/base/mbcs.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"

CKTAuxData::CKTAuxData() {
  // Cleared first because LoadSysCursors stops at its first failure and leaves the later handles
  // untouched.
  cursorDragNone = cursorDragCopy = cursorDragMove = cursorHand = cursorSplitHorizontal =
      cursorSplitVertical = cursorMove = nullptr;
  CKTSystemVersion* version = GetSystemVersion();
  isWin95 = version->IsWin95();
  isWin98 = version->IsWin98();
  isWinNT4 = version->IsWinNT4();
  isWin2000 = version->IsWin2000();
  isWinXP = version->IsWinXP();
  commonControlsVersion = GetComCtlVersion();
  UpdateSysColors();
  UpdateSysMetrics();
  LoadSysCursors();
  UpdateSysFonts(nullptr, nullptr);
}

CKTAuxData::~CKTAuxData() { FreeSysFonts(); }

CKTAuxData* GetAuxData() {
  // Built on the first call and not deleted at exit, so the pointer stays valid for the life of
  // the program.
  static CKTAuxData* data = new CKTAuxData;
  return data;
}

void CKTAuxData::UpdateSysColors() {
  RefreshToolkitColors();
  static const struct {
    COLORREF CKTAuxData::*field;
    int index;
  } kColors[] = {
      {&CKTAuxData::colorFace, 15},
      {&CKTAuxData::colorShadow, 16},
      {&CKTAuxData::colorDarkShadow, 21},
      {&CKTAuxData::colorHighlightEdge, 20},
      {&CKTAuxData::colorLightEdge, 22},
      {&CKTAuxData::colorButtonText, 18},
      {&CKTAuxData::colorGrayText, 17},
      {&CKTAuxData::colorSelection, 13},
      {&CKTAuxData::colorSelectionText, 14},
      {&CKTAuxData::colorMenu, 4},
      {&CKTAuxData::colorMenuText, 7},
      {&CKTAuxData::colorWindow, 5},
      {&CKTAuxData::colorWindowFrame, 6},
      {&CKTAuxData::colorWindowText, 8},
      {&CKTAuxData::colorActiveCaption, 2},
      {&CKTAuxData::colorInactiveCaption, 3},
      {&CKTAuxData::colorActiveCaptionEnd, 27},
      {&CKTAuxData::colorInactiveCaptionEnd, 28},
      {&CKTAuxData::colorActiveCaptionText, 9},
      {&CKTAuxData::colorInactiveCaptionText, 19},
  };
  CKTColorManager* manager = GetColorManager();
  for (const auto& c : kColors) this->*c.field = manager->GetColor(c.index);
  for (int i = 0; i < 20; ++i) colorDerived[i] = manager->GetColor(30 + i);
}

void CKTAuxData::UpdateSysMetrics() {
  smallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
  smallIconHeight = ::GetSystemMetrics(SM_CYSMICON);
  buttonWidth = 18;
  buttonHeight = 18;
  hScrollThumbWidth = ::GetSystemMetrics(SM_CXHTHUMB);
  vScrollThumbHeight = ::GetSystemMetrics(SM_CYVTHUMB);
  menuBarHeight = ::GetSystemMetrics(SM_CYMENU);
}

BOOL CKTAuxData::LoadSysCursors() {
  CKTResourceManager* resources = GetResourceManager();
  if (!(cursorDragNone = resources->LoadCursor(KT_CURSOR_DRAG_NONE))) return FALSE;
  if (!(cursorDragCopy = resources->LoadCursor(KT_CURSOR_DRAG_COPY))) return FALSE;
  if (!(cursorDragMove = resources->LoadCursor(KT_CURSOR_DRAG_MOVE))) return FALSE;
  cursorHand = ::LoadCursorA(nullptr, IDC_HAND);
  // The system's hand is preferred; older Windows has no IDC_HAND, and there the resource steps
  // in.
  if (!cursorHand && !(cursorHand = resources->LoadCursor(KT_CURSOR_HAND))) return FALSE;
  if (!(cursorSplitHorizontal = resources->LoadCursor(KT_CURSOR_SPLIT_HORIZONTAL))) return FALSE;
  if (!(cursorSplitVertical = resources->LoadCursor(KT_CURSOR_SPLIT_VERTICAL))) return FALSE;
  if (!(cursorMove = ::LoadCursorA(nullptr, IDC_SIZEALL))) return FALSE;
  return TRUE;
}

void CKTAuxData::SetResourceModule(HMODULE hModule) {
  GetResourceManager()->SetResourceModule(hModule);
  LoadSysCursors();
}

BOOL CKTAuxData::FontExists(LPCSTR lpszFaceName) { return ::FontExists(lpszFaceName); }

BOOL CKTAuxData::CreateFont(const LOGFONT& lfSource, CFont* pFont, long lfWeight, BYTE lfUnderline,
                            long lfOrientation, long lfEscapement) {
  // The old handle goes first, since Attach expects an empty CFont; a failed creation therefore
  // leaves the font empty. A value of -1, or 0xFF for the underline, keeps what lfSource has.
  pFont->DeleteObject();
  LOGFONT lf = lfSource;
  if (lfWeight != -1) lf.lfWeight = lfWeight;
  if (lfUnderline != 0xFF) lf.lfUnderline = lfUnderline;
  if (lfOrientation != -1) lf.lfOrientation = lfOrientation;
  if (lfEscapement != -1) lf.lfEscapement = lfEscapement;
  return pFont->Attach(::CreateFontIndirectA(&lf));
}

void CKTAuxData::FreeSysFonts() {
  for (CFont* f : {&fontNormal, &fontBold, &fontUnderline, &fontVertical, &fontVerticalBold, &fontIconTitle,
                   &fontIconTitleBold, &fontMarlett, &fontStatus, &fontSmallCaption})
    f->DeleteObject();
}

namespace {

void SetFace(LOGFONT& lf, LPCSTR lpszFace) {
  // Longer names are cut to 31 characters. strncpy writes no terminator then, so it is set by
  // hand.
  strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

}  // namespace

BOOL CKTAuxData::UpdateSysFonts(LPCSTR lpszFaceName, LPCSTR lpszVertFaceName) {
  FreeSysFonts();
  NONCLIENTMETRICSA ncm;
  memset(&ncm, 0, sizeof(ncm));
  // The size covers the members up to lfMessageFont: 24 + 5 * 60 + 2 * 8 = 340. Systems that do
  // not know the later iPaddedBorderWidth refuse a larger size.
  ncm.cbSize = 340;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0);

  LOGFONT lf = ncm.lfMenuFont;
  // Kept before the next line overwrites it: the Tahoma test needs the character set of the
  // system's menu font.
  BYTE nMenuCharSet = lf.lfCharSet;
  lf.lfCharSet = GetResourceManager()->GetCharSet();

  // Tahoma is tried only when no name was passed at all. A name that is empty or not installed
  // leaves the system's menu face in place.
  BOOL bFaceGiven = lpszFaceName && *lpszFaceName && FontExists(lpszFaceName);
  if (bFaceGiven) {
    SetFace(lf, lpszFaceName);
  } else if (!lpszFaceName && preferTahoma && nMenuCharSet <= 2 && FontExists("Tahoma")) {
    SetFace(lf, "Tahoma");
  }

  if (!CreateFont(lf, &fontNormal)) return FALSE;
  if (!CreateFont(lf, &fontBold, FW_BOLD)) return FALSE;
  if (!CreateFont(lf, &fontUnderline, -1, 1)) return FALSE;

  // Starts from the horizontal font with the face chosen above. Without a usable vertical name,
  // Arial takes over unless the system's menu font is Tahoma.
  LOGFONT lfVert = lf;
  if (lpszVertFaceName && *lpszVertFaceName && FontExists(lpszVertFaceName)) {
    SetFace(lfVert, lpszVertFaceName);
  } else if (_stricmp(ncm.lfMenuFont.lfFaceName, "Tahoma") != 0 && FontExists("Arial")) {
    SetFace(lfVert, "Arial");
  }
  // Orientation is passed before escapement. Both count tenths of a degree, so an escapement of
  // 2700 runs the text from top to bottom.
  if (!CreateFont(lfVert, &fontVertical, -1, 0xFF, 900, 2700)) return FALSE;
  if (!CreateFont(lfVert, &fontVerticalBold, FW_BOLD, 0xFF, 900, 2700)) return FALSE;

  LOGFONT lfIcon{};
  GetIconTitleLogFont(&lfIcon);
  if (!CreateFont(lfIcon, &fontIconTitle)) return FALSE;
  if (!CreateFont(lfIcon, &fontIconTitleBold, FW_BOLD)) return FALSE;

  LOGFONT lfStatus = ncm.lfStatusFont;
  LOGFONT lfSmCaption = ncm.lfSmCaptionFont;
  // A given face reaches these two fonts as well; the Tahoma preference does not.
  if (bFaceGiven) {
    SetFace(lfStatus, lpszFaceName);
    SetFace(lfSmCaption, lpszFaceName);
  }

  LOGFONT lfMarlett{};
  lfMarlett.lfHeight = lfIcon.lfHeight;
  lfMarlett.lfCharSet = SYMBOL_CHARSET;
  SetFace(lfMarlett, "Marlett");
  if (!CreateFont(lfMarlett, &fontMarlett)) return FALSE;
  if (!CreateFont(lfStatus, &fontStatus)) return FALSE;
  if (!CreateFont(lfSmCaption, &fontSmallCaption)) return FALSE;
  return TRUE;
}

BOOL CKTAuxData::UseTahomaFont(BOOL bUseTahomaFont) {
  preferTahoma = bUseTahomaFont;
  // Rebuilding with null names also discards faces passed earlier and fonts set through
  // SetMenuFont.
  return UpdateSysFonts(nullptr, nullptr);
}

BOOL CKTAuxData::SetMenuFont(CFont* pFont, CFont* pFontVert) {
  if (pFont && pFont->GetSafeHandle()) {
    LOGFONT lf{};
    // The description is read before CreateFont deletes a font, so pFont may be fontNormal itself.
    pFont->GetLogFont(&lf);
    if (!CreateFont(lf, &fontNormal) || !CreateFont(lf, &fontBold, FW_BOLD) ||
        !CreateFont(lf, &fontUnderline, -1, 1) || !CreateFont(lf, &fontStatus))
      return FALSE;
  }
  if (pFontVert && pFontVert->GetSafeHandle()) {
    LOGFONT lf{};
    pFontVert->GetLogFont(&lf);
    // Unlike in UpdateSysFonts no rotation is added, so pFontVert has to bring its own escapement.
    if (!CreateFont(lf, &fontVertical) || !CreateFont(lf, &fontVerticalBold, FW_BOLD)) return FALSE;
  }
  return TRUE;
}

CString GetToolkitVersion(BOOL bShort) {
  CString text;
  text.Format(bShort ? "%d.%02d" : "Brisel Toolkit v%d.%02d", 15, 0);
  return text;
}
