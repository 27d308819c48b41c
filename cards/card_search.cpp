#include "cards/card_search.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "cards/card_columns.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/data/sqlquote.h"

const char* const kCardsDueUpgradeSql = "select * from 会员卡 where 待升级<>0 and 卡名<>'推荐人'";
const char* const kCardsWithPointsSql = "select * from 会员卡 where 积分>0 and 卡名<>'推荐人'";
// Due when the last re-shoot lies before the latest anniversary of the issue
// reached so far, or, never re-shot, when the issue year is over.
const char* const kCardsDueReshootSql =
    "select * from 会员卡 where (cdate(重消费日期)<DateAdd('yyyy', int(DateDiff('m',cdate(发卡日期),now())/12) "
    ",cdate(发卡日期)) AND 重消费日期<>'1940-01-01') or (重消费日期='1940-01-01' AND "
    "DateDiff('yyyy',cdate(发卡日期),now())>0)";

namespace {

// From a button's side to its caption: the search buttons', and the quick
// queries' (the face's edge of 2 pixels and 4 clear of it), with the count
// the quick queries are made wide enough for: as many cards as a studio of
// a hundred thousand customers holds.
constexpr int kCaptionRoom = 4;
constexpr int kQueryCaptionRoom = 6;
constexpr int kWidestCount = 999999;
// The quick queries' captions, by their counts.
constexpr const char* kUpgradeCaption = "有 %d 张卡可以升级 [察看]";
constexpr const char* kRedeemCaption = "有 %d 张卡可以回馈 [察看]";
constexpr const char* kReshootCaption = "有 %d 张卡可免费拍摄 [察看]";
// What the searches do while they take messages (controls/running_work.h).
constexpr const char* kRecalculatingUpgrades = "正在重算升级条件";
constexpr const char* kSearchingCards = "正在读取数据...";

// The keyword box beside a numeric column's operator box, and alone.
constexpr RECT kKeywordWithOperator = {87, 14, 87 + 92, 14 + 20};
constexpr RECT kKeywordAlone = {55, 14, 55 + 124, 14 + 20};

CString SelectedText(const CComboBox& combo) {
  CString text;
  if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
  return text;
}

const ColumnDef* ColumnOfCaption(const CString& caption) {
  for (int i = kCardColHusband; i < kColCardCount; ++i)
    if (caption == g_ColCard[i].szCaption) return &g_ColCard[i];
  return nullptr;
}

// The statement into g_szSql and its rows into the card page.
void LoadCards(const char* sql, bool showCount) {
  if (FormatSql("%s", sql)) LoadCardPageList(showCount);
}

// ---- the counts ----
//
// The first two counts select what their quick queries do, answered by the
// partial indexes of the cards due for an upgrade and of the cards with
// points (会员卡_待升级, 会员卡_积分).
constexpr const char* kCountDueUpgradeSql = "select count(*) as n from 会员卡 where 待升级<>0 and 卡名<>'推荐人'";
constexpr const char* kCountWithPointsSql = "select count(*) as n from 会员卡 where 积分>0 and 卡名<>'推荐人'";

// The re-shoot query's rows, counted in four disjoint parts. In its first
// term the anniversary DateAdd('yyyy', int(DateDiff('m', issue, now)/12),
// issue) lies in this year when the month has come this year and in
// the year before otherwise, whatever the issue year: a re-shoot before 1
// January of last year is always before it. So:
//  - never re-shot ('1940-01-01'): due when issued before this year (its
//    second term); the dialect's engine answers this by the index of the
//    two dates and the one of the odd issue texts;
//  - re-shot before last year, stored as a whole date: due when the issue
//    is a date;
//  - re-shot since last year, or a text that sorts after such a date: the
//    query's own term, with today for now();
//  - any other text: the query's own term likewise, found by the index of
//    the odd texts (the bound's unary plus keeps the engine from taking the
//    range of every date instead).
// %d this year, %s 1 January of last year, %s today, the whole-date shape.
constexpr const char* kCountNeverReshotSql =
    "select count(*) as n from 会员卡 where 重消费日期='1940-01-01' and cdate(发卡日期)<cdate('%d-01-01')";
constexpr const char* kCountReshotLongAgoSql =
    "select count(*) as n from 会员卡 where ((重消费日期>='1000' and 重消费日期<'1940-01-01') or "
    "(重消费日期>'1940-01-01' and 重消费日期<'%s')) and is_whole_date(重消费日期)<>0 and cdate(发卡日期) is not null";
constexpr const char* kDueAfterReshootTerm =
    "cdate(重消费日期)<DateAdd('yyyy',int(DateDiff('m',cdate(发卡日期),cdate('%s'))/12),cdate(发卡日期))";
constexpr const char* kCountReshotLatelySql = "select count(*) as n from 会员卡 where 重消费日期>='%s' and %s";
constexpr const char* kCountReshotOddSql =
    "select count(*) as n from 会员卡 where 重消费日期>='' and not glob('%s', 重消费日期) and (+重消费日期)<'%s' and "
    "重消费日期<>'1940-01-01' and %s";
constexpr const char* kWholeDateShape = "[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]";

// The count a "select count(*) as n" statement in g_szSql gives; false
// when it did not run.
bool CountOf(bool formatted, int* count) {
  if (!formatted || !g_pDb) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() < 1) return false;
  *count = g_pDb->GetFieldInt("n");
  return true;
}

