// CKTControls: the ordered, reference-counted list of controls every
// command bar owns. It creates controls by type and from menu items, binds
// each new control to its command (an action, or the plain id), keeps the
// controls' indexes and back links current, finds controls, answers
// keyboard navigation, keeps a snapshot of the controls a bar was built with
// (CKTOriginalControls) for resetting it and telling whether the user
// changed it, and lays the controls out: wrapped rows for toolbars and menu
// bars, columns for popup bars, and ribbon-style groups for bars that ask.
//
// For every control at position i the collection keeps: its index is i, its
// collection link is this collection, its parent is the collection's bar.
// RefreshIndexes restores all three and tells the bar (OnControlsChanged).
//
// controls_internal.h maps the files. Kinds whose classes come later
// (combo box, edit, custom, label, check box, radio button, gallery, and the
// list placeholders: window list, workspace actions, toolbars list, recent
// files, OLE items) give null from AddByType, and menu import skips them.
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/control.h"

class CKTCommandBar;
class CKTCommandBars;
struct KTControlLayout;
struct KT_CONTROL_LAYOUT_ENTRY;

// The request of messages 0x285E (before a control is created; the site
// fills it and answers non-zero) and 0x285F (after it was added).
struct KT_CONTROL_CREATE_REQUEST {
  int nId = 0;                          // in/out
  CKTControl* pControl = nullptr;       // out: the site's own control; the new one for 0x285F
  BOOL bFromButtonList = FALSE;         // 0 for menu items
  int nIndex = 0;                       // the item's position in the menu
  CMenu* pMenu = nullptr;
  CKTCommandBar* pCommandBar = nullptr; // the parent bar
  CString strCaption;                   // in/out
  int nType = 0;                        // in/out
  int nStyle = 0;                       // out; 0 unless the site sets it
};

// The request of message 0x2861, which asks the site for a bar before one
// is made.
struct KT_BAR_CREATE_REQUEST {
  CKTCommandBar* pCommandBar = nullptr;  // in/out: null, or the site's bar
  BOOL bPopupControl = FALSE;            // a collection asks for a new popup control's bar
  BOOL bExpandButton = FALSE;            // a toolbar's expand button asks for its popup
  BOOL bToolBar = FALSE;                 // the manager makes a toolbar
  BOOL bTearOff = FALSE;                 // that toolbar is torn off a popup
  LPCTSTR lpszCaption = nullptr;         // in/out
  int nId = 0;
};

// What measuring a popup row reads, for a layout pass as a whole and for
// one row, with the size the row measured (controls_layout_popup.cpp): a
// row is measured again only when one of these differs.
struct KTPopupMeasureContext {
  const void* pPaintManager = nullptr;
  const std::type_info* pTheme = nullptr;
  LOGFONT lfBar{};       // the layout DC's font
  int nMapMode = 0;
  int nCharExtra = 0;
  int nBarType = 0;
  BOOL bCues = FALSE;    // keyboard cues shown: mnemonics measured or stripped
  CSize szImageBox;
  int nGripper = 0;
  int nTextHeight = 0;
  int nTextGap = 0;
};

struct KTPopupRowMeasure {
  const std::type_info* pClass = nullptr;
  int nType = 0;
  int nStyle = 0;
  int nWidth = 0;
  int nHeight = 0;
  BOOL bLabelImage = FALSE;
  LOGFONT lfRow{};       // the font the theme selects for the row
  CString strCaption;
  CString strShortcut;
  CSize size;
};

// Layout modes: the class library's dynamic-layout bits and two of the
// toolkit's own.
#define KT_LAYOUT_STRETCH 0x01     // stretch to the length
#define KT_LAYOUT_MRUWIDTH 0x04    // use the bar's most recent width
#define KT_LAYOUT_HORZDOCK 0x08    // docked horizontally
#define KT_LAYOUT_VERTDOCK 0x10    // docked vertically: laid out vertically
#define KT_LAYOUT_LENGTHY 0x20     // the length is a height
#define KT_LAYOUT_COMMIT 0x40      // apply the positions to the controls
#define KT_LAYOUT_HIDEWRAP 0x80    // hide what does not fit instead of wrapping
#define KT_LAYOUT_WRAPGROUPS 0x100 // break a row at every begin-group control

