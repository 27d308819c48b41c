// The action loop of tams_action_driver: runs one user action of the
// program over and over on a database, as the pages run it, and
// acknowledges every completed one with a byte on a file descriptor ('+'
// stored, '-' refused). The kill tests run it in a child process (forked, or
// the driver started), kill it at random instants and check the database
// afterwards.
//
// Actions:
//   points     manual adds and deductions and redemptions on the cards
//   customer   saves of new and edited customer records with arrived
//              products and linked membership cards; each new record
//              queues two messages to its referrer couple
//   number     card edits that change the card's number back and forth
//
// The database is prepared by the caller: the cards "00000000000001" to
// "00000000000003" with their holders (and their phones), levels and rate. The loop never
// ends by itself.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/page_globals.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/points_store.h"
#include "records/customer_save.h"

namespace action_loop {

constexpr int kCards = 3;

inline CString CardNumber(int i) {
  CString n;
  n.Format("%014d", i + 1);
  return n;
}

inline void Acknowledge(int fd, bool stored) {
  const char c = stored ? '+' : '-';
  // The test reads one byte per finished action; a write that fails means
  // the test is gone.
  if (::write(fd, &c, 1) != 1) std::_Exit(0);
}

// ---- points ----

inline bool PointsAction(std::mt19937& rng) {
  const int card = static_cast<int>(rng() % kCards);
  const CString number = CardNumber(card);
  const int amount = 1 + static_cast<int>(rng() % 50);
  CString change;
  switch (rng() % 3) {
    case 0:  // add
    case 1: {  // deduct, never below zero (the store refuses it)
      const int signedAmount = rng() % 2 == 0 ? amount : -amount;
      change.Format("%d", signedAmount);
      SetPointsEntry(signedAmount < 0 ? kPointsDeducted : kPointsAdded, "2026-05-07", "调整", change, "admin");
      return StorePointsAdjustment(number, "金卡", signedAmount).result == PointsResult::Stored;
    }
    default:  // redeem what the card has, a little at a time
      change.Format("-%d", amount);
      SetPointsEntry(kPointsRedeemed, "2026-05-07", "返现金 10", change, "admin");
      return StoreRedemption(number, amount).result == PointsResult::Stored;
  }
}

// ---- customer ----

inline CustomerForm NewForm(int serial, std::mt19937& rng) {
  CustomerForm f;
  for (int c = 1; c < kColCustomerCount; ++c) {
    f.bHasControl[c] = c != 31 && c != 35 && c != 30;
    if (g_ColCustomer[c].nKind == kColDate) f.strText[c] = "未填写";
  }
  f.strText[1].Format("K%d-%u", serial, static_cast<unsigned>(rng() % 100000));
  f.strText[2] = "张三";
  f.strText[3] = "李四";
  f.strText[16] = "2026-05-01";
  f.strText[22].Format("%u", 1000 + static_cast<unsigned>(rng() % 9000));
  f.strText[33] = CardNumber(static_cast<int>(rng() % kCards));
  f.strText[34] = CardNumber(static_cast<int>(rng() % kCards));
  f.nOptions[2] = 1;  // 给推荐人短信
  // The photo row and up to five products, some arrived.
  f.grid.push_back({static_cast<int>(rng() % 6), "照片 × 30", "未填写"});
  for (int p = 0, n = static_cast<int>(rng() % 6); p < n; ++p) {
    PackageRow row;
    row.nStatus = static_cast<int>(rng() % 4);
    row.strProduct.Format("产品%d", p);
    row.strDate = row.nStatus > 0 ? "2026-05-03" : "未填写";
    f.grid.push_back(row);
  }
  return f;
}

inline bool CustomerAction(int serial, std::mt19937& rng) {
  CustomerForm form = NewForm(serial, rng);
  StringPairList pairs;
  // Half the saves edit a stored record, the others add one. An edit's
  // cards as stored are recomputed too (the dialog collects them when it
  // loads the record), so that a card the record leaves is brought up to
  // date.
  if (rng() % 2 == 0) {
    g_pDb->Query("select ID,卡号,推荐人卡号 from list");
    const int rows = g_pDb->GetRecordCount();
    if (rows > 0) {
      for (int skip = static_cast<int>(rng() % rows); skip > 0; --skip) g_pDb->MoveNext();
      form.bNewRecord = false;
      g_pDb->GetFieldString("ID", &g_ColCustomer[0].strValue);
      CString card, referrerCard;
      g_pDb->GetFieldString("卡号", &card);
      g_pDb->GetFieldString("推荐人卡号", &referrerCard);
      if (!card.IsEmpty()) pairs.Add(card, "金卡");
      if (!referrerCard.IsEmpty()) pairs.Add(referrerCard, "金卡");
    }
  }
  if (form.bNewRecord) g_ColCustomer[0].strValue.Empty();
  CString referrer;
  return SaveCustomerRecord(form, pairs, referrer, nullptr).result == SaveResult::Saved;
}

// ---- card number ----

inline bool NumberAction(std::mt19937& rng) {
  const int card = static_cast<int>(rng() % kCards);
  CString sql;
  sql.Format("select * from 会员卡 where 卡号='%s' or 卡号='%s'", CardNumber(card).GetString(),
             CardNumber(card + 100).GetString());
  g_pDb->Query(sql);
  if (g_pDb->GetRecordCount() != 1) return false;
  for (int c = 0; c < kColCardCount; ++c) g_pDb->GetFieldString(g_ColCard[c].szField, &g_ColCard[c].strValue);
  const CString oldNumber = g_ColCard[kCardColNumber].strValue;
  const CString oldLevel = g_ColCard[kCardColLevel].strValue;
  // The number moves between the card's two numbers; the level now and
  // then with it.
  g_ColCard[kCardColNumber].strValue = oldNumber == CardNumber(card) ? CardNumber(card + 100) : CardNumber(card);
  if (rng() % 3 == 0) g_ColCard[kCardColLevel].strValue = oldLevel == "金卡" ? "银卡" : "金卡";
  if (g_ColCard[kCardColReshootDate].strValue.IsEmpty()) g_ColCard[kCardColReshootDate].strValue = "1940-01-01";
  return StoreCardRecord(std::atoi(g_ColCard[kCardColId].strValue.GetString()), oldNumber, oldLevel, nullptr);
}

// Opens the database in a manager of its own and runs the action until the
// process is killed; returns only when it cannot start (2 unknown action,
// 3 columns, 4 database).
inline int RunActionLoop(const char* action, const char* database, int seed, int ackFd) {
  std::mt19937 rng(static_cast<unsigned>(seed));
  const std::string name = action;
  if (name != "points" && name != "customer" && name != "number") return 2;
  AllocateSqlBuffer();
  if (!FillCustomerColumns() || !FillCardColumns() || !FillPointsDetailColumns()) return 3;
  g_pDb = new CDbManager;
  if (!g_pDb->Open(database, kDbPassword)) {
    std::fprintf(stderr, "%s\n", g_pDb->LastErrorText().GetString());
    return 4;
  }
  g_CardLevels.Load();
  // A new customer record tells its referrer couple of their points: two
  // messages stored with the record.
  g_bSmsToReferrer = name == "customer";
  for (int serial = 0;; ++serial) {
    bool stored = false;
    if (name == "points") stored = PointsAction(rng);
    else if (name == "customer") stored = CustomerAction(serial, rng);
    else stored = NumberAction(rng);
    Acknowledge(ackFd, stored);
  }
}

}  // namespace action_loop
