// The card-level table, the points rule of one card and of all cards, and
// the level operations with their cascades into the customers and cards.
#include "app/card_levels.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/row_as_read.h"
#include "app/sql_fits.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/data/sqlquote.h"

CCardLevelTable g_CardLevels;
BYTE g_bLevelsNeedRecalc = 0;

namespace {

using platform::data::SqlEscape;

bool Same(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

// Sums of large package amounts must not wrap: the figures are computed
// wide and stored as the nearest 32-bit value.
int Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

// Fills the shared parameter tables with a level's four stored columns, named
// as the level column table names them.
void FillLevelFields(const CardLevelRule& rule) {
  for (int i = 0; i < 4; ++i) {
    std::strncpy(g_SqlFieldNames[i], g_ColCardLevel[i + 1].szField, kSqlFieldNameSize - 1);
    g_SqlFieldNames[i][kSqlFieldNameSize - 1] = '\0';
  }
  g_SqlValues[0] = rule.strName;
  g_SqlValues[1].Format("%d", rule.nPoints);
  g_SqlValues[2].Format("%d", rule.nReferrals);
  g_SqlValues[3].Format("%d", rule.nSingleSpend);
}

// The customer entry holding the card's level, or -1.
int CustomerLevelEntry() {
  for (int i = 0; i < kColCustomerCount; ++i)
    if (std::strcmp(g_ColCustomer[i].szField, "卡名称") == 0) return i;
  return -1;
}

// Runs the statement just formatted into the shared buffer; false when it
// did not fit (the user is told) or the database refused it.
bool RunSql(bool formatted) {
  if (!SqlFits(formatted)) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

bool Meets(const CardLevelRule& card, const CardLevelRule& level) {
  return card.nSingleSpend >= level.nSingleSpend || card.nPoints >= level.nPoints ||
         card.nReferrals >= level.nReferrals;
}

}  // namespace

// ---- the level table ----

bool CCardLevelTable::Load() {
  m_nCount = 0;
  m_bReadFailed = false;
  if (!g_pDb) return true;
  // What a failed statement would leave is never taken for what is stored.
  auto failed = [this] {
    m_nCount = 0;
    m_bReadFailed = true;
    m_look.Forget();
    return false;
  };
  m_look.Reading(g_pDb);
  if (!SqlFits(FormatSql("select top %d * from 升级需求 where 卡名<>'推荐人'", kMaxCardLevels))) return failed();
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return failed();
  int n = g_pDb->GetRecordCount();
  if (n > kMaxCardLevels) n = kMaxCardLevels;
  for (int i = 0; i < n; ++i) {
    CardLevelRule& r = m_rules[i];
    r.nReferrals = g_pDb->GetFieldInt("介绍对数");
    r.nId = g_pDb->GetFieldInt("ID");
    r.nPoints = g_pDb->GetFieldInt("累计积分");
    g_pDb->GetFieldString("卡名", &r.strName);
    r.nSingleSpend = g_pDb->GetFieldInt("一次消费大于");
    g_pDb->MoveNext();
  }
  m_nCount = n < 0 ? 0 : n;
  SortRules();

  g_pDb->Query("select * from dbset where 变量名='需要重算升级' and 值='1'");
  if (!g_pDb->LastSucceeded()) return failed();
  const bool needRecalc = g_pDb->GetRecordCount() > 0;
  g_pDb->Query("select * from dbset where 变量名='比率'");
  if (!g_pDb->LastSucceeded()) return failed();
  m_nRate = g_pDb->GetRecordCount() > 0 ? g_pDb->GetFieldInt("值") : 0;
  g_bLevelsNeedRecalc = needRecalc;
  return true;
}

bool CCardLevelTable::Follow() {
  if (!m_bReadFailed && !m_look.Moved(g_pDb)) return true;
  return Load();
}

bool CCardLevelTable::SetRate(int rate) {
  // The rate and every card's points under it are stored together.
  const int before = m_nRate;
  CDbTransaction transaction(g_pDb);
  if (g_pDb) {
    if (!transaction.IsOpen() || !FormatSql("update dbset set 值=%d where 变量名='比率'", rate)) return false;
    g_pDb->Execute(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
  }
  m_nRate = rate;
  if (!RecalculateAllCardPoints() || (g_pDb && !transaction.Commit())) {
    m_nRate = before;
    return false;
  }
  ReloadCardPage();
  return true;
}

CardLevelRule* CCardLevelTable::FindRuleById(int id) {
  for (int i = 0; i < m_nCount; ++i)
    if (m_rules[i].nId == id) return &m_rules[i];
  return nullptr;
}

CardLevelRule* CCardLevelTable::FindRuleByName(CString name) {
  for (int i = 0; i < m_nCount; ++i)
    if (Same(m_rules[i].strName, name)) return &m_rules[i];
  return nullptr;
}

void CCardLevelTable::SortRules() {
  for (int p = 0; p + 1 < m_nCount; ++p) {
    int best = p;
    for (int q = p + 1; q < m_nCount; ++q)
      if (m_rules[q].nSingleSpend > m_rules[best].nSingleSpend) best = q;
    if (best != p) std::swap(m_rules[p], m_rules[best]);
  }
}

int CCardLevelTable::AddLevel(CardLevelRule* rule) {
  if (!g_pDb) {
    if (m_nCount >= kMaxCardLevels) return kLevelFull;
    if (FindRuleByName(rule->strName)) return kLevelDuplicate;
    m_rules[m_nCount++] = *rule;
    g_bLevelsNeedRecalc = 1;
    SortRules();
    return kLevelDone;
  }
  // The level's row and the recalculation mark are one write, checked
  // against the levels as stored under the same write lock: another program
  // may have added one since this one read them.
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen() || !Load()) return kLevelFailed;
  if (m_nCount >= kMaxCardLevels) return kLevelFull;
  if (FindRuleByName(rule->strName)) return kLevelDuplicate;
  FillLevelFields(*rule);
  g_pDb->Query("select top 1 * from 升级需求");
  if (!g_pDb->LastSucceeded() || g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, 4) != 1 || !g_pDb->LastSucceeded())
    return kLevelFailed;
  const int id = g_pDb->GetFieldInt("ID");
  if (!SetLevelRecalcFlag(1) || !transaction.Commit()) return kLevelFailed;
  CardLevelRule& entry = m_rules[m_nCount];
  entry = *rule;
  entry.nId = id;
  rule->nId = id;
  ++m_nCount;
  g_bLevelsNeedRecalc = 1;
  SortRules();
  return kLevelDone;
}

namespace {

bool SameRule(const CardLevelRule& a, const CardLevelRule& b) {
  return a.nId == b.nId && Same(a.strName, b.strName) && a.nPoints == b.nPoints && a.nReferrals == b.nReferrals &&
         a.nSingleSpend == b.nSingleSpend;
}

}  // namespace

int CCardLevelTable::ReloadLevelAsRead(int id, CardLevelRule** level, const CardLevelRule* asShown) {
  const CardLevelRule* held = asShown ? asShown : FindRuleById(id);
  if (!held) return kLevelNotFound;
  const CardLevelRule asRead = *held;
  if (!Load()) return kLevelFailed;
  *level = FindRuleById(id);
  if (!*level) return kLevelNotFound;
  return SameRule(**level, asRead) ? kLevelDone : kLevelChanged;
}

int CCardLevelTable::CompareLevelAsRead(int id, const CardLevelRule& rule, const RowAsRead& asRead, RowCheck* check,
                                        CardLevelRule** level) {
  // Only the fields this write would change again count: what the other
  // program stored in them would be lost.
  FillLevelFields(rule);
  std::vector<std::pair<CString, CString>> written;
  for (int i = 0; i < 4; ++i) written.emplace_back(g_SqlFieldNames[i], g_SqlValues[i]);
  // The table holds the levels as stored, whatever the comparison finds.
  if (!Load()) return kLevelFailed;
  CString key;
  key.Format("ID=%d", id);
  *check = asRead.ReadAndCompare(g_pDb, "升级需求", key, [&](int index) -> const CString* {
    for (const auto& field : written)
      if (Same(field.first, asRead.Field(index).strField)) return &field.second;
    return nullptr;
  });
  switch (check->state) {
    case RowState::Unreadable: return kLevelFailed;
    case RowState::Deleted: return kLevelNotFound;
    case RowState::Changed: return kLevelChanged;
    case RowState::AsRead: break;
  }
  *level = FindRuleById(id);
  return *level ? kLevelDone : kLevelNotFound;
}

int CCardLevelTable::RenameLevel(int id, CardLevelRule* rule, const RowAsRead* asRead, RowCheck* check) {
  if (m_bReadFailed && !Load()) return kLevelFailed;
  CardLevelRule* old = FindRuleById(id);
  if (!old) return kLevelNotFound;
  if (g_pDb) {
    // The level's row, its new name in the customers and cards, and the
    // recalculation mark are one write, made only while the level is
    // stored as this program (or the caller) read it.
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen()) return kLevelFailed;
    const int stored =
        asRead && check ? CompareLevelAsRead(id, *rule, *asRead, check, &old) : ReloadLevelAsRead(id, &old);
    if (stored != kLevelDone) return stored;
    CardLevelRule* holder = FindRuleByName(rule->strName);
    if (holder && holder != old) return kLevelDuplicate;
    rule->nId = old->nId;
    const CString oldName = old->strName;
    const CString& newName = rule->strName;
    FillLevelFields(*rule);
    if (!SqlFits(FormatSql("select  * from 升级需求 where ID=%d", rule->nId))) return kLevelFailed;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded() || g_pDb->GetRecordCount() <= 0 ||
        g_pDb->EditRecord(g_SqlFieldNames, g_SqlValues, 4) != 1 || !g_pDb->LastSucceeded())
      return kLevelFailed;
    if (!Same(oldName, newName)) {
      std::string n = SqlEscape(newName.GetString()), o = SqlEscape(oldName.GetString());
      if (!RunSql(FormatSql("update list set 卡名称='%s' where 卡名称='%s'", n.c_str(), o.c_str())) ||
          !RunSql(FormatSql("update 会员卡 set 卡名='%s' where 卡名='%s'", n.c_str(), o.c_str())))
        return kLevelFailed;
    }
    if (!SetLevelRecalcFlag(1) || !transaction.Commit()) return kLevelFailed;
  } else {
    CardLevelRule* holder = FindRuleByName(rule->strName);
    if (holder && holder != old) return kLevelDuplicate;
    rule->nId = old->nId;
  }

  const CString oldName = old->strName;
  const CString& newName = rule->strName;
  if (!Same(oldName, newName)) {
    // Column 3 of the card list is the card's level.
    ReplaceColumnText(g_pCardList, 3, oldName, newName);
    int entry = CustomerLevelEntry();
    if (entry >= 0) ReplaceCustomerColumnText(entry, oldName, newName);
  }

  *old = *rule;
  g_bLevelsNeedRecalc = 1;
  // A changed single spend moves the level in the hierarchy at once, so
  // CheckUpgrade never walks a stale order.
  SortRules();
  return kLevelDone;
}

