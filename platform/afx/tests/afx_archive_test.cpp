// Archive byte format: counts, string prefixes, class tags, object
// references and the failures of bad streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx.h"

namespace {

// Checks the archive format in both directions. Store runs a function on a storing archive and
// returns the bytes for comparison with byte lists written out by hand; Loader sets a loading
// archive over such bytes so the values can be read back. CShape, CCircle and CVersioned supply
// the object graphs, class tags and schemas that the object tests store and load. Failures arrive
// as exception pointers: the tests copy out the cause, free the exception with Delete and compare
// afterwards. Objects read from an archive belong to the test, which deletes each distinct one
// once.
typedef std::vector<BYTE> Bytes;

// Runs fn on a storing archive over a memory file and returns the bytes.
template <class F>
Bytes Store(F fn) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    fn(ar);
    // The archive buffers its output, so it must be closed before the length of the file is taken
    // below.
    ar.Close();
  }
  Bytes out((size_t)file.GetLength());
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), (UINT)out.size());
  return out;
}

// A loading archive over a copy of the bytes.
struct Loader {
  // The members are built in the order of their declaration: the file points into `data` and the
  // archive points at the file, so that order must stay. Destruction runs backwards, and the
  // archive goes while its file still exists. Since `data` is a copy, a temporary such as the
  // result of Store may be passed in.
  explicit Loader(const Bytes& bytes) : data(bytes), file(data.empty() ? nullptr : data.data(), (UINT)data.size()), ar(&file, CArchive::load) {}
  Bytes data;
  CMemFile file;
  CArchive ar;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A small serialisable hierarchy: a shape with a name and an optional
// link to another shape (so graphs with shared and cyclic links occur).
class CShape : public CObject {
  DECLARE_SERIAL(CShape)
 public:
  CShape() = default;
  // Both branches must handle the name first and the link second, as the stream holds no field
  // names. Storing the link stores the whole linked shape on its first appearance and only a
  // reference after that, which is what ends a cycle.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_name << m_pLink;
    } else {
      ar >> m_name;
      // Extraction through a CObject pointer asks for no particular class, so a CCircle is
      // accepted as a link. The cast below is unchecked and relies on links having been stored
      // from CShape pointers.
      CObject* p = nullptr;
      ar >> p;
      m_pLink = static_cast<CShape*>(p);
    }
  }
  CString m_name;
  // Not owned: shapes may share a link or form a cycle, so each test deletes its shapes itself.
  CShape* m_pLink = nullptr;
};
IMPLEMENT_SERIAL(CShape, CObject, 1)

class CCircle : public CShape {
  DECLARE_SERIAL(CCircle)
 public:
  void Serialize(CArchive& ar) override {
    // The base part goes first in both directions, so the radius comes after the name and the
    // complete link.
    CShape::Serialize(ar);
    if (ar.IsStoring())
      ar << m_radius;
    else
      ar >> m_radius;
  }
  LONG m_radius = 0;
};
IMPLEMENT_SERIAL(CCircle, CShape, 2)

// Reads several stored versions: version 1 had no radius.
class CVersioned : public CObject {
  DECLARE_SERIAL(CVersioned)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_a << m_b;
    } else {
      // Kept in a field because it decides below whether m_b is read, and the test looks at it
      // afterwards. For schema 1, m_b keeps its initial 0.
      m_schemaSeen = ar.GetObjectSchema();
      ar >> m_a;
      if (m_schemaSeen >= 2) ar >> m_b;
    }
  }
  LONG m_a = 0, m_b = 0;
  UINT m_schemaSeen = 0;
};
// The flag lets a stored schema other than 2 through to Serialize. CShape has no such flag, and a
// differing schema there raises badSchema.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CNotSerial : public CObject {
  DECLARE_DYNCREATE(CNotSerial)
};
IMPLEMENT_DYNCREATE(CNotSerial, CObject)

