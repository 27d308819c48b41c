// The common dialogs driven as a user drives them: names typed into the file
// dialog and confirmed with Enter, questions answered through the message-box
// recorder, the colour dialog confirmed, the print dialog without a printer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_doc_prompt.h"
#include "platform/controls/listbox.h"
#include "platform/controls/msgbox.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/paths.h"
#include "platform/print/tests/print_test_support.h"
#include "platform/user/display_port.h"

namespace {

// Input waits for the next dialog: it is injected from a thread timer, which
// fires once the dialog's modal loop runs with the dialog shown and focused.
std::string& Pending() {
  // A timer callback has no argument for user data, so the script travels through this one
  // process-wide string.
  static std::string s;
  return s;
}
// Plays the whole script in one go. A newline and '\x1B' stand for Enter and Escape and are
// injected as a key press and release; other bytes go in as characters.
void CALLBACK InjectPending(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  std::string script;
  // The swap empties the queue before anything is injected, so the next Type or Key finds it empty
  // and sets a new timer.
  script.swap(Pending());
  for (char c : script) {
    if (c == '\n' || c == '\x1B') {
      UINT vk = c == '\n' ? VK_RETURN : VK_ESCAPE;
      UINT scan = c == '\n' ? 0x1C : 0x01;
      platform::display::InjectKey(vk, scan, true);
      platform::display::InjectKey(vk, scan, false);
    } else {
      // Each byte is widened to one UTF-16 unit, which is correct for ASCII only; scripts must
      // keep to that.
      platform::display::InjectChar(static_cast<WCHAR>(c));
    }
  }
}
// Sets a timer only for the first entry in an empty queue, so a row of Type and Key calls builds
// one script behind one timer.
void Arm() {
  if (Pending().empty()) ::SetTimer(nullptr, 0, 20, InjectPending);
}
// Arm has to run before the append: with text already queued it would assume a timer is pending
// and set none.
void Type(const std::string& ascii) {
  Arm();
  Pending() += ascii;
}
// Any key other than VK_RETURN is queued as Escape, so the helper serves just these two.
void Key(UINT vk) {
  Arm();
  Pending() += vk == VK_RETURN ? '\n' : '\x1B';
}

// Gives each test its own temporary folder with three files and a subfolder, plus a dialog record
// aimed at it. The working directory is process-wide, so it is saved first and put back before the
// folder is removed.
class CommDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so the template must be a writable
    // array.
    char tmpl[] = "/tmp/commdlg_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    host_ = tmpl;
    std::filesystem::create_directory(host_ + "/sub");
    for (const char* f : {"a.txt", "B.txt", "b.log", "sub/c.txt"}) Touch(f);
    dir_ = platform::WindowsPath(host_);
    char cwd[1024] = {};
    ::GetCurrentDirectoryA(sizeof cwd, cwd);
    cwd_ = cwd;
  }
  void TearDown() override {
    ::SetCurrentDirectoryA(cwd_.c_str());
    // With an error_code, remove_all reports a failed clean-up there instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(host_, ec);
  }
  // The assertion returns from Touch alone; SetUp carries on after a failure here, though the test
  // is marked failed.
  void Touch(const char* rel) {
    FILE* f = std::fopen((host_ + "/" + rel).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
  }
  // The record points into file_ and dir_, so it is good only while the fixture lives. file_ is
  // not cleared here, and a second dialog in the same test starts from the previous result.
  OPENFILENAMEA Ofn(DWORD flags) {
    OPENFILENAMEA o{};
    o.lStructSize = 88;
    // Each description and pattern ends in a null; the literal's own terminator supplies the extra
    // null that closes the list. nFilterIndex counts the pairs from 1, so *.txt is the active one.
    o.lpstrFilter = "文本文件(*.txt)\0*.txt\0所有文件(*.*)\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = file_;
    o.nMaxFile = sizeof file_;
    o.lpstrInitialDir = dir_.c_str();
    o.lpstrDefExt = "txt";
    o.Flags = flags;
    return o;
  }
  std::string host_, dir_, cwd_;
  char file_[MAX_PATH] = {};
};

