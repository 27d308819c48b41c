// One of the two lookup lists (customer sources, other services) in a
// dialog of its own, edited by one embedded list editor.
#pragma once

#include "app/res/records_ids.h"
#include "platform/afx/afx_win.h"
#include "records/staff_list_dlg.h"

// The opener's selector: which of the two lists.
enum LookupListSelector { kLookupSources = 0, kLookupServices = 1 };

class dlg_kehulaiyuan : public CDialog {
 public:
  enum { IDD = IDD_DLG_KEHULAIYUAN };
  explicit dlg_kehulaiyuan(CWnd* pParent = nullptr);

  dlg_menshi m_editor;
  CString m_strTitle;  // set by the opener
  int m_nSelector = kLookupSources;

 protected:
  BOOL OnInitDialog() override;

 private:
  void FitEditor();
};
