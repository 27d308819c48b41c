// The photo-package manager: the package box (names of the store's
// packages) and the content lines of the selected package. It creates,
// renames and deletes packages and adds, edits and deletes lines, in the
// package store and in the tables 套系 and 套系内容 in one step.
#pragma once

#include <vector>

#include "app/package_store.h"
#include "app/res/records_ids.h"
#include "controls/page_helpers.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

// A package name is at least this many bytes (GBK) long, and at most ...
constexpr int kMinPackageNameBytes = 2;
constexpr int kMaxPackageNameBytes = 10;

class dlg_taoxi : public CDialog {
 public:
  enum { IDD = IDD_DLG_TAOXI };
  explicit dlg_taoxi(CWnd* pParent = nullptr);

  CComboBox m_packages;
  CListCtrl m_lines;

  // The refusal for an entered package name by its length, or null.
  static const char* CheckPackageName(const CString& name);
  // The content-line menu's items with whether each may be chosen now.
  std::vector<ListMenuItem> LineMenuItems();

  afx_msg void OnNewPackage();
  afx_msg void OnRenamePackage();
  afx_msg void OnDeletePackage();
  afx_msg void OnAddLine();
  afx_msg void OnEditLine();
  afx_msg void OnDeleteLines();
  // Fills the line list with the lines of the package the box names.
  void ShowLines();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter does nothing.
  void OnOK() override {}
  afx_msg void OnPackageChanged();
  afx_msg void OnLinesDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLinesRClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // The package the box's text names, or null.
  PackageRecord* CurrentPackage();
  CString CurrentName();
  void AppendLineRow(const PackageContentLine& line);
  // The box and the list as the store holds them, `selected` chosen when
  // the store has it.
  void ShowPackagesAgain(const CString& selected);
  bool MayEdit();
};
