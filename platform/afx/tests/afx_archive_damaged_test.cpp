// Damaged archives: counts and string lengths beyond the bytes an archive
// can still give end in its end-of-file exception before anything is
// allocated for them (the sanitizer build watches the allocations), files that cannot tell their length are read as the
// data arrive, and an object whose loading fails is freed. The smallest
// inputs that once broke loading come from damaged_archives.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/tests/damaged_archives.h"
#include "platform/base/tests/allocation_watch.h"

namespace {

typedef std::vector<BYTE> Bytes;

// Runs `read` on a loading archive over a copy of the bytes (through a file
// that cannot tell its length when asked) and returns the cause of the
// archive exception it ended in, or -1.
template <class F>
int CauseOf(const Bytes& bytes, bool lengthless, F read) {
  Bytes data = bytes;
  CMemFile plain(data.data(), (UINT)data.size());
  damaged::CLengthlessFile stream(data.data(), (UINT)data.size());
  CArchive ar(lengthless ? static_cast<CFile*>(&stream) : &plain, CArchive::load);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

TEST(DamagedArchives, CountsAndLengthsPastTheEndRaiseEndOfFile) {
  struct Case {
    const char* what;
    Bytes bytes;
    void (*read)(CArchive&);
  } cases[] = {
      {"byte array of 0xFFFFFFFF elements", damaged::ByteArrayCountPastTheEnd(),
       [](CArchive& ar) { CByteArray a; a.Serialize(ar); }},
      {"dword array one element short", {0x02, 0x00, 1, 2, 3, 4},
       [](CArchive& ar) { CDWordArray a; a.Serialize(ar); }},
      {"string array of 0xFFFF strings", {0xFE, 0xFF, 0x01, 'a'},
       [](CArchive& ar) { CStringArray a; a.Serialize(ar); }},
      {"typed array of points", {0x10, 0x00, 1, 0, 0, 0, 2, 0, 0, 0},
       [](CArchive& ar) { CArray<POINT> a; a.Serialize(ar); }},
      {"wide string of 0x3FFFFFFF characters", damaged::WideStringLengthPastTheEnd(),
       [](CArchive& ar) { CStringW s; ar >> s; }},
      {"narrow string of 0x3FFFFFFF characters", damaged::NarrowStringLengthPastTheEnd(),
       [](CArchive& ar) { CString s; ar >> s; }},
      {"wide string read narrow", damaged::WideStringLengthPastTheEnd(), [](CArchive& ar) { CString s; ar >> s; }},
  };
  // Without a length to check against, a reader takes at most one step of
  // memory ahead of the data.
  const size_t kMostAhead = 4 << 20;
  for (const Case& c : cases)
    for (bool lengthless : {false, true}) {
      allocwatch::AllocationWatch watch;
      EXPECT_EQ(CauseOf(c.bytes, lengthless, c.read), CArchiveException::endOfFile)
          << c.what << (lengthless ? " (file without a length)" : "");
      EXPECT_LE(watch.Largest(), lengthless ? kMostAhead : 4096) << c.what;
    }
}

// Valid data read through a file without a length arrive whole, however many
// steps the growth takes; and the same bytes read through a memory file.
TEST(DamagedArchives, LongValidDataReadTheSameWithOrWithoutALength) {
  CDWordArray numbers;
  for (DWORD i = 0; i < 20000; ++i) numbers.Add(i * 7);
  CStringArray texts;
  for (int i = 0; i < 5000; ++i) texts.Add(CString((char)('a' + i % 26), i % 40));
  CString longText('x', 3 << 20);
  CStringW longWide(u'宋', 1 << 20);
  Bytes bytes = damaged::StoredBytes([&](CArchive& ar) {
    numbers.Serialize(ar);
    texts.Serialize(ar);
    ar << longText << longWide;
  });
  for (bool lengthless : {false, true}) {
    CDWordArray n;
    CStringArray t;
    CString s;
    CStringW w;
    EXPECT_EQ(CauseOf(bytes, lengthless, [&](CArchive& ar) {
                n.Serialize(ar);
                t.Serialize(ar);
                ar >> s >> w;
              }),
              -1);
    ASSERT_EQ(n.GetSize(), numbers.GetSize());
    EXPECT_EQ(n[19999], 19999u * 7);
    ASSERT_EQ(t.GetSize(), texts.GetSize());
    EXPECT_TRUE(t[4999] == texts[4999]);
    EXPECT_TRUE(s == longText);
    EXPECT_TRUE(w == longWide);
  }
}

// An object whose Serialize fails is deleted before the exception leaves
// ReadObject (the sanitizer build's leak checker watches too).
class CCounted : public CObject {
  DECLARE_SERIAL(CCounted)
 public:
  CCounted() { ++s_live; }
  ~CCounted() override { --s_live; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_name;
    } else {
      ar >> m_name;
    }
  }
  CString m_name;
  static int s_live;
};
int CCounted::s_live = 0;
IMPLEMENT_SERIAL(CCounted, CObject, 1)

TEST(DamagedArchives, AnObjectThatFailsToLoadIsFreed) {
  EXPECT_EQ(CauseOf(damaged::ObjectCutInsideItsData(), false, [](CArchive& ar) { delete ar.ReadObject(nullptr); }),
            CArchiveException::endOfFile);

  CCounted whole;
  whole.m_name = "whole";
  Bytes bytes = damaged::StoredBytes([&](CArchive& ar) { ar << &whole; });
  Bytes cut(bytes.begin(), bytes.end() - 2);
  EXPECT_EQ(CauseOf(cut, false, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CCounted)); }),
            CArchiveException::endOfFile);
  EXPECT_EQ(CCounted::s_live, 1);  // `whole` alone
}

}  // namespace
