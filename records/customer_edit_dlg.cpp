// The customer-record edit dialog: initialisation, loading a record, the
// money and later-payment fields, the card reader, and the hand-over of
// its values to the save.
#include "records/customer_edit_dlg.h"
#include "records/customer_edit_dlg_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>

#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/sql_fits.h"
#include "app/startup_data.h"
#include "app/text_utils.h"
#include "cards/card_reader.h"
#include "contact/sms_queue_window.h"
#include "controls/dlg_input_shengri.h"
#include "app/res/commands_ids.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"
#include "controls/xp_button.h"
#include "controls/run_date_input.h"
#include "controls/text_loss.h"
#include "platform/kernel/clock.h"
#include "platform/data/sqlquote.h"
#include "records/catalogue_writes.h"
#include "records/customer_print.h"
#include "records/daily_reminders.h"
#include "records/staff_lists.h"
#include "reports/print_order_dlg.h"

namespace {

using namespace editlist;

// Fills a form from one row of the table list, or with defaults for a new customer, and gathers it
// again into a CustomerForm for SaveCustomerRecord. Columns and controls are tied by index:
// kEntryControls is the fixed table, m_nColumnControl the working copy whose zero entries are left
// out of a save. The product rows live in m_gridRows, which ShowGridRows turns into grid controls
// and ReadGridRows reads back. An existing record is saved against m_rowAsRead, the row as loaded,
// so LoadRecord has to succeed before OnOK can run.
constexpr const char* kStoredNoDate = "1940-01-01";
// The record as the questions about another program's change name it.
constexpr const char* kWhatRecord = "这条记录";
// Put in front of the names in each staff combo, and selected until a record is loaded.
constexpr const char* kNoStaff = "未选择";
// Stands after the stored packages in the package combo and is the choice a new record starts
// with.
constexpr const char* kNoPackage = "未确定";
constexpr UINT_PTR kReaderTimer = 0;
// Height given to a status combo's cell control; for a combo box the height includes the opened
// list, so it is not the height of the row.
constexpr int kGridDropDownHeight = 200;
constexpr UINT kReaderPeriodMs = 50;

// The control of each g_ColCustomer entry (0: none).
constexpr int kEntryControls[kColCustomerCount] = {
    0,    1027, 1019, 1015, 1005, 1006, 1010, 1011, 1012, 1013,  // 0-9
    1009, 1008, 1051, 1047, 1017, 1020, 1049, 1050, 1053, 1022,  // 10-19
    1014, 8000, 1018, 1021, 1048, 1026, 1030, 1029, 1036, 1037,  // 20-29
    1090, 0,    1028, 1031, 1032, 0,    1016, 1023, 1145, 1078,  // 30-39
    1164, 1146, 1035, 1054, 1056, 1055, 1033, 1034, 1144, 1075,  // 40-49
    1076, 1052, 1114, 1163, 1113, 1115, 1077, 1186, 1040, 1041,  // 50-59
};

// The staff combos and the list each takes its names from.
struct StaffCombo {
  int nId;
  // Index into g_pStaffLists.
  int nList;
};
constexpr StaffCombo kStaffCombos[] = {{1005, 0}, {1006, 1}, {1010, 2}, {1011, 3}, {1012, 4},
                                       {1016, 5}, {1013, 6}, {1009, 7}, {1008, 8}, {1023, 9}};

// Input limits of the text edits, in bytes.
struct EditLimit {
  int nId;
  int nLimit;
};
// InitStaffCombos and this table both go by control id, so an id changed in the resources must be
// changed here and in kEntryControls as well.
constexpr EditLimit kEditLimits[] = {{1027, 9},   {1019, 10},  {1015, 10}, {1017, 50}, {1020, 50}, {1022, 8},
                                     {1018, 9},   {1021, 9},   {1026, 248}, {1030, 248}, {1029, 9}, {1036, 9},
                                     {1037, 9},   {1090, 9},   {1028, 1024}, {1031, 9},  {1032, 9}, {1034, 248},
                                     {1114, 30},  {1163, 30},  {1113, 50}, {1115, 50}};

// The date buttons and what their input asks.
struct DateButton {
  int nId;
  const char* szTitle;
  const char* szPrompt;
};
constexpr DateButton kDateButtons[] = {
    {IDC_EDITLIST_ORDER_DATE, "输入订单日期", "订单日期:"}, {IDC_EDITLIST_WEDDING_DATE, "婚期", "婚期:"},
    {IDC_EDITLIST_SHOOT_DATE, "输入拍摄日期", "拍摄日期:"}, {IDC_EDITLIST_PROOF_DATE, "输入看样日期", "看样日期:"},
    {IDC_EDITLIST_LAYOUT_DATE, "输入看版日期", "看版日期:"}, {IDC_EDITLIST_FITTING_DATE, "输入试装日期", "试装日期:"},
    {IDC_EDITLIST_PICKUP_DATE, "输入取件日期", "取件日期:"}};

// The birthday buttons, the edit showing their calendar kind, and the title.
struct BirthdayButton {
  int nId;
  // BirthdayInput reads this control to learn whether the date is lunar, and writes the chosen
  // kind back to it.
  int nKindId;
  const char* szTitle;
};
constexpr BirthdayButton kBirthdayButtons[] = {
    {IDC_EDITLIST_HUSBAND_BIRTHDAY, IDC_EDITLIST_HUSBAND_BIRTHDAY_KIND, ""},
    {IDC_EDITLIST_WIFE_BIRTHDAY, IDC_EDITLIST_WIFE_BIRTHDAY_KIND, "输入小姐生日"},
    {IDC_EDITLIST_BABY_BIRTHDAY, IDC_EDITLIST_BABY_BIRTHDAY_KIND, "输入宝宝生日"}};

constexpr const char* kSatisfaction[] = {"不满意", "满意度70%", "满意度80%", "满意度90%", "满意度100%"};
// Index into g_ColCustomer and kEntryControls. LoadOtherChange singles this column out because the
// paid amount is also the base for the payment typed now.
constexpr int kEntryPaidTotal = 23;
// The three separate later payments and their total. OnTotalOnlyToggled keeps either the three or
// the total mapped to controls, so one form of them is saved at a time.
constexpr int kEntryLater15 = 27, kEntryLater2 = 28, kEntryLater3 = 29, kEntryLaterTotal = 30;

}  // namespace