TEST(ArchiveTest, IntegralValuesAreLittleEndian) {
  Bytes b = Store([](CArchive& ar) {
    // The casts choose the overload and with it the width: 1+2+4+4+8+4+8+1+2+2 gives 36 bytes. For
    // example, -2 as a LONG is FE FF FF FF, and 1.5f is 0x3FC00000, stored as 00 00 C0 3F.
    ar << (BYTE)0x01 << (WORD)0x0302 << (LONG)-2 << (DWORD)0x07060504 << (LONGLONG)0x0F0E0D0C0B0A0908LL << 1.5f
       << 2.0 << true << (short)-1 << u'A';
  });
  Bytes expect = {0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                  0x0C, 0x0D, 0x0E, 0x0F, 0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0x40, 0x01, 0xFF, 0xFF,
                  0x41, 0x00};
  EXPECT_EQ(b, expect);

  Loader l(b);
  BYTE by;
  WORD w;
  LONG lg;
  DWORD dw;
  LONGLONG ll;
  float f;
  double d;
  bool bo;
  short s;
  WCHAR wc;
  // No type information is stored, so the variables must repeat the stored types in the same
  // order.
  l.ar >> by >> w >> lg >> dw >> ll >> f >> d >> bo >> s >> wc;
  EXPECT_EQ(by, 1);
  EXPECT_EQ(w, 0x0302);
  EXPECT_EQ(lg, -2);
  EXPECT_EQ(dw, 0x07060504u);
  EXPECT_EQ(ll, 0x0F0E0D0C0B0A0908LL);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 2.0);
  EXPECT_TRUE(bo);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(wc, u'A');
}

TEST(ArchiveTest, CountsUseWordThenEscapedDword) {
  struct Case {
    DWORD_PTR count;
    Bytes bytes;
  };
  // The word 0xFFFF announces a DWORD, so 0xFFFE is the largest count that fits in two bytes and
  // 0xFFFF itself already takes six.
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
    Loader l(c.bytes);
    EXPECT_EQ(l.ar.ReadCount(), c.count);
  }
}

TEST(ArchiveTest, StringLengthPrefixes) {
  struct Case {
    int length;
    Bytes prefix;
  };
  // Each width gives up its top value as the escape to the next one. Length 254 fits in a byte;
  // 255 needs FF and a word; 300 is 0x012C, hence FF 2C 01; 70000 is 0x00011170, hence FF, FF FF
  // and a DWORD.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      // 0xFFFE is the wide-string marker, so this length takes the long form.
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    CString s('x', c.length);
    Bytes expect = Concat({c.prefix, Text(std::string((size_t)c.length, 'x'))});
    EXPECT_EQ(Store([&](CArchive& ar) { ar << s; }), expect) << c.length;
    Loader l(expect);
    CString back;
    l.ar >> back;
    EXPECT_EQ(back.GetLength(), c.length);
    EXPECT_TRUE(back == s);
  }
}

TEST(ArchiveTest, WideStringsCarryTheMarkerAndConvert) {
  CStringW w(u"宋体");
  Bytes b = Store([&](CArchive& ar) { ar << w; });
  // FF and the word 0xFFFE mark wide text. The length 02 counts characters, not bytes, and the two
  // UTF-16 units 0x5B8B and 0x4F53 follow, low byte first.
  Bytes expect = {0xFF, 0xFE, 0xFF, 0x02, 0x8B, 0x5B, 0x53, 0x4F};
  EXPECT_EQ(b, expect);
  // Loaded into a narrow string, the text arrives in GBK.
  Loader l(b);
  CString narrow;
  l.ar >> narrow;
  EXPECT_STREQ(narrow, "宋体");
  // And narrow text loads into a wide string.
  Loader l2(Store([](CArchive& ar) { ar << CString("宋体"); }));
  CStringW wide;
  l2.ar >> wide;
  EXPECT_TRUE(wide == CStringW(u"宋体"));
}

TEST(ArchiveTest, ObjectsWriteClassTagsAndReferences) {
  CShape a;
  a.m_name = "a";
  CCircle c;
  c.m_name = "c";
  c.m_radius = 7;
  c.m_pLink = &a;
  a.m_pLink = &c;  // a cycle
  CShape b;
  b.m_name = "b";
  b.m_pLink = &a;

  Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b << &c; });
  // Classes and objects draw their indexes from one counter. A new class is FFFF, its schema, the
  // length of its name and the name without a terminator; a class already seen is its index with
  // the top bit set. Links are written in the middle of their owner, so c appears in full inside
  // a, before b.
  Bytes expect = Concat({
      // a: new class CShape (index 1), object a (index 2)
      {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CShape"), {0x01, 'a'},
      // a's link: new class CCircle (index 3), object c (index 4)
      {0xFF, 0xFF, 0x02, 0x00, 0x07, 0x00}, Text("CCircle"), {0x01, 'c'},
      // c's link back to a: object reference 2; then the radius
      {0x02, 0x00}, {0x07, 0x00, 0x00, 0x00},
      // b: class reference to CShape (0x8001), object b (index 5), link to a
      {0x01, 0x80}, {0x01, 'b'}, {0x02, 0x00},
      // c again: object reference 4
      {0x04, 0x00},
  });
  EXPECT_EQ(bytes, expect);

  Loader l(bytes);
  CObject *pa = nullptr, *pb = nullptr, *pc = nullptr;
  l.ar >> pa >> pb >> pc;
  ASSERT_TRUE(pa && pb && pc);
  CShape* la = DYNAMIC_DOWNCAST(CShape, pa);
  CCircle* lc = DYNAMIC_DOWNCAST(CCircle, pc);
  ASSERT_TRUE(la && lc);
  EXPECT_STREQ(la->m_name, "a");
  EXPECT_EQ(la->m_pLink, lc);
  EXPECT_EQ(lc->m_pLink, la);
  EXPECT_EQ(lc->m_radius, 7);
  EXPECT_EQ(static_cast<CShape*>(pb)->m_pLink, la);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, pb), nullptr);
  // pc is the object that was loaded through a's link, so these three deletes free three different
  // objects and nothing is left over.
  delete pa;
  delete pb;
  delete pc;
}

