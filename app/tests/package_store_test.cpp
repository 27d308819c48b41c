// The photo-package store over a real database: new packages with their
// default line, the limits, duplicates, deletion, the memory-only line
// operations, loading tables that hold more than the store has room for,
// and a read that fails.
#include "app/package_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"

namespace {

class PackageStore : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    Run("delete from 套系内容");
    Run("delete from 套系");
  }
  static std::string Names(const CPackageStore& s) {
    std::string out;
    for (int i = 0; i < s.m_nCount; ++i) out += std::string(s.m_packages[i].strName) + " ";
    return out;
  }
  static std::string Lines(const PackageRecord& p) {
    std::string out;
    for (int i = 0; i < p.nLineCount; ++i)
      out += std::string(p.lines[i].strName) + "=" + p.lines[i].strQuantity.GetString() + " ";
    return out;
  }
  static PackageContentLine Line(int id, const char* name, const char* quantity) {
    PackageContentLine l;
    l.nId = id;
    l.strName = name;
    l.strQuantity = quantity;
    return l;
  }

  std::unique_ptr<CPackageStore> store_ = std::make_unique<CPackageStore>();
};

TEST_F(PackageStore, NewPackageHasExactlyTheDefaultLine) {
  PackageRecord* added = nullptr;
  ASSERT_EQ(store_->AddPackage("婚纱A套", &added), kStoreAdded);
  ASSERT_EQ(added, store_->FindPackage("婚纱A套"));
  EXPECT_GT(added->nId, 0);
  EXPECT_EQ(Lines(*added), "照片=35 ");
  EXPECT_GT(added->lines[0].nId, 0);

  CString where;
  where.Format("select * from 套系内容 where 所属套系=%d", added->nId);
  EXPECT_EQ(Rows(where), 1);
  EXPECT_EQ(Value(where, "名称"), "照片");
  EXPECT_EQ(Value(where, "数量"), "35");
  EXPECT_EQ(Value(where, "ID"), std::to_string(added->lines[0].nId));
  EXPECT_EQ(Value("select * from 套系", "名字"), "婚纱A套");

  // What Load reads back is what the store holds.
  auto loaded = std::make_unique<CPackageStore>();
  loaded->Load();
  EXPECT_EQ(Names(*loaded), "婚纱A套 ");
  EXPECT_EQ(loaded->m_packages[0].nId, added->nId);
  EXPECT_EQ(Lines(loaded->m_packages[0]), "照片=35 ");
}

TEST_F(PackageStore, DuplicatesAndMissingPackages) {
  store_->AddPackage("A", nullptr);
  store_->AddPackage("B", nullptr);
  EXPECT_EQ(store_->AddPackage("A", nullptr), kStoreDuplicate);
  EXPECT_EQ(store_->FindPackage("a"), nullptr);  // names compare byte for byte
  EXPECT_EQ(Rows("select * from 套系"), 2);

  PackageContentLine album = Line(7, "相册", "1");
  PackageContentLine* added = nullptr;
  EXPECT_EQ(store_->AddLine("A", &album, &added), kStoreAdded);
  EXPECT_EQ(added->nId, 7);
  EXPECT_EQ(store_->AddLine("A", &album, nullptr), kStoreDuplicate);
  EXPECT_EQ(store_->AddLine("B", &album, nullptr), kStoreAdded);
  EXPECT_EQ(store_->AddLine("C", &album, nullptr), kStoreNoPackage);
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 相册=1 ");
}

TEST_F(PackageStore, SixtyFirstPackageAndNinetyFirstLineRefused) {
  for (int i = 0; i < kMaxPackages; ++i) ASSERT_EQ(store_->AddPackage(std::to_string(i).c_str(), nullptr), kStoreAdded);
  EXPECT_EQ(store_->AddPackage("60", nullptr), kStoreFull);
  EXPECT_EQ(store_->m_nCount, kMaxPackages);
  EXPECT_EQ(Rows("select * from 套系"), kMaxPackages);

  for (int j = 1; j < kMaxPackageLines; ++j) {
    PackageContentLine l = Line(1000 + j, ("L" + std::to_string(j)).c_str(), "1");
    ASSERT_EQ(store_->AddLine("0", &l, nullptr), kStoreAdded);
  }
  PackageContentLine extra = Line(1, "多余", "1");
  EXPECT_EQ(store_->AddLine("0", &extra, nullptr), kStoreFull);
  EXPECT_EQ(store_->FindPackage("0")->nLineCount, kMaxPackageLines);
}

TEST_F(PackageStore, DeleteKeepsTheOrderAndTheOtherLines) {
  PackageRecord* b = nullptr;
  store_->AddPackage("A", nullptr);
  store_->AddPackage("B", &b);
  store_->AddPackage("C", nullptr);
  int bId = b->nId;
  store_->DeletePackage("B");
  EXPECT_EQ(Names(*store_), "A C ");
  EXPECT_EQ(Lines(*store_->FindPackage("C")), "照片=35 ");
  CString where;
  where.Format("select * from 套系内容 where 所属套系=%d", bId);
  EXPECT_EQ(Rows(where), 0);
  EXPECT_EQ(Rows("select * from 套系内容"), 2);
  EXPECT_EQ(Rows("select * from 套系"), 2);

  store_->DeletePackage("B");  // absent: nothing
  EXPECT_EQ(store_->m_nCount, 2);
}