// The amount handlers form a chain: OnPaymentChanged sets the text of the paid edit, whose change
// notification then runs OnAmountsChanged and renews the debt. Date and birthday buttons share one
// handler, reached through two ranges of ids.
BEGIN_MESSAGE_MAP(dlg_editlist, CDialog)
ON_CBN_SELCHANGE(IDC_EDITLIST_PACKAGE, OnPackageChanged)
ON_CBN_SELCHANGE(IDC_EDITLIST_LATER_KIND, OnLaterKindChanged)
ON_CBN_SELCHANGE(IDC_EDITLIST_WEDDING_COSTUME_FLAG, OnWeddingCostumeFlagChanged)
ON_BN_CLICKED(IDC_EDITLIST_TOTAL_ONLY, OnTotalOnlyToggled)
ON_EN_CHANGE(IDC_EDITLIST_PAYMENT, OnPaymentChanged)
ON_EN_CHANGE(IDC_EDITLIST_PACKAGE_AMOUNT, OnAmountsChanged)
ON_EN_CHANGE(IDC_EDITLIST_PAID, OnAmountsChanged)
ON_MESSAGE(kMsgShowPostedText, OnShowPostedText)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_EDITLIST_PRINT_ORDER, OnPrintOrder)
ON_BN_CLICKED(IDC_EDITLIST_PRINT_VOUCHER, OnPrintVoucher)
ON_BN_CLICKED(IDC_EDITLIST_WEDDING_COSTUME, OnWeddingCostume)
ON_NOTIFY(NM_RCLICK, IDC_EDITLIST_COSTUMES, OnCostumeListRClick)
ON_NOTIFY(NM_DBLCLK, IDC_EDITLIST_COSTUMES, OnCostumeListDblClk)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EDITLIST_HUSBAND_BIRTHDAY, IDC_EDITLIST_PROOF_DATE, OnDateOrBirthdayButton)
ON_CONTROL_RANGE(BN_CLICKED, IDC_EDITLIST_LAYOUT_DATE, IDC_EDITLIST_FITTING_DATE, OnDateOrBirthdayButton)
END_MESSAGE_MAP()

dlg_editlist::dlg_editlist(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_editlist::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Just these three lists have member controls; the other fields are reached by id through
  // ControlText and SetControlText.
  DDX_Control(pDX, IDC_EDITLIST_SOURCES, m_sources);
  DDX_Control(pDX, IDC_EDITLIST_SERVICES, m_services);
  DDX_Control(pDX, IDC_EDITLIST_COSTUMES, m_costumes);
}

