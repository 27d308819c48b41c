/*
 * Checks the binary form that values take in an archive and that they read back unchanged. Store
 * runs a lambda against a storing exchange over a memory file and hands back the bytes; Load runs
 * one over given bytes. The stream holds values without names, so a loading lambda has to ask for
 * the same types in the same order as the storing one. Some tests feed Load hand-made bytes to
 * reach older or damaged streams.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/foundation/prop_exchange_archive.h"

namespace {

// Runs a storing routine into bytes, or a loading one over bytes.
template <class F>
std::vector<BYTE> Store(F routine) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPropExchangeArchive px(ar);
    routine(&px);
    // Closing flushes the archive's buffer into the memory file; the length taken below counts
    // only what has reached the file.
    ar.Close();
  }
  std::vector<BYTE> out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

template <class F>
void Load(std::vector<BYTE> bytes, F routine) {
  // The memory file works directly on the vector's storage and does not own it. Taking bytes by
  // value keeps that storage alive until file, ar and px are gone.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CKTPropExchangeArchive px(ar);
  routine(&px);
}

TEST(PropExchangeArchive, StoredLayout) {
  std::vector<BYTE> bytes = Store([](CKTPropExchange* px) {
    BYTE b = 0xAB;
    short s = -2;
    int i = 0x01020304;
    BOOL yes = TRUE;
    float f = 1.5f;
    CString text("ab");
    RECT rc{1, 2, 3, 4};
    SIZE sz{5, 6};
    BSTR bstr = SysAllocString(u"not carried");
    PX_Byte(px, "b", b, 0xAB);  // defaults play no part
    PX_Short(px, "s", s);
    PX_Int(px, "i", i);
    PX_Bool(px, "yes", yes);
    PX_Float(px, "f", f);
    PX_String(px, "text", text);
    PX_Rect(px, "rc", rc, 0, 0, 0, 0);
    PX_Size(px, "sz", sz, SIZE{});
    // A BSTR leaves no bytes behind, yet the call reports success.
    EXPECT_TRUE(PX_Bstr(px, "bstr", bstr, u""));
    SysFreeString(bstr);
  });
  // Numbers are little-endian at their own width: -2 is FE FF, BOOL takes four bytes, and 1.5f is
  // 0x3FC00000, so 00 00 C0 3F. The text has a one-byte length before its characters.
  std::vector<BYTE> expect = {0xAB, 0xFE, 0xFF, 4, 3, 2, 1, 1, 0, 0, 0, 0, 0, 0xC0, 0x3F, 2, 'a', 'b',
                              1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0};
  EXPECT_EQ(bytes, expect);
}

TEST(PropExchangeArchive, LongStringsAndBlobs) {
  std::vector<BYTE> bytes = Store([](CKTPropExchange* px) {
    // A length of 300 does not fit the one-byte prefix, so 0xFF announces a two-byte length: 300
    // is 0x012C, written 2C 01.
    CString s(' ', 300);
    PX_String(px, "s", s);
    BYTE* none = nullptr;
    DWORD zero = 0;
    PX_Blob(px, "empty", none, zero);
    BYTE data[3] = {7, 8, 9};
    BYTE* p = data;
    DWORD n = 3;
    PX_Blob(px, "blob", p, n);
  });
  ASSERT_EQ(bytes.size(), 3u + 300u + 2u + 2u + 3u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x2C);
  EXPECT_EQ(bytes[2], 0x01);

  Load(bytes, [](CKTPropExchange* px) {
    CString s;
    PX_String(px, "s", s);
    EXPECT_EQ(s.GetLength(), 300);
    BYTE buf[1];
    BYTE* p = buf;
    DWORD n = 1;
    EXPECT_TRUE(PX_Blob(px, "empty", p, n));  // nothing read into any buffer
    // A null pointer with size 0 asks the exchange to allocate the buffer; the caller then owns it
    // and releases it with free.
    BYTE* q = nullptr;
    DWORD m = 0;
    ASSERT_TRUE(PX_Blob(px, "blob", q, m));
    EXPECT_EQ(m, 3u);
    EXPECT_EQ(q[2], 9);
    free(q);
  });
}

TEST(PropExchangeArchive, EveryTypeRoundTrips) {
  COleDateTime when(2010, 5, 3, 14, 5, 9);
  CY cy;
  // A CY counts ten-thousandths, so this is -12345678.9012. It needs more than 32 bits, so losing
  // the high half would show.
  cy.int64 = -123456789012LL;
  std::vector<BYTE> bytes = Store([&](CKTPropExchange* px) {
    USHORT us = 65535;
    DWORD dw = 0xFFFFFFFF;
    double d = 1234567.891;
    COleDateTime dt = when;
    ULONGLONG big = 0x123456789ABCDEF0ULL;
    _variant_t v(u"变体");
    POINT pt{-7, 9};
    PX_UShort(px, "us", us);
    PX_DWord(px, "dw", dw);
    PX_Double(px, "d", d);
    PX_DateTime(px, "dt", dt);
    px->ExchangeProperty("cy", VT_CY, &cy);
    PX_UInt64(px, "big", big, 0);
    PX_Variant(px, "v", v, _variant_t());
    PX_Point(px, "pt", pt, POINT{});
  });
  Load(bytes, [&](CKTPropExchange* px) {
    USHORT us = 0;
    DWORD dw = 0;
    double d = 0;
    COleDateTime dt;
    CY c{};
    ULONGLONG big = 0;
    _variant_t v;
    POINT pt{};
    PX_UShort(px, "us", us);
    PX_DWord(px, "dw", dw);
    PX_Double(px, "d", d);
    PX_DateTime(px, "dt", dt);
    px->ExchangeProperty("cy", VT_CY, &c);
    PX_UInt64(px, "big", big, 0);
    PX_Variant(px, "v", v, _variant_t());
    PX_Point(px, "pt", pt, POINT{});
    EXPECT_EQ(us, 65535);
    EXPECT_EQ(dw, 0xFFFFFFFFu);
    EXPECT_EQ(d, 1234567.891);
    EXPECT_EQ(dt, when);
    EXPECT_EQ(c.int64, cy.int64);
    EXPECT_EQ(big, 0x123456789ABCDEF0ULL);
    EXPECT_TRUE(v == _variant_t(u"变体"));
    EXPECT_EQ(pt.x, -7);
    EXPECT_EQ(pt.y, 9);
  });
}

TEST(PropExchangeArchive, Schema) {
  std::vector<BYTE> bytes = Store([](CKTPropExchange* px) {
    px->m_nSchema = 38;
    px->ExchangeSchema();
    int v = 5;
    PX_Int(px, "v", v);
  });
  // ExchangeSchema writes a four-byte marker, then the schema as a four-byte number, 38 being
  // 0x26. The int 5 follows.
  std::vector<BYTE> marker = {0xBF, 0xAD, 0xF0, 0x0F, 0x26, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_EQ(bytes, marker);
  Load(bytes, [](CKTPropExchange* px) {
    px->ExchangeSchema();
    EXPECT_EQ(px->m_nSchema, 38u);
    int v = 0;
    PX_Int(px, "v", v);
    EXPECT_EQ(v, 5);
  });
  // Older streams start with their data.
  Load({5, 0, 0, 0}, [](CKTPropExchange* px) {
    px->ExchangeSchema();
    // Without the marker the schema falls back to 17, and the bytes looked at must stay unread, or
    // the int below would not get its 5.
    EXPECT_EQ(px->m_nSchema, 17u);
    int v = 0;
    PX_Int(px, "v", v);
    EXPECT_EQ(v, 5);
  });
  Load({}, [](CKTPropExchange* px) {
    px->ExchangeSchema();
    EXPECT_EQ(px->m_nSchema, 17u);
  });
}

TEST(PropExchangeArchive, DamagedCountsStopAtTheData) {
  // A blob count of 0xFFFFFFFF over five bytes of data.
  Load({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5}, [](CKTPropExchange* px) {
    // The first two 0xFF bytes say that a four-byte count follows, and the next four are that
    // count. The call has to fail with p still null, leaving the caller nothing to free.
    BYTE* p = nullptr;
    DWORD n = 0;
    EXPECT_FALSE(PX_Blob(px, "blob", p, n));
    EXPECT_EQ(p, nullptr);
  });
  // A variant text claiming more bytes than follow.
  Load({8, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}, [](CKTPropExchange* px) {
    _variant_t v;
    EXPECT_THROW(
        {
          try {
            PX_Variant(px, "v", v, _variant_t());
          } catch (CArchiveException* e) {
            // The archive throws a pointer to an object that is released through Delete. Throwing
            // an int afterwards gives EXPECT_THROW a plain type to match.
            e->Delete();
            throw 1;
          }
        },
        int);
  });
}

// A small serialisable object for the object and archive routes.
class CThing : public CObject {
  DECLARE_SERIAL(CThing)
 public:
  int m_n = 0;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << static_cast<LONG>(m_n);
    else {
      LONG n;
      ar >> n;
      m_n = n;
    }
  }
};
IMPLEMENT_SERIAL(CThing, CObject, VERSIONABLE_SCHEMA | 3)

TEST(PropExchangeArchive, ClassesAndSerializedObjects) {
  std::vector<BYTE> bytes = Store([](CKTPropExchange* px) {
    CRuntimeClass* pClass = RUNTIME_CLASS(CThing);
    EXPECT_TRUE(PX_RuntimeClass(px, "Class", pClass, RUNTIME_CLASS(CThing)));
    CThing thing;
    thing.m_n = 42;
    EXPECT_TRUE(PX_Serialize(px, "thing", &thing));
  });
  Load(bytes, [](CKTPropExchange* px) {
    CRuntimeClass* pClass = nullptr;
    EXPECT_TRUE(PX_RuntimeClass(px, "Class", pClass, RUNTIME_CLASS(CThing)));
    EXPECT_EQ(pClass, RUNTIME_CLASS(CThing));
    // The schema 3 from IMPLEMENT_SERIAL was stored with the class and becomes the exchange's
    // schema on loading.
    EXPECT_EQ(px->m_nSchema, 3u);
    CThing thing;
    EXPECT_TRUE(PX_Serialize(px, "thing", &thing));
    EXPECT_EQ(thing.m_n, 42);
    // Reading on after the last object makes PX_Serialize return FALSE; the archive's exception
    // does not reach the caller.
    EXPECT_FALSE(PX_Serialize(px, "past the end", &thing));
  });
}

}  // namespace
