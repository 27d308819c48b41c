/*
 * Checks how values become text and how that text lives in ini files. The first two tests call the
 * converters directly, one for each direction; the others mix an exchange with direct profile
 * calls on the same file, so that storing and loading can be checked separately. A child section's
 * name is joined to its parent's with a backslash, as in Settings\Options. Sections from
 * GetSection and GetNext are released with InternalRelease, and enumerators are deleted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/profile.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_text.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace {

class PropExchangeIni : public settingstest::Fixture {
 protected:
  std::string Raw(const char* section, const char* key) {
    char buf[512];
    // The "<absent>" fallback tells a missing key apart from one with an empty value.
    GetPrivateProfileStringA(section, key, "<absent>", buf, sizeof(buf), file.c_str());
    return buf;
  }
  void SetUp() override {
    Fixture::SetUp();
    file = Path("settings.ini");
  }
  std::string file;
};

TEST(PropExchangeText, ValueTexts) {
  struct Case {
    WORD vt;
    const void* value;
    const char* text;
  };
  short minusOne = -1;
  BYTE b = 200;
  DWORD big = 3000000000u;
  float f = 0.1f;
  double d = 1234567.891;
  CString s("a\\b\nc\rd\te");
  RECT rc{1, 2, 30, 40};
  SIZE sz{-5, 7};
  COleDateTime full(2010, 5, 3, 14, 5, 9), dateOnly(2010, 5, 3, 0, 0, 0);
  COleDateTime timeOnly;
  // 08:30 is 30600 of a day's 86400 seconds, with no whole days, so only a time is written.
  timeOnly.m_dt = (8 * 3600 + 30 * 60) / 86400.0;
  // The 16-bit -1 is written unsigned, while 3000000000 is read as a signed 32-bit number and
  // gives 3000000000 - 4294967296 = -1294967296. Dates put the day before the month: 3 May is
  // 2010-03-05. A midnight value leaves out the time.
  const Case cases[] = {
      {VT_I2, &minusOne, "65535"},
      {VT_UI1, &b, "200"},
      {VT_I4, &big, "-1294967296"},
      {VT_R4, &f, "0.1"},
      {VT_R8, &d, "1.23457e+06"},
      {VT_LPSTR, &s, "a\\\\b\\nc\\rd\\te"},
      {VT_KT_RECT, &rc, "1, 2, 30, 40"},
      {VT_KT_SIZE, &sz, "-5, 7"},
      {VT_DATE, &full, "2010-03-05T14:05:09"},
      {VT_DATE, &dateOnly, "2010-03-05"},
      {VT_DATE, &timeOnly, "08:30:00"},
  };
  for (const Case& c : cases) {
    CString text;
    ASSERT_TRUE(KTPropValueToText(c.vt, c.value, text)) << c.text;
    EXPECT_STREQ(text, c.text);
  }
  CY cy{};
  CString text;
  EXPECT_FALSE(KTPropValueToText(VT_CY, &cy, text));
}

TEST(PropExchangeText, TextValues) {
  short s = 0;
  EXPECT_TRUE(KTPropTextToValue(VT_I2, "65535", &s, nullptr));
  EXPECT_EQ(s, -1);
  BYTE b = 0;
  // A number too large for the type keeps its low byte: 300 - 256 = 44.
  EXPECT_TRUE(KTPropTextToValue(VT_UI1, "300", &b, nullptr));
  EXPECT_EQ(b, 44);
  double d = 0;
  KTPropTextToValue(VT_R8, "1.23457e+06", &d, nullptr);
  EXPECT_EQ(d, 1234570.0);

  COleDateTime dt;
  ASSERT_TRUE(KTPropTextToValue(VT_DATE, "2010-03-05", &dt, nullptr));
  EXPECT_EQ(dt.GetDay(), 3);
  EXPECT_EQ(dt.GetMonth(), 5);
  ASSERT_TRUE(KTPropTextToValue(VT_DATE, "2010-03-05T14:05", &dt, nullptr));
  EXPECT_EQ(dt.GetHour(), 14);
  EXPECT_EQ(dt.GetSecond(), 0);
  ASSERT_TRUE(KTPropTextToValue(VT_DATE, "08:30", &dt, nullptr));
  EXPECT_DOUBLE_EQ(dt.m_dt, 8.5 / 24);
  EXPECT_FALSE(KTPropTextToValue(VT_DATE, "2010-31-02", &dt, nullptr));  // 2 February 31st
  EXPECT_FALSE(KTPropTextToValue(VT_DATE, "soon", &dt, nullptr));

  SIZE sz{};
  SIZE def{9, 9};
  EXPECT_TRUE(KTPropTextToValue(VT_KT_SIZE, "7,8", &sz, &def));
  EXPECT_EQ(sz.cx, 7);
  EXPECT_EQ(sz.cy, 8);
  // One number is not a size, so the whole default is taken, and cx is 9, not 7. Without a default
  // the call fails.
  EXPECT_TRUE(KTPropTextToValue(VT_KT_SIZE, "7", &sz, &def));
  EXPECT_EQ(sz.cx, 9);
  EXPECT_FALSE(KTPropTextToValue(VT_KT_SIZE, "7", &sz, nullptr));

  CString text;
  // Escapes are read from left to right: the pair of backslashes before the last n is used up as
  // one backslash, so that n stays a letter.
  KTPropTextToValue(VT_LPSTR, "a\\\\b\\nc\\\\n", &text, nullptr);
  EXPECT_STREQ(text, "a\\b\nc\\n");
  _variant_t v;
  // The text does not name a type for the variant, so its form decides: a valid date gives
  // VT_DATE, and "plain" stays a string.
  KTPropTextToValue(VT_VARIANT, "2010-03-05", &v, nullptr);
  EXPECT_EQ(v.vt, VT_DATE);
  KTPropTextToValue(VT_VARIANT, "plain", &v, nullptr);
  EXPECT_EQ(v.vt, VT_BSTR);
}

TEST_F(PropExchangeIni, StoresThroughSectionsAndLoadsBack) {
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "Settings");
    px.AssignFile(file.c_str());
    int width = 100;
    BOOL on = FALSE;
    CString name("中文\\名\t字");
    PX_Int(&px, "Width", width, 0);
    PX_Bool(&px, "On", on, FALSE);  // the default: not written
    PX_String(&px, "Name", name, "");
    CKTPropExchange* options = px.GetSection("Options");
    RECT rc{1, 2, 30, 40};
    PX_Rect(options, "Rect", rc, 0, 0, 0, 0);
    BYTE blob[2] = {0x00, 0xFF};
    BYTE* p = blob;
    DWORD n = 2;
    PX_Blob(options, "Blob", p, n);
    options->InternalRelease();
  }
  EXPECT_EQ(Raw("Settings", "Width"), "100");
  EXPECT_EQ(Raw("Settings", "On"), "<absent>");
  EXPECT_EQ(Raw("Settings", "Name"), "中文\\\\名\\t字");
  EXPECT_EQ(Raw("Settings\\Options", "Rect"), "1, 2, 30, 40");
  // Each blob byte becomes two letters, from A for 0 to P for 15: 0x00 is AA and 0xFF is PP.
  EXPECT_EQ(Raw("Settings\\Options", "Blob"), "AAPP");

  CKTPropExchangeIniFile px(TRUE, nullptr, "Settings");
  ASSERT_TRUE(px.LoadFromFile(file.c_str()));
  int width = 0;
  // Starts as TRUE so that the FALSE checked below can only come from the default, the key having
  // been left out.
  BOOL on = TRUE;
  CString name;
  EXPECT_TRUE(PX_Int(&px, "Width", width, 0));
  EXPECT_TRUE(PX_Bool(&px, "On", on, FALSE));
  PX_String(&px, "Name", name);
  EXPECT_EQ(width, 100);
  EXPECT_FALSE(on);
  EXPECT_STREQ(name, "中文\\名\t字");
  CKTPropExchange* options = px.GetSection("Options");
  BYTE* p = nullptr;
  DWORD n = 0;
  ASSERT_TRUE(PX_Blob(options, "Blob", p, n));
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(p[0], 0x00);
  EXPECT_EQ(p[1], 0xFF);
  free(p);
  BYTE small[1];
  BYTE* q = small;
  DWORD m = 1;
  // A non-null pointer means the caller's own buffer; two bytes do not fit in one, so the call
  // fails.
  EXPECT_FALSE(PX_Blob(options, "Blob", q, m));
  options->InternalRelease();

  // The temporary copy goes with the exchange.
  CString temp = px.GetFileName();
  // LoadFromFile works on a copy under another name, while AssignFile uses the named file itself.
  EXPECT_NE(temp, CString(file.c_str()));
}

TEST_F(PropExchangeIni, DefaultRules) {
  WritePrivateProfileStringA("S", "Empty", "", file.c_str());
  WritePrivateProfileStringA("S", "Odd", "ABC", file.c_str());
  WritePrivateProfileStringA("S", "Kept", "5", file.c_str());
  std::string longText(300, 'x');
  WritePrivateProfileStringA("S", "Long", longText.c_str(), file.c_str());
  CKTPropExchangeIniFile px(TRUE, nullptr, "S");
  px.AssignFile(file.c_str());
  int v = 1;
  EXPECT_TRUE(PX_Int(&px, "Empty", v, 7));
  // An empty value counts as missing and takes the default.
  EXPECT_EQ(v, 7);
  v = 1;
  // With no default given, a missing key fails and leaves v alone; switching off m_bDefaultsOnLoad
  // has the same effect even when a default is passed.
  EXPECT_FALSE(PX_Int(&px, "Missing", v));
  EXPECT_EQ(v, 1);
  px.m_bDefaultsOnLoad = FALSE;
  EXPECT_FALSE(PX_Int(&px, "Missing", v, 7));
  EXPECT_EQ(v, 1);
  BYTE* p = nullptr;
  DWORD n = 0;
  // Three letters cannot be split into pairs, so there is no blob.
  EXPECT_FALSE(PX_Blob(&px, "Odd", p, n));
  CString s;
  PX_String(&px, "Long", s);
  EXPECT_EQ(s.GetLength(), 300);

  // Storing into the file itself: a value back at its default is deleted,
  // unless the section was cleared.
  CKTPropExchangeIniFile store(FALSE, nullptr, "S");
  store.AssignFile(file.c_str());
  int kept = 0;
  PX_Int(&store, "Kept", kept, 0);
  EXPECT_EQ(Raw("S", "Kept"), "<absent>");
  store.m_bOmitDefaultsOnStore = FALSE;
  // With omission off, the default is written out as "0" instead of deleting the key.
  PX_Int(&store, "Kept", kept, 0);
  EXPECT_EQ(Raw("S", "Kept"), "0");
}

TEST_F(PropExchangeIni, ClearSectionTakesChildrenOnly) {
  // The names cover nesting, different letter case and a longer name that merely begins the same.
  // Clearing matches Settings itself and names that go on with a backslash, ignoring case, so
  // SettingsOld stays.
  for (const char* section : {"Settings", "Settings\\Options", "SettingsOld", "settings\\deep\\er"})
    WritePrivateProfileStringA(section, "k", "1", file.c_str());
  CKTPropExchangeIniFile px(FALSE, nullptr, "Settings");
  px.AssignFile(file.c_str());
  px.ClearSection();
  EXPECT_EQ(Raw("Settings", "k"), "<absent>");
  EXPECT_EQ(Raw("Settings\\Options", "k"), "<absent>");
  EXPECT_EQ(Raw("settings\\deep\\er", "k"), "<absent>");
  EXPECT_EQ(Raw("SettingsOld", "k"), "1");
}

TEST_F(PropExchangeIni, EnumeratorAndSchema) {
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "Bars");
    px.AssignFile(file.c_str());
    px.ExchangeSchema();
    CKTPropExchangeEnumerator* e = px.GetEnumerator("Bar");
    // When storing, the caller gives the number of sections, which is written as Count; GetNext
    // then opens Bar0, Bar1 and Bar2.
    POSITION pos = e->GetPosition(3);
    int i = 0;
    while (pos) {
      CKTPropExchange* bar = e->GetNext(pos);
      int id = 10 + i++;
      PX_Int(bar, "Id", id, 0);
      bar->InternalRelease();
    }
    delete e;
    EXPECT_EQ(i, 3);
  }
  EXPECT_EQ(Raw("Bars", "Count"), "3");
  EXPECT_EQ(Raw("Bars", "Schema"), "38");
  EXPECT_EQ(Raw("Bars\\Bar2", "Id"), "12");

  CKTPropExchangeIniFile px(TRUE, nullptr, "Bars");
  px.AssignFile(file.c_str());
  CKTPropExchange* none = px.GetSection("Nothing");
  none->ExchangeSchema();
  // A section with no stored schema loads as 32; ExchangeCurrentSchema sets 38 instead.
  EXPECT_EQ(none->m_nSchema, 32u);
  none->ExchangeCurrentSchema();
  EXPECT_EQ(none->m_nSchema, 38u);
  CKTPropExchangeEnumerator* empty = none->GetEnumerator("Bar");
  EXPECT_EQ(empty->GetPosition(), nullptr);
  delete empty;
  none->InternalRelease();
  CKTPropExchangeEnumerator* e = px.GetEnumerator("Bar");
  POSITION pos = e->GetPosition();
  std::vector<int> ids;
  while (pos) {
    CKTPropExchange* bar = e->GetNext(pos);
    int id = 0;
    PX_Int(bar, "Id", id, 0);
    ids.push_back(id);
    bar->InternalRelease();
  }
  delete e;
  EXPECT_EQ(ids, (std::vector<int>{10, 11, 12}));
}

// A small class for the object-instance route.
class CShape : public CObject {
  // The run-time class supplies the name stored under Class and lets loading create an object from
  // that name.
  DECLARE_SERIAL(CShape)
};
IMPLEMENT_SERIAL(CShape, CObject, 1)
class CCircle : public CShape {
  DECLARE_SERIAL(CCircle)
};
IMPLEMENT_SERIAL(CCircle, CShape, 1)

TEST_F(PropExchangeIni, ObjectInstances) {
  {
    CKTPropExchangeIniFile px(FALSE, nullptr, "Obj");
    px.AssignFile(file.c_str());
    CShape shape;
    CObject* p = &shape;
    EXPECT_TRUE(px.ExchangeObjectInstance(p, RUNTIME_CLASS(CShape)));
    // The object is of the default class, so no name is written; loading falls back to that class.
    EXPECT_EQ(Raw("Obj", "Class"), "<absent>");
    CCircle circle;
    CKTPropExchange* s = px.GetSection("Two");
    p = &circle;
    s->ExchangeObjectInstance(p, RUNTIME_CLASS(CShape));
    s->InternalRelease();
  }
  EXPECT_EQ(Raw("Obj\\Two", "Class"), "CCircle");
  CKTPropExchangeIniFile px(TRUE, nullptr, "Obj");
  px.AssignFile(file.c_str());
  CObject* p = nullptr;
  ASSERT_TRUE(px.ExchangeObjectInstance(p, RUNTIME_CLASS(CShape)));
  EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CShape));
  delete p;
  CKTPropExchange* s = px.GetSection("Two");
  ASSERT_TRUE(s->ExchangeObjectInstance(p, RUNTIME_CLASS(CShape)));
  EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  delete p;
  s->InternalRelease();
  WritePrivateProfileStringA("Obj", "Class", "ccircle", file.c_str());  // names are exact
  // p still holds the address of the deleted circle; clearing it makes the check for null below
  // meaningful. An unknown name does not fall back to the default class.
  p = nullptr;
  EXPECT_FALSE(px.ExchangeObjectInstance(p, RUNTIME_CLASS(CShape)));
  EXPECT_EQ(p, nullptr);
}

}  // namespace
