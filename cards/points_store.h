// Storing one points operation: a row of 会员卡积分详情 from the current
// values of g_ColPointsDetail, then the card's own figures, in one
// transaction: both are stored or neither.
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

// Adds the history row for `cardNumber` (its ID goes into the ID column's
// current value), then runs `cardUpdate`. False, with nothing stored, when
// either write failed.
bool StorePointsEntry(const CString& cardNumber, const CString& cardUpdate);

// A manual add or deduction: StorePointsEntry, then the card's points
// recomputed (RecomputeCardPoints with `levelName`), all in one
// transaction. False, with nothing stored, when any write failed.
bool StorePointsAdjustment(const CString& cardNumber, const CString& levelName, const CString& cardUpdate);

// The card's stored 积分; 0 when the card is not found.
int StoredCardPoints(const CString& cardNumber);
