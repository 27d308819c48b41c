// The print format files' reader and the chunk buffer.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/db_test_support.h"
#include "reports/chunk_buffer.h"
#include "reports/format_ini.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps CR, LF and zero bytes exactly as the test gives them. The temporary stream
  // is closed at the end of the statement, so the bytes are on disk before the reader opens the
  // file.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Collects the pairs in the order the reader steps through them, which is last line first: a=1
// then b=2 comes out as b, a. A section that is not found and one without pairs both give an empty
// result, so tests that care ask FindSection themselves.
Pairs Walk(CFormatIni& ini, const char* section) {
  Pairs out;
  if (!ini.FindSection(section)) return out;
  for (; !ini.AtEnd(); ini.Next()) out.emplace_back(ini.CurrentKey(), ini.CurrentValue());
  return out;
}

class FormatIni : public ::testing::Test {
 protected:
  // Goes through a real file and the shared ini_, so a test can go on querying or changing what
  // was loaded after the walk.
  Pairs Load(const std::string& text, const char* section) {
    std::string path = dir_.File("f.ini");
    WriteFile(path, text);
    EXPECT_TRUE(ini_.LoadFile(path.c_str()));
    return Walk(ini_, section);
  }
  apptest::TempDir dir_;
  CFormatIni ini_;
};

TEST_F(FormatIni, ADuplicateSectionIsFoundLastAndWalkedFromItsLastLine) {
  EXPECT_EQ(Load("[A]\nx = 1 # one\n[A]\nx=2\ny = 3\n", "A"), (Pairs{{"y", "3"}, {"x", "2"}}));
}

TEST_F(FormatIni, LinesSplitAtTheFirstEqualsSignAndLoseBlanksAndComments) {
  // A '#' after the value starts a comment, but one in the first column belongs to the key, so
  // "#c=1" gives the key "#c".
  struct Case {
    const char* line;
    Pairs expected;
  } cases[] = {
      {"x=a=b", {{"x", "a=b"}}},
      {"x =", {{"x", ""}}},
      {"=5", {{"", "5"}}},
      {"  k  =  v w  # note", {{"k", "v w"}}},
      {"\tk\t= v", {{"\tk\t", "v"}}},  // tabs stay in a file
      {"#c=1", {{"#c", "1"}}},
      {"no equals sign", {}},
      {"x=\xd5\xd5\xc6\xac", {{"x", "\xd5\xd5\xc6\xac"}}},  // GBK kept byte for byte
  };
  // Each Load replaces what ini_ held; otherwise the case without an equals sign would still show
  // the previous case's pair.
  for (const Case& c : cases) EXPECT_EQ(Load(std::string("[S]\n") + c.line + "\n", "S"), c.expected) << c.line;
}

TEST_F(FormatIni, SectionLinesMustBeginInTheFirstColumnWithoutBlanksInTheName) {
  // "[B C]" is no section line because of the blank, so b=2 still falls to A. The x=0 ahead of the
  // first section is not part of A.
  EXPECT_EQ(Load("x=0\n[A]\na=1\n[B C]\nb=2\n", "A"), (Pairs{{"b", "2"}, {"a", "1"}}));
  EXPECT_FALSE(ini_.FindSection("B C"));
  EXPECT_EQ(Load("[POS] # c\np=1\n", "POS"), (Pairs{{"p", "1"}}));
  EXPECT_EQ(Load("[A]\n[POS ]\np=1\n", "A"), (Pairs{{"p", "1"}}));
  EXPECT_FALSE(ini_.FindSection("POS "));
  EXPECT_FALSE(ini_.FindSection("POS"));
  EXPECT_EQ(Load("[]\np=1\n", ""), (Pairs{{"p", "1"}}));
  EXPECT_FALSE(ini_.FindSection("a"));  // names are case-sensitive
}

TEST_F(FormatIni, LfCrAndCrLfLineEndsReadAlike) {
  Pairs expected{{"b", "2"}, {"a", "1"}};
  EXPECT_EQ(Load("[A]\r\na=1\r\n\r\nb=2\r\n", "A"), expected);
  EXPECT_EQ(Load("[A]\ra=1\r\rb=2", "A"), expected);
  EXPECT_EQ(Load("\n\n[A]\na=1\n\nb=2", "A"), expected);
}

TEST_F(FormatIni, ALineOfSixThousandBytesIsCutAndTheNextLineStillReads) {
  // The key and the equals sign take the other two bytes, which makes the line exactly 6000 long.
  std::string value(6000 - 2, 'v');
  Pairs walked = Load("[A]\nk=" + value + "\nn=1\n", "A");
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[0], (std::pair<std::string, std::string>{"n", "1"}));
  EXPECT_EQ(walked[1].first, "k");
  // The cut line keeps kMaxLine bytes, "k=" included, hence the 2 taken off for the value.
  EXPECT_EQ(walked[1].second.size(), size_t(CFormatIni::kMaxLine - 2));
}

TEST_F(FormatIni, AZeroByteEndsTheLinesText) {
  // The explicit length of 12 is needed: built from the bare literal, the string would itself stop
  // at the zero byte.
  EXPECT_EQ(Load(std::string("[A]\nk=ab\0cd\n", 12), "A"), (Pairs{{"k", "ab"}}));
}

TEST_F(FormatIni, AMissingFileLeavesTheLoadedObjectUntouched) {
  Load("[A]\nk=1\n", "A");
  EXPECT_FALSE(ini_.LoadFile(dir_.File("missing.ini").c_str()));
  EXPECT_EQ(Walk(ini_, "A"), (Pairs{{"k", "1"}}));
}