int CCardLevelTable::DeleteLevel(int id, const CardLevelRule* asShown) {
  CardLevelRule* level = FindRuleById(id);
  if (!level) {
    // Gone from the levels as this program last read them: another program
    // deleted it, with its cards.
    if (asShown) RemoveCardRowsOfLevel(asShown->strName);
    return kLevelDone;
  }
  const CString nameAsRead = asShown ? asShown->strName : level->strName;
  if (g_pDb) {
    // The level, its customers' links and its cards go together, and only
    // while the level is stored as this program read it.
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen()) return kLevelFailed;
    const int asRead = ReloadLevelAsRead(id, &level, asShown);
    if (asRead == kLevelNotFound) {
      // Another program deleted it, with its cards.
      RemoveCardRowsOfLevel(nameAsRead);
      return kLevelDone;
    }
    if (asRead != kLevelDone) return asRead;
    std::string n = SqlEscape(level->strName.GetString());
    if (!RunSql(FormatSql("delete from 升级需求 where ID=%d", id)) ||
        !RunSql(FormatSql("update list set 卡名称='',卡号='' where 卡名称='%s'", n.c_str())) ||
        !RunSql(FormatSql("update list,会员卡 set list.推荐人卡号='' where 会员卡.卡名='%s' and "
                          "list.推荐人卡号=会员卡.卡号",
                          n.c_str())) ||
        !RunSql(FormatSql("delete from 会员卡 where 卡名='%s'", n.c_str())) || !transaction.Commit())
      return kLevelFailed;
  }
  RemoveCardRowsOfLevel(nameAsRead);
  for (int i = static_cast<int>(level - m_rules); i + 1 < m_nCount; ++i) m_rules[i] = m_rules[i + 1];
  --m_nCount;
  m_rules[m_nCount] = CardLevelRule();
  return kLevelDone;
}

