// CKTRibbonGroup: a captioned set of controls on a ribbon tab. The group's
// controls live in the controls collection of the bar that shows the tab
// (the ribbon bar, or a popup showing a copy of the group), where each group
// keeps its controls together right before its option button; the group
// holds one reference on each. Two controls of its own go with it: the
// option button in its caption band (CKTRibbonGroupOption) and the popup
// button that stands for the whole group once the layout collapsed it
// (CKTRibbonGroupControlPopup).
//
// CKTRibbonGroups is a tab's collection of groups. Its CalcLayout lays the
// groups out side by side in one band, making them narrower step by step
// when the band is too narrow (ribbon_group_layout.cpp,
// ribbon_group_reduce.cpp).
//
// Files: ribbon_group.cpp (the group's model and controls),
// ribbon_group_controls.cpp (the option and popup buttons),
// ribbon_groups.cpp (the collection and the settings exchange),
// ribbon_group_layout.cpp (the pass, columns, grouped rows, placement),
// ribbon_group_reduce.cpp (reduction and expansion).
#pragma once

#include <vector>

#include "toolkit/commandbars/control_button.h"
#include "toolkit/ribbon/ribbon_tab.h"

class CKTRibbonBar;
class CKTRibbonGroup;
class CKTRibbonGroups;

// The small button at the right of a group's caption band.
class CKTRibbonGroupOption : public CKTControlButton {
  DECLARE_SERIAL(CKTRibbonGroupOption)

 public:
  CKTRibbonGroupOption();
  // 15 × 14.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  CKTControl* Clone(BOOL bRecursive) override;
};

// The button a collapsed group shows; its popup shows the group's controls.
class CKTRibbonGroupControlPopup : public CKTControlPopup {
  DECLARE_SERIAL(CKTRibbonGroupControlPopup)

 public:
  explicit CKTRibbonGroupControlPopup(CKTRibbonGroup* pGroup = nullptr);

  // Hidden with an invisible action or a hide flag outside dwSkip; else
  // visible unless the shown group is invisible.
  BOOL IsVisible(DWORD dwSkip = 0) const override;
  // At least 42 (2 × text height − 3) and the two-line caption + 5 wide,
  // 3 control heights high.
  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  // The popup's copy; across ribbons the shown group is the other ribbon's
  // group of the same id.
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  // Opening pops up a bar for the shown group; closing ends its tracking.
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint) override {}
  CKTControl* Clone(BOOL bRecursive) override;

  CKTRibbonGroup* GetShownGroup() const { return m_pShownGroup; }
  void SetShownGroup(CKTRibbonGroup* pGroup) { m_pShownGroup = pGroup; }

 protected:
  CKTRibbonGroup* m_pShownGroup;  // not referenced
};

class CKTRibbonGroup : public CCmdTarget {
  DECLARE_SERIAL(CKTRibbonGroup)

 public:
  // The record of one control during a layout pass.
  struct LAYOUTITEM {
    CRect rcControl{0, 0, 0, 0};  // in the group's content, then on the bar
    CRect rcArea{0, 0, 0, 0};     // the group's area handed to the control
    CSize szControl{0, 0};        // the measured size
    BOOL bHidden = FALSE;         // not shown (a collapsed group)
    BOOL bRowStart = FALSE;       // begins a row (grouped rows)
    BOOL bBeginGroup = FALSE;
    BOOL bBlockStart = FALSE;     // begins a group, or Flags bit 0x80
    int nMeasuredStyle = 0;       // the effective style it was measured with
    CKTControl* pControl = nullptr;
    int nRunWidth = 0;            // grouped rows: widths to the end of its block

    void Init(CDC* pDC, CKTControl* pControl);
    // Measures again when the effective style changed.
    void UpdateSize(CDC* pDC);
    // Writes hide flag 2, the area, the rectangle and the row start.
    void Apply();
  };
  // The state of one pass, from OnBeforeCalcSize to OnAfterCalcSize.
  struct LAYOUTINFO {
    std::vector<LAYOUTITEM> items;
    int nCaptionWidth = 0;
    int nContentWidth = 0;
    BOOL bWasReduced = FALSE;
    int GetCount() const { return static_cast<int>(items.size()); }
  };

  CKTRibbonGroup();
  ~CKTRibbonGroup() override;

