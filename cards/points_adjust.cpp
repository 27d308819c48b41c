/*
 * Runs one manual adjustment of a card's points, with one dialog serving both directions through a
 * table of texts. Opening it fills in today's date and the current user. OK checks the typed
 * amount, asks for confirmation, puts the entry into g_ColPointsDetail and only then calls
 * StorePointsAdjustment, which builds the history row from those shared values. The dialog ends
 * with IDOK only once the row is stored, so the opener can rely on that result.
 */
#include "cards/points_adjust.h"

#include <stdlib.h>

#include "app/user_rights.h"
#include "cards/points_store.h"
#include "records/date_texts.h"

namespace {

// Input limits, in characters.
constexpr int kReasonLimit = 250;
constexpr int kAmountLimit = 5;

struct ModeTexts {
  const char* caption;
  const char* button;
  const char* label;
  const char* group;
  const char* notPositive;
  const char* confirm;
  const char* kind;
};

// Indexed by m_nMode, so the rows must stay in the order of kAdd (0) and kDeduct (1).
constexpr ModeTexts kModeTexts[] = {
    {"增加积分", "确定加分", "增加积分", "加分理由", "增加积分必须大于0!", "是否确认增加积分 %d", kPointsAdded},
    {"扣除积分", "确定扣分", "扣除积分", "扣分理由", "扣除积分必须大于0!", "是否确认扣除积分 %d", kPointsDeducted},
};

constexpr const char* kTooManyPoints = "扣除积分不能大于当前积分!";

}  // namespace

// An unknown mode becomes kAdd, which keeps m_nMode a valid index into kModeTexts.
dlg_ka_add_jifen::dlg_ka_add_jifen(int mode, CWnd* pParent)
    : CDialog(IDD, pParent), m_nMode(mode == kDeduct ? kDeduct : kAdd) {}

void dlg_ka_add_jifen::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ADDJIFEN_DATE, m_editDate);
  DDX_Control(pDX, IDC_ADDJIFEN_REASON, m_editReason);
  DDX_Control(pDX, IDC_ADDJIFEN_AMOUNT, m_editAmount);
  DDX_Control(pDX, IDC_ADDJIFEN_OPERATOR, m_editOperator);
  DDX_Text(pDX, IDC_ADDJIFEN_REASON, m_strReason);
  DDV_MaxChars(pDX, m_strReason, kReasonLimit);
  DDX_Text(pDX, IDC_ADDJIFEN_AMOUNT, m_strAmount);
  DDV_MaxChars(pDX, m_strAmount, kAmountLimit);
}

BOOL dlg_ka_add_jifen::OnInitDialog() {
  CDialog::OnInitDialog();
  const ModeTexts& t = kModeTexts[m_nMode];
  // One operation moves at most 99999 points.
  m_editAmount.LimitText(kAmountLimit);
  m_editReason.LimitText(kReasonLimit);
  m_editOperator.SetWindowText(g_szUserName);
  CString today;
  FormatTodayDate(today, false);
  m_editDate.SetWindowText(today);
  SetWindowText(t.caption);
  SetDlgItemText(IDOK, t.button);
  SetDlgItemText(IDC_ADDJIFEN_AMOUNT_LABEL, t.label);
  SetDlgItemText(IDC_ADDJIFEN_REASON_GROUP, t.group);
  return TRUE;
}

void dlg_ka_add_jifen::OnOK() {
  const ModeTexts& t = kModeTexts[m_nMode];
  CString text;
  m_editAmount.GetWindowText(text);
  // atoi gives 0 for an empty or non-numeric text, so the test below refuses these along with 0
  // and negative amounts.
  const int amount = atoi(text.GetString());
  if (amount <= 0) {
    MessageBox(t.notPositive, nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  // A deduction never takes a card below zero points.
  if (m_nMode == kDeduct && amount > StoredCardPoints(m_strCardNumber)) {
    MessageBox(kTooManyPoints, nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  CString question;
  question.Format(t.confirm, amount);
  if (MessageBox(question, "确认操作", MB_OKCANCEL) != IDOK) return;

  // Deducting 30 gives -30 here; StorePointsAdjustment adds it to the card's figures and makes the
  // update depend on 积分>=30.
  const int signedAmount = m_nMode == kDeduct ? -amount : amount;
  CString change;
  change.Format("%d", signedAmount);
  CString date, reason, operatorName;
  m_editDate.GetWindowText(date);
  m_editReason.GetWindowText(reason);
  m_editOperator.GetWindowText(operatorName);
  SetPointsEntry(t.kind, date, reason, change, operatorName);

  // The deduction asks again as it writes: another program may have taken
  // the points while the question was shown.
  const PointsOutcome outcome = StorePointsAdjustment(m_strCardNumber, m_strLevelName, signedAmount);
  if (outcome.result != PointsResult::Stored) {
    // TooFew and NoCard show that the opener's figures are out of date; Failed says nothing about
    // the card.
    if (outcome.result != PointsResult::Failed) m_bCardChanged = true;
    MessageBox(PointsRefusalText(outcome, kTooManyPoints), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  // The amount field shows what was stored.
  m_editAmount.SetWindowText(change);
  EndDialog(IDOK);
}