int CCardLevelTable::CheckUpgrade(CardLevelRule* card, CString* target, bool reload) {
  if (target) target->Empty();
  int result = 0;
  // The mark is written from the figures as stored when it is written:
  // another program's change of them in between comes before the read or
  // after the write, with its own mark. Within a caller's transaction the
  // write is that transaction's.
  std::optional<CDbTransaction> transaction;
  if (reload) {
    if (!g_pDb) return 0;
    // The levels another program changed count as stored.
    Follow();
    if (g_pDb->TransactionLevel() == 0) {
      transaction.emplace(g_pDb);
      if (!transaction->IsOpen()) return 0;
    }
    if (!SqlFits(FormatSql("select * from 会员卡 where ID=%d", card->nId))) return 0;
    g_pDb->Query(g_szSql);
    if (g_pDb->GetRecordCount() <= 0) return 0;
    card->nReferrals = g_pDb->GetFieldInt("介绍对数");
    card->nPoints = g_pDb->GetFieldInt("总积分");
    g_pDb->GetFieldString("卡名", &card->strName);
    card->nSingleSpend = g_pDb->GetFieldInt("最高消费");
  }
  // Higher levels come first; the card's own level ends the walk, so a card
  // is only ever due for a level above its own.
  for (int i = 0; i < m_nCount; ++i) {
    const CardLevelRule& level = m_rules[i];
    if (Same(level.strName, card->strName)) break;
    if (Meets(*card, level)) {
      if (target) *target = level.strName;
      result = 1;
      break;
    }
  }
  if (reload && SqlFits(FormatSql("update 会员卡 set 待升级=%d where ID=%d", result, card->nId))) {
    g_pDb->Execute(g_szSql);
    if (transaction) transaction->Commit();
  }
  return result;
}

