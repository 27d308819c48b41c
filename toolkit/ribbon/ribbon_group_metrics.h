// The numbers the group layout reads from the ribbon, gathered once per use.
#pragma once

class CKTRibbonBar;

struct KTRibbonGroupMetrics {
  int nCaptionHeight = 0;  // the group caption band
  int nSpacing = 0;        // between groups
  int nRowHeight = 22;     // one control row
  int nGroupsHeight = 0;   // the groups band
  int nButtonHeight = 22;  // the ribbon's button height
  int nLargeWidth = 32;    // the width of a large image
};

KTRibbonGroupMetrics KTGetRibbonGroupMetrics(const CKTRibbonBar* pRibbonBar);