int CountDueReshoot(const SYSTEMTIME& now) {
  char today[16], lastYear[16], term[256];
  FormatSqlInto(today, sizeof today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  FormatSqlInto(lastYear, sizeof lastYear, "%04d-01-01", now.wYear - 1);
  if (!FormatSqlInto(term, sizeof term, kDueAfterReshootTerm, today)) return -1;
  int never = 0, longAgo = 0, lately = 0, odd = 0;
  const bool counted = CountOf(FormatSql(kCountNeverReshotSql, now.wYear), &never) &&
                       CountOf(FormatSql(kCountReshotLongAgoSql, lastYear), &longAgo) &&
                       CountOf(FormatSql(kCountReshotLatelySql, lastYear, term), &lately) &&
                       CountOf(FormatSql(kCountReshotOddSql, kWholeDateShape, lastYear, term), &odd);
  return counted ? never + longAgo + lately + odd : -1;
}

// The last counts and what they were counted at: the manager's data version
// (any write to the file since, this program's or another's, moves it) and
// the day (the re-shoot
// count follows today). The start-up's thread counts them while the splash
// shows; the lock keeps it apart from the window thread all the same.
struct KeptCounts {
  std::mutex lock;
  bool valid = false;
  unsigned dataVersion = 0;
  int day = 0;  // yyyymmdd
  QuickQueryCounts counts;
};

KeptCounts& Kept() {
  static KeptCounts kept;
  return kept;
}

}  // namespace

QuickQueryCounts CountQuickQueries() {
  if (!g_pDb) return {};
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  const int day = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
  KeptCounts& k = Kept();
  std::lock_guard<std::mutex> guard(k.lock);
  const unsigned version = g_pDb->DataVersion();
  if (k.valid && k.dataVersion == version && k.day == day) return k.counts;
  k.valid = false;
  QuickQueryCounts counts;
  const bool upgrade = CountOf(FormatSql("%s", kCountDueUpgradeSql), &counts.nUpgrade);
  const bool points = CountOf(FormatSql("%s", kCountWithPointsSql), &counts.nPoints);
  counts.nReshoot = CountDueReshoot(now);
  // A count that could not run shows 0, and nothing is kept.
  if (!upgrade) counts.nUpgrade = 0;
  if (!points) counts.nPoints = 0;
  const bool reshoot = counts.nReshoot >= 0;
  if (!reshoot) counts.nReshoot = 0;
  if (upgrade && points && reshoot) {
    k.counts = counts;
    k.dataVersion = version;
    k.day = day;
    k.valid = true;
  }
  return counts;
}

void ForgetQuickQueryCounts() {
  KeptCounts& k = Kept();
  std::lock_guard<std::mutex> guard(k.lock);
  k.valid = false;
}

bool RecalcAllUpgradeFlags() {
  if (!g_pDb) return false;
  // The transaction is held across the progress's pump: what it lets in
  // waits for the commit or is refused (controls/running_work.h).
  RunningWork work(kRecalculatingUpgrades);
  if (!work.Admitted()) return false;
  // Every card's mark and the mark's reset are one write. Another program
  // may have changed the levels, and asked for the recomputation, since
  // this one read them: both are read as stored, under the write's lock.
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen() || !g_CardLevels.Load() || !g_bLevelsNeedRecalc) return false;
  g_pDb->Query("select ID from 会员卡");
  std::vector<int> ids;
  for (int n = g_pDb->GetRecordCount(); n > 0; --n) {
    ids.push_back(g_pDb->GetFieldInt("ID"));
    g_pDb->MoveNext();
  }
  ShowProgress(kRecalculatingUpgrades, false);
  const int count = static_cast<int>(ids.size());
  for (int i = 0; i < count; ++i) {
    PeekAndPump();
    SetProgressPercent(i * 100 / count);
    CardLevelRule card;
    card.nId = ids[static_cast<size_t>(i)];
    g_CardLevels.CheckUpgrade(&card, nullptr, true);
  }
  HideProgress();
  const bool stored = !g_pDb->TransactionFailed() && SetLevelRecalcFlag(0) && transaction.Commit();
  // A recomputation that was not stored is asked for again.
  if (!stored) g_bLevelsNeedRecalc = 1;
  return stored;
}

BEGIN_MESSAGE_MAP(dlg_kafind, CDialog)
ON_CBN_SELCHANGE(IDC_KAFIND_FIELD, OnFieldChanged)
ON_BN_CLICKED(IDC_KAFIND_RECENT, OnRecent)
ON_BN_CLICKED(IDC_KAFIND_UPGRADE, OnUpgradeQuery)
ON_BN_CLICKED(IDC_KAFIND_REDEEM, OnRedeemQuery)
ON_BN_CLICKED(IDC_KAFIND_RESHOOT, OnReshootQuery)
END_MESSAGE_MAP()