TEST(ArchiveTest, NullObjectAndTypedExtraction) {
  Bytes b = Store([](CArchive& ar) {
    ar << (CObject*)nullptr;
    CCircle c;
    c.m_radius = 3;
    ar << &c;
  });
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 0);
  Loader l(b);
  // Starts out non-null so that the check below proves the extraction stored a null.
  CShape* pNull = reinterpret_cast<CShape*>(1);
  l.ar >> pNull;  // IMPLEMENT_SERIAL's operator>>
  EXPECT_EQ(pNull, nullptr);
  CShape* pShape = nullptr;
  l.ar >> pShape;  // a circle is a shape
  ASSERT_NE(pShape, nullptr);
  EXPECT_EQ(static_cast<CCircle*>(pShape)->m_radius, 3);
  delete pShape;
}

TEST(ArchiveTest, WrongClassSchemaAndIndexRaiseArchiveExceptions) {
  struct Case {
    const char* what;
    Bytes bytes;
    // Null accepts any class; otherwise the object read must be of this class or derived from it.
    const CRuntimeClass* requested;
    int cause;
  };
  const Case cases[] = {
      {"schema 9 for a fixed schema 1 class",
       Concat({{0xFF, 0xFF, 0x09, 0x00, 0x06, 0x00}, Text("CShape"), {0x00}, {0x00, 0x00}}), nullptr,
       CArchiveException::badSchema},
      {"unknown class name", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Text("CSquare")}), nullptr,
       CArchiveException::badClass},
      {"a shape where a circle is required",
       Concat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("CShape"), {0x00}, {0x00, 0x00}}),
       RUNTIME_CLASS(CCircle), CArchiveException::badClass},
      {"reference to an object never read", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
      {"reference to a class never read", {0x03, 0x80}, nullptr, CArchiveException::badIndex},
      {"stream ends inside the class tag", {0xFF, 0xFF, 0x01}, nullptr, CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    Loader l(c.bytes);
    int cause = -1;
    try {
      CObject* p = l.ar.ReadObject(c.requested);
      delete p;
    } catch (CArchiveException* e) {
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(cause, c.cause) << c.what;
  }
}

TEST(ArchiveTest, VersionableSchemaHandsTheStoredSchemaToSerialize) {
  // A version 1 stream holds m_a alone. Reading m_b as well would run past the last byte and raise
  // endOfFile.
  Bytes old = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CVersioned"), {0x05, 0, 0, 0}});
  Loader l(old);
  CObject* p = l.ar.ReadObject(RUNTIME_CLASS(CVersioned));
  ASSERT_NE(p, nullptr);
  auto* v = static_cast<CVersioned*>(p);
  EXPECT_EQ(v->m_schemaSeen, 1u);
  EXPECT_EQ(v->m_a, 5);
  EXPECT_EQ(v->m_b, 0);
  // The flag is not stored: the class tag carries schema 2.
  CVersioned cur;
  Bytes b = Store([&](CArchive& ar) { ar << &cur; });
  EXPECT_EQ(b[2], 0x02);
  EXPECT_EQ(b[3], 0x00);
  delete p;
}

TEST(ArchiveTest, NonSerialisableClassesAreRefused) {
  CNotSerial ns;
  bool thrown = false;
  try {
    // The class has run-time creation but no schema, so storing it throws. The exception passes
    // through Store, whose archive and file are destroyed on the way out.
    Store([&](CArchive& ar) { ar << &ns; });
  } catch (CNotSupportedException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST(ArchiveTest, BigIndexesUseTheEscapedForms) {
  // 0x7FFE objects fill the small index range; the next ones use 0x7FFF + DWORD.
  const int n = 0x7FFF;
  // Sized once and never grown: the archive recognises a repeated object by its address. Object i
  // gets index i + 2, so shapes[0] has 2 and the last one 0x7FFE + 2 = 0x8000.
  std::vector<CShape> shapes(n);
  Bytes b = Store([&](CArchive& ar) {
    for (auto& s : shapes) ar << &s;
    ar << &shapes[n - 1];  // reference to a big index
    ar << &shapes[0];      // reference to a small index
  });
  // Tail: the reference to object index 0x8000 (class 1 takes index 1).
  Bytes tail(b.end() - 8, b.end());
  Bytes expect = {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00, 0x02, 0x00};
  EXPECT_EQ(tail, expect);

  Loader l(b);
  std::vector<CObject*> back;
  for (int i = 0; i < n + 2; ++i) {
    CObject* p = nullptr;
    l.ar >> p;
    back.push_back(p);
  }
  EXPECT_EQ(back[n], back[n - 1]);
  EXPECT_EQ(back[n + 1], back[0]);
  // The last two entries repeat earlier pointers, so the loop stops at n to avoid deleting an
  // object twice.
  for (int i = 0; i < n; ++i) delete back[i];
}

TEST(ArchiveTest, ReadPastEndAndWrongDirection) {
  Loader l(Bytes{0x01});
  WORD w;
  int cause = -1;
  try {
    l.ar >> w;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::endOfFile);

  // Reset, so that the cause of the previous failure cannot be taken for this one.
  cause = -1;
  try {
    l.ar << (BYTE)1;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::readOnly);

  CMemFile f;
  CArchive st(&f, CArchive::store);
  cause = -1;
  try {
    BYTE by;
    st >> by;
  } catch (CArchiveException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CArchiveException::writeOnly);
}

TEST(ArchiveTest, LookAheadThroughTheBuffer) {
  Loader l(Bytes{0xBF, 0xAD, 0xF0, 0x0F, 0x26, 0, 0, 0});
  l.ar.FillBuffer(4);
  ASSERT_GE(l.ar.m_lpBufMax - l.ar.m_lpBufCur, 4);
  DWORD peek;
  // Copies from the read position without advancing it. FillBuffer had to bring in the four bytes
  // first.
  memcpy(&peek, l.ar.m_lpBufCur, 4);
  EXPECT_EQ(peek, 0x0FF0ADBFu);
  DWORD first;
  l.ar >> first;  // the peek took nothing
  EXPECT_EQ(first, 0x0FF0ADBFu);
}

TEST(ArchiveTest, ReadStringAndWriteString) {
  // WriteString writes just the characters, with neither a length prefix nor a terminator, so line
  // ends are what separates the pieces on reading.
  Bytes b = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
  EXPECT_EQ(b, Text("one\r\ntwo\nthree"));
  Loader l(b);
  CString s;
  EXPECT_TRUE(l.ar.ReadString(s));
  EXPECT_STREQ(s, "one");
  char buf[16];
  // The buffer form keeps the newline, whereas the CString form drops it along with a preceding
  // carriage return. The limit of 15 leaves room for the terminator in 16 bytes.
  EXPECT_STREQ(l.ar.ReadString(buf, 15), "two\n");
  EXPECT_TRUE(l.ar.ReadString(s));
  EXPECT_STREQ(s, "three");
  EXPECT_FALSE(l.ar.ReadString(s));
  EXPECT_EQ(l.ar.ReadString(buf, 15), nullptr);
}

TEST(ArchiveTest, CloseOfALoadingArchiveLeavesTheFileAfterTheLastByteTaken) {
  Bytes data = {1, 2, 3, 4, 5, 6};
  CMemFile f(data.data(), (UINT)data.size());
  {
    CArchive ar(&f, CArchive::load);
    WORD w;
    ar >> w;
    // A loading archive may have read ahead, here as far as all six bytes. Close moves the file
    // back over what was not taken, leaving position 2.
    ar.Close();
  }
  EXPECT_EQ(f.GetPosition(), 2u);
}

TEST(ArchiveTest, DatesAndTimesRoundTrip) {
  COleDateTime d(2024, 2, 29, 13, 4, 5);
  CTime t(1700000000);
  Bytes b = Store([&](CArchive& ar) { ar << d << t; });
  // The date is a 4-byte status and an 8-byte value, and the time is 8 bytes.
  ASSERT_EQ(b.size(), 4u + 8u + 8u);
  EXPECT_EQ(b[0], 0);  // status valid
  Loader l(b);
  COleDateTime d2;
  CTime t2;
  l.ar >> d2 >> t2;
  EXPECT_TRUE(d2 == d);
  EXPECT_TRUE(t2 == t);
}

}  // namespace
