#include "records/customer_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "platform/data/sqlquote.h"
#include "records/date_texts.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kOrderDateField = "咨询日期";
constexpr const char* kShootDateField = "拍摄日期";

// The two pseudo fields, which search text columns under another name.
struct PseudoField {
  const char* caption;
  const char* field;
};
constexpr PseudoField kPseudoFields[] = {
    {"到件日期", "套系内容"},
    {"照片状态", "照片状态"},
};

// Captions the field box never offers.
constexpr const char* kExcludedCaptions[] = {
    "照片",   "产品",   "不满意原因", "卡名称", "1.5次",  "2次",    "3次",
    "后期内容", "家庭地址", "婚期",     "订金",   "套系金额", "套系内容", "宝宝生日",
    "宝宝性别", "先生MSN", "小姐MSN",    "先生QQ", "小姐QQ",
};

// The keyword box beside the operator box (number fields) or in its place.
struct KeywordPlace {
  int x, y, width, height;
};
constexpr KeywordPlace kKeywordWithOperator{87, 14, 92, 20};
constexpr KeywordPlace kKeywordAlone{55, 14, 124, 20};

// The height of the round mark the skin draws for a radio button, and the
// gap kept below the group's caption, between the two date radios and
// above the group's lower frame.
constexpr int kRadioMarkHeight = 13;
constexpr int kRadioGap = 3;
// The texts of the controls of the date row that have no id of their own.
constexpr const char* kQuickGroup = "快速查询";
constexpr const char* kFromLabel = "从";
constexpr const char* kToLabel = "到";

// The customer column of a caption, -1 when none.
int EntryOfCaption(const char* caption) {
  for (int i = 1; i < kColCustomerCount; ++i)
    if (std::strcmp(g_ColCustomer[i].szCaption, caption) == 0) return i;
  return -1;
}

CString TrimmedText(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  text.Trim();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_listfindok, CDialog)
ON_BN_CLICKED(IDC_LISTFIND_BY_ORDER_DATE, OnByOrderDate)
ON_BN_CLICKED(IDC_LISTFIND_BY_SHOOT_DATE, OnByShootDate)
ON_BN_CLICKED(IDC_LISTFIND_RECENT, OnRecent)
ON_CBN_SELCHANGE(IDC_LISTFIND_FIELD, OnFieldChanged)
END_MESSAGE_MAP()

dlg_listfindok::dlg_listfindok(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_listfindok::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LISTFIND_OPERATOR, m_operator);
  DDX_Control(pDX, IDC_LISTFIND_KEYWORD, m_keyword);
  DDX_Control(pDX, IDC_LISTFIND_IN_RESULTS, m_inResults);
  DDX_Control(pDX, IDC_LISTFIND_DATE_GROUP, m_dateGroup);
  DDX_Control(pDX, IDC_LISTFIND_FIELD, m_field);
  DDX_Control(pDX, IDC_LISTFIND_TO, m_to);
  DDX_Control(pDX, IDC_LISTFIND_FROM, m_from);
  DDX_Control(pDX, IDC_LISTFIND_BY_ORDER_DATE, m_byOrderDate);
}

bool dlg_listfindok::IsOffered(const char* caption) {
  for (const char* excluded : kExcludedCaptions)
    if (std::strcmp(excluded, caption) == 0) return false;
  return true;
}

SearchField dlg_listfindok::FieldOfCaption(const char* caption) {
  for (const PseudoField& p : kPseudoFields)
    if (std::strcmp(p.caption, caption) == 0) return {p.field, false};
  const int entry = EntryOfCaption(caption);
  if (entry < 0) return {};
  return {g_ColCustomer[entry].szField, g_ColCustomer[entry].nKind == kColNumber};
}

std::string dlg_listfindok::FieldCondition(const SearchField& field, char op, const char* keyword) {
  std::string condition = std::string(" and ") + field.field;
  if (field.number) {
    condition += op;
    condition += std::to_string(std::atol(keyword));
    condition += ' ';
  } else {
    condition += " like '%" + platform::data::SqlEscape(keyword) + "%' ";
  }
  return condition;
}

BOOL dlg_listfindok::OnInitDialog() {
  CDialog::OnInitDialog();
  m_from.SetFormat(kDateFormat);
  m_to.SetFormat(kDateFormat);

  for (const PseudoField& p : kPseudoFields) m_field.AddString(p.caption);
  for (int i = 1; i < kColCustomerCount; ++i)
    if (g_ColCustomer[i].szCaption[0] && IsOffered(g_ColCustomer[i].szCaption)) m_field.AddString(g_ColCustomer[i].szCaption);
  m_field.SetCurSel(0);

  CheckRadioButton(IDC_LISTFIND_BY_ORDER_DATE, IDC_LISTFIND_BY_SHOOT_DATE, IDC_LISTFIND_BY_ORDER_DATE);

  // The range starts one month before today (the to picker's default).
  CString to;
  m_to.GetWindowText(to);
  SetDateCtrlText(&m_from, DateOneMonthBefore(to.GetString()));

  m_operator.SetCurSel(0);
  AdaptKeywordRow();
  StackDateRadios();
  return TRUE;
}

