// Files: CFile failures and their causes, CStdioFile text mode, memory files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/afx/afx.h"
#include "platform/kernel/globalmem.h"

namespace {

// Gives each test its own temporary directory, removed again in TearDown. ReadAll and WriteAll go
// through standard streams in binary mode, so the tests compare the exact bytes on disk rather
// than what the file classes report about themselves.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/afx_file_test_XXXXXX";
    // mkdtemp fills in the X's in place, so the template has to be a writable array; dir_ is
    // copied only once that has succeeded.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string ReadAll(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void WriteAll(const std::string& path, const std::string& data) const {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller opens it.
    std::ofstream(path, std::ios::binary) << data;
  }
  std::string dir_;
};

TEST_F(FileTest, OpenFailuresReportCauseAndName) {
  CFile f;
  CFileException e;
  std::string missing = Path("missing.txt");
  EXPECT_FALSE(f.Open(missing.c_str(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, (LONG)ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(e.m_strFileName, missing.c_str());
  EXPECT_EQ(f.m_hFile, CFile::hFileNull);

  // The parent directory does not exist, so even modeCreate cannot make the file, and the cause is
  // badPath rather than fileNotFound.
  std::string badDir = Path("nodir/x.txt");
  EXPECT_FALSE(f.Open(badDir.c_str(), CFile::modeCreate | CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::badPath);

  // The opening constructor throws instead.
  int cause = -1;
  try {
    CFile g(missing.c_str(), CFile::modeRead);
  } catch (CFileException* ex) {
    cause = ex->m_cause;
    // The exception arrives by pointer and the handler must release it, so the cause is copied out
    // first.
    ex->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);

  // Deny-write sharing refuses a second writer.
  std::string p = Path("shared.bin");
  CFile a(p.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
  CFile b;
  // The second file denies nothing itself; the refusal comes from the share mode of the first,
  // which must still be open here.
  EXPECT_FALSE(b.Open(p.c_str(), CFile::modeWrite | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
}

TEST_F(FileTest, ReadWriteSeekLengthAndNames) {
  std::string p = Path("data.bin");
  {
    CFile f(p.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    // Five back from the end of 11 bytes is offset 6. A read of 7 then returns the 5 bytes left,
    // and the next returns 0 instead of throwing.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 7), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Read(buf, 7), 0u);
    f.SetLength(5);
    EXPECT_EQ(f.SeekToEnd(), 5u);
    EXPECT_STREQ(f.GetFileName(), "data.bin");
    EXPECT_STREQ(f.GetFileTitle(), "data");
    EXPECT_NE(f.GetFilePath().Find("data.bin"), -1);
    CFileStatus st;
    EXPECT_TRUE(f.GetStatus(st));
    EXPECT_EQ(st.m_size, 5u);
  }
  EXPECT_EQ(ReadAll(p), "hello");

  // modeNoTruncate keeps the content.
  {
    // modeCreate without modeNoTruncate would empty the file, and the length would be 0 instead of
    // 5.
    CFile f(p.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 5u);
  }
  // Writing to a file opened for reading fails with a file exception.
  CFile r(p.c_str(), CFile::modeRead);
  int cause = -1;
  try {
    r.Write("x", 1);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::accessDenied);
  // A seek before the start.
  cause = -1;
  try {
    r.Seek(-10, CFile::begin);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::badSeek);
}

TEST_F(FileTest, StaticRenameRemoveAndStatus) {
  std::string a = Path("a.txt"), b = Path("b.txt");
  WriteAll(a, "abc");
  CFileStatus st;
  ASSERT_TRUE(CFile::GetStatus(a.c_str(), st));
  EXPECT_EQ(st.m_size, 3u);
  EXPECT_GT(st.m_mtime.GetTime(), 0);
  CFile::Rename(a.c_str(), b.c_str());
  // For a missing file GetStatus returns FALSE, while Remove below throws.
  EXPECT_FALSE(CFile::GetStatus(a.c_str(), st));
  CFile::Remove(b.c_str());
  int cause = -1;
  try {
    CFile::Remove(b.c_str());
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(FileTest, StdioFileReadsLinesOfBothEndings) {
  std::string p = Path("lines.txt");
  WriteAll(p, "first\r\nsecond\nthird\r\r\n\nlast");
  CStdioFile f;
  ASSERT_TRUE(f.Open(p.c_str(), CFile::modeRead | CFile::typeText));
  CString line;
  std::vector<std::string> lines;
  while (f.ReadString(line)) lines.push_back(line.GetString());
  // Only one "\r" before the newline is dropped, so "third\r\r\n" yields "third\r". The empty line
  // still counts as a line, and so does the last one, which has no newline.
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third\r", "", "last"}));
  f.Close();

  // The buffer form keeps the newline and stops at the buffer size.
  CStdioFile g(p.c_str(), CFile::modeRead);
  char buf[5];
  // Five bytes hold four characters and the terminator. The second call takes the remaining "t"
  // and the line ending, which text mode delivers as a single "\n".
  EXPECT_STREQ(g.ReadString(buf, sizeof(buf)), "firs");
  EXPECT_STREQ(g.ReadString(buf, sizeof(buf)), "t\n");
  g.Close();

  // Binary mode leaves "\r" in place.
  CStdioFile h(p.c_str(), CFile::modeRead | CFile::typeBinary);
  ASSERT_TRUE(h.ReadString(line));
  EXPECT_STREQ(line, "first\r");
}

TEST_F(FileTest, StdioFileWritesCrLfInTextMode) {
  std::string p = Path("out.txt");
  {
    CStdioFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    // Each "\n" grows to "\r\n", so 4 characters become 6 bytes. The enclosing block closes the
    // file before ReadAll looks at it.
    f.WriteString("a\nb\n");
  }
  EXPECT_EQ(ReadAll(p), "a\r\nb\r\n");
  {
    CStdioFile f(p.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    f.WriteString("a\nb");
  }
  EXPECT_EQ(ReadAll(p), "a\nb");
  // Ctrl+Z ends text on reading; position follows what was taken.
  WriteAll(p, "x\r\ny\x1Azzz");
  CStdioFile f(p.c_str(), CFile::modeRead);
  CString line;
  EXPECT_TRUE(f.ReadString(line));
  // The position counts bytes in the file: "x\r\n" is 3, although the line returned has one
  // character.
  EXPECT_EQ(f.GetPosition(), 3u);
  // The line "y" ends at the \x1A byte, and the next call fails even though "zzz" follows it.
  EXPECT_TRUE(f.ReadString(line));
  EXPECT_STREQ(line, "y");
  EXPECT_FALSE(f.ReadString(line));
}

TEST(MemFileTest, GrowsAttachesAndDetaches) {
  CMemFile f(16);
  // The 100 bytes written exceed the grow step of 16, so the buffer has to be enlarged along the
  // way.
  for (int i = 0; i < 10; ++i) f.Write("0123456789", 10);
  EXPECT_EQ(f.GetLength(), 100u);
  f.Seek(10, CFile::begin);
  char buf[5] = {};
  EXPECT_EQ(f.Read(buf, 4), 4u);
  EXPECT_STREQ(buf, "0123");
  // A write past the end leaves zeros in the gap.
  f.Seek(110, CFile::begin);
  f.Write("x", 1);
  EXPECT_EQ(f.GetLength(), 111u);
  // The gap covers offsets 100 to 109. buf[0] still holds '0' from the earlier read, so a zero can
  // only come from the file.
  f.Seek(105, CFile::begin);
  f.Read(buf, 1);
  EXPECT_EQ(buf[0], 0);
  // Detach passes the buffer to the caller, who must free it, and leaves the file empty.
  BYTE* p = f.Detach();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(f.GetLength(), 0u);
  free(p);

  // A fixed attached buffer reads its content and refuses to grow.
  BYTE fixed[4] = {'a', 'b', 'c', 'd'};
  CMemFile g(fixed, 4);
  EXPECT_EQ(g.GetLength(), 4u);
  g.SeekToEnd();
  bool thrown = false;
  try {
    // The position is 4 in a 4-byte buffer, so one more byte would need growth. That fails with a
    // memory exception, not a file exception.
    g.Write("e", 1);
  } catch (CMemoryException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  thrown = false;
  try {
    g.Seek(-1, CFile::begin);
  } catch (CFileException* e) {
    thrown = e->m_cause == CFileException::badSeek;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST(MemFileTest, SharedFileHandsOutGlobalMemory) {
  CSharedFile f;
  f.Write("clipboard", 9);
  HGLOBAL h = f.Detach();
  ASSERT_NE(h, nullptr);
  // The allocation may be larger than the 9 bytes written, hence "at least". No terminator was
  // written either, so the string below is built with an explicit length.
  EXPECT_GE(GlobalSize(h), 9u);
  const char* p = static_cast<const char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 9), "clipboard");
  GlobalUnlock(h);

  CSharedFile g;
  // The block from the first file passes to this one, already unlocked; FALSE forbids growing it.
  // The handle must not be used after Close.
  g.SetHandle(h, FALSE);
  char buf[10] = {};
  EXPECT_EQ(g.Read(buf, 9), 9u);
  EXPECT_STREQ(buf, "clipboard");
  g.Close();  // frees the block
}

}  // namespace
