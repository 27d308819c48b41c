// Compiled alone: file-local names it shares with another file of its folder.
#include "cards/card_levels_dlg.h"

#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/res/commands_ids.h"
#include "app/user_rights.h"
#include "controls/list_marks.h"
#include "controls/page_helpers.h"

namespace {

// Input limits, in characters.
constexpr int kNameLimit = 20;
constexpr int kNumberLimit = 9;
// A name of one byte (a single Latin letter) is too short; one Chinese
// character (two bytes) is not.
constexpr int kMinNameBytes = 2;

// Sub-items of the rule list.
enum { kRuleId, kRuleName, kRulePoints, kRuleReferrals, kRuleSingleSpend };

// The levels another program changed or deleted before this desk's
// delete, by the names the list showed them: “金卡”、“银卡”.
CString LevelChangedText(const std::vector<CString>& names) {
  CString quoted;
  for (const CString& name : names) quoted.AppendFormat("%s“%s”", quoted.IsEmpty() ? "" : "、", name.GetString());
  CString text;
  text.Format("另一程序已修改或删除了卡类型%s，列表已重新读取，请核对后再操作!", quoted.GetString());
  return text;
}

// The rule dialog's boxes in the order of the level's stored fields (the
// level columns after the ID), and their labels as a question names them.
constexpr int kRuleFieldCount = 4;
constexpr UINT kRuleBoxes[kRuleFieldCount] = {IDC_EDITUP_NAME, IDC_EDITUP_POINTS, IDC_EDITUP_REFERRALS,
                                              IDC_EDITUP_SINGLE_AMOUNT};
constexpr const char* kRuleCaptions[kRuleFieldCount] = {"卡名", "累计积分", "介绍对数", "一次消费大于或等于"};
// The level as the questions about another program's change name it.
constexpr const char* kWhatLevel = "这个卡类型";

CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

// ---- one rule ----

dlg_editup::dlg_editup(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_editup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDC_EDITUP_NAME, m_editName);
  DDX_Control(pDX, IDC_EDITUP_POINTS, m_editPoints);
  DDX_Control(pDX, IDC_EDITUP_REFERRALS, m_editReferrals);
  DDX_Control(pDX, IDC_EDITUP_SINGLE_AMOUNT, m_editSingleSpend);
  DDX_Text(pDX, IDC_EDITUP_NAME, m_strName);
  DDV_MaxChars(pDX, m_strName, kNameLimit);
  DDX_Text(pDX, IDC_EDITUP_POINTS, m_strPoints);
  DDV_MaxChars(pDX, m_strPoints, kNumberLimit);
  DDX_Text(pDX, IDC_EDITUP_REFERRALS, m_strReferrals);
  DDV_MaxChars(pDX, m_strReferrals, kNumberLimit);
  DDX_Text(pDX, IDC_EDITUP_SINGLE_AMOUNT, m_strSingleSpend);
  DDV_MaxChars(pDX, m_strSingleSpend, kNumberLimit);
}

BOOL dlg_editup::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editName.LimitText(kNameLimit);
  m_editPoints.LimitText(kNumberLimit);
  m_editReferrals.LimitText(kNumberLimit);
  m_editSingleSpend.LimitText(kNumberLimit);
  if (m_rule.nId == 0) {
    SetWindowText("添加会员升级规则");
    m_btnOK.SetWindowText("(&A)添加");
  } else {
    SetWindowText("编辑会员升级规则");
    m_btnOK.SetWindowText("(&E)修改");
    const CString texts[] = {m_rule.strName, Number(m_rule.nPoints), Number(m_rule.nReferrals),
                             Number(m_rule.nSingleSpend)};
    // The level as the list read it: what the save writes over.
    m_rowAsRead.Clear();
    for (int i = 0; i < kRuleFieldCount; ++i) {
      GetDlgItem(kRuleBoxes[i])->SetWindowText(texts[i]);
      m_rowAsRead.Add(g_ColCardLevel[i + 1].szField, kRuleCaptions[i], texts[i]);
    }
  }
  return TRUE;
}

