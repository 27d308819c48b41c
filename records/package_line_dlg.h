// One content line of a photo package: its product name and quantity. The
// package manager and the customer-record dialog's product grid run it to
// add a line (ID 0) or to change one; the photo line keeps its name.
#pragma once

#include "app/package_store.h"
#include "app/res/records_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

// The longest name and quantity, in bytes, that the editor takes.
constexpr int kMaxLineNameBytes = 19;
constexpr int kMaxLineQuantityBytes = 9;

class dlg_taoxiedit : public CDialog {
 public:
  enum { IDD = IDD_DLG_TAOXIEDIT };
  explicit dlg_taoxiedit(CWnd* pParent = nullptr);

  BYTE m_bPhotoLine = 0;      // set: the name cannot be changed
  PackageContentLine m_line;  // ID 0: a new line; name and quantity after IDOK
  MyEdit m_quantity;
  MyEdit m_name;
  CButton m_ok;
  CButton m_pick;

  // The refusal for an entered name and quantity, or null when both pass.
  static const char* CheckLine(const CString& name, const CString& quantity);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPickProduct();
  DECLARE_MESSAGE_MAP()
};
