// The costume catalogue as a tree (root "所有服装", categories, areas,
// costumes). In pick mode it is the costume picker: the user chooses one
// costume, or "未选择" for none, and the caller reads the three names. In
// manage mode it maintains the catalogue; that mode's maintenance lives in
// the functions of the "manage mode" block (costume_manager_catalogue.cpp),
// which pick mode never calls.
#pragma once

#include "app/costume_tree.h"
#include "app/res/records_ids.h"
#include "records/catalogue_writes.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

// Depth of a tree item: the number of its ancestors.
enum CostumeTreeDepth { kDepthRoot = 0, kDepthCategory = 1, kDepthArea = 2, kDepthCostume = 3 };

// Images of the shared list (the application root's icons) per item kind;
// a costume adds its style to kImageCostume.
constexpr int kImageRoot = 0;
constexpr int kImageCategory = 1;
constexpr int kImageArea = 2;
constexpr int kImageCostume = 3;

// What an add came to (records/catalogue_writes.h).
enum class CatalogueAdd;

class dlg_fuzhuang_m : public CDialog {
 public:
  enum { IDD = IDD_DLG_FUZHUANG_M };
  explicit dlg_fuzhuang_m(CWnd* pParent = nullptr);

  HTREEITEM m_hRoot = nullptr;
  BYTE m_bPickMode = 0;  // set by the caller before DoModal
  // The pick: all three empty after "未选择".
  CString m_strArea;
  CString m_strCostumeNo;
  CString m_strCategory;
  CTreeCtrl m_tree;
  CButton m_add;
  CButton m_delete;
  CButton m_edit;

  // The depth of the selected item, kDepthRoot when none is selected.
  int SelectedDepth() const;
  static int GetTreeItemDepth(const CTreeCtrl& tree, HTREEITEM item);

  // Whether a catalogue name or costume number holds a blank, '|', the
  // pair "<>" or a double quote (a lone '<' or '>' is fine).
  static bool HasForbiddenCharacters(const CString& text);
  // The refusal for a category or area name (kind "服装类别" or "服装区域"):
  // too long, too short, forbidden characters; empty when it passes.
  static CString CheckCatalogueName(const CString& name, const char* kind);

  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnEdit();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter never closes the dialog.
  void OnOK() override {}
  afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // ---- pick mode ----
  // Ends the dialog with the selected costume; nothing on another item.
  void PickSelected();
  // Ends the dialog with no costume.
  void PickNone();

  // ---- manage mode (costume_manager_catalogue.cpp) ----
  void AddToCatalogue(int depth);
  void EditInCatalogue(int depth);
  void DeleteFromCatalogue(int depth);

 private:
  void FillTree();
  // Reads the catalogue again and builds the tree from it, the root
  // selected: another program changed what this tree showed.
  void ShowTreeAgain();
  // The pick mode's buttons for a selection at `depth`.
  void ShowPickButtons(int depth);
  void ShowNewItem(HTREEITEM item);
  // Manage mode's steps by what the selection is.
  void AddCategory();
  void AddArea(HTREEITEM categoryItem);
  void AddCostume(HTREEITEM areaItem);
  void RenameCategory(HTREEITEM categoryItem);
  void RenameArea(HTREEITEM areaItem);
  void EditCostume(HTREEITEM costumeItem);
  void DeleteCategory(HTREEITEM categoryItem);
  void DeleteArea(HTREEITEM areaItem);
  void DeleteCostume(HTREEITEM costumeItem);
  // After a delete: false when it was deleted (the caller follows in memory
  // and in the tree); else says a refusal, or shows the catalogue as
  // stored when another program changed or deleted the row.
  bool ShowOtherThanDeleted(CatalogueDelete result);
  void DeleteChildItems(HTREEITEM item);
  // Tells an add that stored nothing: a name taken or a parent deleted
  // meanwhile shows the tree as stored first, with `duplicate` or the
  // deletion of `parent` told.
  void ShowRefusedAdd(CatalogueAdd outcome, const char* duplicate, const char* parent);
  HTREEITEM ChildItem(HTREEITEM parent, const CString& text) const;
};
