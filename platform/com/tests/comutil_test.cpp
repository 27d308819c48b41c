/*
 * Checks the C++ wrappers over the automation types: strings, variants, error exceptions and the
 * ATL-style pointer, string and variant classes. Besides values, the tests compare raw pointers,
 * reference counts and type tags, because these show whether storage was shared, copied or handed
 * over. Narrow Chinese literals are expected to be GBK, so the results depend on the execution
 * character set of the build.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/com.h"

TEST(BstrT, GbkRoundTripAndSharing) {
  _bstr_t a("宋体");
  // Counts UTF-16 units, not the four bytes the narrow text takes in GBK.
  EXPECT_EQ(a.length(), 2u);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(a)), u"宋体");
  EXPECT_STREQ(static_cast<const char*>(a), "宋体");
  const char* cached = a;
  EXPECT_EQ(static_cast<const char*>(a), cached);  // converted once

  _bstr_t b = a;
  EXPECT_EQ(a.RefCount(), 2u);
  // Equal pointers show that copying a _bstr_t shares the text instead of duplicating it.
  EXPECT_EQ(static_cast<const WCHAR*>(b), static_cast<const WCHAR*>(a));
  b += u"字";
  EXPECT_EQ(a.RefCount(), 1u);  // appending made b its own text
  EXPECT_STREQ(static_cast<const char*>(b), "宋体字");
  EXPECT_STREQ(static_cast<const char*>(a), "宋体");

  _bstr_t c = "x" + a + _bstr_t("y");
  EXPECT_STREQ(static_cast<const char*>(c), "x宋体y");
}

TEST(BstrT, ComparisonsNullAndOwnership) {
  _bstr_t empty, blank("");
  // A default-built string holds no text and one built from "" is blank; they compare equal,
  // though the first converts to a null pointer.
  EXPECT_TRUE(empty == blank);
  EXPECT_TRUE(!empty);
  EXPECT_EQ(static_cast<const char*>(empty), nullptr);
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_TRUE(_bstr_t("abc") == "abc");
  EXPECT_TRUE(_bstr_t("abc") != u"abd");
  EXPECT_TRUE(_bstr_t("abc") < _bstr_t("abd"));
  EXPECT_TRUE(_bstr_t("ab") < _bstr_t("abc"));

  _bstr_t s("text");
  BSTR copy = s.copy();
  EXPECT_NE(copy, static_cast<const WCHAR*>(s));
  // copy() hands out a separate BSTR which the caller has to free.
  SysFreeString(copy);
  _bstr_t shared = s;
  BSTR d = s.Detach();  // shared: detaching hands out a copy
  EXPECT_EQ(std::u16string(d), u"text");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(shared)), u"text");
  // Attach takes d itself, as the equal pointers show, so the test must not free it.
  s.Attach(d);
  EXPECT_EQ(static_cast<const WCHAR*>(s), d);
  BSTR* addr = s.GetAddress();
  *addr = SysAllocString(u"new");
  EXPECT_STREQ(static_cast<const char*>(s), "new");
}

TEST(VariantT, ConstructorsPickTheRightTypes) {
  EXPECT_EQ(_variant_t(short(1)).vt, VT_I2);
  EXPECT_EQ(_variant_t(1).vt, VT_I4);
  EXPECT_EQ(_variant_t(LONG(1)).vt, VT_I4);
  EXPECT_EQ(_variant_t(LONGLONG(1)).vt, VT_I8);
  EXPECT_EQ(_variant_t(1u).vt, VT_UI4);
  EXPECT_EQ(_variant_t(1.5f).vt, VT_R4);
  EXPECT_EQ(_variant_t(1.5).vt, VT_R8);
  // A DATE is a plain double, so the type has to be named; without it the result is VT_R8, as in
  // the line above.
  EXPECT_EQ(_variant_t(45000.5, VT_DATE).vt, VT_DATE);
  EXPECT_EQ(_variant_t(true).vt, VT_BOOL);
  // VARIANT_TRUE is -1, so a stored C++ true of 1 would not match.
  EXPECT_EQ(_variant_t(true).boolVal, VARIANT_TRUE);
  EXPECT_EQ(_variant_t(BYTE(3)).vt, VT_UI1);
  EXPECT_EQ(vtMissing.vt, VT_ERROR);
  EXPECT_EQ(vtMissing.scode, DISP_E_PARAMNOTFOUND);

  _variant_t s("宋体");
  ASSERT_EQ(s.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(s.bstrVal), u"宋体");
  _variant_t w(u"abc");
  EXPECT_EQ(SysStringLen(w.bstrVal), 3u);
  _variant_t n(static_cast<const char*>(nullptr));
  // A null pointer gives an empty BSTR, not a VT_EMPTY variant.
  EXPECT_EQ(n.vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(n.bstrVal), 0u);
}

TEST(VariantT, ConversionsAndErrors) {
  _variant_t v("123");
  EXPECT_EQ(static_cast<int>(v), 123);
  EXPECT_EQ(static_cast<short>(v), 123);
  EXPECT_DOUBLE_EQ(static_cast<double>(v), 123.0);
  EXPECT_EQ(v.vt, VT_BSTR);  // the conversions leave the value alone

  _variant_t d(2.5);
  EXPECT_STREQ(static_cast<const char*>(static_cast<_bstr_t>(d)), "2.5");
  // Fits VT_I4 but is above 32767, the largest short.
  _variant_t big(100000);
  try {
    (void)static_cast<short>(big);
    FAIL() << "no overflow";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), DISP_E_OVERFLOW);
  }
  _variant_t junk("abc");
  EXPECT_THROW((void)static_cast<double>(junk), _com_error);
  _variant_t null;
  null.vt = VT_NULL;
  EXPECT_THROW((void)static_cast<_bstr_t>(null), _com_error);

  _variant_t c("42");
  c.ChangeType(VT_I4);
  EXPECT_EQ(c.vt, VT_I4);
  EXPECT_EQ(c.lVal, 42);
  EXPECT_THROW(c.ChangeType(VT_DISPATCH), _com_error);
  EXPECT_EQ(c.vt, VT_I4);  // a failed change keeps the value

  // The text must come back without zero padding: month 3 stays "3", while minutes and seconds
  // keep two digits.
  _variant_t date(_variant_t(u"2024-3-5 14:07:09"));
  date.ChangeType(VT_DATE);
  EXPECT_STREQ(static_cast<const char*>(static_cast<_bstr_t>(date)), "2024-3-5 14:07:09");
}

TEST(VariantT, AssignmentCopyAttachDetach) {
  _variant_t a("text");
  _variant_t b = a;
  // Unlike _bstr_t, a variant copy duplicates the string, so each side can free its own.
  EXPECT_NE(a.bstrVal, b.bstrVal);
  EXPECT_TRUE(a == b);
  b = 5;
  EXPECT_EQ(b.vt, VT_I4);
  EXPECT_FALSE(a == b);
  _variant_t flag(true);
  flag = short(0);  // a boolean stays a boolean
  EXPECT_EQ(flag.vt, VT_BOOL);
  EXPECT_EQ(flag.boolVal, VARIANT_FALSE);

  // The BSTR has one owner at each step: a, then raw, then c, then moved. The side that gives it
  // up turns VT_EMPTY, so its destructor does not free the string again.
  VARIANT raw = a.Detach();
  EXPECT_EQ(a.vt, VT_EMPTY);
  _variant_t c;
  c.Attach(raw);
  EXPECT_EQ(c.vt, VT_BSTR);
  EXPECT_EQ(raw.vt, VT_EMPTY);
  _variant_t moved(std::move(c));
  EXPECT_EQ(c.vt, VT_EMPTY);
  EXPECT_EQ(moved.vt, VT_BSTR);
}

TEST(ComError, MessagesAndDescriptions) {
  _com_error e(E_POINTER);
  EXPECT_STREQ(e.ErrorMessage(), "无效指针");
  EXPECT_EQ(e.WCode(), 0);
  EXPECT_TRUE(!e.Description());
  // Code 5 is packed into an HRESULT and must unpack to 5; the ordinary E_POINTER above unpacks to
  // 0.
  _com_error d(_com_error::WCodeToHRESULT(5));
  EXPECT_EQ(d.WCode(), 5);
  EXPECT_STREQ(d.ErrorMessage(), "IDispatch error #5");
  // No message is known for this code, so the text falls back to its hexadecimal value.
  _com_error u(static_cast<HRESULT>(0x80991234));
  EXPECT_STREQ(u.ErrorMessage(), "Unknown error 0x80991234");

  try {
    platform::com::IssueError(E_FAIL, "数据库", "找不到表");
  } catch (const _com_error& x) {
    EXPECT_EQ(x.Error(), E_FAIL);
    EXPECT_STREQ(static_cast<const char*>(x.Source()), "数据库");
    EXPECT_STREQ(static_cast<const char*>(x.Description()), "找不到表");
    // A copied exception must keep its error details, since exceptions may be copied on their way
    // to a handler.
    _com_error copy = x;
    EXPECT_STREQ(static_cast<const char*>(copy.Description()), "找不到表");
  }
  IErrorInfo* left = nullptr;
  EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);  // taken by the exception
}

TEST(AtlWrappers, PointerBstrAndVariant) {
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &raw), S_OK);
  {
    CComPtr<IStream> s;
    // Takes over the reference from creation, so raw needs no Release of its own.
    s.Attach(raw);
    CComQIPtr<ISequentialStream> seq(static_cast<IUnknown*>(s));
    ASSERT_TRUE(seq != nullptr);
    ULONG n = 0;
    EXPECT_EQ(seq->Write("ab", 2, &n), S_OK);
    // A stream does not offer IDispatch; the failed query shows as a null pointer, not an
    // exception.
    CComQIPtr<IDispatch> none(static_cast<IUnknown*>(s));
    EXPECT_TRUE(!none);
  }
  CComBSTR b("宋");
  b += CComBSTR(u"体");
  EXPECT_EQ(b.Length(), 2u);
  EXPECT_EQ(platform::com::GbkFromBstr(b), "宋体");
  CComVariant v(b.m_str);
  // CComVariant returns the failure code where _variant_t throws.
  EXPECT_EQ(v.ChangeType(VT_I4), DISP_E_TYPEMISMATCH);
  CComVariant n("7");
  EXPECT_EQ(n.ChangeType(VT_I4), S_OK);
  EXPECT_EQ(n.lVal, 7);
}
