// CKTNewToolbarDlg: asks for the name of a new toolbar, or the new name of
// an existing one, on the toolkit's dialog template 9120 (edit 100, OK,
// Cancel). For a new toolbar it proposes the first free default name and,
// on OK, picks the first free bar id from 0xE800; it refuses an empty name
// and a name another bar has (compared case-sensitively), and cancels when
// the user toolbars' ids are all taken.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars_defs.h"

class CKTCommandBar;
class CKTCommandBars;

// The toolkit's dialog and strings.
#define KT_IDD_NEWTOOLBAR 9120
#define KT_IDC_TOOLBAR_NAME 100
#define KT_IDS_NEWTOOLBAR_NAME 9163       // a default name; takes a number
#define KT_IDS_TOOLBAR_NAME_EMPTY 9164
#define KT_IDS_TOOLBAR_IDS_USED 9165
#define KT_IDS_TOOLBAR_NAME_TAKEN 9166    // takes the name
#define KT_IDS_RENAME_TOOLBAR 9167        // the caption when renaming

// One past the last bar id of the toolbars the user creates.
#define KT_USER_TOOLBAR_ID_LIMIT (KT_LAST_USER_TOOLBAR_ID + 1)

class CKTNewToolbarDlg : public CDialog {
 public:
  CKTNewToolbarDlg(CWnd* pParent, CKTCommandBars* pCommandBars, CKTCommandBar* pBar = nullptr);

  // Loads template 9120 through the resource manager; -1 without it.
  INT_PTR DoModal() override;

  CString m_strToolbarName;
  UINT m_nNewID = KT_FIRST_USER_TOOLBAR_ID;  // the new toolbar's bar id, after IDOK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The first "name N" no bar is titled with.
  CString MakeDefaultName() const;
  // Whether a bar of the manager (other than the one being renamed) has
  // the title, or the bar id.
  BOOL IsTitleTaken(const CString& strTitle) const;
  BOOL IsBarIdTaken(UINT nBarId) const;

  CKTCommandBar* m_pBar;
  CKTCommandBars* m_pCommandBars;
};
