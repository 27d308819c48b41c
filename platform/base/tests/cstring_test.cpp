// CString / CStringW: value semantics over shared buffers, GBK-aware
// searching and case mapping, formatting, and buffer access.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/cstring.h"

namespace {

// "乗" is 0x81 0x5C: a character whose trail byte is a backslash.
#define JOU "\x81\x5C"

TEST(CString, ConstructionAndConversion) {
  CString a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_STREQ((LPCTSTR)a, "");
  CString b("表格"), c('x', 3), d("abcdef", 3), n((const char*)nullptr);
  EXPECT_EQ(b.GetLength(), 4);  // bytes
  EXPECT_EQ(c, "xxx");
  EXPECT_EQ(d, "abc");
  EXPECT_TRUE(n.IsEmpty());
  CString fromWide(u"客户" u"A");
  EXPECT_EQ(fromWide, "客户A");
  CStringW w(b);
  EXPECT_EQ(w.GetLength(), 2);
  EXPECT_EQ(w, u"表格");
  CString back(w);
  EXPECT_EQ(back, b);
  // The bytes are 0x81 0x5C 0x5C: the first 0x5C belongs to the character before it, and only the
  // second becomes a backslash.
  CStringW w2("乗\\");
  EXPECT_EQ(w2, u"乗\\");
  CStringA alias = "x";
  alias = u"表";
  EXPECT_EQ(alias, "表");
}

TEST(CString, CopiesAreIndependent) {
  CString a("hello");
  CString b = a;
  EXPECT_EQ((LPCTSTR)a, (LPCTSTR)b);  // shared until written
  b.SetAt(0, 'J');
  EXPECT_EQ(a, "hello");
  EXPECT_EQ(b, "Jello");
  // GetBuffer hands out raw memory for at least 20 characters. The string does not see strcpy's
  // write, so its length is right again only after ReleaseBuffer has counted up to the terminator.
  char* p = a.GetBuffer(20);
  std::strcpy(p, "longer text");
  a.ReleaseBuffer();
  EXPECT_EQ(a.GetLength(), 11);
  EXPECT_EQ(b, "Jello");
  CString c = a;
  a.LockBuffer();
  CString d = a;  // a locked buffer is never shared
  EXPECT_NE((LPCTSTR)a, (LPCTSTR)d);
  a.UnlockBuffer();
  // Self-referencing operations.
  CString s("abc");
  // The source lies in the buffer being changed, so its text must be kept until it has been
  // copied, even if growing moves the buffer. The same holds for the assignment, Append, Insert
  // and Format below.
  s += s;
  EXPECT_EQ(s, "abcabc");
  s = (LPCTSTR)s + 2;
  EXPECT_EQ(s, "cabc");
  s.Append((LPCTSTR)s + 1, 2);
  EXPECT_EQ(s, "cabcab");
  // "cabcab" goes in after the first 'c': "c" + "cabcab" + "abcab".
  s.Insert(1, (LPCTSTR)s);
  EXPECT_EQ(s, "ccabcababcab");
  s.Format("%s-%s", (LPCTSTR)s, (LPCTSTR)s);
  EXPECT_EQ(s, "ccabcababcab-ccabcababcab");
}

TEST(CString, CopiesAcrossThreads) {
  CString shared("shared text");
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        // Four threads copy and drop the same shared buffer at once, so its bookkeeping must be
        // atomic. The append then has to move c to a buffer of its own, 11 + 1 characters long.
        CString c = shared;
        c += "x";
        ASSERT_EQ(c.GetLength(), 12);
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(shared, "shared text");
}

TEST(CString, ConcatenationAndComparison) {
  CString a("ab");
  EXPECT_EQ(a + "c", "abc");
  EXPECT_EQ("c" + a, "cab");
  EXPECT_EQ(a + 'c', "abc");
  EXPECT_EQ('c' + a, "cab");
  EXPECT_EQ(a + a, "abab");
  a += 'x';
  a += "yz";
  EXPECT_EQ(a, "abxyz");
  EXPECT_TRUE(a == "abxyz" && "abxyz" == a && a != "abx");
  EXPECT_TRUE(CString("a") < CString("b") && CString("b") > "a" && "a" <= CString("a"));
  EXPECT_LT(CString("abc").Compare("abd"), 0);
  EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
  EXPECT_NE(CString("\x81\x41").CompareNoCase("\x81\x61"), 0);  // trail bytes are not letters
  EXPECT_GT(CString("表").Compare("a"), 0);                      // bytes compare unsigned
  // A null pointer counts as less than the text.
  EXPECT_EQ(CString("x").Compare(nullptr), 1);
}

TEST(CString, SearchIsDoubleByteAware) {
  CString path("C:\\照片" JOU "\\" JOU ".jpg");
  // The separator before the file name, not the trail byte of 乗.
  int slash = path.ReverseFind('\\');
  // Each double-byte character takes two indexes: "C:\" fills 0 to 2, and the three characters
  // before the separator fill 3 to 8. The 0x5C at 8 is a trail byte.
  EXPECT_EQ(slash, 9);
  EXPECT_EQ(path.Mid(slash + 1), JOU ".jpg");
  EXPECT_EQ(path.Find('\\'), 2);
  EXPECT_EQ(path.Find('\\', 3), 9);
  EXPECT_EQ(path.Find("\\" JOU), 9);
  EXPECT_EQ(path.Find(".jpg"), 12);
  EXPECT_EQ(path.Find('z'), -1);
  EXPECT_EQ(path.Find('C', 100), -1);
  EXPECT_EQ(path.FindOneOf("\\."), 2);
  // Index 1 holds a 0x5C trail byte and is passed over, so the match is the 'x' at 2.
  EXPECT_EQ(CString(JOU "x").FindOneOf("\\x"), 2);
  EXPECT_EQ(CString(JOU "\\").ReverseFind('\\'), 2);
  EXPECT_EQ(CString(JOU).ReverseFind('\\'), -1);
}

TEST(CString, Extraction) {
  CString s("Hello, 世界");
  EXPECT_EQ(s.Left(5), "Hello");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(100), s);
  EXPECT_EQ(s.Right(4), "世界");
  EXPECT_EQ(s.Mid(7), "世界");
  EXPECT_EQ(s.Mid(7, 2), "世");
  // A negative start becomes 0 and the count stays 2.
  EXPECT_EQ(s.Mid(-3, 2), "He");
  EXPECT_EQ(s.Mid(50), "");
  EXPECT_EQ(s.Mid(3, -1), "");
  EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
  EXPECT_EQ(CString("abc;def").SpanExcluding(";"), "abc");
  EXPECT_EQ(CString(JOU "a\\b").SpanExcluding("\\"), JOU "a");

