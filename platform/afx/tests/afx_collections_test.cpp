// Collections: array growth and shifting, list positions, map iteration,
// removal and serialisation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/afx/afx.h"

namespace {

// Exercises the array, list and map classes and their typed variants on local instances, so no
// test leans on another. Bad indices and sizes surface as a CInvalidArgException pointer, which
// the catching code frees with Delete. Walks pass a POSITION by reference and end when it turns
// null. The serialisation tests store through a CArchive in an inner scope, whose end flushes the
// archive into the CMemFile; the file is then rewound and loaded in the order it was written.
TEST(ArrayTest, GrowthInsertRemoveAndBounds) {
  CArray<int, int> a;
  EXPECT_EQ(a.GetUpperBound(), -1);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Add(i), i);
  EXPECT_EQ(a.GetSize(), 100);
  // Three copies of -1 take indices 10 to 12, so the old element 10 moves to 13; removing the same
  // three brings back a[i] == i.
  a.InsertAt(10, -1, 3);
  EXPECT_EQ(a[9], 9);
  EXPECT_EQ(a[10], -1);
  EXPECT_EQ(a[12], -1);
  EXPECT_EQ(a[13], 10);
  a.RemoveAt(10, 3);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a[i], i);
  // SetAtGrow fills the gap with zeros.
  a.SetAtGrow(150, 7);
  EXPECT_EQ(a.GetSize(), 151);
  EXPECT_EQ(a[120], 0);
  EXPECT_EQ(a[150], 7);
  a.SetSize(5, 2);
  EXPECT_EQ(a.GetUpperBound(), 4);
  EXPECT_EQ(a.GetData()[4], 4);

  struct Case {
    const char* what;
    void (*fn)(CArray<int, int>&);
  };
  // The array holds five elements here, so 5 is the first index out of range. RemoveAt(4, 2)
  // starts on a valid element but would need index 5 as well.
  const Case bad[] = {
      {"GetAt past the end", [](CArray<int, int>& x) { x.GetAt(5); }},
      {"negative index", [](CArray<int, int>& x) { x.SetAt(-1, 0); }},
      {"RemoveAt past the end", [](CArray<int, int>& x) { x.RemoveAt(4, 2); }},
      {"negative size", [](CArray<int, int>& x) { x.SetSize(-1); }},
  };
  for (const Case& c : bad) {
    bool thrown = false;
    try {
      c.fn(a);
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << c.what;
  }
}

TEST(ArrayTest, StringElementsAreConstructedAndCopied) {
  CStringArray a;
  a.Add("one");
  a.Add(CString("two"));
  a.InsertAt(0, "zero");
  a.SetAtGrow(4, "four");
  EXPECT_TRUE(a[3].IsEmpty());
  CStringArray b;
  b.Copy(a);
  // Copy gives b the strings zero, one, two, empty and four; Append adds the five again, so index
  // 5 is the second "zero".
  b.Append(a);
  EXPECT_EQ(b.GetSize(), 10);
  EXPECT_STREQ(b[5], "zero");
  // Adding an element of the array itself while it reallocates.
  for (int i = 0; i < 50; ++i) a.Add(a[0]);
  // Five elements and fifty additions fill indices 0 to 54, so this is the last one added.
  EXPECT_STREQ(a[54], "zero");
  a.RemoveAt(0, 50);
  EXPECT_EQ(a.GetSize(), 5);
}