CString dlg_editlist::ControlText(int id) {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

void dlg_editlist::SetControlText(int id, const CString& text) { SetDlgItemText(id, text.GetString()); }

// The lists are filled and the defaults selected before a record is loaded, so that loaded values
// replace defaults and not the reverse. What depends on loaded values (later-payment mode, costume
// button, amount paid before) is set up after it.
BOOL dlg_editlist::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const EditLimit& e : kEditLimits) SendDlgItemMessage(e.nId, EM_LIMITTEXT, e.nLimit, 0);
  // Stays set while the dialog is open; ReleaseReaderPause clears it, so each way of closing the
  // dialog has to go through that method.
  g_bCardIssuing = 1;
  g_CardReader.m_nLastSerial = 1;
  FollowPickLists();

  m_costumes.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  {
    const char* captions[] = {"类别", "套数", "区域", "编号"};
    const int widths[] = {70, 45, 70, 90};
    for (int i = 0; i < 4; ++i) m_costumes.InsertColumn(i, captions[i], LVCFMT_LEFT, widths[i]);
  }
  {
    CRect place;
    GetDlgItem(IDC_EDITLIST_GRID_PLACE)->GetWindowRect(&place);
    ScreenToClient(&place);
    // The grid takes the place of a placeholder control. It has to exist before OnPackageChanged
    // below, because ShowGridRows does nothing without a grid window.
    m_grid.Create(place, this, IDC_EDITLIST_GRID, kGridRowHeight, true);
    m_grid.InsertColumn(0, "状态", 75);
    m_grid.InsertColumn(1, "产品", 140);
    m_grid.InsertColumn(2, "到件日期", 85);
  }
  InitCheckList(m_services, kStaffListServices, "其它服务");
  InitCheckList(m_sources, kStaffListSources, "客户来源");
  for (const char* s : kSatisfaction) SendDlgItemMessage(IDC_EDITLIST_SATISFACTION, CB_ADDSTRING, 0, (LPARAM)s);
  SendDlgItemMessage(IDC_EDITLIST_SATISFACTION, CB_SETCURSEL, 0, 0);
  // A copy, because OnTotalOnlyToggled sets entries to 0 and back while kEntryControls keeps the
  // full mapping for loading.
  std::memcpy(m_nColumnControl, kEntryControls, sizeof m_nColumnControl);
  InitStaffCombos();
  for (const CString& spot : g_ScenicSpots)
    SendDlgItemMessage(IDC_EDITLIST_SCENIC_SPOT, CB_ADDSTRING, 0, (LPARAM)spot.GetString());
  if (g_pPackageStore)
    for (int i = 0; i < g_pPackageStore->m_nCount; ++i)
      SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_ADDSTRING, 0, (LPARAM)g_pPackageStore->m_packages[i].strName.GetString());
  // The index returned is used for the selection, so the choice does not depend on how many
  // packages were added or how the combo orders them.
  const int none = (int)SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_ADDSTRING, 0, (LPARAM)kNoPackage);
  SendDlgItemMessage(IDC_EDITLIST_PACKAGE, CB_SETCURSEL, none, 0);
  // CB_SETCURSEL raises no selection notification, so the grid is brought in line by hand.
  OnPackageChanged();
  for (int id : {IDC_EDITLIST_HUSBAND_BIRTHDAY_KIND, IDC_EDITLIST_WIFE_BIRTHDAY_KIND, IDC_EDITLIST_BABY_BIRTHDAY_KIND})
    GetDlgItem(id)->EnableWindow(FALSE);

  // Entry 0 holds the record's ID. The caller leaves it empty for a new customer; otherwise
  // LoadRecord reads the row with that ID.
  if (g_ColCustomer[0].strValue.IsEmpty()) {
    m_bNewRecord = 1;
    SetWindowText("添加新客资料");
    SetDlgItemText(IDOK, "(&A)确认添加");
    for (int id : {IDC_EDITLIST_PAYMENT, IDC_EDITLIST_PAYMENT_LABEL, IDC_EDITLIST_PRINT_ORDER, IDC_EDITLIST_PRINT_VOUCHER})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    SendDlgItemMessage(IDC_EDITLIST_BRIDAL_MAKEUP, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(IDC_EDITLIST_WEDDING_COSTUME_FLAG, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(IDC_EDITLIST_BABY_SEX, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(IDC_EDITLIST_SMS, CB_SETCURSEL, 0, 0);
    for (int id : {IDC_EDITLIST_HUSBAND_BIRTHDAY_KIND, IDC_EDITLIST_WIFE_BIRTHDAY_KIND, IDC_EDITLIST_BABY_BIRTHDAY_KIND})
      SetDlgItemText(id, "公历");
  } else {
    // Hiding does not clear these boxes: their checks are set further down for both modes, and
    // CollectForm reads them in both.
    for (int id : {IDC_EDITLIST_PRINT_RECEIPT_OPTION, IDC_EDITLIST_PRINT_ORDER_OPTION, IDC_EDITLIST_SMS_REFERRER_OPTION,
                   IDC_EDITLIST_PRINT_VOUCHER_OPTION})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_bNewRecord = 0;
    SetWindowText("修改新客资料");
    SetDlgItemText(IDOK, "(&E)确认修改");
    switch (LoadRecord()) {
      case LoadResult::Loaded:
        break;
      case LoadResult::Gone:
        // An empty form saved would make the record anew.
        TellDeletedElsewhere(this, kWhatRecord, false);
        OnCancel();
        return TRUE;
      case LoadResult::Failed:
        // An empty form saved over the record would wipe it: a record that
        // could not be read is not edited.
        MessageBox(DbFailureMessage(g_pDb, "读取记录失败!").GetString());
        OnCancel();
        return TRUE;
    }
  }
  FitControlsToTexts();
  for (int entry : {kEntryLater3, kEntryLater2, kEntryLater15})
    SendDlgItemMessage(IDC_EDITLIST_LATER_KIND, CB_ADDSTRING, 0, (LPARAM)g_ColCustomer[entry].szCaption);
  // Found by its caption, so the first choice does not rest on the position the combo gave it.
  const int first = (int)SendDlgItemMessage(IDC_EDITLIST_LATER_KIND, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                            (LPARAM)g_ColCustomer[kEntryLater15].szCaption);
  SendDlgItemMessage(IDC_EDITLIST_LATER_KIND, CB_SETCURSEL, first, 0);
  // LoadRecord may have checked the box with CheckDlgButton, which sends no click; this call
  // applies the state to the visible edits and to m_nColumnControl.
  OnTotalOnlyToggled();
  OnWeddingCostumeFlagChanged();
  // Started after the early returns above, so a dialog that closes because its record could not be
  // loaded never starts polling the reader.
  SetTimer(kReaderTimer, kReaderPeriodMs, nullptr);
  CheckDlgButton(IDC_EDITLIST_PRINT_ORDER_OPTION, g_bPrintOrder ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EDITLIST_PRINT_RECEIPT_OPTION, g_bPrintReceipt ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EDITLIST_SMS_REFERRER_OPTION, g_bSmsToReferrer ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EDITLIST_PRINT_VOUCHER_OPTION, g_bPrintVoucher ? BST_CHECKED : BST_UNCHECKED);
  // Taken after the load, since it is the base OnPaymentChanged adds to. With 1000 paid so far and
  // 500 typed as payment, the paid field becomes 1500.
  m_nPaidBefore = (int)std::atol(ControlText(IDC_EDITLIST_PAID).GetString());
  return TRUE;
}

// Column 0 carries the check box and stays without text; the name is in column 1, where
// SetCheckListText and CheckListText look for it. Without staff lists the list gets its columns
// but no rows.
void dlg_editlist::InitCheckList(CListCtrl& list, int staffList, const char* header) {
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, "", LVCFMT_LEFT, 20);
  list.InsertColumn(1, header, LVCFMT_LEFT, 85);
  if (!g_pStaffLists) return;
  const StaffList& names = g_pStaffLists[staffList];
  for (int i = 0; i < names.nCount; ++i) {
    // Each name goes in at the top, so the list runs backwards: names A, B, C show as C, B, A.
    list.InsertItem(0, "");
    list.SetItemText(0, 1, names.strNames[i].GetString());
  }
  FitCheckListColumn(list);
}

// CB_INSERTSTRING keeps the order of the staff list even in a sorted combo. The "not chosen" entry
// is inserted at 0 last, which moves name i to position i + 1; without staff lists it is the
// combo's sole entry.
void dlg_editlist::InitStaffCombos() {
  for (const StaffCombo& c : kStaffCombos) {
    if (g_pStaffLists) {
      const StaffList& names = g_pStaffLists[c.nList];
      for (int i = 0; i < names.nCount; ++i)
        SendDlgItemMessage(c.nId, CB_INSERTSTRING, i, (LPARAM)names.strNames[i].GetString());
    }
    SendDlgItemMessage(c.nId, CB_INSERTSTRING, 0, (LPARAM)kNoStaff);
    SendDlgItemMessage(c.nId, CB_SETCURSEL, 0, 0);
  }
}

// Reads the row named by entry 0 into m_rowAsRead and the controls. Failed and Gone are kept apart
// because the caller tells the user different things; on either, no control has been touched.
dlg_editlist::LoadResult dlg_editlist::LoadRecord() {
  if (!SqlFits(
          FormatSql("select * from list where ID=%ld", std::atol(g_ColCustomer[0].strValue.GetString()))))
    return LoadResult::Failed;
  g_pDb->Query(g_szSql);
  // Asked before the row count, so that a query that failed is not mistaken for a deleted record.
  if (!g_pDb->LastSucceeded()) return LoadResult::Failed;
  if (g_pDb->GetRecordCount() <= 0) return LoadResult::Gone;
  // The row as read: every column the dialog shows, which is what the save
  // writes (the later payments in either of their forms).
  m_rowAsRead.Clear();
  for (int c = 1; c < kColCustomerCount; ++c)
    if (kEntryControls[c]) m_rowAsRead.Add(g_ColCustomer[c].szField, g_ColCustomer[c].szCaption);
  m_rowAsRead.TakeFromRowSet(g_pDb);
  // Runs while m_nColumnControl is still the full copy, so the three later payments and their
  // total are all shown, whichever form is used afterwards.
  for (int c = 1; c < kColCustomerCount; ++c) {
    if (!m_nColumnControl[c]) continue;
    CString value;
    g_pDb->GetFieldString(g_ColCustomer[c].szField, &value);
    ShowColumnValue(c, value);
  }
  // All three are read before the referrer's query below, which uses the same connection and
  // replaces the current row.
  CString card, cardName, referrer;
  g_pDb->GetFieldString("卡号", &card);
  g_pDb->GetFieldString("卡名称", &cardName);
  g_pDb->GetFieldString("推荐人卡号", &referrer);
  if (!card.IsEmpty()) m_cardPairs.Add(card, cardName);
  if (!referrer.IsEmpty()) {
    const bool fits =
        SqlFits(FormatSql("select 卡名 from 会员卡 where 卡号='%s'", platform::data::SqlEscape(referrer.GetString()).c_str()));
    if (fits) g_pDb->Query(g_szSql);
    // Stays empty when the card is not found or the statement does not fit; the referrer's number
    // is then still kept in m_cardPairs, without a card name.
    CString level;
    if (fits && g_pDb->GetRecordCount() > 0) g_pDb->GetFieldString("卡名", &level);
    m_cardPairs.Add(referrer, level);
  }
  // Empty text counts as 0. Payments of 0, 0 and 0 select the total-only mode, while 0, 300 and 0
  // keep the three separate fields.
  if (std::atol(ControlText(IDC_EDITLIST_LATER_1_5).GetString()) == 0 &&
      std::atol(ControlText(IDC_EDITLIST_LATER_2).GetString()) == 0 &&
      std::atol(ControlText(IDC_EDITLIST_LATER_3).GetString()) == 0)
    CheckDlgButton(IDC_EDITLIST_TOTAL_ONLY, BST_CHECKED);
  // A package name with the star is one that came from the record. The rows stored with it are
  // kept here so that OnPackageChanged can bring them back if the user picks another package and
  // then returns.
  if (ContainsAsterisk(ControlText(IDC_EDITLIST_PACKAGE))) m_strSavedGrid = SerializePackageRows(m_gridRows);
  return LoadResult::Loaded;
}

// Shows one stored value in the way its column's kind needs. LoadRecord uses it for the whole row
// and LoadOtherChange for single columns, so it has to replace what a control already shows.
void dlg_editlist::ShowColumnValue(int column, CString value) {
  // Goes by the fixed table, so a later payment whose entry in m_nColumnControl is 0 at the moment
  // still receives its value.
  const int id = kEntryControls[column];
  if (!id) return;
  switch (g_ColCustomer[column].nKind) {
    case kColDate:
      // The table holds a fixed date where none was entered; the user sees the "not entered" text
      // in its place.
      SetControlText(id, value == kStoredNoDate ? CString(kNotEntered) : value);
      break;
    case kColPickList: {
      // The stored value is added as a marked item of its own, so it can be shown and selected
      // even when the current pick list no longer has that name.
      SetStarMark(value, true);
      const int item = (int)SendDlgItemMessage(id, CB_ADDSTRING, 0, (LPARAM)value.GetString());
      SendDlgItemMessage(id, CB_SETCURSEL, item, 0);
      if (GetDlgItem(id)->GetStyle() & CBS_DROPDOWN) SetControlText(id, value);
      break;
    }
    case kColPackage:
      // This kind is the product grid and not a text control: the stored text becomes m_gridRows,
      // from which the grid is rebuilt.
      m_gridRows = ParsePackageText(value);
      ShowGridRows();
      break;
    case kColCostume:
      LoadCostumes(value);
      break;
    case kColLookupSet: {
      CListCtrl& list = id == IDC_EDITLIST_SOURCES ? m_sources : m_services;
      // SetCheckListText sets checks but removes none, so those of the former value are cleared
      // first.
      for (int r = 0; r < list.GetItemCount(); ++r) list.SetCheck(r, FALSE);
      SetCheckListText(list, value);
      break;
    }
    default:
      SetControlText(id, value);
      break;
  }
}

// Brings the columns another program changed into the open form and leaves the user's other
// entries alone. The indices in check.changed count the fields of m_rowAsRead, which leaves out
// columns without a control, so the column is found again by its field name.
void dlg_editlist::LoadOtherChange(const RowCheck& check) {
  bool laterChanged = false;
  for (int i : check.changed) {
    const CString& field = m_rowAsRead.Field(i).strField;
    for (int c = 1; c < kColCustomerCount; ++c) {
      if (std::strcmp(g_ColCustomer[c].szField, field.GetString()) != 0) continue;
      ShowColumnValue(c, check.stored[i]);
      if (c == kEntryLater15 || c == kEntryLater2 || c == kEntryLater3) laterChanged = true;
      if (c == kEntryPaidTotal) {
        // The payment typed now goes on top of the other program's total.
        m_nPaidBefore = static_cast<int>(std::atol(check.stored[i].GetString()));
        // With 2000 now stored and 500 typed, ShowColumnValue has put 2000 in the paid field and
        // this call makes it 2500.
        OnPaymentChanged();
      }
      if (g_ColCustomer[c].nKind == kColPackage && ContainsAsterisk(ControlText(IDC_EDITLIST_PACKAGE)))
        m_strSavedGrid = SerializePackageRows(m_gridRows);
      break;
    }
  }
  if (laterChanged) {
    // Only the total is kept while all three later payments are 0.
    const bool none = std::atol(ControlText(IDC_EDITLIST_LATER_1_5).GetString()) == 0 &&
                      std::atol(ControlText(IDC_EDITLIST_LATER_2).GetString()) == 0 &&
                      std::atol(ControlText(IDC_EDITLIST_LATER_3).GetString()) == 0;
    CheckDlgButton(IDC_EDITLIST_TOTAL_ONLY, none ? BST_CHECKED : BST_UNCHECKED);
    // Switches the visible edits and their m_nColumnControl entries to the mode just set, so the
    // next save writes the matching columns.
    OnTotalOnlyToggled();
  }
  // The costume flag may be among the changed columns, and its button is shown or hidden by it.
  OnWeddingCostumeFlagChanged();
  // The other program's texts show whole, as the record's own did when the
  // dialog opened.
  FitControlsToTexts();
}

// Replaces the rows shown. Fields 0 to 3 go to the columns in the order OnInitDialog creates them,
// the order SerializeCostumes relies on when it reads them back.
void dlg_editlist::LoadCostumes(const CString& text) {
  m_costumes.DeleteAllItems();
  const CostumeRows rows = ParseCostumeText(text);
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = m_costumes.InsertItem(static_cast<int>(r), rows[r].strField[0].GetString());
    for (int f = 1; f < 4; ++f) m_costumes.SetItemText(row, f, rows[r].strField[f].GetString());
  }
}