  CString list(";a;;表格" JOU ";c;");
  std::vector<CString> toks;
  int pos = 0;
  // The end shows in pos, which turns -1 when no token is left, and not in the returned text.
  // Empty fields are skipped, so ";a;;" gives one token and the final ';' adds none.
  for (CString t = list.Tokenize(";", pos); pos != -1; t = list.Tokenize(";", pos)) toks.push_back(t);
  ASSERT_EQ(toks.size(), 3u);
  EXPECT_EQ(toks[1], "表格" JOU);
  EXPECT_EQ(toks[2], "c");
  pos = 0;
  EXPECT_EQ(list.Tokenize("", pos), list);
  EXPECT_EQ(list.Tokenize("", pos), "");  // and the walk ends
  EXPECT_EQ(pos, -1);
}

TEST(CString, CaseReverseAndEdits) {
  CString s("abc表\x81\x61Z");  // 0x81 0x61: trail byte 'a'
  s.MakeUpper();
  EXPECT_EQ(s, "ABC表\x81\x61Z");
  s.MakeLower();
  EXPECT_EQ(s, "abc表\x81\x61z");
  CString r("ab表" JOU);
  // Whole characters change places while the two bytes of each keep their order.
  r.MakeReverse();
  EXPECT_EQ(r, JOU "表ba");

  CString p("a\\b" JOU "\\c");
  // Of the three 0x5C bytes one is a trail byte, so only two are replaced.
  EXPECT_EQ(p.Replace('\\', '/'), 2);
  EXPECT_EQ(p, "a/b" JOU "/c");
  CString q("a--b--c");
  EXPECT_EQ(q.Replace("--", "+"), 2);
  EXPECT_EQ(q, "a+b+c");
  EXPECT_EQ(q.Replace("+", "<=>"), 2);
  EXPECT_EQ(q, "a<=>b<=>c");
  EXPECT_EQ(q.Replace("x", "y"), 0);
  EXPECT_EQ(q.Replace("<=>", ""), 2);
  EXPECT_EQ(q, "abc");
  CString t("x" JOU "\\y");
  EXPECT_EQ(t.Remove('\\'), 1);
  EXPECT_EQ(t, "x" JOU "y");
  CString e("abcdef");
  // Delete and Insert return the new length.
  EXPECT_EQ(e.Delete(1, 2), 4);
  EXPECT_EQ(e, "adef");
  // The count is cut at the end of the text, leaving "ade".
  EXPECT_EQ(e.Delete(3, 100), 3);
  EXPECT_EQ(e.Delete(10), 3);
  EXPECT_EQ(e.Insert(1, "XY"), 5);
  EXPECT_EQ(e.Insert(100, '!'), 6);
  EXPECT_EQ(e, "aXYde!");
  e.SetAt(100, 'q');  // out of range: ignored
  EXPECT_EQ(e.GetAt(1), 'X');
  EXPECT_EQ(e[0], 'a');
}