// A parent-bar flag: the group layout (the ribbon's tab popup toolbar).
#define KT_BARFLAG_GROUP_LAYOUT 0x200000

class CKTControls : public CCmdTarget {
  DECLARE_DYNCREATE(CKTControls)

 public:
  CKTControls();
  // RemoveAll, then the snapshot's release.
  ~CKTControls() override;

  // ---- Adding and removing (controls.cpp, controls_menu.cpp)
  // Inserts before the index (out of range: at the end) without a new
  // reference; OnControlAdded.
  CKTControl* InsertAt(CKTControl* pControl, int nBefore = -1);
  CKTControl* Append(CKTControl* pControl) { return InsertAt(pControl, -1); }
  // A control of the source's class, inserted, copying the source.
  CKTControl* AddCopy(CKTControl* pClone, int nBefore = -1, BOOL bRecursive = FALSE);
  // Binds the control to its command and inserts it; null for null.
  CKTControl* AddControl(CKTControl* pControl, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                         BOOL bTemporary = FALSE);
  // Creates a control of a type (1-11), binds and inserts it; null for a
  // type outside 1-11 and for the kinds not built yet.
  CKTControl* AddByType(int nType, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                        BOOL bTemporary = FALSE);
  // Imports one menu item; null when it is skipped.
  CKTControl* AddMenuItem(CMenu* pMenu, int nIndex);
  // Imports every item; 0 for a null menu, else 1.
  BOOL LoadMenu(CMenu* pMenu);
  void RemoveAt(int nIndex);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_arrControls.GetSize()); }
  CKTControl* GetAt(int nIndex) const;
  // Moves a control to a new index and renumbers.
  void MoveControl(CKTControl* pControl, int nIndex);
  // The control at an index becomes a control of another type (1-11); the
  // control now at that place. A type no class makes yet keeps the old one.
  CKTControl* SetControlType(int nIndex, int nType);
  // Sorts by displayed caption without ampersands, case-insensitively.
  void Sort();

  // ---- Finding and navigating
  CKTControl* FindControl(int nId) const { return FindControlEx(0, nId, FALSE, FALSE); }
  // The first match in list order (type 0 any, id -1 any), depth first into
  // each control's popup bar when recursive.
  CKTControl* FindControlEx(int nType, int nId, BOOL bVisible, BOOL bRecursive) const;
  // The first visible control under a client point.
  CKTControl* HitTest(CPoint point) const;
  // The first index whose control has the id, else -1.
  int IndexOf(int nId) const;
  // The next eligible index from a start in a direction; -1 for none. From
  // -1 it never wraps; from an index it wraps once and gives back the start
  // when nothing else qualifies.
  int GetNext(int nIndex, int nDirection = +1, BOOL bSkipNoFocus = TRUE, BOOL bSkipTemporary = FALSE,
              BOOL bNarrowMask = FALSE) const;
  // Controls visible with mask 0 (flag set) or 0x02 (flag clear).
  int GetVisibleCount(BOOL bIgnoreWrap = FALSE) const;
  CKTControl* GetVisibleAt(int nIndex, BOOL bIgnoreWrap = FALSE) const;

  // ---- Parent and manager
  void SetParent(CKTCommandBar* pParent);
  CKTCommandBar* GetParent() const { return m_pParent; }
  // The parent bar's manager, else the stored one.
  CKTCommandBars* GetCommandBars() const;
  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }

  // ---- Snapshots and comparison
  // The snapshot becomes recursive copies of the non-temporary controls.
  void CreateOriginalControls();
  // Takes ownership of the new snapshot (null: none).
  void SetOriginalControls(CKTControls* pControls);
  CKTControls* GetOriginalControls() const { return m_pOriginalControls; }
  BOOL IsOriginalControls() const { return m_bOriginalControls; }
  // A new collection of this class with copies of the non-temporary
  // controls and a duplicate of the snapshot; the caller owns it.
  CKTControls* Duplicate(BOOL bRecursive = FALSE);
  // Both hold the same non-temporary controls, pairwise equal.
  BOOL Compare(const CKTControls* pOther) const;
  // No snapshot, or the snapshot differs from the controls.
  BOOL IsChanged() const;

  // ---- Layout (controls_layout.cpp, controls_layout_popup.cpp,
  // controls_layout_group.cpp)
  // Toolbars and menu bars: the size for a length and a layout mode.
  void CalcDynamicSize(CSize& szResult, CDC* pDC, int nLength, DWORD dwMode, const CRect& rcBorder,
                       int nMinLength = 0);
  // Popup bars: columns under a maximum height (0 none), with a fixed width
  // (1-29999 applies).
  void CalcPopupSize(CSize& szResult, CDC* pDC, int nMaxHeight, int nWidth, const CRect& rcBorder);

  // ---- Virtual operations, in this order after the command target's own
  virtual void Remove(CKTControl* pControl);
  // RemoveAll, then copies of the source's non-temporary controls and a
  // duplicate of its snapshot.
  virtual void Copy(const CKTControls* pControls, BOOL bRecursive = FALSE);
  virtual void DoPropExchange(CKTPropExchange* pPX);
  // Whether a control is saved: the non-temporary ones.
  virtual BOOL ShouldSerializeControl(CKTControl* pControl) const;
  virtual void OnControlAdded(CKTControl* pControl);
  virtual void OnControlRemoved(CKTControl* pControl);
  // Kept by RemoveAll; 0 here.
  virtual BOOL IsFixedControl(CKTControl* pControl) const;
  virtual void RefreshIndexes();

 protected:
  // The command binding of a new control (AddControl's rule); an action
  // linked already binds nothing.
  void BindToCommand(CKTControl* pControl, int nId);
  // The popup control of a type with its bar: the site's (message 0x2861)
  // when it is a popup bar, else a new one when popup bars exist.
  CKTControl* CreatePopupControl(int nType, int nId, const CString& strCaption);
  // The control a type makes for an id; null for the kinds not built yet.
  CKTControl* CreateControlOfType(int nType, int nId, BOOL bTemporary, BOOL bFromMenu, const CString& strCaption);
  // The site a menu item's creation is told of.
  CWnd* GetCreateSite() const;

  // Layout steps (controls_layout.cpp): each works on the pass's entries.
  int WrapControls(KTControlLayout& layout, int nWidth, DWORD& dwMode) const;
  CSize PositionControls(KTControlLayout& layout, BOOL bVertical) const;
  CSize WrapAndPosition(KTControlLayout& layout, int nWidth, DWORD& dwMode) const;
  CSize FitToLength(KTControlLayout& layout, int nLength, DWORD& dwMode) const;
  CSize BalanceRows(KTControlLayout& layout, DWORD& dwMode) const;
  void AlignRows(KTControlLayout& layout, CSize& szBar, DWORD dwMode, const CRect& rcBorder) const;
  void AdjustStretchedControls(KTControlLayout& layout, const CSize& szBar, DWORD dwMode,
                               const CRect& rcBorder) const;
  // The group layout (controls_layout_group.cpp).
  CSize CalcGroupSize(KTControlLayout& layout, CDC* pDC, int nLength, DWORD& dwMode) const;
  CSize ArrangeGroups(KTControlLayout& layout, BOOL bVertical) const;
  BOOL ReduceGroups(KTControlLayout& layout, CDC* pDC) const;

  CKTCommandBar* m_pParent = nullptr;        // not owned
  CArray<CKTControl*, CKTControl*> m_arrControls;  // one reference each
  CKTCommandBars* m_pCommandBars = nullptr;  // when there is no parent bar
  CKTControls* m_pOriginalControls = nullptr;  // owned snapshot
  BOOL m_bOriginalControls = FALSE;          // this is a snapshot
  // The popup rows as last measured, by position, and what the pass that
  // measured them read.
  KTPopupMeasureContext m_popupMeasureContext;
  std::vector<KTPopupRowMeasure> m_popupMeasures;
};

// The snapshot of a bar's built-in controls.
class CKTOriginalControls : public CKTControls {
  DECLARE_DYNCREATE(CKTOriginalControls)

 public:
  CKTOriginalControls() { m_bOriginalControls = TRUE; }
};