TEST_F(CommDlgTest, SaveAsksBeforeReplacingAndNoKeepsTheDialogOpen) {
  platform::MessageBoxRecorder rec(IDCANCEL);
  rec.QueueAnswer(IDNO);
  rec.QueueAnswer(IDYES);
  OPENFILENAMEA o = Ofn(OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
  // The name has no extension, so lpstrDefExt turns it into a.txt, a file SetUp created.
  Type("a");
  Key(VK_RETURN);  // "a.txt" exists: No
  Key(VK_RETURN);  // asked again: Yes
  ASSERT_TRUE(::GetSaveFileNameA(&o));
  std::string expect = dir_ + "\\a.txt";
  EXPECT_EQ(std::string(file_), expect);
  // The offset counts from the start of the path: folder length plus one for the backslash. With
  // the folder C:\tmp, 6 characters, the name would start at 7.
  EXPECT_EQ(o.nFileOffset, dir_.size() + 1);
  EXPECT_STREQ(file_ + o.nFileExtension, "txt");
  ASSERT_EQ(rec.Calls().size(), 2u);
  EXPECT_EQ(rec.Calls()[0].text, expect + " 已存在。\n要替换它吗?");
  EXPECT_EQ(rec.Calls()[0].caption, "另存为");
  EXPECT_EQ(rec.Calls()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  EXPECT_EQ(::CommDlgExtendedError(), 0u);
}

TEST_F(CommDlgTest, OpenTakesATypedNameAndRefusesAMissingOne) {
  platform::MessageBoxRecorder rec(IDOK);
  OPENFILENAMEA o = Ofn(OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
  o.lpstrTitle = "选择相片";
  Type("none");
  Key(VK_RETURN);  // not there: told, the dialog stays
  Type("b.log");   // the name box was selected, typing replaces it
  Key(VK_RETURN);
  // One call covers both attempts. "none" gets the default extension, while b.log keeps its own
  // and is accepted although the active filter is *.txt.
  ASSERT_TRUE(::GetOpenFileNameA(&o));
  EXPECT_EQ(std::string(file_), dir_ + "\\b.log");
  ASSERT_EQ(rec.Calls().size(), 1u);
  EXPECT_EQ(rec.Calls()[0].text, dir_ + "\\none.txt\n找不到文件。\n请检查文件名是否正确。");
  EXPECT_EQ(rec.Calls()[0].caption, "选择相片");
}

TEST_F(CommDlgTest, TypingAFolderEntersItAndCancelReportsNoError) {
  OPENFILENAMEA o = Ofn(OFN_NOCHANGEDIR);
  Type("sub");
  Key(VK_RETURN);
  // The folder has been entered, so "c" is looked up inside sub and becomes c.txt there.
  Type("c");
  Key(VK_RETURN);
  ASSERT_TRUE(::GetOpenFileNameA(&o));
  EXPECT_EQ(std::string(file_), dir_ + "\\sub\\c.txt");

  Key(VK_ESCAPE);
  EXPECT_FALSE(::GetOpenFileNameA(&o));
  // Cancel and failure both return FALSE; a zero extended error is what tells them apart.
  EXPECT_EQ(::CommDlgExtendedError(), 0u);
}

// The hook reaches the test's local vector through this pointer, so it must be set before the
// dialog opens and cleared before the vector goes away.
std::vector<std::string>* g_listed = nullptr;
// Copies the rows at WM_INITDIALOG, so the list must be filled before the hook is called.
// Returning 0 leaves the message to the dialog.
UINT_PTR CALLBACK ListingHook(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    HWND list = ::GetDlgItem(dlg, lst1);
    int n = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char buf[MAX_PATH] = {};
      ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
      g_listed->push_back(buf);
    }
  }
  return 0;
}

TEST_F(CommDlgTest, TheListShowsFoldersFirstThenTheFilteredFilesSorted) {
  std::vector<std::string> listed;
  g_listed = &listed;
  OPENFILENAMEA o = Ofn(OFN_NOCHANGEDIR | OFN_ENABLEHOOK);
  o.lpfnHook = ListingHook;
  Key(VK_ESCAPE);
  EXPECT_FALSE(::GetOpenFileNameA(&o));
  // b.log is filtered out by *.txt. The order ignores case: by byte value B.txt (0x42) would come
  // before a.txt (0x61).
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "B.txt"}));
  g_listed = nullptr;
}

