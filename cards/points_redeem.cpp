/*
 * Pays out a card's points as cash or goods. Opening the dialog reads the stored points and offers
 * all of them; OK checks the points and the payout, words the payout as the entry's reason, and
 * fills g_ColPointsDetail before StoreRedemption, which builds the history row from it. The check
 * against the shown points is only an early one, since StoreRedemption tests the stored points
 * again in its update. A refusal keeps the dialog open for another try.
 */
#include "cards/points_redeem.h"

#include <stdlib.h>

#include "app/user_rights.h"
#include "cards/points_store.h"
#include "records/date_texts.h"

namespace {

// Characters read from the points and cash fields.
constexpr int kNumberTextLimit = 20;

constexpr const char* kTooManyPoints = "回馈积分不能大于当前积分!";

CString TextOf(CWnd& control, int limit) {
  CString text;
  control.GetWindowText(text);
  return text.GetLength() > limit ? text.Left(limit) : text;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_huikuiedit, CDialog)
ON_CBN_SELCHANGE(IDC_HUIKUI_KIND, OnPayoutChanged)
END_MESSAGE_MAP()

dlg_huikuiedit::dlg_huikuiedit(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_huikuiedit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HUIKUI_KIND, m_comboPayout);
  DDX_Control(pDX, IDC_HUIKUI_CARD, m_editCard);
  DDX_Control(pDX, IDC_HUIKUI_OPERATOR, m_editOperator);
  DDX_Control(pDX, IDC_HUIKUI_DATE, m_editDate);
  DDX_Control(pDX, IDC_HUIKUI_CURRENT, m_editCurrent);
  DDX_Control(pDX, IDC_HUIKUI_POINTS, m_editPoints);
  DDX_Control(pDX, IDC_HUIKUI_CASH, m_editCash);
  DDX_Control(pDX, IDC_HUIKUI_GOODS, m_editGoods);
  DDX_Control(pDX, IDC_HUIKUI_GOODS_GROUP, m_groupGoods);
  DDX_Control(pDX, IDC_HUIKUI_CASH_LABEL, m_labelCash);
}

BOOL dlg_huikuiedit::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editCard.SetWindowText(m_strCardNumber);
  // The card's points as stored now, not as the opener last read them.
  StoredPoints stored;
  // When the read fails, the figure set by the opener stays in use.
  if (ReadStoredPoints(m_strCardNumber, &stored)) m_strCurrentPoints.Format("%d", stored.points);
  m_editCurrent.SetWindowText(m_strCurrentPoints);
  // All points are offered.
  m_editPoints.SetWindowText(m_strCurrentPoints);
  CString today;
  FormatTodayDate(today, false);
  m_editDate.SetWindowText(today);
  m_editOperator.SetWindowText(g_szUserName);
  m_comboPayout.SetCurSel(kCash);
  // SetCurSel sends no CBN_SELCHANGE, so the controls have to be switched here for the first
  // choice.
  OnPayoutChanged();
  return TRUE;
}

void dlg_huikuiedit::OnPayoutChanged() {
  const bool goods = m_comboPayout.GetCurSel() == kGoods;
  m_editGoods.ShowWindow(goods ? SW_SHOW : SW_HIDE);
  m_groupGoods.ShowWindow(goods ? SW_SHOW : SW_HIDE);
  m_labelCash.ShowWindow(goods ? SW_HIDE : SW_SHOW);
  m_editCash.ShowWindow(goods ? SW_HIDE : SW_SHOW);
}

void dlg_huikuiedit::OnOK() {
  const CString pointsText = TextOf(m_editPoints, kNumberTextLimit);
  const int points = atoi(pointsText.GetString());
  if (points <= 0) {
    MessageBox("回馈积分必须大于0!", nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  CString currentText;
  m_editCurrent.GetWindowText(currentText);
  if (atoi(currentText.GetString()) < points) {
    MessageBox(kTooManyPoints, nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  CString reason;
  // Only the chosen payout's field is read and checked; the hidden one may hold anything.
  if (m_comboPayout.GetCurSel() == kGoods) {
    CString goods;
    m_editGoods.GetWindowText(goods);
    // Trimmed first, so that blanks alone count as no goods.
    goods.Trim();
    if (goods.IsEmpty()) {
      MessageBox("请输入所反物品!", nullptr, MB_OK | MB_ICONWARNING);
      return;
    }
    reason.Format("返物品 %s", goods.GetString());
  } else {
    const CString cash = TextOf(m_editCash, kNumberTextLimit);
    if (atoi(cash.GetString()) < 1) {
      MessageBox("返现金必须大于0!", nullptr, MB_OK | MB_ICONWARNING);
      return;
    }
    reason.Format("返现金 %s", cash.GetString());
  }

  CString change, date, operatorName;
  // Formatted from the number, so that only digits reach the statement.
  change.Format("-%d", points);
  m_editDate.GetWindowText(date);
  m_editOperator.GetWindowText(operatorName);
  // The change for 50 points is "-50"; the history dialog adds it to its shown points after IDOK.
  SetPointsEntry(kPointsRedeemed, date, reason, change, operatorName);
  const PointsOutcome outcome = StoreRedemption(m_strCardNumber, points);
  if (outcome.result != PointsResult::Stored) {
    // Another program redeemed or deducted first: the dialog shows what the
    // card holds now, and the opener reads the card again.
    if (outcome.result != PointsResult::Failed) m_bCardChanged = true;
    // If the dialog opened with 100 points and another program then took 40, a redemption of 100
    // ends here with held at 60. The field then shows 60, and the check against m_editCurrent
    // above refuses a further 100 without asking the database.
    if (outcome.result == PointsResult::TooFew) {
      CString held;
      held.Format("%d", outcome.held);
      m_editCurrent.SetWindowText(held);
    }
    MessageBox(PointsRefusalText(outcome, kTooManyPoints), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}