// The list control itself holds the costume lines; no other copy is kept, so edits made in the
// list are saved from here.
CString dlg_editlist::SerializeCostumes() {
  CostumeRows rows(m_costumes.GetItemCount());
  for (int r = 0; r < m_costumes.GetItemCount(); ++r)
    for (int f = 0; f < 4; ++f) rows[r].strField[f] = m_costumes.GetItemText(r, f);
  return SerializeCostumeRows(rows);
}

// Rebuilds the grid from m_gridRows: a status combo in column 0, the product in column 1 and a
// date button in column 2. The old rows go first, so choices made in their controls since the last
// ReadGridRows are lost.
void dlg_editlist::ShowGridRows() {
  if (!m_grid.GetSafeHwnd()) return;
  m_grid.DeleteAllRows();
  CFont* font = GetFont();
  for (size_t i = 0; i < m_gridRows.size(); ++i) {
    const int r = static_cast<int>(i);
    const PackageRow& row = m_gridRows[i];
    m_grid.InsertRow(r, CStringW());
    m_grid.SetCellText(r, 1, CStringW(row.strProduct.GetString()));
    CComboBox* status = new CComboBox;
    const CRect none(0, 0, 0, 0);
    status->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, none, &m_grid,
                   m_grid.GetNextControlId());
    // Row 0 is the photo row: it has its own set of states and, as the test below shows, no
    // arrival date.
    const int count = r == 0 ? kPhotoStatusCount : kProductStatusCount;
    for (int k = 0; k < count; ++k) status->AddString(PackageStatusName(r, k).GetString());
    if (r > 0) {
      CXPButton* date = new CXPButton;
      date->Create(row.strDate.GetString(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, &m_grid,
                   m_grid.GetNextControlId());
      if (font) date->SetFont(font);
      m_grid.SetCellControl(r, 2, date, kGridRowHeight);
    }
    // Set after the states are added, since a selection needs its item. A status of -1, which
    // ReadGridRows gives for a combo without a choice, leaves it unselected.
    status->SetCurSel(row.nStatus);
    if (font) status->SetFont(font);
    m_grid.SetCellControl(r, 0, status, kGridDropDownHeight);
  }
  m_grid.UpdateLayout();
}

