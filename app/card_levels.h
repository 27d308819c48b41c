// Card levels with their upgrade thresholds, the points rate, and the one
// rule by which a membership card's points, referral count, highest spend
// and upgrade mark follow from the customer records. The card pages, the
// customer pages and the main panel all rely on this rule.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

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
  int GetRate() const { return m_nRate; }
  // Stores the rate, recomputes every card and reloads the card page. False,
  // with the old rate kept and nothing recomputed, when the rate's settings
  // row was not written.
  bool SetRate(int rate);
  CardLevelRule* FindRuleById(int id);
  CardLevelRule* FindRuleByName(CString name);
  // kLevelFull, kLevelDuplicate, kLevelFailed or kLevelDone (rule->nId =
  // the new row's ID). Adding and renaming read a table whose read failed
  // first; kLevelFailed while it cannot be read, as the name is unchecked.
  int AddLevel(CardLevelRule* rule);
  // kLevelNotFound, kLevelDuplicate, kLevelFailed or kLevelDone; a new name
  // is carried into the customer records and the cards once the level's row
  // is written.
  int RenameLevel(int id, CardLevelRule* rule);
  // Deletes the level, then its cards and their links; kLevelFailed (and
  // nothing else changed) when the level's row stayed, else kLevelDone.
  int DeleteLevel(int id);
  // 1 when the card meets a level above its own (*target = its name), else 0.
  // With reload the card's figures are read by its ID first and its 待升级
  // is written.
  int CheckUpgrade(CardLevelRule* card, CString* target, bool reload);
  // By single spend, largest first; ties keep their order.
  void SortRules();

  CardLevelRule m_rules[kMaxCardLevels];
  int m_nCount = 0;
  int m_nRate = 0;

 private:
  bool m_bReadFailed = false;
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
