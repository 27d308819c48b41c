// Positions in the card column table g_ColCard, which are also the
// sub-items of the card lists' rows.
#pragma once

enum CardColumn {
  kCardColId = 0,
  kCardColHusband = 1,
  kCardColWife = 2,
  kCardColLevel = 3,
  kCardColNumber = 4,
  kCardColPoints = 5,
  kCardColTotalPoints = 6,
  kCardColReferrals = 7,
  kCardColSerial = 8,
  kCardColHusbandPhone = 9,
  kCardColWifePhone = 10,
  kCardColIssueDate = 11,
  kCardColReshootDate = 12,
};

// The columns the card edit dialog shows and its save writes, in column
// order: the card's field list.
inline constexpr int kCardStoredColumns[] = {kCardColHusband,   kCardColWife,          kCardColLevel,
                                             kCardColNumber,    kCardColSerial,        kCardColHusbandPhone,
                                             kCardColWifePhone, kCardColReshootDate};