// Takes the rows back from the grid, where the user's status and date choices are kept, and
// replaces m_gridRows entirely. Without a grid window m_gridRows is left as it is.
void dlg_editlist::ReadGridRows() {
  if (!m_grid.GetSafeHwnd()) return;
  m_gridRows.assign(m_grid.GetRowCount(), PackageRow());
  for (int r = 0; r < m_grid.GetRowCount(); ++r) {
    PackageRow& row = m_gridRows[r];
    CWnd* status = m_grid.GetCellControl(r, 0);
    // CB_GETCURSEL itself gives -1 when nothing is selected, so a missing combo and an empty
    // choice read the same.
    row.nStatus = status ? static_cast<int>(status->SendMessage(CB_GETCURSEL, 0, 0)) : -1;
    row.strProduct = CString(m_grid.GetCellText(r, 1));
    CWnd* date = m_grid.GetCellControl(r, 2);
    // The photo row has no date button and gets the "not entered" text.
    if (date)
      date->GetWindowText(row.strDate);
    else
      row.strDate = kNotEntered;
  }
}

BOOL dlg_editlist::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A click on a row's arrival-date button asks for the date.
  const int id = LOWORD(wParam);
  // The buttons get their ids from GetNextControlId at run time, so the message map cannot name
  // them; each row's control is compared with the clicked id instead.
  if (HIWORD(wParam) == BN_CLICKED && m_grid.GetSafeHwnd()) {
    // Starts at 1 because row 0 has no date button.
    for (int r = 1; r < m_grid.GetRowCount(); ++r) {
      CWnd* date = m_grid.GetCellControl(r, 2);
      if (!date || date->GetDlgCtrlID() != id) continue;
      DateInputRequest request;
      request.strTitle = "输入到件日期";
      request.strPrompt = "到件日期:";
      request.strExtra = kNotEntered;
      request.strOK = "确定";
      date->GetWindowText(request.strValue);
      RunDateInput(date, request);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The grid's mouse messages are recognised by its control id in wParam. In the dialog's own mouse
// messages wParam holds key and button flags. The base call follows in either case.
LRESULT dlg_editlist::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONUP && wParam == IDC_EDITLIST_GRID) OnGridMenu();
  if (message == WM_LBUTTONDBLCLK && wParam == IDC_EDITLIST_GRID) EditSelectedGridRow();
  return CDialog::DefWindowProc(message, wParam, lParam);
}