dlg_kafind::dlg_kafind(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_kafind::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KAFIND_UPGRADE, m_btnUpgrade);
  DDX_Control(pDX, IDC_KAFIND_REDEEM, m_btnRedeem);
  DDX_Control(pDX, IDOK, m_btnSearch);
  DDX_Control(pDX, IDC_KAFIND_FIELD, m_comboField);
  DDX_Control(pDX, IDC_KAFIND_KEYWORD, m_editKeyword);
  DDX_Control(pDX, IDC_KAFIND_OPERATOR, m_comboOperator);
  DDX_Control(pDX, IDC_KAFIND_RESHOOT, m_btnReshoot);
}

BOOL dlg_kafind::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = kCardColHusband; i < kColCardCount; ++i) m_comboField.AddString(g_ColCard[i].szCaption);
  m_comboField.SetCurSel(0);
  if (m_bSummaryAtCreation) UpdateSummary();
  m_comboOperator.SetCurSel(0);
  AdaptKeywordArea();
  FitButtonsToCaptions();
  return TRUE;
}

void dlg_kafind::FitButtonsToCaptions() {
  HWND search = ::GetDlgItem(m_hWnd, IDOK), recent = ::GetDlgItem(m_hWnd, IDC_KAFIND_RECENT);
  FitColumnsToTexts({{{search}, {recent}}}, kCaptionRoom);
  CString upgrade, redeem, reshoot;
  upgrade.Format(kUpgradeCaption, kWidestCount);
  redeem.Format(kRedeemCaption, kWidestCount);
  reshoot.Format(kReshootCaption, kWidestCount);
  // The quick queries' group grows with them.
  FitRowInGroup(ChildWithText(m_hWnd, "快速查询"),
                {{{m_btnUpgrade.m_hWnd, upgrade}, {m_btnRedeem.m_hWnd, redeem}}, {{m_btnReshoot.m_hWnd, reshoot}}},
                kQueryCaptionRoom);
}

void dlg_kafind::UpdateSummary() {
  const QuickQueryCounts counts = CountQuickQueries();
  struct Button {
    CXPButton* button;
    int count;
    const char* caption;
  } const buttons[] = {
      {&m_btnUpgrade, counts.nUpgrade, kUpgradeCaption},
      {&m_btnRedeem, counts.nPoints, kRedeemCaption},
      {&m_btnReshoot, counts.nReshoot, kReshootCaption},
  };
  for (const Button& b : buttons) {
    const int count = b.count;
    CString caption;
    caption.Format(b.caption, count);
    b.button->SetHighlight(count > 0);
    b.button->SetWindowText(caption);
    b.button->Invalidate();
  }
}

void dlg_kafind::AdaptKeywordArea() {
  const ColumnDef* column = ColumnOfCaption(SelectedText(m_comboField));
  const bool numeric = column && column->nKind == kColNumber;
  const RECT& r = numeric ? kKeywordWithOperator : kKeywordAlone;
  m_editKeyword.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_comboOperator.ShowWindow(numeric ? SW_SHOW : SW_HIDE);
}

void dlg_kafind::OnFieldChanged() { AdaptKeywordArea(); }

CString dlg_kafind::SearchCondition(const CString& caption, char op, CString keyword) {
  const ColumnDef* column = ColumnOfCaption(caption);
  if (!column) return CString();
  keyword.Trim();
  CString condition;
  if (column->nKind == kColNumber) {
    if (op != '=' && op != '>' && op != '<') op = '=';
    condition.Format(" %s%c%d ", column->szField, op, atoi(keyword.GetString()));
  } else {
    // '%' and '_' in the keyword keep their meaning as wildcards.
    condition.Format(" %s like '%%%s%%' ", column->szField,
                     platform::data::SqlEscape(keyword.GetString()).c_str());
  }
  return condition;
}

void dlg_kafind::OnOK() {
  // The statement and the card list are held until the list is filled; a
  // search let in by another work's pump is refused with a word.
  RunningWork work(kSearchingCards);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  CString keyword;
  m_editKeyword.GetWindowText(keyword);
  const CString op = SelectedText(m_comboOperator);
  const CString condition = SearchCondition(SelectedText(m_comboField), op.IsEmpty() ? '=' : op[0], keyword);
  if (condition.IsEmpty()) return;
  if (!FormatSql("select * from 会员卡 where (%s) and 卡名<>'推荐人'", condition.GetString())) return;
  LoadCardPageList(true);
}

void dlg_kafind::OnCancel() {}

void dlg_kafind::OnRecent() {
  // What another program changed since the last count moved the data
  // version: the counts follow it without being forgotten here.
  ReloadCardPage();
}

void dlg_kafind::OnUpgradeQuery() {
  // The recount and the list it fills are one work.
  RunningWork work(kRecalculatingUpgrades);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  RecalcAllUpgradeFlags();
  LoadCards(kCardsDueUpgradeSql, false);
}

void dlg_kafind::OnRedeemQuery() { LoadCards(kCardsWithPointsSql, false); }

void dlg_kafind::OnReshootQuery() { LoadCards(kCardsDueReshootSql, false); }
