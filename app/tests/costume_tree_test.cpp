// The costume tree loaded from a real database: the levels in their table
// order, rows whose parent is missing left out, lookups reaching the first of
// equal names, and removals freeing whole subtrees.
#include "app/costume_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "app/tests/global_db_fixture.h"

namespace {

class CostumeTree : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // Categories 1 礼服, 2 婚纱, 3 礼服 (a second of the same name).
    Run("insert into 服装类别 (ID,名称) values (1,'礼服')");
    Run("insert into 服装类别 (ID,名称) values (2,'婚纱')");
    Run("insert into 服装类别 (ID,名称) values (3,'礼服')");
    Run("insert into 服装区域 (ID,名称,所属类别) values (10,'A区',1)");
    Run("insert into 服装区域 (ID,名称,所属类别) values (11,'B区',1)");
    Run("insert into 服装区域 (ID,名称,所属类别) values (20,'C区',2)");
    Run("insert into 服装区域 (ID,名称,所属类别) values (30,'D区',3)");
    Run("insert into 服装区域 (ID,名称,所属类别) values (90,'孤区',99)");  // no such category
    Run("insert into 服装 (ID,编号,服式,所属区域) values (100,'F-001',0,10)");
    Run("insert into 服装 (ID,编号,服式,所属区域) values (101,'F-002',1,10)");
    Run("insert into 服装 (ID,编号,服式,所属区域) values (102,'F-003',258,11)");
    Run("insert into 服装 (ID,编号,服式,所属区域) values (103,'F-004',2,20)");
    Run("insert into 服装 (ID,编号,服式,所属区域) values (104,'F-005',1,90)");   // its area is an orphan
    Run("insert into 服装 (ID,编号,服式,所属区域) values (105,'F-006',1,999)");  // no such area
    ASSERT_TRUE(tree_.Load());
  }
  std::string Dump() const {
    std::string out;
    for (const CostumeCategory& c : tree_.m_categories) {
      out += std::to_string(c.nId) + c.strName.GetString() + "{";
      for (const CostumeArea& a : c.areas) {
        out += std::to_string(a.nId) + a.strName.GetString() + "(";
        for (const CostumeItem& i : a.costumes) out += std::string(i.strNumber) + "/" + std::to_string(i.nStyle) + " ";
        out += ")";
      }
      out += "}";
    }
    return out;
  }

  CCostumeTree tree_;
};

TEST_F(CostumeTree, LoadsEveryLevelAndLeavesOrphansOut) {
  EXPECT_EQ(Dump(),
            "1礼服{10A区(F-001/0 F-002/1 )11B区(F-003/2 )}"
            "2婚纱{20C区(F-004/2 )}"
            "3礼服{30D区()}");
}

TEST_F(CostumeTree, LookupsReachTheFirstOfEqualNames) {
  CostumeCategory* c = tree_.FindCategory("礼服");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->nId, 1);
  EXPECT_EQ(tree_.FindCategory("礼"), nullptr);
  ASSERT_NE(c->FindArea("B区"), nullptr);
  EXPECT_EQ(c->FindArea("C区"), nullptr);  // another category's area
  CostumeItem* item = c->FindArea("A区")->FindCostume("F-002");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->nId, 101);
  EXPECT_EQ(item->nStyle, kCostumeFemale);
  EXPECT_EQ(c->FindArea("A区")->FindCostume("F-004"), nullptr);
}

TEST_F(CostumeTree, RemovalsFreeWholeSubtrees) {
  CostumeCategory* wedding = tree_.FindCategory("婚纱");
  tree_.RemoveCategory("礼服");  // the first of the two
  CostumeCategory* dress = tree_.FindCategory("礼服");
  ASSERT_NE(dress, nullptr);
  EXPECT_EQ(dress->nId, 3);
  EXPECT_EQ(dress->FindArea("A区"), nullptr);
  EXPECT_EQ(wedding, tree_.FindCategory("婚纱"));  // other elements stay where they were

  wedding->FindArea("C区")->RemoveCostume("F-004");
  wedding->FindArea("C区")->RemoveCostume("F-004");
  dress->RemoveArea("D区");
  dress->RemoveArea("D区");
  tree_.RemoveCategory("无");
  EXPECT_EQ(Dump(), "2婚纱{20C区()}3礼服{}");
}

}  // namespace
