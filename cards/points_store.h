// Storing one points operation: a row of 会员卡积分详情 from the current
// values of g_ColPointsDetail and the card's own figures, in one
// transaction: both are stored or neither.
//
// Two programs may share the database file, and each reads a card's points
// some time before it writes them. An operation that takes points from a
// card (a deduction, a redemption) therefore asks in the statement that
// changes the card that it still holds them: a card that another program
// emptied meanwhile is not taken below what it holds, no history row is
// stored, and the caller learns what the card holds now.
#pragma once

#include "platform/base/cstring.h"

// Kinds of operation in 积分类型.
inline constexpr const char* kPointsAdded = "0";
inline constexpr const char* kPointsDeducted = "1";
inline constexpr const char* kPointsRedeemed = "2";

// Copies the five entry values into the current values of g_ColPointsDetail
// (积分类型, 积分时间, 积分理由, 增加积分, 操作员).
void SetPointsEntry(const char* kind, const CString& date, const CString& reason, const CString& change,
                    const CString& operatorName);

// What became of an operation.
enum class PointsResult {
  Stored,  // the history row and the card's figures are stored
  TooFew,  // the card holds fewer points than the operation takes (held)
  NoCard,  // no card of that number is stored
  Failed,  // the database refused
};
struct PointsOutcome {
  PointsResult result = PointsResult::Failed;
  int held = 0;  // TooFew: the card's stored 积分
};

// A redemption of `points` (above 0): the card's 积分 falls by them and its
// 已回馈积分 rises by them, 总积分 stays, and the entry's row is added;
// nothing is recomputed. The new row's ID goes into the ID column's
// current value. Nothing is stored unless the outcome is Stored.
PointsOutcome StoreRedemption(const CString& cardNumber, int points);

// A manual add (`change` above 0) or deduction (below 0): 积分, 总积分 and
// 手动加减 move by the change, the entry's row is added, and the card's
// points are recomputed (RecomputeCardPoints with `levelName`). Nothing is
// stored unless the outcome is Stored.
PointsOutcome StorePointsAdjustment(const CString& cardNumber, const CString& levelName, int change);

// What the user is told when an operation was not stored: `tooFew` (the
// dialog's own refusal of an amount above the card's points) with what the
// card holds now, that the card is gone, or that the database refused.
CString PointsRefusalText(const PointsOutcome& outcome, const char* tooFew);

// A card's stored figures.
struct StoredPoints {
  int points = 0;  // 积分
  int total = 0;   // 总积分
};
// Reads them; false when the card is not stored or the read failed.
bool ReadStoredPoints(const CString& cardNumber, StoredPoints* figures);
// The card's stored 积分; 0 when the card is not found.
int StoredCardPoints(const CString& cardNumber);
