#include "cards/card_issuing_wizard.h"

#include "app/page_globals.h"
#include "app/text_scrambler.h"
#include "cards/card_reader.h"

namespace {

// Room for an unscrambled write error.
constexpr WORD kErrorTextSize = 500;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_CreateICCard, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

dlg_CreateICCard::dlg_CreateICCard(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_CreateICCard::~dlg_CreateICCard() = default;

void dlg_CreateICCard::GiveReaderBack() {
  g_bCardIssuing = 0;
  g_CardReader.m_nLastSerial = 1;
}

BOOL dlg_CreateICCard::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_ICCARD_NUMBER, m_strCardNumber);
  SetDlgItemText(IDC_ICCARD_HUSBAND, m_strHusband);
  SetDlgItemText(IDC_ICCARD_WIFE, m_strWife);
  g_bCardIssuing = 1;
  g_CardReader.m_nLastSerial = 1;
  ShowCounts();
  SetTimer(kPollTimerId, kPollMs, nullptr);
  return TRUE;
}

void dlg_CreateICCard::ShowCounts() {
  CString text;
  text.Format("已生成会员卡 %d 张", m_nMemberCards);
  SetDlgItemText(IDC_ICCARD_MEMBER_COUNT, text);
  text.Format("已生成推荐卡 %d 张", m_nReferrerCards);
  SetDlgItemText(IDC_ICCARD_REFERRER_COUNT, text);
}

// Every timer of the wizard is its poll.
void dlg_CreateICCard::OnTimer(UINT_PTR nIDEvent) {
  if (!m_bBusy) {
    m_bBusy = 1;
    IssueToCardOnReader();
    m_bBusy = 0;
  }
  CDialog::OnTimer(nIDEvent);
}

void dlg_CreateICCard::IssueToCardOnReader() {
  bool writable = false;
  bool referrer = false;
  CString numberOnCard;  // a card already issued is issued again
  if (!g_CardReader.ReadCard(&writable, &referrer, &numberOnCard, false)) return;
  CString failure;
  g_CardReader.WriteCardNumber(&failure, writable, referrer, m_strCardNumber);
  if (!failure.IsEmpty()) {
    char text[kErrorTextSize] = {};
    UnscrambleHex(failure.GetString(), text, kErrorTextSize);
    MessageBox(text, nullptr, MB_OK);
    return;
  }
  if (referrer)
    ++m_nReferrerCards;
  else
    ++m_nMemberCards;
  ShowCounts();
  g_CardReader.Beep();
}

void dlg_CreateICCard::OnOK() {
  GiveReaderBack();
  CDialog::OnOK();
}

void dlg_CreateICCard::OnCancel() {
  GiveReaderBack();
  CDialog::OnCancel();
}

// The close box and Esc come through OnCancel; an owner that closes takes
// the wizard with it, and the reader must come back then too.
void dlg_CreateICCard::OnDestroy() {
  KillTimer(kPollTimerId);
  GiveReaderBack();
  CDialog::OnDestroy();
}
