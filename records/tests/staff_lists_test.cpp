/*
 * Checks the staff lists against a database: a fresh allocation holds empty records, and loading
 * one by its index fills in its table name, caption and names in table order, up to the record's
 * capacity.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/tests/global_db_fixture.h"
#include "records/staff_lists.h"

namespace {

class StaffListsTest : public apptest::GlobalDbTest {};

TEST_F(StaffListsTest, TwelveEmptyRecordsThenLoadedInTableOrder) {
  StaffList* lists = AllocateStaffLists();
  ASSERT_NE(lists, nullptr);
  for (int i = 0; i < kStaffListCount; ++i) EXPECT_EQ(lists[i].nCount, 0);
  LoadStaffList(&lists[kStaffListSources], kStaffListSources);
  EXPECT_STREQ(lists[kStaffListSources].szTable, "客户来源");
  EXPECT_STREQ(lists[kStaffListSources].szCaption, "客户来源");
  ASSERT_EQ(lists[kStaffListSources].nCount, 6);
  EXPECT_STREQ(lists[kStaffListSources].strNames[0], "朋友介绍");
  EXPECT_STREQ(lists[kStaffListSources].strNames[5], "路过");
  LoadStaffList(&lists[6], 6);
  EXPECT_STREQ(lists[6].szTable, "数码修片师");
  EXPECT_EQ(lists[6].nCount, 0);
  FreeStaffLists(lists);
}

TEST_F(StaffListsTest, ATableLongerThanTheRecordLoadsItsFirstThirty) {
  // Rows p0 to p34 go in; p29 is the thirtieth, so p30 to p34 must be left out.
  for (int i = 0; i < 35; ++i) Run(CString("insert into 摄影师 (名字) values ('p") + std::to_string(i).c_str() + "')");
  StaffList list;
  LoadStaffList(&list, 3);
  EXPECT_EQ(list.nCount, kStaffListCapacity);
  EXPECT_STREQ(list.strNames[29], "p29");
}

}  // namespace
