// The card search strip below the card page's list: a search by one
// column, the page's default view again, and three quick queries whose
// buttons count the cards due (for an upgrade, with points to redeem, for a
// free re-shoot) and are tinted while any is. Every query fills the card
// page's list through LoadCardPageList. Referrers are left out of the search
// and of the first two quick queries; the re-shoot query counts them.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/my_edit.h"
#include "controls/xp_button.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

// The quick queries' statements.
extern const char* const kCardsDueUpgradeSql;
extern const char* const kCardsWithPointsSql;
extern const char* const kCardsDueReshootSql;

// The quick queries' counts: the cards their statements select, each 0
// where it could not be counted.
struct QuickQueryCounts {
  int nUpgrade = 0;
  int nPoints = 0;
  int nReshoot = 0;
};
// Counts them by statements that the card table's indexes answer, reading
// today's date once, so that a count costs about the rows it finds instead
// of the date functions on every card. The counts are kept: asked again on
// the same day while the global manager's data version stays (nothing
// changed the file since, neither this program nor another), they are
// given without a statement. A count that could not run gives 0 and keeps
// nothing.
QuickQueryCounts CountQuickQueries();
// Lets the next count run its statements again.
void ForgetQuickQueryCounts();

// Recomputes every card's 待升级 while the levels changed since the last
// recomputation (g_bLevelsNeedRecalc), under the progress window, which
// cannot cancel it; then clears the mark. False when nothing was due.
bool RecalcAllUpgradeFlags();

class dlg_kafind : public CDialog {
 public:
  enum { IDD = IDD_DLG_KAFIND };
  explicit dlg_kafind(CWnd* pParent = nullptr);

  // Shows the three quick queries' counts on their buttons.
  void UpdateSummary();
  // Whether the strip counts them when it is made; the card page clears it
  // when its own first showing will count them.
  bool m_bSummaryAtCreation = true;
  // The search condition for a column caption, operator and keyword; empty
  // for an unknown caption. Exposed for the tests of the quoting.
  static CString SearchCondition(const CString& caption, char op, CString keyword);

  CXPButton m_btnUpgrade;
  CXPButton m_btnRedeem;
  CButton m_btnSearch;
  CComboBox m_comboField;
  MyEdit m_editKeyword;
  CComboBox m_comboOperator;
  CXPButton m_btnReshoot;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter searches.
  void OnOK() override;
  // Esc leaves the strip alone.
  void OnCancel() override;
  afx_msg void OnFieldChanged();
  afx_msg void OnRecent();
  afx_msg void OnUpgradeQuery();
  afx_msg void OnRedeemQuery();
  afx_msg void OnReshootQuery();
  DECLARE_MESSAGE_MAP()

 private:
  // Places the keyword box for the chosen column, with the operator box
  // before it for a numeric column.
  void AdaptKeywordArea();
  // Makes the search buttons and the quick queries (with a three-digit
  // count) wide enough for their captions.
  void FitButtonsToCaptions();
};
