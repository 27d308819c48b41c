// Archive reads: strings, collections, objects and graphs of objects, the
// toolkit's settings exchange and the "ZIP!" memory file. Each input is
// read from a memory file, and the class library's own reads from a file
// that cannot tell its length as well. (The settings exchange is stored in
// memory files only; its variant and blob reads take the stored length on
// trust when a file cannot tell its own.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "mutation/mutation.h"
#include "platform/afx/afx.h"
#include "platform/afx/tests/damaged_archives.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/zip_memfile.h"

namespace {

using mutation::Bytes;

// Reads the bytes with `read` from a memory file and, when asked, from a
// file without a length too; a damaged archive may end in any of the
// library's exceptions.
void ReadBoth(const Bytes& b, void (*read)(CArchive&), bool alsoLengthless) {
  for (bool lengthless : {false, true}) {
    if (lengthless && !alsoLengthless) break;
    Bytes data = b;
    BYTE* p = data.empty() ? nullptr : data.data();
    CMemFile plain(p, (UINT)data.size());
    damaged::CLengthlessFile stream(p, (UINT)data.size());
    try {
      CArchive ar(lengthless ? static_cast<CFile*>(&stream) : &plain, CArchive::load);
      read(ar);
    } catch (CException* e) {
      e->Delete();
    }
  }
}

// ---- Strings

void StoreStrings(CArchive& ar, int variant) {
  // The last one long enough, in the second sample, for the longest length form.
  ar << CString("a") << CStringW(u"宋体") << CStringW(u'y', 300 + variant) << CString('x', variant ? 65600 : 3);
}
void ReadStrings(CArchive& ar) {
  CString a, d;
  CStringW b, c;
  ar >> a >> b >> c >> d;  // the last two across the narrow and wide forms
}

// ---- Collections

// One of every collection the library serialises.
struct Collections {
  CByteArray bytes;
  CWordArray words;
  CDWordArray dwords;
  CArray<POINT> points;
  CStringArray texts;
  CStringList list;
  CMapStringToString map;
  CMap<int, int, int, int> numbers;
  CList<DWORD> dwordList;

  void Serialize(CArchive& ar) {
    bytes.Serialize(ar);
    words.Serialize(ar);
    dwords.Serialize(ar);
    points.Serialize(ar);
    texts.Serialize(ar);
    list.Serialize(ar);
    map.Serialize(ar);
    numbers.Serialize(ar);
    dwordList.Serialize(ar);
  }
};

void StoreCollections(CArchive& ar, int variant) {
  Collections c;
  for (int i = 0; i < 5 + variant * 40; ++i) {
    c.bytes.Add((BYTE)i);
    c.words.Add((WORD)(i * 300));
    c.dwords.Add((DWORD)i * 70000);
    c.points.Add(POINT{i, -i});
    c.texts.Add(CString('t', i % 7));
    c.list.AddTail(CString('l', i % 5));
    c.map[CString('k', i % 9 + 1)] = CString('v', i % 4);
    c.numbers[i] = -i;
    c.dwordList.AddTail((DWORD)i);
  }
  c.Serialize(ar);
}
void ReadCollections(CArchive& ar) {
  Collections c;
  c.Serialize(ar);
}

// ---- Library objects by class tag and reference

void StoreObjects(CArchive& ar, int variant) {
  CStringArray texts;
  texts.Add("one");
  texts.Add(CString('w', 40 * variant));
  CDWordArray numbers;
  numbers.Add(7);
  CStringList list;
  list.AddTail("l");
  CMapStringToString map;
  map["k"] = "v";
  ar << &texts << &numbers << &texts << &list << &map << (CObject*)nullptr;
}
void ReadObjects(CArchive& ar) {
  std::set<CObject*> got;
  try {
    for (int i = 0; i < 6; ++i) got.insert(ar.ReadObject(nullptr));
  } catch (...) {
    for (CObject* p : got) delete p;
    throw;
  }
  for (CObject* p : got) delete p;
}

// ---- Graphs of the driver's own objects: shared and cyclic links, each
// node counted so that what a damaged read leaves is swept up after it.

class CGraphNode : public CObject {
  DECLARE_SERIAL(CGraphNode)
 public:
  CGraphNode() { Live().insert(this); }
  ~CGraphNode() override { Live().erase(this); }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_name << m_value;
      ar.WriteCount((DWORD_PTR)m_links.GetSize());
      for (INT_PTR i = 0; i < m_links.GetSize(); ++i) ar.WriteObject(m_links[i]);
    } else {
      ar >> m_name >> m_value;
      DWORD_PTR n = ar.ReadCount();
      for (DWORD_PTR i = 0; i < n; ++i)
        m_links.Add(static_cast<CGraphNode*>(ar.ReadObject(RUNTIME_CLASS(CGraphNode))));
    }
  }
  static std::set<CGraphNode*>& Live() {
    static std::set<CGraphNode*> live;
    return live;
  }
  static void Sweep() {
    std::set<CGraphNode*> left = Live();
    for (CGraphNode* n : left) delete n;
  }
  CString m_name;
  LONG m_value = 0;
  CArray<CGraphNode*, CGraphNode*> m_links;
};
IMPLEMENT_SERIAL(CGraphNode, CObject, 1)