  // Id 1 with code -2 redraws the ribbon; the rest goes to the base.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // ---- Its virtual operations, in this order
  virtual void SetRect(int nLeft, int nTop, int nRight, int nBottom);
  virtual void Copy(CKTRibbonGroup* pSource);
  virtual void Draw(CDC* pDC, CRect rcClipBox);
  virtual void DoPropExchange(CKTPropExchange* pPX);
  virtual void RepositionControlsInRow(CDC* pDC);
  virtual void OnGroupAdded();
  virtual void OnGroupRemoved();
  virtual int GetCaptionWidth(CDC* pDC);
  virtual void OnBeforeCalcSize(CDC* pDC);
  virtual void OnAfterCalcSize();
  virtual int CalcWidth(CDC* pDC);
  virtual BOOL ReduceSize(int nLevel, int nOverflow);
  virtual BOOL ExpandSize(int nExtra);
  virtual void RepositionControls(int nWidth, int x, int y, const CRect& rcMargins);

  // ---- Model
  void SetID(int nId);
  int GetID() const { return m_nId; }
  int GetIconId() const { return m_nIconId; }
  void SetIconId(int nId) { m_nIconId = nId; }
  // A null text is ignored; a change delays the parent's layout.
  void SetCaption(LPCTSTR lpszCaption);
  CString GetCaption() const { return m_strCaption; }
  CKTRibbonTab* GetParentTab() const;
  CKTRibbonGroups* GetGroups() const { return m_pGroups; }
  void SetGroups(CKTRibbonGroups* pGroups) { m_pGroups = pGroups; }
  CKTCommandBar* GetParentBar() const { return m_pParentBar; }
  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  void SetBars(CKTCommandBar* pParentBar, CKTRibbonBar* pRibbonBar) {
    m_pParentBar = pParentBar;
    m_pRibbonBar = pRibbonBar;
  }
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int nIndex) { m_nIndex = nIndex; }
  CRect GetRect() const { return m_rcGroup; }
  CRect GetCaptionRect() const;
  BOOL IsReduced() const { return m_bReduced; }
  BOOL IsOptionButtonVisible() const { return m_bShowOptionButton && !m_bReduced; }
  void ShowOptionButton(BOOL bShow) { m_bShowOptionButton = bShow; }
  BOOL IsShowOptionButton() const { return m_bShowOptionButton; }
  BOOL IsHighlighted() const;
  // Visible, and on the ribbon itself its tab is the selected one.
  BOOL IsVisible() const;
  // A change re-derives the ribbon's hide flags and lays it out again.
  void SetVisible(BOOL bVisible);
  BOOL GetVisibleFlag() const { return m_bVisible; }
  BOOL IsControlsGrouping() const { return m_bControlsGrouping; }
  void SetControlsGrouping(BOOL bGrouping) { m_bControlsGrouping = bGrouping; }
  BOOL IsControlsCentering() const { return m_bControlsCentering; }
  void SetControlsCentering(BOOL bCentering) { m_bControlsCentering = bCentering; }
  int GetReductionLimit() const { return m_nReductionLimit; }
  void SetReductionLimit(int nLimit) { m_nReductionLimit = nLimit; }
  int GetRowsMode() const { return m_nRowsMode; }
  BOOL IsAlignLabels() const { return m_bAlignLabels; }
  void SetAlignLabels(BOOL bAlign) { m_bAlignLabels = bAlign; }
  CKTRibbonGroupOption* GetControlGroupOption() const { return m_pOptionButton; }
  CKTRibbonGroupControlPopup* GetControlGroupPopup() const { return m_pPopupControl; }
  LAYOUTINFO* GetLayoutInfo() const { return m_pLayoutInfo; }

  // ---- Controls (positions inside the group; out of range is the end)
  int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTControl* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrControls[nIndex] : nullptr;
  }
  CKTControl* Add(int nType, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1, BOOL bTemporary = FALSE);
  CKTControl* AddControl(CKTControl* pControl, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                         BOOL bTemporary = FALSE);
  CKTControl* InsertAt(CKTControl* pControl, int nBefore = -1);
  CKTControl* AddClone(CKTControl* pControl, int nBefore = -1, BOOL bRecursive = TRUE);
  void RemoveAt(int nIndex);
  void Remove(CKTControl* pControl);
  void RemoveAll();
  // The position in the group from the bar indexes, -1 for another's.
  int IndexOf(CKTControl* pControl) const;
  CKTControl* FindControl(int nType, int nId, BOOL bVisible = FALSE, BOOL bRecursive = FALSE) const;
  CKTControl* FindControl(int nId) const { return FindControl(0, nId, FALSE, FALSE); }
  // Between popup kinds the type changes in place; else a new control of
  // the type takes the old one's place. Returns the control in place.
  CKTControl* SetControlType(CKTControl* pControl, int nType);
  // Ids, 0 before a control that begins a group; the site may supply
  // controls (0x285E) and hears of each one added (0x285F).
  BOOL SetButtons(const UINT* pIds, int nCount);
  // A toolbar resource's ids, and with bLoadIcons its bitmap.
  BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);

 protected:
  // Links a control the bar's collection took: the list, a reference, the
  // group link and hide flag 0x80.
  CKTControl* Attach(CKTControl* pControl, int nBefore);
  // The bar index where a control at a group position goes.
  int BarIndexFor(int nBefore) const;
  // Sets hide flag 0x80 from the group's visibility.
  void SyncHidden(CKTControl* pControl) const;
  CKTControls* GetBarControls() const;

  // ---- Layout helpers (ribbon_group_layout.cpp)
  int CalcColumnsWidth(CDC* pDC);
  int CalcGroupedWidth(CDC* pDC);

 public:
  int WrapRows(int nLimit, BOOL bAllBreaks);
  int ArrangeRows();
  BOOL FitThreeRows();
  void CenterColumn(int nFirst, int nLast, int nHeight);
  void AlignLabelWidths();

 protected:
  BOOL m_bControlsCentering = FALSE;
  BOOL m_bControlsGrouping = FALSE;
  CString m_strCaption;
  int m_nIndex = -1;
  CKTRibbonGroups* m_pGroups = nullptr;    // the owning collection
  CRect m_rcGroup{0, 0, 0, 0};
  CArray<CKTControl*, CKTControl*> m_arrControls;  // one reference each
  CKTCommandBar* m_pParentBar = nullptr;
  CKTRibbonBar* m_pRibbonBar = nullptr;
  int m_nId = -1;
  int m_nIconId = -1;
  CKTRibbonGroupOption* m_pOptionButton;        // owned, referenced
  CKTRibbonGroupControlPopup* m_pPopupControl;  // owned, referenced
  BOOL m_bReduced = FALSE;
  BOOL m_bShowOptionButton = FALSE;
  BOOL m_bVisible = TRUE;
  int m_nReductionLimit = 4;
  int m_nRowsMode = 2;
  BOOL m_bAlignLabels = TRUE;
  LAYOUTINFO* m_pLayoutInfo = nullptr;  // during a pass
};