void dlg_listfindok::StackDateRadios() {
  // Each radio as high as its mark or its text, stacked below the group's
  // caption with a gap above, between and below them; the frame (and the
  // quick-query group beside it, which shares the row) sinks as far as
  // that needs. The date row beside the radios is centred on them.
  CWnd* first = GetDlgItem(IDC_LISTFIND_BY_ORDER_DATE);
  CWnd* second = GetDlgItem(IDC_LISTFIND_BY_SHOOT_DATE);
  if (!first || !second || !m_dateGroup.GetSafeHwnd()) return;
  const int height = std::max<int>(kRadioMarkHeight, TextExtentIn(first->m_hWnd, kOrderDateField).cy);
  const int caption = TextExtentIn(m_dateGroup.m_hWnd, kOrderDateField).cy;
  CRect top, bottom, group;
  first->GetWindowRect(&top);
  second->GetWindowRect(&bottom);
  m_dateGroup.GetWindowRect(&group);
  ScreenToClient(&top);
  ScreenToClient(&bottom);
  ScreenToClient(&group);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  const int firstTop = group.top + caption + kRadioGap;
  const int secondTop = firstTop + height + kRadioGap;
  const int frameLine = secondTop + height + kRadioGap;
  first->SetWindowPos(nullptr, top.left, firstTop, top.Width(), height, flags);
  second->SetWindowPos(nullptr, bottom.left, secondTop, bottom.Width(), height, flags);
  if (group.bottom < frameLine + 1) {
    for (CWnd* frame : {static_cast<CWnd*>(&m_dateGroup), CWnd::FromHandle(ChildWithText(m_hWnd, kQuickGroup))}) {
      if (!frame || !frame->GetSafeHwnd()) continue;
      CRect r;
      frame->GetWindowRect(&r);
      ScreenToClient(&r);
      frame->SetWindowPos(nullptr, 0, 0, r.Width(), frameLine + 1 - r.top, flags | SWP_NOMOVE);
    }
  }
  // The pickers and their labels, and the quick query's button, level
  // with the middle of the two radios.
  const int middle = (firstTop + secondTop + height) / 2;
  for (int id : {IDC_LISTFIND_FROM, IDC_LISTFIND_TO, IDC_LISTFIND_RECENT}) CentreOnRow(GetDlgItem(id), middle);
  for (const char* label : {kFromLabel, kToLabel}) CentreOnRow(CWnd::FromHandle(ChildWithText(m_hWnd, label)), middle);
}

void dlg_listfindok::CentreOnRow(CWnd* control, int middle) {
  if (!control || !control->GetSafeHwnd()) return;
  CRect r;
  control->GetWindowRect(&r);
  ScreenToClient(&r);
  control->SetWindowPos(nullptr, r.left, middle - r.Height() / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void dlg_listfindok::OnOK() { Search(); }
void dlg_listfindok::OnCancel() {}

void dlg_listfindok::OnByOrderDate() { m_dateGroup.SetWindowText(kOrderDateField); }
void dlg_listfindok::OnByShootDate() { m_dateGroup.SetWindowText(kShootDateField); }
void dlg_listfindok::OnRecent() { ReloadCustomerPage(); }
void dlg_listfindok::OnFieldChanged() { AdaptKeywordRow(); }

void dlg_listfindok::AdaptKeywordRow() {
  CString caption;
  m_field.GetWindowText(caption);
  const int entry = EntryOfCaption(caption.GetString());
  if (entry < 0) return;  // the pseudo fields leave the row as it is
  const bool number = g_ColCustomer[entry].nKind == kColNumber;
  const KeywordPlace& place = number ? kKeywordWithOperator : kKeywordAlone;
  m_keyword.MoveWindow(place.x, place.y, place.width, place.height);
  m_operator.ShowWindow(number ? SW_SHOW : SW_HIDE);
}

void dlg_listfindok::Search() {
  if (m_inResults.GetCheck() != BST_CHECKED) m_strConditions.Empty();

  CString caption;
  m_field.GetWindowText(caption);
  const SearchField field = FieldOfCaption(caption.GetString());
  if (!field.field) return;

  const CString keyword = TrimmedText(m_keyword);
  CString op;
  m_operator.GetWindowText(op);
  const CString conditions =
      m_strConditions + FieldCondition(field, op.IsEmpty() ? '=' : op[0], keyword.GetString()).c_str();

  const char* dateField = m_byOrderDate.GetCheck() == BST_CHECKED ? kOrderDateField : kShootDateField;
  CString from, to;
  m_from.GetWindowText(from);
  m_to.GetWindowText(to);
  const std::string fromText = platform::data::SqlEscape(from.GetString());
  const std::string toText = platform::data::SqlEscape(to.GetString());
  if (!FormatSql("select distinct  * from list where (cdate(%s)>=cdate('%s')) and (cdate(%s)<=cdate('%s')) %s",
                 dateField, fromText.c_str(), dateField, toText.c_str(), conditions.GetString())) {
    // The conditions so far stay as they were.
    MessageBox("查询条件太长,请减少条件后再查!");
    return;
  }
  m_strConditions = conditions;
  // The loader's own work must not rewrite the statement it runs.
  CString sql = g_szSql;
  LoadQueryIntoList(sql.GetString(), g_ColCustomer, kColCustomerCount, g_pCustomerList, false);
}