TEST_F(PackageStore, RemoveLineMovesTheLaterLinesUp) {
  store_->AddPackage("A", nullptr);
  PackageContentLine l2 = Line(502, "相册", "1"), l3 = Line(503, "摆台", "2");
  store_->AddLine("A", &l2, nullptr);
  store_->AddLine("A", &l3, nullptr);
  store_->RemoveLine("A", 999);
  store_->RemoveLine("Z", 502);
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 相册=1 摆台=2 ");
  store_->RemoveLine("A", 502);
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 摆台=2 ");
}

// Tables filled outside the program may hold more than the store's room:
// it keeps the first 60 packages and the first 90 lines of each.
TEST_F(PackageStore, LoadKeepsWithinTheLimits) {
  for (int i = 0; i < kMaxPackages + 5; ++i) Run(CString("insert into 套系 (名字) values ('P") + std::to_string(i).c_str() + "')");
  int first = std::stoi(Value("select * from 套系 order by ID", "ID"));
  for (int j = kMaxPackageLines + 5; j > 0; --j) {
    CString sql;
    sql.Format("insert into 套系内容 (名称,数量,所属套系) values ('L%d','%d',%d)", j, j, first);
    Run(sql);
  }
  store_->Load();
  EXPECT_EQ(store_->m_nCount, kMaxPackages);
  const PackageRecord& p = store_->m_packages[0];
  EXPECT_STREQ(p.strName, "P0");
  ASSERT_EQ(p.nLineCount, kMaxPackageLines);
  // Lines come in ascending ID order: the last inserted has the highest ID.
  EXPECT_STREQ(p.lines[0].strName, std::string("L" + std::to_string(kMaxPackageLines + 5)).c_str());
  EXPECT_LT(p.lines[0].nId, p.lines[1].nId);
  EXPECT_EQ(store_->m_packages[1].nLineCount, 0);
  EXPECT_EQ(store_->AddPackage("new", nullptr), kStoreFull);
}

}  // namespace

namespace {

// A refused row leaves the store as it was; a package whose photo line
// cannot be stored does not stay behind in 套系.
TEST_F(PackageStore, ARefusedWriteLeavesTheStoreAsItWas) {
  ASSERT_EQ(store_->AddPackage("A", nullptr), kStoreAdded);
  Run("drop table 套系内容");
  EXPECT_EQ(store_->AddPackage("B", nullptr), kStoreWriteFailed);
  EXPECT_EQ(Names(*store_), "A ");
  EXPECT_EQ(Rows("select * from 套系"), 1);

  Run("drop table 套系");
  EXPECT_EQ(store_->AddPackage("C", nullptr), kStoreWriteFailed);
  EXPECT_FALSE(store_->DeletePackage("A"));
  EXPECT_EQ(Names(*store_), "A ");
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 ");
  EXPECT_FALSE(store_->DeletePackage("absent"));
}

// A package goes with its lines in one transaction: when the database
// refuses the lines' delete after the package's own row went, that row
// comes back, and the store keeps the package as the tables do.
TEST_F(PackageStore, APackageWhoseLinesCannotGoStaysWhole) {
  ASSERT_EQ(store_->AddPackage("A", nullptr), kStoreAdded);
  {
    apptest::RefusedStatements refused("delete from 套系内容 ");
    EXPECT_FALSE(store_->DeletePackage("A"));
    EXPECT_EQ(refused.Refused(), 1);
  }
  EXPECT_EQ(Names(*store_), "A ");
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 ");
  CPackageStore stored;
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(Names(stored), "A ");
  ASSERT_NE(stored.FindPackage("A"), nullptr);
  EXPECT_EQ(Lines(*stored.FindPackage("A")), "照片=35 ");
}

// A read that fails (another program holds the database, or a table is
// gone) leaves the store empty, never half read, and no package is added
// while the stored names cannot be read; once they can, a stored name is
// taken.
TEST_F(PackageStore, AStoreThatCouldNotBeReadAddsNothingBlind) {
  ASSERT_EQ(store_->AddPackage("A", nullptr), kStoreAdded);
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(store_->Load());
    EXPECT_TRUE(store_->ReadFailed());
    EXPECT_EQ(Names(*store_), "");
    EXPECT_EQ(store_->AddPackage("A", nullptr), kStoreReadFailed);
  }
  EXPECT_EQ(store_->AddPackage("A", nullptr), kStoreDuplicate);
  EXPECT_FALSE(store_->ReadFailed());
  EXPECT_EQ(Names(*store_), "A ");
  EXPECT_EQ(Lines(*store_->FindPackage("A")), "照片=35 ");
  EXPECT_EQ(Rows("select * from 套系"), 1);

  Run("drop table 套系内容");
  EXPECT_FALSE(store_->Load());
  EXPECT_EQ(Names(*store_), "");
}

}  // namespace