// ---- the points rule ----

namespace {

constexpr const char* kRecalculatingPoints = "正在重算卡积分";

// The rule for one card, by the levels and the rate as held now. The card's
// own stored level counts; `levelName` only for a number no card holds.
void RecomputeOneCard(const CString& cardNumber, const CString& levelName) {
  if (cardNumber.IsEmpty() || !g_pDb) return;
  std::string number = SqlEscape(cardNumber.GetString());

  // The customers the card referred count in full toward it.
  int64_t sum = 0;
  // A statement that does not fit tells the user and ends the recount before
  // anything is written.
  if (!SqlFits(FormatSql("select * from list where 推荐人卡号='%s'", number.c_str()))) return;
  g_pDb->Query(g_szSql);
  int referrals = g_pDb->GetRecordCount();
  if (referrals < 0) referrals = 0;
  for (int i = 0; i < referrals; ++i) {
    sum += g_pDb->GetFieldInt("套系金额");
    g_pDb->MoveNext();
  }

  int highest = 0;
  if (!SqlFits(FormatSql("select * from list where 卡号='%s'", number.c_str()))) return;
  g_pDb->Query(g_szSql);
  for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
    int amount = g_pDb->GetFieldInt("套系金额");
    sum += amount;
    if (amount > highest) highest = amount;
    g_pDb->MoveNext();
  }

