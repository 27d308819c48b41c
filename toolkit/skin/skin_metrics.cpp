// The skin metrics: system values, the skin's overrides of them under the
// metrics option, and the skin's 31 colours with their brushes.
#include "toolkit/skin/skin_metrics.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_schema_internal.h"

namespace {

// The colours the skin falls back to, by system colour index.
constexpr COLORREF kDefaultColors[kSkinSysColorCount] = {
    RGB(192, 192, 192),  // 0 scroll bar
    RGB(58, 110, 165),   // 1 desktop
    RGB(0, 0, 128),      // 2 active caption
    RGB(128, 128, 128),  // 3 inactive caption
    RGB(192, 192, 192),  // 4 menu
    RGB(255, 255, 255),  // 5 window
    RGB(0, 0, 0),        // 6 window frame
    RGB(0, 0, 0),        // 7 menu text
    RGB(0, 0, 0),        // 8 window text
    RGB(255, 255, 255),  // 9 caption text
    RGB(192, 192, 192),  // 10 active border
    RGB(192, 192, 192),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(0, 0, 128),      // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(192, 192, 192),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(192, 192, 192),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(0, 0, 0),        // 21 3-D dark shadow
    RGB(223, 223, 223),  // 22 3-D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(180, 180, 180),  // 25 alternate button face
    RGB(0, 0, 255),      // 26 hot tracking
    RGB(16, 132, 208),   // 27 active caption gradient
    RGB(181, 181, 181),  // 28 inactive caption gradient
    RGB(0, 0, 128),      // 29 menu highlight
    RGB(192, 192, 192),  // 30 menu bar
};

// The metrics' own objects are deleted by the platform's DeleteObject: the
// skin's replacement refuses to delete them for everyone else.
BOOL DeleteOwnObject(HGDIOBJ object) {
  return KTSkinOriginal<BOOL (*)(HGDIOBJ)>("GDI32.DLL", "DeleteObject")(object);
}

void DeleteBrush(HBRUSH& brush) {
  if (!brush) return;
  DeleteOwnObject(brush);
  brush = nullptr;
}

bool CreateFontFrom(CFont& font, const LOGFONT& lf) {
  font.DeleteObject();
  return font.CreateFontIndirect(&lf) != FALSE;
}

}  // namespace

CKTSkinManagerMetrics::CKTSkinManagerMetrics(CKTSkinManagerSchema* schema) : m_pSchema(schema) {
  for (COLORREF& c : m_clrColors) c = (COLORREF)-1;
}

CKTSkinManagerMetrics::~CKTSkinManagerMetrics() {
  for (HBRUSH& brush : m_brushColors) DeleteBrush(brush);
  DeleteBrush(m_brushFace);
  DeleteBrush(m_brushWindow);
  DeleteBrush(m_brushPage);
}

COLORREF CKTSkinManagerMetrics::DefaultColor(int index) {
  return index >= 0 && index < kSkinSysColorCount ? kDefaultColors[index] : 0;
}

COLORREF CKTSkinManagerMetrics::GetColor(int index) const {
  return index >= 0 && index < kSkinSysColorCount ? m_clrColors[index] : 0;
}

HBRUSH CKTSkinManagerMetrics::GetBrush(int index) const {
  return index >= 0 && index < kSkinSysColorCount ? m_brushColors[index] : nullptr;
}

BOOL CKTSkinManagerMetrics::IsMetricsObject(HGDIOBJ object) const {
  if (!object || GetObjectType(object) != OBJ_BRUSH) return FALSE;
  if (object == m_brushFace || object == m_brushWindow || object == m_brushPage) return TRUE;
  for (HBRUSH brush : m_brushColors)
    if (object == brush) return TRUE;
  return FALSE;
}

void CKTSkinManagerMetrics::DeleteMetricsObject(HGDIOBJ& object) {
  if (!object) return;
  DeleteOwnObject(object);
  object = nullptr;
}

void CKTSkinManagerMetrics::RefreshMetrics() {
  DeleteBrush(m_brushPage);
  if (!m_pSchema) {
    // Without a skin the colours are the system's.
    for (int i = 0; i < kSkinSysColorCount; ++i) {
      m_clrColors[i] = GetSysColor(i);
      DeleteBrush(m_brushColors[i]);
    }
    return;
  }
  m_bRefreshing = TRUE;
  const int sysMetrics = CKTSkinManagerSchema::GetClassCode("SYSMETRICS");
  RefreshFonts();
  RefreshSizes();
  CKTSkinManager* manager = m_pSchema->GetManager();
  if (manager && (manager->GetApplyOptions() & KTSkinMetrics)) ApplySkinSizesAndFonts(sysMetrics);
  RefreshColors(sysMetrics);
  m_bRefreshing = FALSE;
}

