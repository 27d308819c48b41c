// Compiled alone: file-local names it shares with another file of its folder.
#include "cards/referrer_search.h"

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "cards/card_columns.h"
#include "cards/card_search.h"

namespace {

// Rows of the latest-referrers query.
constexpr int kRecentReferrers = 50;
// The keyword box beside a numeric column's operator box, and alone (as on
// the card search strip).
constexpr RECT kKeywordWithOperator = {87, 14, 87 + 92, 14 + 20};
// Both boxes end at x = 179 (87 + 92 and 55 + 124), so only the left edge moves when the operator
// box comes or goes.
constexpr RECT kKeywordAlone = {55, 14, 55 + 124, 14 + 20};

// Empty when nothing is chosen, since the list has no text at index -1.
CString SelectedText(const CComboBox& combo) {
  CString text;
  if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
  return text;
}

// Looks the column up by its caption, not by its combo position, so the combo's order does not
// matter. An empty or unknown caption counts as not numeric.
bool IsNumericColumn(const CString& caption) {
  for (int i = kCardColHusband; i < kColCardCount; ++i)
    if (caption == g_ColCard[i].szCaption) return g_ColCard[i].nKind == kColNumber;
  return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_tuijianfind, CDialog)
ON_BN_CLICKED(IDC_TUIJIANFIND_SEARCH, OnSearch)
ON_CBN_SELCHANGE(IDC_TUIJIANFIND_FIELD, OnFieldChanged)
ON_BN_CLICKED(IDC_TUIJIANFIND_REDEEM, OnRedeemQuery)
ON_BN_CLICKED(IDC_TUIJIANFIND_UPGRADE, OnUpgradeQuery)
ON_BN_CLICKED(IDC_TUIJIANFIND_RECENT, OnRecent)
END_MESSAGE_MAP()

dlg_tuijianfind::dlg_tuijianfind(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_tuijianfind::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TUIJIANFIND_KEYWORD, m_editKeyword);
  DDX_Control(pDX, IDC_TUIJIANFIND_FIELD, m_comboField);
  DDX_Control(pDX, IDC_TUIJIANFIND_OPERATOR, m_comboOperator);
}

BOOL dlg_tuijianfind::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = kCardColHusband; i < kColCardCount; ++i) m_comboField.AddString(g_ColCard[i].szCaption);
  m_comboField.SetCurSel(0);
  m_comboOperator.SetCurSel(0);
  AdaptKeywordArea();
  return TRUE;
}

void dlg_tuijianfind::AdaptKeywordArea() {
  const bool numeric = IsNumericColumn(SelectedText(m_comboField));
  const RECT& r = numeric ? kKeywordWithOperator : kKeywordAlone;
  m_editKeyword.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_comboOperator.ShowWindow(numeric ? SW_SHOW : SW_HIDE);
}

void dlg_tuijianfind::OnFieldChanged() { AdaptKeywordArea(); }

void dlg_tuijianfind::OnSearch() {
  CString keyword;
  m_editKeyword.GetWindowText(keyword);
  // Read even while the operator box is hidden; only its first character is used, and '=' stands
  // in when nothing is chosen.
  const CString op = SelectedText(m_comboOperator);
  const CString condition =
      dlg_kafind::SearchCondition(SelectedText(m_comboField), op.IsEmpty() ? '=' : op[0], keyword);
  if (condition.IsEmpty()) return;
  // The parentheses keep the level test on the whole condition: without them, "a or b and level"
  // would let every row matching a through. The loader takes no statement, so FormatSql must
  // prepare it first.
  if (FormatSql("select * from 会员卡 where (%s) and 卡名='推荐人'", condition.GetString())) LoadReferrerList(true);
}

void dlg_tuijianfind::OnRedeemQuery() {
  if (FormatSql("select * from 会员卡 where 积分>0 and 卡名='推荐人'")) LoadReferrerList(true);
}

void dlg_tuijianfind::OnUpgradeQuery() {
  // The query reads the stored marks, so they are brought up to date first.
  RecalcAllUpgradeFlags();
  if (FormatSql("select * from 会员卡 where 待升级<>0 and 卡名='推荐人'")) LoadReferrerList(true);
}

void dlg_tuijianfind::OnRecent() {
  if (FormatSql("select top %d * from 会员卡 where 卡名='推荐人'", kRecentReferrers)) LoadReferrerList(false);
}

// Enter and Esc would otherwise reach CDialog's handlers, which end the dialog and hide the strip.
void dlg_tuijianfind::OnOK() {}
void dlg_tuijianfind::OnCancel() {}