TEST(ListTest, PositionsWalkInsertAndRemove) {
  CList<int, int> l;
  POSITION p2 = l.AddTail(2);
  l.AddHead(1);
  POSITION p4 = l.AddTail(4);
  l.InsertBefore(p4, 3);
  l.InsertAfter(p4, 5);
  // With a null position InsertBefore adds at the head and InsertAfter, below, at the tail.
  l.InsertBefore(nullptr, 0);
  l.InsertAfter(nullptr, 6);
  std::vector<int> seen;
  // GetNext returns the element at pos and moves pos on, to null after the last one, so the loop
  // header needs no step.
  for (POSITION pos = l.GetHeadPosition(); pos != nullptr;) seen.push_back(l.GetNext(pos));
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  seen.clear();
  for (POSITION pos = l.GetTailPosition(); pos != nullptr;) seen.push_back(l.GetPrev(pos));
  EXPECT_EQ(seen, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));

  EXPECT_EQ(l.Find(4), p4);
  EXPECT_EQ(l.Find(2, p2), nullptr);  // search starts after p2
  EXPECT_EQ(l.FindIndex(2), p2);
  EXPECT_EQ(l.FindIndex(7), nullptr);
  EXPECT_EQ(l.FindIndex(-1), nullptr);
  l.SetAt(p2, 20);
  EXPECT_EQ(l.GetAt(p2), 20);
  l.RemoveAt(p2);
  // 0, 1, 3, 4, 5, 6 are left; taking off both ends makes 1 the head and 5 the tail.
  EXPECT_EQ(l.GetCount(), 6);
  EXPECT_EQ(l.RemoveHead(), 0);
  EXPECT_EQ(l.RemoveTail(), 6);
  EXPECT_EQ(l.GetHead(), 1);
  EXPECT_EQ(l.GetTail(), 5);
  l.RemoveAll();
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.GetHeadPosition(), nullptr);
  bool thrown = false;
  try {
    l.GetHead();
  } catch (CInvalidArgException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST(MapTest, LookupIterationAndRemovalWhileWalking) {
  CMap<UINT, UINT, CString, LPCSTR> m;
  for (UINT i = 0; i < 100; ++i) {
    CString v;
    v.Format("v%u", i);
    m.SetAt(i, v);
  }
  // Key 7 is already there, so operator[] yields its value for overwriting and the count stays at
  // 100.
  m[7] = "seven";
  EXPECT_EQ(m.GetCount(), 100);
  CString v;
  EXPECT_TRUE(m.Lookup(7, v));
  EXPECT_STREQ(v, "seven");
  EXPECT_FALSE(m.Lookup(100, v));

  // Removing the entry just returned keeps the walk going.
  std::set<UINT> seen;
  POSITION pos = m.GetStartPosition();
  while (pos != nullptr) {
    UINT key;
    m.GetNextAssoc(pos, key, v);
    // insert().second is false for a repeated key; with the size check after the loop this proves
    // that each key is returned exactly once.
    EXPECT_TRUE(seen.insert(key).second);
    // GetNextAssoc has already moved pos past this entry, so removing it leaves pos valid. The 50
    // odd keys go and the 50 even ones stay.
    if (key % 2) {
      EXPECT_TRUE(m.RemoveKey(key));
    }
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_EQ(m.GetCount(), 50);
  EXPECT_FALSE(m.RemoveKey(1));
  m.RemoveAll();
  EXPECT_EQ(m.GetStartPosition(), nullptr);
}

TEST(MapTest, WalkOrderFollowsBuckets) {
  // Word keys hash to key >> 4: with 17 buckets, 0x10 is in bucket 1 and
  // 0x20 in bucket 2; keys 0..15 share bucket 0, newest first.
  CMapWordToPtr m;
  // Insertion runs against bucket order on purpose: the expected 2, 1, 0x10, 0x20 cannot be
  // mistaken for insertion order.
  m.SetAt(0x20, nullptr);
  m.SetAt(0x10, nullptr);
  m.SetAt(1, nullptr);
  m.SetAt(2, nullptr);
  std::vector<WORD> order;
  POSITION pos = m.GetStartPosition();
  while (pos) {
    WORD k;
    void* p;
    m.GetNextAssoc(pos, k, p);
    order.push_back(k);
  }
  EXPECT_EQ(order, (std::vector<WORD>{2, 1, 0x10, 0x20}));
  EXPECT_EQ(m.GetHashTableSize(), 17u);
}

TEST(MapTest, StringMapsHashTextAndTypedPointerMaps) {
  CMapStringToString m;
  // The table size is set while the map is still empty, before the first key is hashed into a
  // bucket.
  m.InitHashTable(31);
  m["宋体"] = "SimSun";
  m.SetAt("Arial", "Arial");
  CString v;
  EXPECT_TRUE(m.Lookup("宋体", v));
  EXPECT_STREQ(v, "SimSun");
  EXPECT_FALSE(m.Lookup("arial", v));  // keys are case-sensitive
  EXPECT_EQ(m.GetHashTableSize(), 31u);

  struct Info {
    int n;
  };
  CTypedPtrMap<CMapStringToPtr, CString, Info*> tm;
  Info a{1};
  tm.SetAt("A", &a);
  Info* found = nullptr;
  EXPECT_TRUE(tm.Lookup("A", found));
  EXPECT_EQ(found, &a);
  EXPECT_FALSE(tm.Lookup("B", found));

  CTypedPtrArray<CPtrArray, Info*> ta;
  ta.Add(&a);
  EXPECT_EQ(ta[0]->n, 1);
  CTypedPtrList<CPtrList, Info*> tl;
  tl.AddTail(&a);
  EXPECT_EQ(tl.GetHead(), &a);
}

TEST(CollectionSerializeTest, TypedCollectionsRoundTrip) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    CStringArray sa;
    sa.Add("a");
    sa.Add("bc");
    CDWordArray da;
    da.Add(0x01020304);
    CMapStringToString ms;
    ms["k"] = "v";
    CStringList sl;
    sl.AddTail("x");
    sa.Serialize(ar);
    da.Serialize(ar);
    ms.Serialize(ar);
    sl.Serialize(ar);
  }
  // Counts take two bytes, low byte first; strings have a one-byte length and no terminator.
  // 0x01020304 is therefore stored as 04 03 02 01.
  BYTE expect[] = {0x02, 0x00, 0x01, 'a', 0x02, 'b', 'c',           // string array
                   0x01, 0x00, 0x04, 0x03, 0x02, 0x01,              // dword array
                   0x01, 0x00, 0x01, 'k', 0x01, 'v',                // map
                   0x01, 0x00, 0x01, 'x'};                          // string list
  ASSERT_EQ(f.GetLength(), sizeof(expect));
  f.SeekToBegin();
  BYTE got[sizeof(expect)];
  f.Read(got, sizeof(got));
  EXPECT_EQ(memcmp(got, expect, sizeof(expect)), 0);

  f.SeekToBegin();
  CArchive ar(&f, CArchive::load);
  CStringArray sa;
  CDWordArray da;
  CMapStringToString ms;
  CStringList sl;
  sa.Serialize(ar);
  da.Serialize(ar);
  ms.Serialize(ar);
  sl.Serialize(ar);
  EXPECT_STREQ(sa[1], "bc");
  EXPECT_EQ(da[0], 0x01020304u);
  EXPECT_STREQ(ms["k"], "v");
  EXPECT_STREQ(sl.GetHead(), "x");
}

TEST(CollectionSerializeTest, ObjectArraysStoreObjects) {
  CMemFile f;
  CStringArray* inner = new CStringArray;
  inner->Add("deep");
  {
    CArchive ar(&f, CArchive::store);
    CObArray oa;
    oa.Add(inner);
    oa.Add(inner);  // the same object twice: stored once, then referenced
    oa.Add(nullptr);
    oa.Serialize(ar);
  }
  // The original may go once the storing archive is closed; the load below builds a new object
  // from the bytes.
  delete inner;
  f.SeekToBegin();
  CArchive ar(&f, CArchive::load);
  CObArray oa;
  oa.Serialize(ar);
  ASSERT_EQ(oa.GetSize(), 3);
  EXPECT_EQ(oa[0], oa[1]);
  EXPECT_EQ(oa[2], nullptr);
  auto* back = DYNAMIC_DOWNCAST(CStringArray, oa[0]);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->GetAt(0), "deep");
  // oa[0] and oa[1] are the same object and CObArray does not delete its elements, so exactly one
  // delete is due.
  delete back;
}

}  // namespace