void dlg_editlist::OnGridMenu() {
  const int rows = m_grid.GetRowCount();
  const int selected = m_grid.GetSelectedCount();
  // Together with the empty message posted at the end, this lets a popup menu close properly when
  // the user clicks outside it.
  SetForegroundWindow();
  const UINT command = TrackListMenu(this, IDR_PACKAGE_LINE_MENU, kMenuPopup,
                                     {{ID_LIST_ADD, rows < kMaxGridRows},
                                      {ID_LIST_EDIT, selected == 1},
                                      {ID_LIST_DELETE_SELECTED, selected > 0}});
  switch (command) {
    case ID_LIST_DELETE_SELECTED:
      DeleteSelectedGridRows();
      break;
    case ID_LIST_ADD:
      // Adding stays enabled on an empty grid so that the user is told why it is refused: row 0 is
      // reserved for the photos, which come with a package.
      if (rows == 0)
        MessageBox("请先选择套系!");
      else
        AddProductRow();
      break;
    case ID_LIST_EDIT:
      EditSelectedGridRow();
      break;
    default:
      break;
  }
  PostMessage(WM_NULL);
}

// The photo row is taken out of the selection and the rest is still deleted: with rows 0, 2 and 3
// selected, the message appears and rows 2 and 3 go.
void dlg_editlist::DeleteSelectedGridRows() {
  if (m_grid.GetRowCount() > 0 && m_grid.IsRowSelected(0)) {
    MessageBox("照片不允许被删除!");
    m_grid.SetRowSelected(0, false);
  }
  m_grid.DeleteSelectedRows();
  m_grid.UpdateLayout();
}

// Both print buttons save first; the print dialog follows a save that
// went through.
void dlg_editlist::OnPrintOrder() {
  OnOK();
  // OnOK clears m_bSaved before its checks, so a refused save cannot print on the strength of an
  // earlier one.
  if (m_bSaved) RunPrintDialog(0);
}
void dlg_editlist::OnPrintVoucher() {
  OnOK();
  if (m_bSaved) RunPrintDialog(dlg_print_dingdan::kModeVoucher);
}

// Checks the rows named in a text such as "A|B". It removes no checks, so a caller replacing a
// value clears them beforehand.
void dlg_editlist::SetCheckListText(CListCtrl& list, const CString& text) {
  std::list<CString> entries;
  SplitString(text, "|", entries);
  for (const CString& entry : entries) {
    int row = -1;
    for (int r = 0; r < list.GetItemCount() && row < 0; ++r)
      if (list.GetItemText(r, 1) == entry) row = r;
    // A stored entry that the staff list no longer has is added as a row; otherwise CheckListText
    // would drop it at the next save.
    if (row < 0) {
      row = list.InsertItem(0, "");
      list.SetItemText(row, 1, entry.GetString());
    }
    list.SetCheck(row, TRUE);
  }
}

// Joins the checked names in row order, so checked rows A and C give "A|C" and no checks give an
// empty text. The order may differ from that of the stored text.
CString dlg_editlist::CheckListText(CListCtrl& list) {
  CString out;
  for (int r = 0; r < list.GetItemCount(); ++r) {
    if (!list.GetCheck(r)) continue;
    if (!out.IsEmpty()) out += "|";
    out += list.GetItemText(r, 1);
  }
  return out;
}

// Replaces all product rows by what the chosen name calls for: a stored package's lines, the
// record's own rows for a starred name, or none. Statuses and dates set in the grid before are not
// carried over.
void dlg_editlist::OnPackageChanged() {
  const CString name = ControlText(IDC_EDITLIST_PACKAGE);
  PackageRecord* package = g_pPackageStore ? g_pPackageStore->FindStoredPackage(name.GetString()) : nullptr;
  if (package) {
    // Builds the same text form the table stores, so one parser serves both. A line named X with
    // quantity 2 becomes "0|X × 2<>", the leading 0 being its status.
    CString text;
    for (int i = 0; i < package->nLineCount; ++i)
      text.AppendFormat("0|%s × %s<>", package->lines[i].strName.GetString(), package->lines[i].strQuantity.GetString());
    m_gridRows = ParsePackageText(text);
  } else if (ContainsAsterisk(name)) {
    // Back to the record's own package: its rows return as they were stored, with their states and
    // dates.
    m_gridRows = ParsePackageText(m_strSavedGrid);
  } else {
    m_gridRows.clear();
  }
  ShowGridRows();
}

// Changes what is visible and what is saved together. An entry set to 0 makes CollectForm report
// the column as having no control, so a hidden form of the later payments is not collected.
void dlg_editlist::OnTotalOnlyToggled() {
  const bool totalOnly = IsDlgButtonChecked(IDC_EDITLIST_TOTAL_ONLY) == BST_CHECKED;
  const int show = totalOnly ? SW_SHOW : SW_HIDE;
  GetDlgItem(IDC_EDITLIST_LATER_TOTAL)->ShowWindow(show);
  GetDlgItem(IDC_EDITLIST_LATER_TOTAL_LABEL)->ShowWindow(show);
  if (totalOnly) {
    for (int id : {IDC_EDITLIST_LATER_KIND, IDC_EDITLIST_LATER_1_5, IDC_EDITLIST_LATER_2, IDC_EDITLIST_LATER_3})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_nColumnControl[kEntryLaterTotal] = IDC_EDITLIST_LATER_TOTAL;
    m_nColumnControl[kEntryLater15] = m_nColumnControl[kEntryLater2] = m_nColumnControl[kEntryLater3] = 0;
  } else {
    m_nColumnControl[kEntryLater15] = IDC_EDITLIST_LATER_1_5;
    m_nColumnControl[kEntryLater2] = IDC_EDITLIST_LATER_2;
    m_nColumnControl[kEntryLater3] = IDC_EDITLIST_LATER_3;
    m_nColumnControl[kEntryLaterTotal] = 0;
    GetDlgItem(IDC_EDITLIST_LATER_KIND)->ShowWindow(SW_SHOW);
    // Shows one of the three edits again, the one named in the kind combo; the other two stay
    // hidden.
    OnLaterKindChanged();
  }
}