class CKTRibbonGroups : public CCmdTarget {
 public:
  CKTRibbonGroups() = default;
  ~CKTRibbonGroups() override { RemoveAll(); }

  int GetCount() const { return static_cast<int>(m_arrGroups.GetSize()); }
  CKTRibbonGroup* GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arrGroups[nIndex] : nullptr;
  }
  CKTRibbonGroup* InsertAt(int nIndex, CKTRibbonGroup* pGroup);
  // A new group with the caption and id, filled from a toolbar resource of
  // the id when there is one.
  CKTRibbonGroup* InsertGroup(int nIndex, LPCTSTR lpszCaption, int nId);
  CKTRibbonGroup* AddGroup(LPCTSTR lpszCaption, int nId) { return InsertGroup(GetCount(), lpszCaption, nId); }
  void RemoveAt(int nIndex);
  void RemoveGroup(CKTRibbonGroup* pGroup);
  void RemoveAll();
  // Copies of the other's groups, at the same indexes.
  void Copy(CKTRibbonGroups* pSource);
  CKTRibbonGroup* HitTest(CPoint point) const;
  CKTRibbonGroup* FindGroup(int nId) const;
  CKTRibbonBar* GetRibbonBar() const;
  void RefreshIndexes();
  void SetParentTab(CKTRibbonTab* pTab) { m_pParentTab = pTab; }
  CKTRibbonTab* GetParentTab() const { return m_pParentTab; }
  // The bar whose scrollable part this collection's layout drives; the
  // tab's parent bar when not set.
  void SetLayoutBar(CKTCommandBar* pBar) { m_pLayoutBar = pBar; }
  CKTCommandBar* GetLayoutBar() const;
  int GetScrollOffset() const { return m_nScrollOffset; }

  // ---- Layout (ribbon_group_layout.cpp, ribbon_group_reduce.cpp)
  // Lays the visible groups out into a band nWidth wide; rcMargins.left is
  // the x of the first group, top their y, right the right margin.
  void CalcLayout(CDC* pDC, int nWidth, const CRect& rcMargins);
  void ReduceGroups(CDC* pDC, std::vector<int>& widths, int nAvailable);
  int GetTotalWidth(const std::vector<int>& widths) const;

  virtual void DoPropExchange(CKTPropExchange* pPX);

 private:
  CArray<CKTRibbonGroup*, CKTRibbonGroup*> m_arrGroups;  // one reference each
  CKTRibbonTab* m_pParentTab = nullptr;
  CKTCommandBar* m_pLayoutBar = nullptr;
  int m_nScrollOffset = 0;
};