TEST_F(CommDlgTest, ErrorsOfTheRecord) {
  // Too small for the chosen path: FALSE, and the size needed in the first word.
  OPENFILENAMEA o = Ofn(OFN_NOCHANGEDIR);
  o.nMaxFile = 8;
  Type("a.txt");
  Key(VK_RETURN);
  EXPECT_FALSE(::GetOpenFileNameA(&o));
  EXPECT_EQ(::CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  std::memcpy(&need, file_, sizeof need);
  // Folder, backslash, the 5 characters of a.txt and the terminator: a 20-character folder needs
  // 27.
  EXPECT_EQ(need, dir_.size() + 1 + 5 + 1);

  // These sizes must be refused before a dialog opens, which is why no key is queued to close one.
  for (DWORD size : {0u, 60u, 100u}) {
    OPENFILENAMEA bad = Ofn(0);
    bad.lStructSize = size;
    EXPECT_FALSE(::GetOpenFileNameA(&bad));
    EXPECT_EQ(::CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << size;
  }
  OPENFILENAMEA v4 = Ofn(OFN_NOCHANGEDIR);
  v4.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  Key(VK_ESCAPE);
  EXPECT_FALSE(::GetOpenFileNameA(&v4));
  // Zero after a cancel also shows that the CDERR_STRUCTSIZE left by the loop above was cleared.
  EXPECT_EQ(::CommDlgExtendedError(), 0u);
}

TEST(CFileDialogFilter, BarsBecomeNullsWithoutBreakingGbkCharacters) {
// The length comes from sizeof, because building a std::string from a plain pointer would stop at
// the first embedded null.
#define BYTES(lit) std::string(lit, sizeof(lit) - 1)
  // A filter with no closing bars still gets its two final nulls, while an empty filter stays
  // empty.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"文本(*.txt)|*.txt|所有文件(*.*)|*.*||", BYTES("文本(*.txt)\0*.txt\0所有文件(*.*)\0*.*\0\0")},
      {"x|*.x", BYTES("x\0*.x\0\0")},
      // 0x81 0x7C is one character whose second byte is '|'.
      {"\x81\x7C|*.a||", BYTES("\x81\x7C\0*.a\0\0")},
      {"", std::string()},
  };
#undef BYTES
  for (const auto& c : cases) EXPECT_EQ(CFileDialog::ConvertFilter(c.in), c.out) << c.in;
}

TEST_F(CommDlgTest, CFileDialogSplitsTheChosenPath) {
  CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "文本(*.txt)|*.txt||");
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  // new.txt does not exist, so the overwrite prompt stays silent and no answer has to be queued.
  Type("new");
  Key(VK_RETURN);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(std::string(dlg.GetPathName()), dir_ + "\\new.txt");
  EXPECT_STREQ(dlg.GetFileName(), "new.txt");
  EXPECT_STREQ(dlg.GetFileExt(), "txt");
  EXPECT_STREQ(dlg.GetFileTitle(), "new");
  EXPECT_EQ(std::string(dlg.GetFolderPath()), dir_);

  CFileDialog two(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR);
  two.m_ofn.lpstrInitialDir = dir_.c_str();
  // A relative path with a folder part is resolved against the initial folder, and GetFolderPath
  // then gives the subfolder.
  Type("sub\\c.txt");
  Key(VK_RETURN);
  ASSERT_EQ(two.DoModal(), IDOK);
  EXPECT_EQ(std::string(two.GetFolderPath()), dir_ + "\\sub");
  EXPECT_STREQ(two.GetFileTitle(), "c");
}

TEST_F(CommDlgTest, TheDocumentsPromptUsesTheFileDialog) {
  CString name = (dir_ + "\\x.dat").c_str();
  Key(VK_RETURN);
  ASSERT_TRUE(platform::AfxPromptFileName(name, AFX_IDS_SAVEFILE, FALSE, nullptr));
  EXPECT_EQ(std::string(name), dir_ + "\\x.dat");
  Key(VK_ESCAPE);
  EXPECT_FALSE(platform::AfxPromptFileName(name, AFX_IDS_OPENFILE, TRUE, nullptr));
}

TEST(CColorDialogTest, OkReturnsTheInitialColour) {
  for (COLORREF c : {RGB(0, 128, 128), RGB(1, 2, 3)}) {
    CColorDialog dlg(c, CC_FULLOPEN);
    Key(VK_RETURN);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), c);
  }
  CColorDialog cancelled(RGB(9, 9, 9));
  Key(VK_ESCAPE);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(::CommDlgExtendedError(), 0u);
}

class PrintDialogTest : public printtest::PrintFixture {};

