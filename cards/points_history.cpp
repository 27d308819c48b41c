/*
 * Shows a card's points history and runs the operations on it. The card number in m_editCard is
 * the key for the database reads, while the marked row of the opener's list supplies the first
 * figures and the level name and takes changed figures back. Add, deduct and redeem each open a
 * dialog and end in AfterOperation, which takes the new row from g_ColPointsDetail, where the
 * dialog left it, and then sets the figures from the database.
 */
#include "cards/points_history.h"

#include <stdlib.h>

#include <string>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/row_digest.h"
#include "cards/card_columns.h"
#include "cards/points_adjust.h"
#include "cards/points_redeem.h"
#include "cards/points_store.h"
#include "platform/data/sqlquote.h"

using platform::data::SqlEscape;

namespace {

// Position of the kind in g_ColPointsDetail and in the list's rows.
constexpr int kKindColumn = 1;
// Position of the signed change, such as "-30", that SetPointsEntry puts there.
constexpr int kChangeColumn = 4;

}  // namespace

Gdiplus::Color PointsKindColor(int kind) {
  switch (kind) {
    case 0: return Gdiplus::Color(255, 0, 255, 0);
    case 1: return Gdiplus::Color(255, 255, 0, 0);
    case 2: return Gdiplus::Color(255, 255, 255, 0);
    default: return Gdiplus::Color(255, 0, 0, 0);
  }
}

Gdiplus::Color JiFenList::GetRowColor(int nRow) {
  return PointsKindColor(atoi(GetItemText(nRow, kKindColumn).GetString()));
}

BEGIN_MESSAGE_MAP(dlg_ka_zengjian_jifen, CDialog)
ON_BN_CLICKED(IDC_JIFEN_ADD, OnAddPoints)
ON_BN_CLICKED(IDC_JIFEN_DEDUCT, OnDeductPoints)
ON_BN_CLICKED(IDC_JIFEN_REDEEM, OnRedeemPoints)
END_MESSAGE_MAP()

dlg_ka_zengjian_jifen::dlg_ka_zengjian_jifen(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_ka_zengjian_jifen::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_JIFEN_POINTS, m_editPoints);
  DDX_Control(pDX, IDC_JIFEN_LIST, m_list);
  DDX_Control(pDX, IDC_JIFEN_HUSBAND, m_editHusband);
  DDX_Control(pDX, IDC_JIFEN_WIFE, m_editWife);
  DDX_Control(pDX, IDC_JIFEN_CARD, m_editCard);
}

BOOL dlg_ka_zengjian_jifen::OnInitDialog() {
  CDialog::OnInitDialog();
  // GetSelectionMark gives -1 when no row is marked; the card's fields are then not filled, and
  // ShowStoredFigures gives up on an empty number.
  const int row = m_pCardList ? m_pCardList->GetSelectionMark() : -1;
  if (row >= 0) {
    m_editCard.SetWindowText(m_pCardList->GetItemText(row, kCardColNumber));
    m_editPoints.SetWindowText(m_pCardList->GetItemText(row, kCardColPoints));
    m_editHusband.SetWindowText(m_pCardList->GetItemText(row, kCardColHusband));
    m_editWife.SetWindowText(m_pCardList->GetItemText(row, kCardColWife));
  }
  // The list's row may be older than another program's last change: the
  // figures shown are the stored ones, and the row takes them too.
  ShowStoredFigures();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int c = 0; c < kColPointsDetailCount; ++c)
    m_list.InsertColumn(c, g_ColPointsDetail[c].szCaption, LVCFMT_LEFT, g_ColPointsDetail[c].nWidth);
  // Needs the card number and the columns set above: SetItemText can fill only columns that exist.
  FillHistory();
  return TRUE;
}

void dlg_ka_zengjian_jifen::FillHistory() {
  // Hidden while it is filled, so that the list is not redrawn for each row.
  m_list.ShowWindow(SW_HIDE);
  m_list.DeleteAllItems();
  CString number;
  m_editCard.GetWindowText(number);
  const std::string n = SqlEscape(number.GetString());
  if (g_pDb && FormatSql("SELECT * FROM 会员卡积分详情 WHERE 所属会员卡='%s' order by ID desc", n.c_str())) {
    g_pDb->Query(g_szSql);
    // A failed query counts as no rows, which leaves the list empty.
    const int count = g_pDb->LastSucceeded() ? g_pDb->GetRecordCount() : 0;
    for (int r = 0; r < count; ++r, g_pDb->MoveNext()) {
      CString value;
      for (int c = 0; c < kColPointsDetailCount; ++c) {
        g_pDb->GetFieldString(g_ColPointsDetail[c].szField, &value);
        // Column 0 creates the row; the other columns can only be set once it exists.
        if (c == 0)
          m_list.InsertItem(r, value);
        else
          m_list.SetItemText(r, c, value);
      }
    }
  }
  m_list.ShowWindow(SW_SHOW);
}