void dlg_editup::OnOK() {
  CardLevelRule rule = m_rule;
  CString text;
  m_editReferrals.GetWindowText(text);
  rule.nReferrals = static_cast<int>(atol(text.GetString()));
  m_editPoints.GetWindowText(text);
  rule.nPoints = static_cast<int>(atol(text.GetString()));
  m_editSingleSpend.GetWindowText(text);
  rule.nSingleSpend = static_cast<int>(atol(text.GetString()));
  m_editName.GetWindowText(rule.strName);
  rule.strName.Trim();
  if (rule.strName.IsEmpty()) {
    MessageBox("卡名过短！");
    return;
  }
  if (rule.strName == kReferrerLevel) {
    MessageBox("不能使用系统保留关键字'推荐人'作为卡名！");
    return;
  }
  if (rule.strName.GetLength() < kMinNameBytes) {
    MessageBox("卡名过短！");
    return;
  }
  int result = kLevelFailed;
  if (rule.nId == 0) {
    result = g_CardLevels.AddLevel(&rule);
  } else {
    // Written only over the level as this dialog read it: a field another
    // program changed meanwhile is asked about, the level's deletion told.
    const GuardedSave saved = SaveAskingAboutOthers(
        this, m_rowAsRead, kWhatLevel, true,
        [&](RowCheck* check) {
          result = g_CardLevels.RenameLevel(rule.nId, &rule, &m_rowAsRead, check);
          return result == kLevelDone;
        },
        [this](const RowCheck& check) {
          for (int i : check.changed) GetDlgItem(kRuleBoxes[i])->SetWindowText(check.stored[i]);
        });
    if (saved == GuardedSave::Deleted) {
      // The list shows the levels as stored once this dialog is gone.
      EndDialog(IDCANCEL);
      return;
    }
    if (saved == GuardedSave::Loaded || saved == GuardedSave::Back) return;
  }
  switch (result) {
    case kLevelFull: MessageBox("数量上限！"); return;
    case kLevelDuplicate: MessageBox("卡名重复！"); return;
    case kLevelNotFound: MessageBox("编辑记录不存在！"); return;
    case kLevelFailed: MessageBox(DbFailureMessage(g_pDb).GetString()); return;
    default: break;
  }
  m_rule = rule;
  EndDialog(IDOK);
}

// ---- the rule list ----

BEGIN_MESSAGE_MAP(dlg_kaleixing, CDialog)
ON_BN_CLICKED(IDC_KALEIXING_ADD, AddRule)
ON_BN_CLICKED(IDC_KALEIXING_DELETE, DeleteSelectedRules)
ON_BN_CLICKED(IDC_KALEIXING_EDIT, EditSelectedRule)
ON_NOTIFY(NM_DBLCLK, IDC_KALEIXING_LIST, OnListDoubleClick)
ON_NOTIFY(NM_RCLICK, IDC_KALEIXING_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_kaleixing::dlg_kaleixing(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_kaleixing::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KALEIXING_LIST, m_list);
}

