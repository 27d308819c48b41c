// Recent files in the ribbon's system popup. CKTRibbonControlSystemRecentFileList
// is a caption row that, at every layout of its popup, puts one numbered row
// per recent file of the application right after itself (temporary rows,
// never saved). When the application's list is a CKTPinableRecentFileList
// the rows carry pins: a pinned file stays listed when newer files come,
// and the pins are kept in the profile beside the names ("Pinned%d").
//
// CKTPinableRecentFileList replaces four operations of the class library's
// recent-file list (Remove, the one-argument Add, ReadList, WriteList) and
// marks itself by the text "PinableRecentFileList" in the list's menu-text
// field. The rows point into the list they were built from: the list must
// outlive the popup that shows it.
#pragma once

#include <vector>

#include "platform/afx/afx_app_mru.h"
#include "toolkit/ribbon/ribbon_system_popup.h"

// The menu-text field's mark of a pinable list.
#define KT_PINABLE_RECENT_FILE_LIST "PinableRecentFileList"
// The command of the first recent-file entry; entry i has this + i.
#define KT_ID_FIRST_MRU_FILE 57616

class CKTPinableRecentFileList : public CCmdTarget, public CRecentFileList {
 public:
  CKTPinableRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                           int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);

  // A pinned entry stays; others leave, the rest moving up.
  void Remove(int nIndex) override;
  // A listed path moves to the top with its pin; a new one drops the lowest
  // unpinned entry. With every entry pinned nothing is added.
  void Add(LPCTSTR lpszPathName) override;
  using CRecentFileList::Add;
  // The names and the "Pinned%d" values of the profile section.
  void ReadList() override;
  // Clears the section, then writes the names and the pins that are set.
  void WriteList() override;

  BOOL IsPinned(int nIndex) const;
  // Out of range does nothing.
  void SetPinned(int nIndex, BOOL bPinned);
  BOOL IsPinningEnabled() const { return m_bPinningEnabled; }
  void EnablePinning(BOOL bEnable) { m_bPinningEnabled = bEnable; }

 protected:
  // Entries 0 ... nTo - 1 move one down, names with their pins; entry 0
  // is then free.
  void ShiftDown(int nTo);

  std::vector<int> m_arrPinned;  // one per entry
  BOOL m_bPinningEnabled = TRUE;
};

class CKTRibbonControlSystemRecentFileList : public CKTRibbonControlSystemPopupBarListCaption {
  DECLARE_SERIAL(CKTRibbonControlSystemRecentFileList)

 public:
  // A row of a plain list: numbered.
  class CControlFileItem : public CKTRibbonControlSystemPopupBarListItem {
    DECLARE_DYNCREATE(CControlFileItem)

   public:
    CControlFileItem() { m_bNumbered = TRUE; }
  };

  // A row of a pinable list: its check state is the entry's pin.
  class CControlPinableFileItem : public CKTRibbonControlSystemPopupBarPinableListItem {
   public:
    CControlPinableFileItem(CKTPinableRecentFileList* pList, int nIndex);
    // Sets the check state and writes it into the list's pin.
    void SetChecked(int nChecked) override;
    int GetEntryIndex() const { return m_nIndex; }

   protected:
    int m_nIndex;
    CKTPinableRecentFileList* m_pList;  // not owned
  };

  // Rebuilds the rows after itself; in customise mode only the caption row.
  void OnCalcDynamicSize(DWORD dwMode) override;
  // Only over a popup bar.
  BOOL IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint point, DROPEFFECT* pDropEffect) override;

  // The application's recent-file list, or null.
  virtual CRecentFileList* GetRecentFileList();
  virtual int GetFirstMruID() const { return KT_ID_FIRST_MRU_FILE; }

  // Every "&" doubled (double-byte characters kept whole); 1 to 9 become
  // the mnemonic: "&N text".
  static CString FormatCaption(const CString& strText, int nNumber);
};