TEST_F(FormatIni, SaveWritesTheListsInReverseWithCrLfAndALoadRestoresTheOrder) {
  Load("[A]\na=1\nb=2\n[B]\nc=3\n", "A");
  // SetString and GetInt name no section, so the section has to be found again after Load has
  // walked to its end.
  ASSERT_TRUE(ini_.FindSection("A"));
  ini_.SetString("a", "9");
  ini_.SetString("zz", "0");  // absent keys are not added
  EXPECT_TRUE(ini_.IsModified());
  EXPECT_EQ(ini_.GetInt("a"), 9);
  EXPECT_EQ(ini_.GetString("zz"), nullptr);
  std::string out = dir_.File("out.ini");
  ASSERT_TRUE(ini_.SaveFile(out.c_str()));
  EXPECT_FALSE(ini_.IsModified());
  // Both levels turn round: B comes before A, and b before a within A. The second load and save
  // turn them back.
  EXPECT_EQ(ReadFile(out), "[B]\r\nc=3\r\n[A]\r\nb=2\r\na=9\r\n");
  CFormatIni again;
  ASSERT_TRUE(again.LoadFile(out.c_str()));
  ASSERT_TRUE(again.SaveFile(out.c_str()));
  EXPECT_EQ(ReadFile(out), "[A]\r\na=9\r\nb=2\r\n[B]\r\nc=3\r\n");
}

TEST(FormatIniBuffer, ABufferLoadTrimsAllWhiteSpaceAroundKeys) {
  const std::string text = "[A]\n\tk\t= v\t \n";
  CChunkBuffer buf;
  buf.SetSize(static_cast<int>(text.size()));
  ASSERT_TRUE(buf.Write(text.data(), static_cast<int>(text.size())));
  CFormatIni ini;
  // The Write left the position at the buffer's end and nothing seeks back, so the load must not
  // depend on where the position stands.
  ASSERT_TRUE(ini.LoadBuffer(buf));
  EXPECT_EQ(Walk(ini, "A"), (Pairs{{"k", "v\t"}}));
  CChunkBuffer empty;
  EXPECT_TRUE(ini.LoadBuffer(empty));
  EXPECT_FALSE(ini.FindSection("A"));
}

TEST(ChunkBuffer, SizesWritesAndSeeksStayInsideTheBuffer) {
  CChunkBuffer buf;
  buf.SetSize(2500);
  // 2500 bytes take 3 blocks and 1001 bytes, further down, take 2, so a block holds at most 1000
  // bytes.
  EXPECT_EQ(buf.BlockCount(), 3);
  buf.Seek(2495);
  EXPECT_FALSE(buf.Write("0123456789", 10));
  // 2495 + INT_MAX does not fit an int; a check that adds the two would wrap to a negative end and
  // let the write through.
  EXPECT_FALSE(buf.Write("0", INT_MAX));  // a length whose end lies past any int
  // Room for the five bytes that are there: a read that took them before
  // it failed stays inside the buffer, and the position shows it.
  char sink[5];
  EXPECT_FALSE(buf.Read(sink, INT_MAX));
  EXPECT_EQ(buf.GetPosition(), 2495);
  buf.Seek(5000);
  // Seek stops at the last byte, 2499, not at the size.
  EXPECT_EQ(buf.GetPosition(), 2499);
  buf.Seek(995);
  ASSERT_TRUE(buf.Write("0123456789", 10));  // across a block border
  buf.Seek(995);
  char back[11] = {};
  ASSERT_TRUE(buf.Read(back, 10));
  EXPECT_STREQ(back, "0123456789");
  buf.SetSize(1001);
  EXPECT_EQ(buf.BlockCount(), 2);
  // The position was 1005 after the read. Shrinking pulls it back to the new size, one past the
  // last byte, where GetByte gives 0; only AtEnd tells that from a stored zero.
  EXPECT_EQ(buf.GetPosition(), 1001);
  EXPECT_TRUE(buf.AtEnd());
  EXPECT_EQ(buf.GetByte(), 0);
  buf.Seek(999);
  // The digits were written from 995, so byte 999 holds the fifth one, and shrinking has kept it.
  EXPECT_EQ(buf.GetByte(), '4');
  CChunkBuffer none;
  none.Seek(7);
  // With no bytes there is no last byte to stop at, and the position stays 0 instead of becoming
  // -1.
  EXPECT_EQ(none.GetPosition(), 0);
}

TEST(ChunkBuffer, SkipPastFindsOverlappingMatches) {
  struct Case {
    const char* bytes;
    const char* text;
    bool found;
    int position;
  } cases[] = {
      {"aab", "ab", true, 3},
      {"xab", "ab", true, 3},
      {"ababc", "abc", true, 5},
      {"xyz", "ab", false, 3},
  };
  for (const Case& c : cases) {
    CChunkBuffer buf;
    int n = static_cast<int>(std::string(c.bytes).size());
    buf.SetSize(n);
    buf.Write(c.bytes, n);
    // Write leaves the position behind the last byte, so without this the search would find
    // nothing.
    buf.Seek(0);
    // In "aab" the second 'a' breaks one match and starts the next; a search that dropped it would
    // miss "ab". A hit leaves the position just behind the match, a miss at the end of the buffer.
    EXPECT_EQ(buf.SkipPast(c.text), c.found) << c.bytes;
    EXPECT_EQ(buf.GetPosition(), c.position) << c.bytes;
  }
}

}  // namespace