TEST(CString, Trim) {
  EXPECT_EQ(CString("  \t a b \r\n").Trim(), "a b");
  EXPECT_EQ(CString("  a ").TrimLeft(), "a ");
  EXPECT_EQ(CString("  a ").TrimRight(), "  a");
  EXPECT_EQ(CString("xxaxx").Trim('x'), "a");
  EXPECT_EQ(CString("-+a+-").TrimRight("+-"), "-+a");
  EXPECT_EQ(CString("   ").Trim(), "");
  // A trailing backslash-trail character is not a '\\' to trim.
  EXPECT_EQ(CString("a" JOU).TrimRight('\\'), "a" JOU);
  // Trimming from the right must stop after two bytes: the third 0x5C from the end is the trail
  // byte of the character before them.
  EXPECT_EQ(CString("a" JOU "\\\\").TrimRight("\\"), "a" JOU);
  EXPECT_EQ(CString(JOU "表a").TrimLeft("表" JOU), "a");
  EXPECT_EQ(CStringW(u"\u3000 x ").Trim(), u"x");
}

TEST(CString, Format) {
  CString s;
  DWORD dw = 4000000000u;
  // Width counts bytes: the character before the padding takes two, so %-10s adds eight spaces.
  s.Format("%ld|%lu|%I64d|%-10s|%05.2f|%e", (LONG)-7, dw, (long long)1 << 40, "左", 3.14159, 12345.678);
  EXPECT_EQ(s, "-7|4000000000|1099511627776|左        |03.14|1.234568e+004");
  s.AppendFormat(" %d", 5);
  EXPECT_EQ(s.Right(2), " 5");
  CString arg("值");
  s.Format("[%s]", (LPCTSTR)arg);
  EXPECT_EQ(s, "[值]");
  std::string big(3000, 'q');
  s.Format("%s!", big.c_str());
  EXPECT_EQ(s.GetLength(), 3001);
  CStringW w;
  w.Format(u"%s/%S/%d", u"宽", "窄", 3);
  EXPECT_EQ(w, u"宽/窄/3");
  // The engine refuses %n, and the string is left empty, losing the old text.
  s.Format("%n", nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, Buffers) {
  CString s;
  char* p = s.GetBuffer(10);
  std::strcpy(p, "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(s, "abc");
  p = s.GetBufferSetLength(5);
  p[3] = 'd';
  p[4] = 'e';
  // The length is passed because nothing here wrote a terminator after 'e'.
  s.ReleaseBuffer(5);
  EXPECT_EQ(s, "abcde");
  s.GetBuffer();
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "ab");
  s.Preallocate(100);
  EXPECT_GE(s.GetAllocLength(), 100);
  EXPECT_EQ(s, "ab");
  s.FreeExtra();
  EXPECT_LT(s.GetAllocLength(), 100);
  EXPECT_EQ(s, "ab");
  s.Truncate(1);
  EXPECT_EQ(s, "a");
  CString e;
  e.ReleaseBuffer();  // no buffer taken: harmless
  EXPECT_TRUE(e.IsEmpty());
  s.Empty();
  EXPECT_EQ(s.GetLength(), 0);
}

TEST(CString, IsRelocatableAndPointerSized) {
  static_assert(sizeof(CString) == sizeof(void*));
  // Collections move elements with memcpy; the object must survive that.
  alignas(CString) unsigned char raw[2][sizeof(CString)];
  new (raw[0]) CString("moved");
  std::memcpy(raw[1], raw[0], sizeof(CString));
  CString* moved = reinterpret_cast<CString*>(raw[1]);
  EXPECT_EQ(*moved, "moved");
  // Both arrays now hold the same pointer, so exactly one of the two objects may be destroyed;
  // destroying raw[0] too would release the buffer twice.
  moved->~CString();
}

}  // namespace