void StoreGraph(CArchive& ar, int variant) {
  CGraphNode a, b, c;
  a.m_name = "a";
  b.m_name = CString('b', 10 + variant);
  c.m_value = 3;
  a.m_links.Add(&b);
  a.m_links.Add(&c);
  b.m_links.Add(&a);  // a cycle
  c.m_links.Add(&c);  // a node linked to itself
  c.m_links.Add(nullptr);
  ar << &a << &c;
}
void ReadGraph(CArchive& ar) {
  try {
    ar.ReadObject(RUNTIME_CLASS(CGraphNode));
    ar.ReadObject(RUNTIME_CLASS(CGraphNode));
  } catch (...) {
    CGraphNode::Sweep();
    throw;
  }
  CGraphNode::Sweep();
}

// ---- The toolkit's settings exchange

struct Settings {
  CString text;
  LONG number = 0;
  BYTE* blob = nullptr;  // loaded: the exchange's allocation, freed with free
  DWORD blobBytes = 0;
  BSTR bstr = nullptr;
  _variant_t variant;
  POINT point{};
};

// The one routine that both stores and loads.
void Exchange(CKTPropExchange* px, Settings& v) {
  PX_String(px, "s", v.text);
  PX_Long(px, "l", v.number);
  PX_Blob(px, "blob", v.blob, v.blobBytes);
  PX_Bstr(px, "bstr", v.bstr, u"");
  PX_Variant(px, "v", v.variant, _variant_t());
  PX_Point(px, "pt", v.point, POINT{});
}

void StoreSettings(CArchive& ar, int variant) {
  CKTPropExchangeArchive px(ar);
  BYTE data[5] = {1, 2, 3, 4, 5};
  Settings v;
  v.text = CString('s', 20 + 300 * variant);
  v.number = -5;
  v.blob = data;
  v.blobBytes = sizeof data;
  v.bstr = SysAllocString(u"宽");
  v.variant = _variant_t(u"变体");
  v.point = POINT{3, -4};
  Exchange(&px, v);
  SysFreeString(v.bstr);
}
void ReadSettings(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  Settings v;
  try {
    Exchange(&px, v);
  } catch (...) {
    free(v.blob);
    SysFreeString(v.bstr);
    throw;
  }
  free(v.blob);
  SysFreeString(v.bstr);
}

// ---- The "ZIP!" memory file over strings and collections

void StoreZipped(CArchive& ar, int variant) {
  StoreStrings(ar, variant);
  StoreCollections(ar, variant);
}
void ReadZipped(CArchive& ar) {
  ReadStrings(ar);
  ReadCollections(ar);
}
Bytes Zip(const Bytes& plain) {
  CKTZipMemFile f;
  if (!plain.empty()) f.Write(plain.data(), (UINT)plain.size());
  BYTE* p = nullptr;
  DWORD n = 0;
  f.DetachCompressedBuffer(p, n);
  Bytes out(p, p + n);
  free(p);
  return out;
}
void ReadZipBlob(const Bytes& b) {
  BYTE* p = static_cast<BYTE*>(malloc(b.size() ? b.size() : 1));
  if (!b.empty()) memcpy(p, b.data(), b.size());
  CKTZipMemFile f;
  f.AttachCompressedBuffer(p, (UINT)b.size(), TRUE);
  try {
    CArchive ar(&f, CArchive::load);
    ReadZipped(ar);
  } catch (CException* e) {
    e->Delete();
  }
}

// ---- The targets

struct Program {
  const char* name;
  void (*store)(CArchive&, int);
  void (*read)(CArchive&);
  std::vector<Bytes> fixed;
  bool lengthless = true;  // read from a file without a length as well
};

void RunProgram(const Program& p, uint64_t seed) {
  mutation::Target t;
  t.name = p.name;
  t.fixed = p.fixed;
  for (int variant : {0, 1}) t.seeds.push_back(damaged::StoredBytes([&](CArchive& ar) { p.store(ar, variant); }));
  auto read = p.read;
  bool lengthless = p.lengthless;
  t.feed = [read, lengthless](const Bytes& b) { ReadBoth(b, read, lengthless); };
  t.seed = seed;
  mutation::Run(t);
}

TEST(Mutation, ArchiveStrings) {
  RunProgram({"archive strings", StoreStrings, ReadStrings,
              {damaged::WideStringLengthPastTheEnd(), damaged::NarrowStringLengthPastTheEnd()}},
             0xA1);
}

TEST(Mutation, ArchiveCollections) {
  RunProgram({"archive collections", StoreCollections, ReadCollections, {damaged::ByteArrayCountPastTheEnd()}}, 0xA2);
}

TEST(Mutation, ArchiveObjects) {
  RunProgram({"archive objects", StoreObjects, ReadObjects, {damaged::ObjectCutInsideItsData()}}, 0xA3);
}

TEST(Mutation, ArchiveObjectGraphs) {
  RunProgram({"archive object graphs", StoreGraph, ReadGraph, {}}, 0xA4);
  EXPECT_TRUE(CGraphNode::Live().empty());
}

TEST(Mutation, SettingsExchangeArchive) { RunProgram({"settings exchange archive", StoreSettings, ReadSettings, {}, false}, 0xA5); }

TEST(Mutation, ZipMemoryFile) {
  mutation::Target t;
  t.name = "ZIP! memory file";
  for (int variant : {0, 1}) t.seeds.push_back(Zip(damaged::StoredBytes([&](CArchive& ar) { StoreZipped(ar, variant); })));
  ASSERT_EQ(memcmp(t.seeds[1].data(), "ZIP!", 4), 0);
  t.feed = ReadZipBlob;
  t.seed = 0xA6;
  mutation::Run(t);
}

}  // namespace