// Changes visibility alone: the two hidden edits stay mapped in m_nColumnControl, and their
// amounts are collected along with the visible one.
void dlg_editlist::OnLaterKindChanged() {
  const CString kind = ControlText(IDC_EDITLIST_LATER_KIND);
  // Must run parallel to entries below: each edit is shown when the chosen text is the caption of
  // its column.
  const int ids[] = {IDC_EDITLIST_LATER_3, IDC_EDITLIST_LATER_2, IDC_EDITLIST_LATER_1_5};
  const int entries[] = {kEntryLater3, kEntryLater2, kEntryLater15};
  for (int i = 0; i < 3; ++i)
    GetDlgItem(ids[i])->ShowWindow(kind == g_ColCustomer[entries[i]].szCaption ? SW_SHOW : SW_HIDE);
}

// Empty text counts as 0. An amount of 3000 with 1000 paid shows a debt of 2000; paying more than
// the amount shows a negative one.
void dlg_editlist::OnAmountsChanged() {
  CString debt;
  debt.Format("欠款:%ld", std::atol(ControlText(IDC_EDITLIST_PACKAGE_AMOUNT).GetString()) -
                             std::atol(ControlText(IDC_EDITLIST_PAID).GetString()));
  SetControlText(IDC_EDITLIST_DEBT, debt);
}

// Computed from m_nPaidBefore and not from the field's present value, because it runs at each
// keystroke: with 1000 paid before, typing 500 gives 1005, 1050 and then 1500. A new record hides
// the payment field, and its paid amount is typed directly.
void dlg_editlist::OnPaymentChanged() {
  if (m_bNewRecord) return;
  CString paid;
  paid.Format("%ld", std::atol(ControlText(IDC_EDITLIST_PAYMENT).GetString()) + m_nPaidBefore);
  SetControlText(IDC_EDITLIST_PAID, paid);
}

void dlg_editlist::OnWeddingCostumeFlagChanged() {
  CString flag = ControlText(IDC_EDITLIST_WEDDING_COSTUME_FLAG);
  // A value loaded from the record may carry the star that ShowColumnValue adds; it has to be off
  // before the comparison with "是".
  SetStarMark(flag, false);
  if (flag == "是") {
    GetDlgItem(IDC_EDITLIST_WEDDING_COSTUME)->ShowWindow(SW_SHOW);
  } else {
    GetDlgItem(IDC_EDITLIST_WEDDING_COSTUME)->ShowWindow(SW_HIDE);
    // Switching the flag off also discards a date already chosen; switching it on again starts
    // from "not entered".
    SetControlText(IDC_EDITLIST_WEDDING_COSTUME, kNotEntered);
  }
}

// Undoes what OnInitDialog set up for the reader. It runs on cancel and after a successful save,
// but not after a refused one, since the dialog then stays open.
void dlg_editlist::ReleaseReaderPause() {
  g_bCardIssuing = 0;
  g_CardReader.m_nLastSerial = 1;
}

// Copies the controls into a form that the save can work on without the dialog. Columns whose
// m_nColumnControl entry is 0 are marked as having no control and keep an empty text.
CustomerForm dlg_editlist::CollectForm() {
  CustomerForm form;
  form.bNewRecord = m_bNewRecord != 0;
  form.bOnlyTotal = IsDlgButtonChecked(IDC_EDITLIST_TOTAL_ONLY) == BST_CHECKED;
  for (int c = 1; c < kColCustomerCount; ++c) {
    const int id = m_nColumnControl[c];
    form.bHasControl[c] = id != 0;
    if (!id) continue;
    switch (g_ColCustomer[c].nKind) {
      // The product rows travel as form.grid, filled below, and not as text.
      case kColPackage:
        break;
      case kColCostume:
        form.strText[c] = SerializeCostumes();
        break;
      case kColLookupSet:
        form.strText[c] = CheckListText(id == IDC_EDITLIST_SOURCES ? m_sources : m_services);
        break;
      default:
        form.strText[c] = ControlText(id);
        break;
    }
  }
  // m_gridRows may be older than the grid, so it is refreshed from the controls before it is
  // copied.
  ReadGridRows();
  form.grid = m_gridRows;
  form.strPaidNow = ControlText(IDC_EDITLIST_PAYMENT);
  // The positions are fixed: receipt, order, message to the referrer, voucher.
  form.nOptions[0] = IsDlgButtonChecked(IDC_EDITLIST_PRINT_RECEIPT_OPTION) == BST_CHECKED;
  form.nOptions[1] = IsDlgButtonChecked(IDC_EDITLIST_PRINT_ORDER_OPTION) == BST_CHECKED;
  form.nOptions[2] = IsDlgButtonChecked(IDC_EDITLIST_SMS_REFERRER_OPTION) == BST_CHECKED;
  form.nOptions[3] = IsDlgButtonChecked(IDC_EDITLIST_PRINT_VOUCHER_OPTION) == BST_CHECKED;
  return form;
}

// The message is handled after the caller's string may be gone, so a heap copy is posted, one byte
// longer for the terminator. OnShowPostedText frees it; if posting fails, nobody will receive it
// and it is freed here.
void dlg_editlist::PostText(const CString& text) {
  char* copy = new char[text.GetLength() + 1];
  std::memcpy(copy, text.GetString(), text.GetLength() + 1);
  if (!PostMessage(kMsgShowPostedText, reinterpret_cast<WPARAM>(copy), 0)) delete[] copy;
}

// Owns the text passed in wParam and frees it once the box is closed.
LRESULT dlg_editlist::OnShowPostedText(WPARAM wParam, LPARAM) {
  char* text = reinterpret_cast<char*>(wParam);
  if (text) MessageBox(text);
  delete[] text;
  return 1;
}

