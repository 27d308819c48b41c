/*
 * Runs the Win32-style file, folder, search, command line and environment calls against real files
 * on the host. FileTest moves into the scratch folder its base class makes, so tests can use short
 * relative names; the calls get Windows spelling, with backslashes and any letter case, while host
 * helpers prepare and check the bytes underneath. FindTest adds a fixed folder tree and turns a
 * whole search into one string. Failures are checked by return value and then by GetLastError,
 * before another call can change it. Within a test, later steps often build on files left by
 * earlier ones, so their order matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/error.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/findfile.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/tests/file_testutil.h"

namespace {

class FileTest : public filetest::ScratchDir {
 protected:
  void SetUp() override {
    // The base goes first: it creates root() and records the old current folder, which TearDown
    // returns to. After the chdir below it would record the scratch folder instead.
    ScratchDir::SetUp();
    ASSERT_EQ(chdir(root().c_str()), 0);
  }
  HANDLE Open(const char* name, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
    return CreateFileA(name, access, share, nullptr, disposition, flags, nullptr);
  }
  // Reads through a host stream rather than a handle, so sharing modes do not stop it and a file
  // can be checked while it is still open. The name is resolved without regard to case; a file
  // that cannot be opened reads as an empty string.
  std::string Read(const char* name) { return filetest::ReadHostFile(platform::HostPath(name)); }
};

TEST_F(FileTest, CreateWriteSeekRead) {
  HANDLE h = Open("数据.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), 0u);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  // From offset 6 of 11 bytes only 5 remain, so a request for 16 succeeds with a short count. The
  // zero-filled buffer supplies the terminator for the string comparison.
  ASSERT_TRUE(ReadFile(h, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(buf, "world");
  // At the end a read succeeds with nothing read.
  ASSERT_TRUE(ReadFile(h, buf, sizeof(buf), &n, nullptr));
  EXPECT_EQ(n, 0u);
  // Five back from the end, 11, is 6; seven back from there would be -1, which is refused with its
  // own error code.
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(h, -7, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A 64-bit move through the high part.
  LONG high = 1;
  // The high part goes in as the upper 32 bits and comes back as the upper half of the new
  // position. The returned 0 is just the low half of 0x100000000, not a failure.
  EXPECT_EQ(SetFilePointer(h, 0, &high, FILE_BEGIN), 0u);
  EXPECT_EQ(high, 1);
  LARGE_INTEGER pos;
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  // Moving by zero from the current position is the way to ask where the pointer is.
  ASSERT_TRUE(SetFilePointerEx(h, zero, &pos, FILE_CURRENT));
  EXPECT_EQ(pos.QuadPart, 0x100000000LL);
  EXPECT_EQ(SetFilePointer(h, 5, nullptr, FILE_BEGIN), 5u);
  // Cuts the file at the current position, 5, which is why only "hello" is left at the end.
  ASSERT_TRUE(SetEndOfFile(h));
  // A nonzero start value proves that the call writes the high half even when it is zero.
  DWORD sizeHigh = 7;
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 5u);
  EXPECT_EQ(sizeHigh, 0u);
  EXPECT_EQ(GetFileType(h), static_cast<DWORD>(FILE_TYPE_DISK));
  ASSERT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(Read("数据.bin"), "hello");
  // The handle is already closed, and a second close has to report failure.
  EXPECT_FALSE(CloseHandle(h));
}

TEST_F(FileTest, DispositionsAndTheirErrors) {
  filetest::WriteHostFile(root() + "/old.txt", "old");
  // The rows run in order on the same folder: old.txt keeps its text until CREATE_ALWAYS empties
  // it, and missing.txt must still be missing when TRUNCATE_EXISTING comes. A successful open can
  // still report ERROR_ALREADY_EXISTS, which is how a caller learns that the file was there
  // before. A null contentAfter skips the content check.
  struct Case {
    const char* name;
    DWORD disposition;
    bool ok;
    DWORD error;
    const char* contentAfter;
  } cases[] = {
      {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"OLD.TXT", OPEN_EXISTING, true, 0, "old"},
      {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"missing.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"nodir\\missing.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"nodir\\new.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"missing.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"new1.txt", OPEN_ALWAYS, true, 0, ""},
      {"new2.txt", CREATE_ALWAYS, true, 0, ""},
      {"C:\\x.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
  };
  for (const Case& c : cases) {
    // A value no row expects shows that a plain success sets the error to 0 instead of leaving it
    // alone.
    SetLastError(12345);
    HANDLE h = Open(c.name, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok) << c.name << " " << c.disposition;
    EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.disposition;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.contentAfter) {
      EXPECT_EQ(Read(c.name), c.contentAfter) << c.name;
    }
  }
  // A folder opens only with backup semantics, and never for writing.
  ASSERT_TRUE(CreateDirectoryA("sub", nullptr));
  EXPECT_EQ(Open("sub", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE d = Open("sub", GENERIC_READ, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  ASSERT_NE(d, INVALID_HANDLE_VALUE);
  CloseHandle(d);
}

TEST_F(FileTest, SharingBetweenOpens) {
  HANDLE first = Open("s.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  WriteFile(first, "abc", 3, nullptr, nullptr);
  struct Case {
    DWORD access, share;
    bool ok;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ, FILE_SHARE_READ, false},  // the first writes: the second must share writing
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},  // the first shares reading only
      {0, 0, true},                                                // attributes only never conflict
  };
  // Sharing is checked both ways: the new open's access must be allowed by the first handle's
  // share mode, and the first handle's access by the new one's. The name in other letter case
  // shows that the check goes by file, not by spelling.
  for (const Case& c : cases) {
    HANDLE h = Open("S.TXT", c.access, c.share, OPEN_EXISTING);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.ok) << c.access << " " << c.share;
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
  }
  // A refused CREATE_ALWAYS leaves the data alone; deleting needs share-delete.
  EXPECT_EQ(Open("s.txt", GENERIC_WRITE, 7, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeleteFileA("s.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Read("s.txt"), "abc");
  // A duplicate handle keeps the file open after the first one closes.
  HANDLE dup = platform::DuplicateHandleOf(first);
  // Closing one of two handles to the same open file does not end the open, so its share mode
  // still refuses a writer. Only after the duplicate is closed can the file be opened with no
  // sharing at all.
  CloseHandle(first);
  EXPECT_EQ(Open("s.txt", GENERIC_WRITE, 7, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  CloseHandle(dup);
  HANDLE again = Open("s.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
  EXPECT_TRUE(DeleteFileA("s.txt"));
}

TEST_F(FileTest, AttributesReadOnlyAndHidden) {
  filetest::WriteHostFile(root() + "/a.txt", "a");
  EXPECT_EQ(GetFileAttributesA("a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesA("."), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("nope.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("nodir\\nope.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // The call replaces the whole attribute set, so the archive bit disappears here and the
  // read-only bit disappears in the next change.
  ASSERT_TRUE(SetFileAttributesA("a.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // Read-only holds even for a user the file system would let through.
  EXPECT_EQ(Open("a.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileA("a.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  HANDLE r = Open("a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(r, INVALID_HANDLE_VALUE);
  CloseHandle(r);

  ASSERT_TRUE(SetFileAttributesA("a.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(GetFileAttributesA("a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  WIN32_FILE_ATTRIBUTE_DATA info;
  ASSERT_TRUE(GetFileAttributesExA("a.txt", GetFileExInfoStandard, &info));
  EXPECT_EQ(info.nFileSizeLow, 1u);
  EXPECT_NE(info.ftLastWriteTime.dwHighDateTime, 0u);
  // NORMAL stands for the absence of other attributes, so it is also what is read back once
  // nothing is set.
  ASSERT_TRUE(SetFileAttributesA("a.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));

  // A leading dot alone makes a host file hidden; no attribute was set on it.
  filetest::WriteHostFile(root() + "/.dot", "");
  EXPECT_TRUE(GetFileAttributesA(".dot") & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(FileTest, FileTimesRoundTrip) {
  HANDLE h = Open("t.txt", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // 2007-04-25 12:00:00 UTC
  ULONGLONG t = 128219472000000000ULL;
  FILETIME ft{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
  // Null pointers leave the creation and access times as they are. Both halves of the write time
  // are compared below, so it must survive to the full 100 ns unit.
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
  FILETIME got{}, created{};
  ASSERT_TRUE(GetFileTime(h, &created, nullptr, &got));
  EXPECT_EQ(got.dwLowDateTime, ft.dwLowDateTime);
  EXPECT_EQ(got.dwHighDateTime, ft.dwHighDateTime);
  CloseHandle(h);
  // Changing times needs write access on the handle, whatever the file itself would permit.
  HANDLE ro = Open("t.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(SetFileTime(ro, nullptr, nullptr, &ft));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(ro);
}

TEST_F(FileTest, CopyMoveDelete) {
  filetest::WriteHostFile(root() + "/src.txt", "payload");
  filetest::WriteHostFile(root() + "/other.txt", "other");
  // The last argument asks the copy to fail if the target exists; with FALSE the target is
  // overwritten.
  EXPECT_FALSE(CopyFileA("src.txt", "other.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileA("src.txt", "other.txt", FALSE));
  EXPECT_EQ(Read("other.txt"), "payload");
  EXPECT_FALSE(CopyFileA("missing.txt", "x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileA("src.txt", "SRC.TXT", FALSE));  // onto itself

  EXPECT_FALSE(MoveFileA("src.txt", "other.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // New text tells the replacing move apart from the copy above, which already left "payload" in
  // the target.
  filetest::WriteHostFile(root() + "/src.txt", "newer");
  EXPECT_TRUE(MoveFileExA("src.txt", "OTHER.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Read("other.txt"), "newer");
  EXPECT_EQ(GetFileAttributesA("src.txt"), INVALID_FILE_ATTRIBUTES);
  // A change of case only renames.
  EXPECT_TRUE(MoveFileA("other.txt", "Other.TXT"));
  // Reads the exact host name, since Read would accept either spelling and could not show that the
  // case changed.
  EXPECT_EQ(filetest::ReadHostFile(root() + "/Other.TXT"), "newer");

  ASSERT_TRUE(CreateDirectoryA("目录", nullptr));
  EXPECT_FALSE(CreateDirectoryA("目录", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA("a\\b", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Gives the folder an entry, so that removing it fails until the file has been deleted again.
  EXPECT_TRUE(MoveFileA("Other.TXT", "目录\\moved.txt"));
  EXPECT_FALSE(RemoveDirectoryA("目录"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileA("目录"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileA("目录\\MOVED.txt"));
  EXPECT_FALSE(DeleteFileA("目录\\moved.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryA("目录"));
}

TEST_F(FileTest, FoldersAndNames) {
  setenv("TMPDIR", root().c_str(), 1);
  char tmp[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, tmp);
  std::string want = platform::WindowsPath(root()) + "\\";
  EXPECT_EQ(std::string(tmp), want);
  EXPECT_EQ(n, want.size());
  char small[3];
  // With too small a buffer the result is the size needed including the terminator, one more than
  // the length returned on success.
  EXPECT_EQ(GetTempPathA(sizeof(small), small), want.size() + 1);
  unsetenv("TMPDIR");

  char name[MAX_PATH];
  // Only the first three letters of the prefix are used. A unique number of 0 makes the call
  // choose one and create the file, so a second call with the same prefix must return another
  // number.
  UINT u = GetTempFileNameA(tmp, "KTPX", 0, name);
  ASSERT_NE(u, 0u);
  char hex[8];
  snprintf(hex, sizeof(hex), "%X", u);
  EXPECT_EQ(std::string(name), std::string(tmp) + "KTP" + hex + ".tmp");
  EXPECT_NE(GetFileAttributesA(name), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetTempFileNameA(tmp, "KTP", 0, name), u);
  EXPECT_EQ(GetTempFileNameA("nodir", "KTP", 0, name), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));

  ASSERT_TRUE(CreateDirectoryA("Sub", nullptr));
  // The folder is found in any letter case, but the current folder is then reported with the
  // spelling on disk, "Sub".
  ASSERT_TRUE(SetCurrentDirectoryA("sub"));
  char cwd[MAX_PATH];
  DWORD cwdLen = GetCurrentDirectoryA(MAX_PATH, cwd);
  EXPECT_EQ(cwdLen, strlen(cwd));
  EXPECT_EQ(std::string(cwd), platform::WindowsPath(root()) + "\\Sub");
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), strlen(cwd) + 1);
  EXPECT_FALSE(SetCurrentDirectoryA("nowhere"));

  char full[MAX_PATH];
  LPSTR part = nullptr;
  // The current folder is now Sub, so ".." leads back to the root. The path is worked out as text:
  // the named folder does not exist, and the file part points into the caller's buffer.
  DWORD len = GetFullPathNameA("..\\数据\\a.txt", MAX_PATH, full, &part);
  EXPECT_EQ(std::string(full), platform::WindowsPath(root()) + "\\数据\\a.txt");
  EXPECT_EQ(len, strlen(full));
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part, "a.txt");
  // The size needed is the root's length plus 4 for "\Sub", 2 for "\x" and 1 for the terminator,
  // hence 7.
  EXPECT_EQ(GetFullPathNameA("x", 2, full, nullptr), platform::WindowsPath(root()).size() + 7);

  char shortName[MAX_PATH];
  // An existing name comes back unchanged with its length, 1; a name that does not exist gives 0.
  EXPECT_EQ(GetShortPathNameA(".", shortName, MAX_PATH), 1u);
  EXPECT_EQ(GetShortPathNameA("none.txt", shortName, MAX_PATH), 0u);
  EXPECT_EQ(GetDriveTypeA("Z:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  ULARGE_INTEGER avail, total, freeBytes;
  EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, &avail, &total, &freeBytes));
  EXPECT_GT(total.QuadPart, 0u);
}

class FindTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    ASSERT_EQ(mkdir((root() + "/dir").c_str(), 0755), 0);
    // Every file gets five bytes, the size that EntryDetails expects. The names mix letter case, a
    // double extension and no extension to separate the wildcard rules.
    for (const char* n : {"a.ini", "B.INI", "c.txt", "noext", "a.ini.bak"})
      filetest::WriteHostFile(root() + "/dir/" + n, "12345");
    // Host names are UTF-8 while plain literals are GBK, so this name needs a u8 literal. The
    // searches expect it back in the plain literal's encoding.
    filetest::WriteHostFile(root() + "/dir/" + filetest::U8(u8"中文.ini"), "");
    ASSERT_EQ(mkdir((root() + "/dir/sub").c_str(), 0755), 0);
  }
  // Joins the names found with single spaces, in the order delivered, so one comparison covers
  // both content and order. A search that cannot start gives "!" and the error number, such as
  // "!2" for no matching file and "!3" for a missing folder.
  std::string Find(const char* spec) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(spec, &fd);
    if (h == INVALID_HANDLE_VALUE) return "!" + std::to_string(GetLastError());
    std::string out;
    // The first call has already filled in an entry, so it is used before the next one is asked
    // for.
    do {
      out += std::string(out.empty() ? "" : " ") + fd.cFileName;
      EXPECT_EQ(fd.cAlternateFileName[0], 0);
    } while (FindNextFileA(h, &fd));
    // Shows that the loop stopped at the end of the list and not on some other failure; it is read
    // before FindClose can change it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return out;
  }
};

TEST_F(FindTest, WildcardsAsThePlatformMatchesThem) {
  // "*.*" also matches names without a dot, and "*." matches only those without an extension,
  // folders included. "*.ini" does not take a.ini.bak. Names come back sorted without regard to
  // case, so B.INI follows a.ini.bak.
  struct Case {
    const char* spec;
    std::string want;
  } cases[] = {
      {"dir\\*", ". .. a.ini a.ini.bak B.INI c.txt noext sub 中文.ini"},
      {"dir\\*.*", ". .. a.ini a.ini.bak B.INI c.txt noext sub 中文.ini"},
      {"DIR/*.ini", "a.ini B.INI 中文.ini"},
      {"dir\\?.INI", "a.ini B.INI"},
      {"dir\\*.", ". .. noext sub"},
      {"dir\\A.INI", "a.ini"},
      {"dir\\中*", "中文.ini"},
      {"dir\\*.xyz", "!2"},
      {"nodir\\*", "!3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.spec), c.want) << c.spec;
}

TEST_F(FindTest, EntryDetails) {
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA("dir\\c.txt", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(fd.nFileSizeLow, 5u);
  EXPECT_EQ(fd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // A name without wildcards yields a single entry, after which the search is exhausted.
  EXPECT_FALSE(FindNextFileA(h, &fd));
  FindClose(h);
  WIN32_FIND_DATAW wd;
  h = FindFirstFileW(u"dir\\sub", &wd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(wd.cFileName), u"sub");
  EXPECT_EQ(wd.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(1)));
  FindClose(h);
  // The root has no "." and "..".
  h = FindFirstFileA("Z:\\*", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STRNE(fd.cFileName, ".");
  FindClose(h);
}

TEST(CommandLineTest, ComposedFromTheProcess) {
  std::string line = GetCommandLineA();
  std::string prog = platform::ProgramWindowsPath();
  // Searching backwards from position 0 can match only there, so this tests that the line starts
  // with the quoted program path.
  EXPECT_EQ(line.rfind("\"" + prog + "\"", 0), 0u) << line;
  ASSERT_GE(__argc, 1);
  EXPECT_EQ(std::string(__argv[0]), prog);
  EXPECT_EQ(__argv[__argc], nullptr);
  EXPECT_EQ(__wargv[0][0], u'Z');
  EXPECT_EQ(platform::QuoteArgument("a b"), "\"a b\"");
  EXPECT_EQ(platform::QuoteArgument("plain"), "plain");
  EXPECT_EQ(platform::QuoteArgument(""), "\"\"");
  // Inner quotes get a backslash, and the backslash at the end is doubled, as it would otherwise
  // escape the closing quote.
  EXPECT_EQ(platform::QuoteArgument("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
}

TEST(EnvironmentTest, VariablesAndExpansion) {
  ASSERT_TRUE(SetEnvironmentVariableA("TAMS_TEST_VAR", "值"));
  char buf[32];
  // Names match in any case. The length is counted in bytes, so it is taken from the literal
  // rather than written as a number.
  EXPECT_EQ(GetEnvironmentVariableA("tams_test_var", buf, sizeof(buf)), strlen("值"));
  EXPECT_STREQ(buf, "值");
  EXPECT_EQ(GetEnvironmentVariableA("TAMS_TEST_VAR", buf, 1), strlen("值") + 1);
  char out[64];
  // An unknown variable keeps its percent signs, and the returned count includes the terminator,
  // unlike GetEnvironmentVariableA on success.
  DWORD n = ExpandEnvironmentStringsA("a%TAMS_TEST_VAR%b%NO_SUCH_VAR_X%c", out, sizeof(out));
  EXPECT_STREQ(out, "a值b%NO_SUCH_VAR_X%c");
  EXPECT_EQ(n, strlen(out) + 1);
  // A null value deletes the variable, so a later lookup reports it as not found.
  ASSERT_TRUE(SetEnvironmentVariableA("TAMS_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariableA("TAMS_TEST_VAR", buf, sizeof(buf)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

}  // namespace
