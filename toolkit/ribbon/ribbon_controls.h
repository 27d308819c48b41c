// The ribbon's two control collections. CKTRibbonControls is the ribbon
// bar's own: it keeps the ribbon's structural controls (scroll buttons,
// quick-access popups, the control tab, group buttons) through clearing and
// out of saving, and a removed control leaves the quick-access collection
// too. CKTRibbonQuickAccessControls is the quick-access toolbar's model:
// every control added to it is also inserted in the ribbon's controls
// (shared, with a reference for each owner), so that the ribbon lays it out
// and draws it; removing it from either removes it from both.
#pragma once

#include "toolkit/commandbars/controls.h"

class CKTRibbonBar;

class CKTRibbonControls : public CKTControls {
  DECLARE_DYNCREATE(CKTRibbonControls)

 public:
  // RemoveAll, then copies of the other's saved controls.
  void Copy(const CKTControls* pControls, BOOL bRecursive = FALSE) override;
  // Not temporary, not in a group, and none of the structural controls.
  BOOL ShouldSerializeControl(CKTControl* pControl) const override;
  void OnControlRemoved(CKTControl* pControl) override;
  BOOL IsFixedControl(CKTControl* pControl) const override;

  CKTRibbonBar* GetRibbonBar() const;
};

class CKTRibbonQuickAccessControls : public CKTControls {
 public:
  explicit CKTRibbonQuickAccessControls(CKTRibbonBar* pRibbonBar);
  // Empties itself while its own removal still reaches the ribbon.
  ~CKTRibbonQuickAccessControls() override;

  void Remove(CKTControl* pControl) override;
  void OnControlAdded(CKTControl* pControl) override;
  void OnControlRemoved(CKTControl* pControl) override;
  // Every control's parent is the ribbon; the indexes are the ribbon's.
  void RefreshIndexes() override;

  // The first control with the same id, type and class, visible when hide
  // flag 2 is ignored; null for none.
  CKTControl* FindCopy(CKTControl* pControl) const;
  // The index searching from the end; -1 when absent.
  int IndexOf(CKTControl* pControl) const;
  // Removes all, appends copies of the non-temporary default controls and
  // lays the ribbon out.
  void Reset();
  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

 private:
  CKTRibbonBar* m_pRibbonBar;  // not owned
};