// Saves the form and closes the dialog if that went through; in all other cases it returns with
// the dialog still open and m_bSaved at 0. The print buttons call it directly and go by m_bSaved.
void dlg_editlist::OnOK() {
  m_bSaved = 0;
  // Characters the code page cannot hold would be stored as "?": the user
  // decides before anything is checked or stored.
  std::vector<StoredTextField> typed;
  for (int c = 1; c < kColCustomerCount; ++c) {
    const int kind = g_ColCustomer[c].nKind;
    // The grid, the costume list and the check lists are left out, since their values are not the
    // text of one control.
    if (m_nColumnControl[c] && kind != kColPackage && kind != kColCostume && kind != kColLookupSet)
      typed.push_back({::GetDlgItem(m_hWnd, m_nColumnControl[c]), g_ColCustomer[c].szCaption});
  }
  if (!ConfirmTextLoss(this, typed)) return;
  CustomerForm form = CollectForm();
  SaveOutcome out = SaveForm(form);
  // The user has been asked or told; the controls show what was chosen.
  if (out.result == SaveResult::ChangedElsewhere || out.result == SaveResult::DeletedElsewhere) return;
  // SaveForm gets the form by reference, so these three numbers are shown as it left them, after a
  // refused save as well as after a successful one. They are found by control id, which spares
  // fixed column indices here.
  for (int id : {IDC_EDITLIST_NUMBER, IDC_EDITLIST_CARD, IDC_EDITLIST_REFERRER_CARD}) {
    for (int c = 1; c < kColCustomerCount; ++c)
      if (m_nColumnControl[c] == id) SetControlText(id, form.strText[c]);
  }
  if (out.result != SaveResult::Saved) {
    if (out.bPosted)
      PostText(out.strMessage);
    else
      MessageBox(out.strMessage.GetString());
    return;
  }
  m_bSaved = 1;
  // Taken before the dialog ends, so the row as stored remains available in the dialog object
  // after the window is gone.
  m_storedRow = std::move(out.stored);
  if (form.bNewRecord) PrintNewCustomerRecord(this);
  ReleaseReaderPause();
  RefreshReminderSummary();
  EndDialog(IDOK);
}

// A new record has no earlier row to compare with and is saved directly. An existing one goes
// through SaveAskingAboutOthers, which gets one function to try the save and one to show the other
// program's values.
SaveOutcome dlg_editlist::SaveForm(CustomerForm& form) {
  // The referrer's messages are stored with the record; the main panel's
  // SMS queue window shows them once the save is committed.
  StoredMessageSink queue = [](long id) {
    dlg_main* panel = dlg_main::InstancePtr();
    if (panel && panel->m_pQueueWindow) panel->m_pQueueWindow->ShowStoredMessage(id);
  };
  if (m_bNewRecord) return SaveCustomerRecord(form, m_cardPairs, m_strReferrerName, queue);
  // Points at a member, so the row as read is still there for each attempt made below.
  form.pAsRead = &m_rowAsRead;
  SaveOutcome out;
  SaveAskingAboutOthers(
      this, m_rowAsRead, kWhatRecord, true,
      [&](RowCheck* check) {
        // An attempt overwrites the outcome of the one before, so the last is what OnOK sees.
        // LoadOtherChange alters the controls and not this form; the next OK collects them anew.
        out = SaveCustomerRecord(form, m_cardPairs, m_strReferrerName, queue);
        *check = out.check;
        return out.result == SaveResult::Saved;
      },
      [this](const RowCheck& check) { LoadOtherChange(check); });
  return out;
}

// Looks the clicked id up among the dates first, then among the birthdays. An id inside the mapped
// ranges but in neither table does nothing.
void dlg_editlist::OnDateOrBirthdayButton(UINT id) {
  for (const DateButton& b : kDateButtons) {
    if (b.nId != static_cast<int>(id)) continue;
    DateInputRequest request;
    request.strTitle = b.szTitle;
    request.strPrompt = b.szPrompt;
    request.strExtra = kNotEntered;
    request.strOK = "确定";
    request.strValue = ControlText(b.nId);
    RunDateInput(GetDlgItem(b.nId), request);
    return;
  }
  for (const BirthdayButton& b : kBirthdayButtons)
    if (b.nId == static_cast<int>(id)) BirthdayInput(b.szTitle, b.nId, b.nKindId);
}

// Edits a date and its calendar kind as a pair: both are written after OK, and neither changes on
// cancel.
void dlg_editlist::BirthdayInput(const CString& title, int buttonId, int kindId) {
  const CString shown = ControlText(buttonId);
  int year = 0, month = 0, day = 0;
  // Unless all three numbers can be read, the input starts at today's date; "1990-5-3" gives 1990,
  // 5 and 3, while "1990-5" is replaced entirely by today.
  if (shown == kNotEntered || std::sscanf(shown.GetString(), "%d-%d-%d", &year, &month, &day) != 3) {
    SYSTEMTIME now = {};
    ::GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
  }
  dlg_input_shengri input(title, year, month, day, ControlText(kindId) == "农历", nullptr);
  if (input.DoModal() != IDOK) return;
  SetControlText(buttonId, input.m_strResultDate);
  SetControlText(kindId, input.m_strResultKind);
}

void dlg_editlist::OnTimer(UINT_PTR nIDEvent) {
  // The guard skips a tick that arrives while an earlier one is still being handled, as can happen
  // if messages are processed during the read.
  if (nIDEvent == kReaderTimer && !m_bTimerGuard) {
    m_bTimerGuard = 1;
    bool writable = false, referrer = false;
    CString number;
    if (g_CardReader.ReadCard(&writable, &referrer, &number, true)) {
      // The reader reports whether the card is a referrer's, and that decides which of the two
      // fields receives the number.
      SetControlText(referrer ? IDC_EDITLIST_REFERRER_CARD : IDC_EDITLIST_CARD, number);
      g_CardReader.Beep();
    }
    m_bTimerGuard = 0;
  }
  CDialog::OnTimer(nIDEvent);
}

// Also called from OnInitDialog when the record is gone or cannot be read, so the reader flag set
// there is released on that path too.
void dlg_editlist::OnCancel() {
  ReleaseReaderPause();
  EndDialog(IDCANCEL);
}