bool dlg_ka_zengjian_jifen::ShowStoredFigures() {
  CString number;
  m_editCard.GetWindowText(number);
  StoredPoints stored;
  if (number.IsEmpty() || !ReadStoredPoints(number, &stored)) return false;
  CString points, total;
  points.Format("%d", stored.points);
  total.Format("%d", stored.total);
  m_editPoints.SetWindowText(points);
  const int row = m_pCardList ? m_pCardList->GetSelectionMark() : -1;
  if (row >= 0) {
    m_pCardList->SetItemText(row, kCardColPoints, points);
    m_pCardList->SetItemText(row, kCardColTotalPoints, total);
    // The figures this desk stored that the list does not show (手动加减,
    // 已回馈积分) are held as stored as well.
    KeepStoredRowDigest(m_pCardList, "会员卡", m_pCardList->GetItemText(row, kCardColId));
  }
  return true;
}

// A dialog can be refused first and then succeed, which sets both flags. FillHistory therefore
// runs after ShowStoredEntry: it empties the list and reads the new row with the rest, whereas the
// other order would show that row twice. ShowStoredFigures comes last, so that the stored figures
// replace the computed ones.
void dlg_ka_zengjian_jifen::AfterOperation(bool stored, bool withTotal, bool cardChanged) {
  if (stored) ShowStoredEntry(withTotal);
  // A refusal because another program changed the card: its figures and
  // its history as they are now.
  if (cardChanged) FillHistory();
  if (stored || cardChanged) ShowStoredFigures();
}

void dlg_ka_zengjian_jifen::Adjust(int mode) {
  dlg_ka_add_jifen dlg(mode, this);
  m_editCard.GetWindowText(dlg.m_strCardNumber);
  const int row = m_pCardList ? m_pCardList->GetSelectionMark() : -1;
  if (row >= 0) dlg.m_strLevelName = m_pCardList->GetItemText(row, kCardColLevel);
  // A refused dialog may still be closed by Cancel, so m_bCardChanged is passed on even when
  // nothing was stored.
  const bool stored = dlg.DoModal() == IDOK;
  AfterOperation(stored, true, dlg.m_bCardChanged);
}

void dlg_ka_zengjian_jifen::OnAddPoints() { Adjust(dlg_ka_add_jifen::kAdd); }
void dlg_ka_zengjian_jifen::OnDeductPoints() { Adjust(dlg_ka_add_jifen::kDeduct); }

void dlg_ka_zengjian_jifen::OnRedeemPoints() {
  dlg_huikuiedit dlg(this);
  m_editCard.GetWindowText(dlg.m_strCardNumber);
  m_editPoints.GetWindowText(dlg.m_strCurrentPoints);
  const bool stored = dlg.DoModal() == IDOK;
  // A redemption leaves 总积分 alone, hence false; an adjustment moves it and passes true.
  AfterOperation(stored, false, dlg.m_bCardChanged);
}

// Moves the shown figures by the stored row's change; the stored figures,
// read right after, replace them when the card can be read.
void dlg_ka_zengjian_jifen::ShowStoredEntry(bool withTotal) {
  // The value of column 0 is the new row's ID, which StoreOperation sets only after the commit.
  m_list.InsertItem(0, g_ColPointsDetail[0].strValue);
  for (int c = 1; c < kColPointsDetailCount; ++c) m_list.SetItemText(0, c, g_ColPointsDetail[c].strValue);
  const int change = atoi(g_ColPointsDetail[kChangeColumn].strValue.GetString());
  CString shown;
  m_editPoints.GetWindowText(shown);
  CString points;
  // With 120 shown and a change of "-30" the field becomes 90; for a deduction, a total of 500
  // becomes 470 below.
  points.Format("%d", change + atoi(shown.GetString()));
  m_editPoints.SetWindowText(points);
  const int row = m_pCardList ? m_pCardList->GetSelectionMark() : -1;
  if (row < 0) return;
  m_pCardList->SetItemText(row, kCardColPoints, points);
  if (withTotal) {
    CString total;
    total.Format("%d", change + atoi(m_pCardList->GetItemText(row, kCardColTotalPoints).GetString()));
    m_pCardList->SetItemText(row, kCardColTotalPoints, total);
  }
}
