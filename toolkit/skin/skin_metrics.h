// The system metrics, the non-client fonts and the 31 system colours as the
// loaded skin sees them. Each schema owns one; RefreshMetrics computes it
// after a skin is loaded and whenever the apply options change. The skin's
// colours always apply; its caption heights, scroll-bar sizes and fonts only
// with the manager's metrics option. All GDI objects here belong to the
// metrics.
#pragma once

#include "platform/afx/afx_gdi.h"
#include "platform/base/wintypes.h"
#include "toolkit/skin/skin_vocabulary.h"

class CKTSkinManagerSchema;

class CKTSkinManagerMetrics {
 public:
  explicit CKTSkinManagerMetrics(CKTSkinManagerSchema* schema);
  virtual ~CKTSkinManagerMetrics();
  CKTSkinManagerMetrics(const CKTSkinManagerMetrics&) = delete;
  CKTSkinManagerMetrics& operator=(const CKTSkinManagerMetrics&) = delete;

  virtual void RefreshMetrics();

  // The colour of system colour index 0 to 30; 0 for any other index.
  COLORREF GetColor(int index) const;
  // The brush of a colour index, or null.
  HBRUSH GetBrush(int index) const;
  // TRUE for the brushes these metrics own (they must not be deleted by
  // anyone else).
  BOOL IsMetricsObject(HGDIOBJ object) const;
  // Deletes a handle that is not null and clears it.
  static void DeleteMetricsObject(HGDIOBJ& object);

  // The colour the skin falls back to for an index it does not give.
  static COLORREF DefaultColor(int index);

  CFont m_fntCaption;
  CFont m_fntMenu;
  CFont m_fntSmallCaption;
  CKTSkinManagerSchema* m_pSchema;  // owner, not referenced
  HBRUSH m_brushFace = nullptr;     // COLOR_BTNFACE
  HBRUSH m_brushWindow = nullptr;   // COLOR_WINDOW
  // The property pages' pattern from the TAB class's body image, made on
  // first use and released when the metrics refresh.
  HBRUSH m_brushPage = nullptr;
  COLORREF m_clrLight = 0;          // COLOR_3DLIGHT
  COLORREF m_clrHighlight = 0;      // COLOR_BTNHIGHLIGHT
  COLORREF m_clrShadow = 0;         // COLOR_BTNSHADOW
  COLORREF m_clrDarkShadow = 0;     // COLOR_3DDKSHADOW
  // (COLORREF)-1 until refreshed: the skin gives none.
  COLORREF m_clrColors[kSkinSysColorCount];
  HBRUSH m_brushColors[kSkinSysColorCount] = {};
  int m_nBorderMultiplier = 1;  // the system's sizing-border setting
  int m_cxBorder = 0;
  int m_cyBorder = 0;
  int m_cxEdge = 0;
  int m_cyEdge = 0;
  int m_cxHScroll = 0;  // horizontal scroll arrow width
  int m_cyHScroll = 0;  // horizontal scroll bar height
  int m_cxVScroll = 0;  // vertical scroll bar width
  int m_cyVScroll = 0;  // vertical scroll arrow height
  int m_cyCaption = 0;
  int m_cySmallCaption = 0;
  int m_cySystemCaption = 0;  // always the system's
  int m_cySystemSmallCaption = 0;
  int m_cxSystemVScroll = 0;
  // Set while RefreshMetrics runs: the metric replacements answer the
  // system's values meanwhile.
  BOOL m_bRefreshing = FALSE;

 protected:
  void RefreshFonts();
  void RefreshSizes();
  void ApplySkinSizesAndFonts(int sysMetricsCode);
  void RefreshColors(int sysMetricsCode);
};