TEST_F(PrintDialogTest, TheDefaultsAreTheDefaultPrintersWithoutADialog) {
  CPrintDialog dlg(FALSE);
  ASSERT_TRUE(dlg.GetDefaults());
  EXPECT_STREQ(dlg.GetDeviceName(), "打印到文件");
  auto* dm = static_cast<DEVMODEA*>(::GlobalLock(dlg.m_pd.hDevMode));
  ASSERT_NE(dm, nullptr);
  EXPECT_EQ(dm->dmPrintQuality, 300);
  // The width is in tenths of a millimetre: 2480 pixels at 300 dpi make 2480 * 254 / 300 = 2099.7,
  // cut to 2099. It agrees with HORZRES below.
  EXPECT_EQ(dm->dmPaperWidth, 2099);
  ::GlobalUnlock(dlg.m_pd.hDevMode);
  auto* dn = static_cast<DEVNAMES*>(::GlobalLock(dlg.m_pd.hDevNames));
  ASSERT_NE(dn, nullptr);
  // DEVNAMES holds offsets from its own start, so the strings are read relative to dn while the
  // handle is locked.
  EXPECT_STREQ(reinterpret_cast<char*>(dn) + dn->wOutputOffset, "FILE:");
  EXPECT_EQ(dn->wDefault, DN_DEFAULTPRN);
  ::GlobalUnlock(dlg.m_pd.hDevNames);
  // The class asks for a DC, which the defaults then carry too.
  ASSERT_NE(dlg.GetPrinterDC(), nullptr);
  EXPECT_EQ(::GetDeviceCaps(dlg.GetPrinterDC(), HORZRES), 2480);
  ::DeleteDC(dlg.GetPrinterDC());
}

// The list holds the CUPS queues, the file printer and the declared ones,
// the default selected; Enter takes the selection, a key moves it.
TEST_F(PrintDialogTest, TheListOffersEveryPrinterAndReturnsADcOfTheChoice) {
  cups().dests = {{"lobby", false}, {"studio", true}};
  Declare("fine", 600, 0, "");
  PRINTDLGA pd{};
  pd.lStructSize = 66;
  pd.Flags = PD_RETURNDC;
  Key(VK_RETURN);
  ASSERT_TRUE(PrintDlgA(&pd));
  ASSERT_NE(pd.hDC, nullptr);
  auto* dn = static_cast<DEVNAMES*>(::GlobalLock(pd.hDevNames));
  EXPECT_STREQ(reinterpret_cast<char*>(dn) + dn->wDeviceOffset, "studio");
  ::GlobalUnlock(pd.hDevNames);
  ::DeleteDC(pd.hDC);
  ::GlobalFree(pd.hDevNames);
  ::GlobalFree(pd.hDevMode);

  PRINTDLGA down{};
  down.lStructSize = 66;
  down.Flags = PD_RETURNDC;
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    // From "studio" the first Down reaches the file printer and the second "fine", whose 600 dpi
    // the DC check recognises. Key cannot queue Down, hence the separate timer.
    for (UINT vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
      platform::display::InjectKey(vk, vk == VK_RETURN ? 0x1C : 0x50, true);
      platform::display::InjectKey(vk, vk == VK_RETURN ? 0x1C : 0x50, false);
    }
  });
  ASSERT_TRUE(PrintDlgA(&down));
  EXPECT_EQ(::GetDeviceCaps(down.hDC, LOGPIXELSX), 600);
  ::DeleteDC(down.hDC);
  ::GlobalFree(down.hDevNames);
  ::GlobalFree(down.hDevMode);
}

TEST_F(PrintDialogTest, CancelAnswersFalseWithoutAnError) {
  CPrintDialog dlg(FALSE);
  Key(VK_ESCAPE);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(::CommDlgExtendedError(), 0u);
  EXPECT_EQ(dlg.GetPrinterDC(), nullptr);
}

TEST_F(CommDlgTest, PicturesOfUnknownFormatsFail) {
  // A non-null start value makes it visible that the failing call itself sets the pointer to null.
  void* p = reinterpret_cast<void*>(1);
  std::u16string missing = platform::WindowsPathW(host_ + "/missing.jpg");
  EXPECT_EQ(::OleLoadPicturePath(missing.data(), nullptr, 0, 0, IID_IUnknown, &p), E_FAIL);
  EXPECT_EQ(p, nullptr);
  // a.txt exists but holds only "x", so the file opens and its content is what fails, with a
  // different code from the missing file.
  std::u16string text = platform::WindowsPathW(host_ + "/a.txt");
  EXPECT_EQ(::OleLoadPicturePath(text.data(), nullptr, 0, 0, IID_IUnknown, &p), CTL_E_INVALIDPICTURE);
  EXPECT_EQ(p, nullptr);
}

}  // namespace
