// Card levels with their upgrade thresholds, the points rate, and the one
// rule by which a membership card's points, referral count, highest spend
// and upgrade mark follow from the customer records. The card pages, the
// customer pages and the main panel all rely on this rule.
#pragma once

#include "app/stored_copy_look.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class RowAsRead;
struct RowCheck;

constexpr int kMaxCardLevels = 10;
// The level of referrer cards; never a row of 升级需求.
inline constexpr const char* kReferrerLevel = "推荐人";

// Results of AddLevel / RenameLevel / DeleteLevel.
constexpr int kLevelFull = 0;
constexpr int kLevelDuplicate = 1;
constexpr int kLevelNotFound = 2;
constexpr int kLevelDone = 3;
// The level's own row of 升级需求 was not written; the table is unchanged.
constexpr int kLevelFailed = 4;
// Another program changed the level since this one read it: nothing was
// written, and the table holds the levels as stored now.
constexpr int kLevelChanged = 5;

// One level (a row of 升级需求), or one card's figures (a row of 会员卡)
// handed to CheckUpgrade.
struct CardLevelRule {
  int nId = 0;
  CString strName;       // 卡名
  int nPoints = 0;       // 累计积分 / 总积分
  int nReferrals = 0;    // 介绍对数
  int nSingleSpend = 0;  // 一次消费大于 / 最高消费
};

// The levels, highest first (by single spend), and the points rate.
class CCardLevelTable {
 public:
  // Reads the levels, the recalculation mark and the rate (start-up). False
  // when a statement failed: no level is then held, ReadFailed says so, and
  // what relies on the levels or the rate reads them again first.
  bool Load();
  bool ReadFailed() const { return m_bReadFailed; }
  // Reads them again when the last read failed or another connection
  // changed the file since (another program may have changed the levels
  // or the rate), so that a dialog lists, and a card is given and checked
  // against, the levels as stored. False when that read failed.
  bool Follow();
  int GetRate() const { return m_nRate; }
  // Stores the rate, recomputes every card and reloads the card page. False,
  // with the old rate kept and nothing recomputed, when the rate's settings
  // row was not written.
  bool SetRate(int rate);
  CardLevelRule* FindRuleById(int id);
  CardLevelRule* FindRuleByName(CString name);
  // Another program may share the database file: each level operation
  // reads the stored levels again in its own transaction, under the write
  // lock, and checks against them (and the table then holds them).
  //
  // kLevelFull, kLevelDuplicate, kLevelFailed or kLevelDone (rule->nId =
  // the new row's ID); kLevelFailed while the levels cannot be read, as the
  // name is unchecked.
  int AddLevel(CardLevelRule* rule);
  // kLevelNotFound, kLevelChanged (the level is no longer stored as held
  // here), kLevelDuplicate, kLevelFailed or kLevelDone; a new name is
  // carried into the customer records and the cards once the level's row is
  // written. With `asRead` (the level as an edit dialog read it) the check
  // is the dialog's: *check tells which of the fields the write would change
  // another program changed (kLevelChanged) or that it deleted the level
  // (kLevelNotFound), for the dialog to ask or tell.
  int RenameLevel(int id, CardLevelRule* rule, const RowAsRead* asRead = nullptr, RowCheck* check = nullptr);
  // Deletes the level, then its cards and their links; kLevelFailed (and
  // nothing else changed) when the level's row stayed, kLevelChanged when
  // the level is no longer stored as held here, else kLevelDone (also when
  // another program deleted it first). With `asShown` (the level as a list
  // showed it before this program read the levels again, e.g. for an
  // earlier level of one deletion) the level must still be stored as shown.
  int DeleteLevel(int id, const CardLevelRule* asShown = nullptr);
  // 1 when the card meets a level above its own (*target = its name), else 0.
  // With reload the levels follow the file (Follow), the card's figures are
  // read by its ID first and its 待升级 is written.
  int CheckUpgrade(CardLevelRule* card, CString* target, bool reload);
  // By single spend, largest first; ties keep their order.
  void SortRules();

  CardLevelRule m_rules[kMaxCardLevels];
  int m_nCount = 0;
  int m_nRate = 0;

 private:
  // Reads the levels again and finds the level `id` in them (*level):
  // kLevelDone when it is stored as it was held before, else
  // kLevelNotFound, kLevelChanged or kLevelFailed; as `asShown` when given.
  int ReloadLevelAsRead(int id, CardLevelRule** level, const CardLevelRule* asShown = nullptr);
  // Compares the stored level with `asRead` as the write of `rule` would
  // change it (*check), then reads the levels again (*level): kLevelDone
  // when nothing the write changes was changed meanwhile, else
  // kLevelChanged, kLevelNotFound or kLevelFailed.
  int CompareLevelAsRead(int id, const CardLevelRule& rule, const RowAsRead& asRead, RowCheck* check,
                         CardLevelRule** level);

  bool m_bReadFailed = false;
  StoredCopyLook m_look;
};

extern CCardLevelTable g_CardLevels;
// Mirrors settings key 需要重算升级: the upgrade marks are to be recomputed.
extern BYTE g_bLevelsNeedRecalc;

// Recomputes and writes 介绍对数, 最高消费, 待升级, 积分 and 总积分 of every
// card row with that number; nothing for an empty number, and nothing while
// the levels and the rate cannot be read (a failed read fails the action's
// transaction).
void RecomputeCardPoints(const CString& cardNumber, const CString& levelName);
// Recomputes every card, in one transaction (重新计算积分 reads 1 inside
// it); false, with nothing changed, when a statement was refused.
bool RecalculateAllCardPoints();
// Write the marks; false when the database refused.
bool SetLevelRecalcFlag(int value);
bool SetPointsRecalcFlag(int value);