  // Without a positive rate money earns no points.
  int rate = g_CardLevels.GetRate();
  int64_t base = rate > 0 ? sum / rate : 0;
  int64_t total = base, points = base;
  CardLevelRule card;
  card.strName = levelName;
  if (!SqlFits(FormatSql("select 卡名,手动加减,已回馈积分 from 会员卡 where 卡号='%s'", number.c_str()))) return;
  g_pDb->Query(g_szSql);
  if (g_pDb->GetRecordCount() > 0) {
    int manual = g_pDb->GetFieldInt("手动加减");
    int redeemed = g_pDb->GetFieldInt("已回馈积分");
    total = base + manual;
    points = total - redeemed;
    // The level the card holds now: the caller's may be older than another
    // program's change of it.
    g_pDb->GetFieldString("卡名", &card.strName);
  }

  card.nPoints = Clamp32(total);
  card.nReferrals = referrals;
  card.nSingleSpend = highest;
  CString target;
  int due = g_CardLevels.CheckUpgrade(&card, &target, false);

  if (!SqlFits(FormatSql("update  会员卡 set 介绍对数=%d,最高消费=%d,待升级=%d,积分=%d,总积分=%d where 卡号='%s'",
                         referrals, highest, due, Clamp32(points), Clamp32(total), number.c_str())))
    return;
  g_pDb->Execute(g_szSql);
  g_bReloadCards = 1;
}

}  // namespace

void RecomputeCardPoints(const CString& cardNumber, const CString& levelName) {
  if (cardNumber.IsEmpty() || !g_pDb) return;
  // Another program may have changed the rate or the levels since this one
  // read them: the figures follow the stored ones, read in the caller's
  // transaction. Nothing is written while they cannot be read.
  if (!g_CardLevels.Load()) return;
  RecomputeOneCard(cardNumber, levelName);
}

bool RecalculateAllCardPoints() {
  // The transaction is held across the progress's pump: the close it lets
  // in waits for the commit, and another recomputation, a compaction or a
  // record opened by the card poll is refused or waits
  // (controls/running_work.h), so that no other write lands inside it.
  RunningWork work(kRecalculatingPoints);
  if (!work.Admitted()) return false;
  // The mark, every card and the mark's reset are one write: a stop
  // halfway leaves the figures as they were and the mark as it was.
  CDbTransaction transaction(g_pDb);
  if (g_pDb && !transaction.IsOpen()) return false;
  SetPointsRecalcFlag(1);

  // Each card number once, with the level of its first row, by the rate
  // and the levels as stored (without them nothing is recomputed).
  std::vector<std::pair<CString, CString>> cards;  // number, level
  if (g_pDb && g_CardLevels.Load()) {
    std::unordered_set<std::string> seen;
    g_pDb->Query("select 卡名,卡号 from 会员卡");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      CString number, level;
      g_pDb->GetFieldString("卡号", &number);
      g_pDb->GetFieldString("卡名", &level);
      if (seen.insert(number.GetString()).second) cards.emplace_back(number, level);
      g_pDb->MoveNext();
    }
  }

  // Stopping halfway would leave some cards recomputed and the mark set.
  ShowProgress(kRecalculatingPoints, false);
  int n = static_cast<int>(cards.size());
  for (int i = 0; i < n; ++i) {
    PeekAndPump();
    SetProgressPercent(static_cast<int>(int64_t{i} * 100 / n));
    const auto& card = cards[n - 1 - i];
    RecomputeOneCard(card.first, card.second);
  }
  HideProgress();
  g_bReloadCards = 1;
  if (!g_pDb) return true;
  if (!g_CardLevels.ReadFailed() && SetPointsRecalcFlag(0) && transaction.Commit()) return true;
  // Nothing was stored: the mark asks the next start to do it again (unless
  // this runs inside an action's transaction, which fails as a whole).
  transaction.Rollback();
  if (g_pDb->TransactionLevel() == 0) SetPointsRecalcFlag(1);
  return false;
}

bool SetLevelRecalcFlag(int value) {
  if (g_pDb) {
    if (!RunSql(FormatSql("update dbset set 值=%d where 变量名='需要重算升级'", value))) return false;
  }
  g_bLevelsNeedRecalc = value != 0;
  return true;
}

bool SetPointsRecalcFlag(int value) {
  if (!g_pDb) return false;
  return RunSql(FormatSql("update dbset set 值=%d where 变量名='重新计算积分'", value));
}
