// The product picker: the product catalogue as a tree of types and their
// products, where the user adds, renames and deletes entries and chooses
// one product. The package-line editor's "..." opens it and takes the
// chosen name.
#pragma once

#include "app/res/records_ids.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

struct InputRequest;

class dlg_cptree : public CDialog {
 public:
  enum { IDD = IDD_DLG_CPTREE };
  explicit dlg_cptree(CWnd* pParent = nullptr);

  // What is selected in the tree.
  enum SelectionKind { kNothing = 0, kTypeItem = 1, kProductItem = 2 };

  CString m_strProduct;  // the chosen product after IDOK; empty when none
  CTreeCtrl m_tree;

  int GetSelectionKind() const;
  // The number of ancestors of an item.
  int GetItemDepth(HTREEITEM item) const;
  void UpdateButtons();
  void ShowNewItem(HTREEITEM item);
  // Builds the tree from the catalogue, in place of what it showed.
  void FillTree();
  // The same after the catalogue was read again, with the buttons for no
  // selection.
  void ShowCatalogueAgain();
  afx_msg void OnAdd();
  afx_msg void OnEdit();
  afx_msg void OnDelete();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // Runs the text input; the entered text, trimmed, or false on cancel.
  bool AskName(const CString& title, const CString& prompt, const CString& okText, const CString& initial,
               CString* name);
};