void CKTSkinManagerMetrics::RefreshFonts() {
  NONCLIENTMETRICSA ncm;
  std::memset(&ncm, 0, sizeof ncm);
  ncm.cbSize = sizeof ncm;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return;
  CreateFontFrom(m_fntCaption, ncm.lfCaptionFont);
  CreateFontFrom(m_fntSmallCaption, ncm.lfSmCaptionFont);
  CreateFontFrom(m_fntMenu, ncm.lfMenuFont);
}

void CKTSkinManagerMetrics::RefreshSizes() {
  m_nBorderMultiplier = 1;
  SystemParametersInfoA(SPI_GETBORDER, 0, &m_nBorderMultiplier, 0);
  m_cxBorder = GetSystemMetrics(SM_CXBORDER);
  m_cyBorder = GetSystemMetrics(SM_CYBORDER);
  m_cxEdge = GetSystemMetrics(SM_CXEDGE);
  m_cyEdge = GetSystemMetrics(SM_CYEDGE);
  m_cxHScroll = GetSystemMetrics(SM_CXHSCROLL);
  m_cyHScroll = GetSystemMetrics(SM_CYHSCROLL);
  m_cxVScroll = m_cxSystemVScroll = GetSystemMetrics(SM_CXVSCROLL);
  m_cyVScroll = GetSystemMetrics(SM_CYVSCROLL);
  m_cyCaption = m_cySystemCaption = GetSystemMetrics(SM_CYCAPTION);
  m_cySmallCaption = m_cySystemSmallCaption = GetSystemMetrics(SM_CYSMCAPTION);
}

void CKTSkinManagerMetrics::ApplySkinSizesAndFonts(int sysMetrics) {
  // A caption height the skin lacks stays the system's; either way one
  // pixel more.
  m_pSchema->GetIntProperty(sysMetrics, 0, 0, TMT_CAPTIONBARHEIGHT, m_cyCaption);
  m_pSchema->GetIntProperty(sysMetrics, 0, 0, TMT_SMCAPTIONBARHEIGHT, m_cySmallCaption);
  m_cyCaption = skin_schema::AddClamped(m_cyCaption, 1);
  m_cySmallCaption = skin_schema::AddClamped(m_cySmallCaption, 1);
  int value = 0;
  if (m_pSchema->GetIntProperty(sysMetrics, 0, 0, TMT_SCROLLBARWIDTH, value) == S_OK && value > 0)
    m_cxVScroll = m_cxHScroll = value;
  if (m_pSchema->GetIntProperty(sysMetrics, 0, 0, TMT_SCROLLBARHEIGHT, value) == S_OK && value > 0)
    m_cyVScroll = m_cyHScroll = value;
  LOGFONT lf;
  if (m_pSchema->GetFontProperty(sysMetrics, 0, 0, TMT_CAPTIONFONT, lf) == S_OK) CreateFontFrom(m_fntCaption, lf);
  if (m_pSchema->GetFontProperty(sysMetrics, 0, 0, TMT_SMALLCAPTIONFONT, lf) == S_OK)
    CreateFontFrom(m_fntSmallCaption, lf);
  if (m_pSchema->GetFontProperty(sysMetrics, 0, 0, TMT_MENUFONT, lf) == S_OK) CreateFontFrom(m_fntMenu, lf);
}

void CKTSkinManagerMetrics::RefreshColors(int sysMetrics) {
  CKTSkinManager* manager = m_pSchema->GetManager();
  for (int i = 0; i < kSkinSysColorCount; ++i) {
    COLORREF c = 0;
    if (m_pSchema->GetColorProperty(sysMetrics, 0, 0, kSkinSysColorFirst + i, c) != S_OK) {
      c = kDefaultColors[i];
      if (manager) manager->ApplyColorFilter(c);
    }
    if (c != m_clrColors[i] || !m_brushColors[i]) {
      DeleteBrush(m_brushColors[i]);
      m_brushColors[i] = CreateSolidBrush(c);
    }
    m_clrColors[i] = c;
  }
  m_clrLight = m_clrColors[COLOR_3DLIGHT];
  m_clrHighlight = m_clrColors[COLOR_BTNHIGHLIGHT];
  m_clrShadow = m_clrColors[COLOR_BTNSHADOW];
  m_clrDarkShadow = m_clrColors[COLOR_3DDKSHADOW];
  DeleteBrush(m_brushFace);
  DeleteBrush(m_brushWindow);
  m_brushFace = CreateSolidBrush(m_clrColors[COLOR_BTNFACE]);
  m_brushWindow = CreateSolidBrush(m_clrColors[COLOR_WINDOW]);
}