BOOL dlg_kaleixing::OnInitDialog() {
  CDialog::OnInitDialog();
  // The levels as stored: read again when their read failed at start or
  // another program changed the file since; while they cannot be read,
  // the dialog says so and closes instead of listing no levels.
  if (!g_CardLevels.Follow()) {
    MessageBox(DbFailureMessage(g_pDb, "读取记录失败!").GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  for (int c = 0; c < kColCardLevelCount; ++c)
    m_list.InsertColumn(c, g_ColCardLevel[c].szCaption, LVCFMT_LEFT, g_ColCardLevel[c].nWidth);
  FillList();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  return TRUE;
}

void dlg_kaleixing::FillList() {
  // The chosen levels stay chosen (by ID), what is in view stays in view.
  ReportListRefill refill(m_list, RefillView::kSameRows);
  m_list.DeleteAllItems();
  for (int i = 0; i < g_CardLevels.m_nCount; ++i) {
    m_list.InsertItem(0, Number(g_CardLevels.m_rules[i].nId));
    ShowRule(0, g_CardLevels.m_rules[i]);
  }
}

void dlg_kaleixing::ShowRule(int row, const CardLevelRule& rule) {
  m_list.SetItemText(row, kRuleName, rule.strName);
  m_list.SetItemText(row, kRulePoints, Number(rule.nPoints));
  m_list.SetItemText(row, kRuleReferrals, Number(rule.nReferrals));
  m_list.SetItemText(row, kRuleSingleSpend, Number(rule.nSingleSpend));
}

void dlg_kaleixing::AddRule() {
  if (!CanEditCards(&g_dwRights)) {
    MessageBox("你无权执行该操作");
    return;
  }
  dlg_editup dlg(this);
  if (dlg.DoModal() == IDOK) m_bChanged = 1;
  // The levels as stored, another program's included.
  FillList();
  Invalidate();
  SetLevelRecalcFlag(1);
}

void dlg_kaleixing::EditSelectedRule() {
  if (m_list.GetSelectedCount() != 1) {
    MessageBox("清选择唯一的一条记录后执行编辑操作");
    return;
  }
  if (!CanEditCards(&g_dwRights)) {
    MessageBox("你无权执行该操作");
    return;
  }
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  dlg_editup dlg(this);
  dlg.m_rule.nId = static_cast<int>(atol(m_list.GetItemText(row, kRuleId).GetString()));
  dlg.m_rule.strName = m_list.GetItemText(row, kRuleName);
  dlg.m_rule.nPoints = static_cast<int>(atol(m_list.GetItemText(row, kRulePoints).GetString()));
  dlg.m_rule.nReferrals = static_cast<int>(atol(m_list.GetItemText(row, kRuleReferrals).GetString()));
  dlg.m_rule.nSingleSpend = static_cast<int>(atol(m_list.GetItemText(row, kRuleSingleSpend).GetString()));
  if (dlg.m_rule.nId == 0) {
    MessageBox("编辑记录不存在！");
    return;
  }
  if (dlg.DoModal() == IDOK) {
    m_bChanged = 1;
    SetLevelRecalcFlag(1);
  }
  FillList();
  Invalidate();
}

void dlg_kaleixing::DeleteSelectedRules() {
  if (!CanEditCards(&g_dwRights)) {
    MessageBox("你无权执行该操作");
    return;
  }
  if (m_list.GetSelectedCount() == 0) {
    MessageBox("请选择卡类型后执行删除操作。");
    return;
  }
  if (MessageBox("警告!删除升级条件将同时删除相关会员卡,\r\n并解除相关客户纪录与删除会员卡之间的关系.\r\n\r\n是否删除选定升级条件?",
                 "确认删除", MB_OKCANCEL) != IDOK)
    return;
  m_bChanged = 1;
  bool failed = false;
  std::vector<CString> changed;  // the levels another program got to first
  // The levels as the list shows them: each deletion reads the levels
  // again, and a later level must still be stored as it was shown, not as
  // an earlier deletion read it.
  std::vector<CardLevelRule> shown(g_CardLevels.m_rules, g_CardLevels.m_rules + g_CardLevels.m_nCount);
  // A row whose level stayed is deselected, so that the walk moves on, and
  // chosen again after it: the user finds the levels she chose that stayed
  // still chosen when she has read why.
  std::vector<CString> stayed;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(-1, LVNI_SELECTED)) {
    const int id = static_cast<int>(atol(m_list.GetItemText(row, kRuleId).GetString()));
    const auto asShown =
        std::find_if(shown.begin(), shown.end(), [id](const CardLevelRule& rule) { return rule.nId == id; });
    const int result = g_CardLevels.DeleteLevel(id, asShown != shown.end() ? &*asShown : nullptr);
    if (result == kLevelFailed || result == kLevelChanged) {
      if (result == kLevelFailed) failed = true;
      else changed.push_back(m_list.GetItemText(row, kRuleName));
      stayed.push_back(m_list.GetItemText(row, kRuleId));
      m_list.SetItemState(row, 0, LVIS_SELECTED);
    } else {
      m_list.DeleteItem(row);
    }
  }
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (std::find(stayed.begin(), stayed.end(), m_list.GetItemText(row, kRuleId)) != stayed.end())
      m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  SetLevelRecalcFlag(1);
  if (!changed.empty()) FillList();
  if (failed) MessageBox("保存失败!");
  if (!changed.empty()) MessageBox(LevelChangedText(changed), nullptr, MB_OK | MB_ICONWARNING);
}

void dlg_kaleixing::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  EditSelectedRule();
}

void dlg_kaleixing::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const bool edit = CanEditCards(&g_dwRights) != 0;
  const UINT selected = m_list.GetSelectedCount();
  const UINT command = TrackListMenu(this, IDR_LEVEL_MENU, 0,
                                     {{ID_LIST_ADD, edit && g_CardLevels.m_nCount < kMaxCardLevels},
                                      {ID_LIST_EDIT, selected == 1 && edit},
                                      {ID_LIST_DELETE_SELECTED, selected > 0 && edit}});
  switch (command) {
    case ID_LIST_ADD: AddRule(); break;
    case ID_LIST_EDIT: EditSelectedRule(); break;
    case ID_LIST_DELETE_SELECTED: DeleteSelectedRules(); break;
    default: break;
  }
}

void dlg_kaleixing::Finish() {
  if (!m_bChanged) return;
  // The levels are stored; a recomputation that was refused is marked for
  // the next start.
  if (!RecalculateAllCardPoints()) MessageBox("保存失败!");
  ReloadCardPage();
  m_bChanged = 0;
}

void dlg_kaleixing::OnOK() {
  Finish();
  CDialog::OnOK();
}

void dlg_kaleixing::OnCancel() {
  Finish();
  CDialog::OnCancel();
}
