// The file dialogs: one modal dialog that lists a folder (folders first, then
// the files of the chosen filter), takes a typed or picked name and checks
// it against the caller's flags before handing back the full path.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_commdlg_internal.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/base/crt.h"
#include "platform/controls/button.h"
#include "platform/controls/combobox.h"
#include "platform/controls/edit.h"
#include "platform/controls/listbox.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/static.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/findfile.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"
#include "platform/user/user.h"

namespace {

using Builder = platform::AfxDlgTemplateBuilder;

// Runs the open and save dialogs over one FileDialogState, which lives on RunFileDialog's stack
// and reaches the dialog procedure through WM_INITDIALOG and then DWLP_USER. RunFileDialog checks
// the caller's record, parses the filters and chooses the first folder. While the dialog runs,
// folder and pattern decide what FillList shows, so code that changes either calls FillList again.
// OnOk turns the typed or picked text into a new pattern, a new folder or a final path, and Finish
// alone writes that path into the caller's buffer. Errors are gathered in the state and published
// when the dialog has closed.
struct FileDialogState {
  OPENFILENAMEA* ofn = nullptr;
  bool save = false;
  std::string title;
  std::string folder;  // Windows form, no trailing backslash except at a root
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  std::string pattern;  // the patterns listed now ("*.txt;*.log")
  std::string initialName;  // shown in the name box at first
  DWORD error = 0;
};

// Splits at ';' without breaking a GBK character.
std::vector<std::string> SplitPatterns(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (platform::IsGbkLeadByte(c) && i + 1 < s.size()) {
      cur += s[i];
      cur += s[++i];
      continue;
    }
    if (c == ';') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ' || !cur.empty()) {
      // A space is kept only once a pattern has begun, so "*.txt; *.log" yields "*.txt" and
      // "*.log".
      cur += s[i];
    }
  }
  while (!cur.empty() && cur.back() == ' ') cur.pop_back();
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The offset just past the last path separator (GBK-aware).
size_t NameOffset(const std::string& path) {
  size_t off = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    // A GBK trail byte can equal a backslash, so it is skipped; otherwise a path could be cut in
    // the middle of a character.
    if (platform::IsGbkLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    // A colon counts only as a drive mark at index 1. "C:\dir\a.txt" gives 7, "C:a.txt" gives 2,
    // and a path ending in a separator gives its own length.
    if (c == '\\' || c == '/' || (c == ':' && i == 1)) off = i + 1;
  }
  return off;
}

// The offset of the extension's first character within `path` (past the
// '.'), or npos when the name has no '.'.
size_t ExtensionOffset(const std::string& path) {
  // The search starts at the name, so the dot in "C:\v1.2\readme" isn't taken for an extension.
  size_t start = NameOffset(path);
  size_t dot = std::string::npos;
  for (size_t i = start; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (platform::IsGbkLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '.') dot = i;
  }
  // "C:\a.txt" gives 5. "C:\a." also gives 5, which equals its length, and Finish uses that to
  // recognise a trailing dot.
  return dot == std::string::npos ? dot : dot + 1;
}

bool IsAbsolute(const std::string& s) {
  // "C:a.txt" and "\a.txt" count as well, so OnOk doesn't put the listed folder in front of them.
  if (s.size() >= 2 && s[1] == ':') return true;
  return !s.empty() && (s[0] == '\\' || s[0] == '/');
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

DWORD Attributes(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }
bool IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  // The failure value has every bit set, the directory bit included, so it must be ruled out
  // first.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Join(const std::string& folder, const std::string& name) {
  // A root such as "C:\" already ends in a backslash and must not get a second one.
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

// Both "C:" and "C:\" are roots; FillList shows no "[..]" entry for them.
bool IsRoot(const std::string& folder) { return folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':'; }

std::string WindowText(HWND h) {
  int n = ::GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::GetWindowTextA(h, s.data(), n + 1);
  // The reported length may be larger than the text really copied, so the string is cut at its
  // terminator.
  s.resize(std::strlen(s.c_str()));
  return s;
}

FileDialogState* StateOf(HWND dlg) {
  return reinterpret_cast<FileDialogState*>(::GetWindowLongPtrA(dlg, DWLP_USER));
}

// Ignores case, and answers false for equal names, as std::sort requires.
bool SortsBefore(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) < 0; }

void FillList(HWND dlg, FileDialogState* st) {
  HWND list = ::GetDlgItem(dlg, lst1);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  ::SetDlgItemTextA(dlg, stc4, st->folder.c_str());
  std::vector<std::string> folders, files;
  std::vector<std::string> patterns = SplitPatterns(st->pattern);
  // An empty pattern would match no file, so it is replaced by one for all files.
  if (patterns.empty()) patterns.push_back("*.*");
  bool showHidden = (st->ofn->Flags & OFN_FORCESHOWHIDDEN) != 0;
  WIN32_FIND_DATAA fd{};
  // Lists everything and filters afterwards, because folders must show whatever the pattern is. If
  // the search can't start, the list holds at most "[..]".
  HANDLE h = ::FindFirstFileA(Join(st->folder, "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = fd.cFileName;
      if (name == "." || name == "..") continue;
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !showHidden) continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        folders.push_back(name);
      } else if (std::any_of(patterns.begin(), patterns.end(),
                             [&](const std::string& p) { return platform::MatchFilePattern(p, name); })) {
        files.push_back(name);
      }
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
  }
  std::sort(folders.begin(), folders.end(), SortsBefore);
  std::sort(files.begin(), files.end(), SortsBefore);
  auto add = [&](const std::string& s) { ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())); };
  // The square brackets mark a folder entry, and OnOk and OnListPick rely on them to tell folders
  // from files. The three places have to change together.
  if (!IsRoot(st->folder)) add("[..]");
  for (const auto& f : folders) add("[" + f + "]");
  for (const auto& f : files) add(f);
}

void EnterFolder(HWND dlg, FileDialogState* st, const std::string& folder) {
  std::string full = platform::FullWindowsPath(folder);
  // Keeps the rule for st->folder: no trailing backslash, except at a root such as "C:\", which is
  // three characters long.
  if (full.size() > 3 && full.back() == '\\') full.pop_back();
  st->folder = full;
  FillList(dlg, st);
}

void SelectFilter(HWND dlg, FileDialogState* st, int index) {
  // Also turns away CB_ERR (-1), which the combo box answers when nothing is selected.
  if (index < 0 || static_cast<size_t>(index) >= st->filters.size()) return;
  // The caller's index counts from 1, so combo entry 0 is stored as 1. It is written at once and
  // therefore stays changed even if the user cancels.
  st->ofn->nFilterIndex = static_cast<DWORD>(index) + 1;
  st->pattern = st->filters[static_cast<size_t>(index)].second;
  FillList(dlg, st);
}

int Ask(HWND dlg, FileDialogState* st, const char* fmt, const std::string& path, UINT type) {
  // The format must hold a single %s. The path replaces those two characters, so path length plus
  // format length plus 1 is always enough.
  std::vector<char> text(path.size() + std::strlen(fmt) + 1);
  std::snprintf(text.data(), text.size(), fmt, path.c_str());
  return ::MessageBoxA(dlg, text.data(), st->title.c_str(), type);
}

void RefocusName(HWND dlg) {
  // Selects the whole name so that the next key typed replaces it.
  HWND edit = ::GetDlgItem(dlg, edt1);
  ::SetFocus(edit);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Writes the chosen path into the caller's record and ends the dialog.
void Finish(HWND dlg, FileDialogState* st, const std::string& path) {
  OPENFILENAMEA* ofn = st->ofn;
  // The extra 1 is for the terminator. A path that doesn't fit is never copied in part.
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    // The caller learns the size it needs from the buffer's first word.
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      // A 300-byte path for a 260-byte buffer stores 301 here; the value is capped at the largest
      // a WORD can hold.
      WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    st->error = FNERR_BUFFERTOOSMALL;
    ::EndDialog(dlg, FALSE);
    return;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  size_t nameOff = NameOffset(path);
  size_t extOff = ExtensionOffset(path);
  ofn->nFileOffset = static_cast<WORD>(nameOff);
  // "C:\a.txt" gives name offset 3 and extension offset 5. "C:\a" has no dot and gets 4, the place
  // of the terminator, while "C:\a." gets 0. CFileDialog::GetFileExt depends on these cases.
  if (extOff == std::string::npos) {
    ofn->nFileExtension = static_cast<WORD>(path.size());
  } else {
    ofn->nFileExtension = extOff == path.size() ? 0 : static_cast<WORD>(extOff);
  }
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    // lstrcpynA cuts a longer title to fit and still terminates it.
    lstrcpynA(ofn->lpstrFileTitle, path.c_str() + nameOff, static_cast<int>(ofn->nMaxFileTitle));
  }
  ::EndDialog(dlg, TRUE);
}

void OnOk(HWND dlg, FileDialogState* st) {
  // Works through the cases in a fixed order: empty text, wildcard, folder, then file name. Each
  // of the first three can return with the dialog still open; only a file name that passes the
  // checks reaches Finish.
  std::string typed = WindowText(::GetDlgItem(dlg, edt1));
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
  if (typed.empty()) {
    // An entry picked in the list stands for the typed name.
    HWND list = ::GetDlgItem(dlg, lst1);
    LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return;
    char buf[MAX_PATH * 2] = {};
    // The length excludes the terminator, so an entry as long as the buffer wouldn't fit and is
    // ignored.
    if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(sizeof buf)) return;
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
    std::string item = buf;
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') {
      EnterFolder(dlg, st, Join(st->folder, item.substr(1, item.size() - 2)));
      return;
    }
    typed = item;
  }
  if (HasWildcard(typed)) {
    // Typing "*.log" lists those files in the same folder, until another filter is chosen or
    // another pattern is typed.
    st->pattern = typed;
    FillList(dlg, st);
    ::SetDlgItemTextA(dlg, edt1, "");
    return;
  }
  std::string path = platform::FullWindowsPath(IsAbsolute(typed) ? typed : Join(st->folder, typed));
  if (path.empty()) return;
  // Tested before the default extension is added, so typing the name of a folder opens it instead
  // of naming a file with that extension.
  if (IsFolder(path)) {
    EnterFolder(dlg, st, path);
    ::SetDlgItemTextA(dlg, edt1, "");
    return;
  }
  DWORD flags = st->ofn->Flags;
  const char* defExt = st->ofn->lpstrDefExt;
  // A name that ends in '.' counts as having an extension, which lets the user refuse the default
  // one.
  if (defExt && *defExt && ExtensionOffset(path) == std::string::npos) path += std::string(".") + defExt;
  size_t nameOff = NameOffset(path);
  std::string parent = path.substr(0, nameOff);
  // With nothing after the last separator there is no file to return.
  if (nameOff == path.size()) return;
  if (!IsFolder(parent)) {
    // Saving needs an existing folder whatever the flags say; opening needs one only if either
    // flag asks for it.
    if (flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST) || st->save) {
      Ask(dlg, st, "%s\n路径不存在。\n请检查路径是否正确。", path, MB_OK | MB_ICONEXCLAMATION);
      RefocusName(dlg);
      return;
    }
  }
  bool exists = Attributes(path) != INVALID_FILE_ATTRIBUTES;
  if (!st->save && (flags & OFN_FILEMUSTEXIST) && !exists) {
    Ask(dlg, st, "%s\n找不到文件。\n请检查文件名是否正确。", path, MB_OK | MB_ICONEXCLAMATION);
    RefocusName(dlg);
    return;
  }
  if (st->save && (flags & OFN_OVERWRITEPROMPT) && exists) {
    // Any answer but Yes goes back to the name box with the dialog still open.
    if (Ask(dlg, st, "%s 已存在。\n要替换它吗?", path, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      RefocusName(dlg);
      return;
    }
  }
  Finish(dlg, st, path);
}

// The list's entry under the selection: a folder enters it, a file fills
// the name box.
void OnListPick(HWND dlg, FileDialogState* st, bool open) {
  HWND list = ::GetDlgItem(dlg, lst1);
  LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (sel == LB_ERR) return;
  char buf[MAX_PATH * 2] = {};
  if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0) >= static_cast<LRESULT>(sizeof buf)) return;
  ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
  std::string item = buf;
  bool folder = item.size() >= 2 && item.front() == '[' && item.back() == ']';
  if (folder) {
    // Selecting a folder with one click changes nothing; only a double click enters it.
    if (open) EnterFolder(dlg, st, Join(st->folder, item.substr(1, item.size() - 2)));
    return;
  }
  ::SetDlgItemTextA(dlg, edt1, item.c_str());
  // The name must already be in the box, because OnOk reads its text from there.
  if (open) OnOk(dlg, st);
}

INT_PTR CALLBACK FileDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  // DWLP_USER is empty until WM_INITDIALOG stores the pointer, so messages that arrive earlier
  // find a null state.
  FileDialogState* st = msg == WM_INITDIALOG ? reinterpret_cast<FileDialogState*>(lParam) : StateOf(dlg);
  if (st && (st->ofn->Flags & OFN_ENABLEHOOK) && st->ofn->lpfnHook && msg != WM_INITDIALOG) {
    // A nonzero answer from the hook means it has dealt with the message, and the dialog's own
    // handling is skipped.
    if (st->ofn->lpfnHook(dlg, msg, wParam, lParam)) return TRUE;
  }
  switch (msg) {
    case WM_INITDIALOG: {
      ::SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(st));
      HWND combo = ::GetDlgItem(dlg, cmb1);
      for (const auto& f : st->filters)
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
      DWORD idx = st->ofn->nFilterIndex;
      // Zero or an index past the end falls back to the first filter, and the corrected value is
      // written to the caller's record.
      if (idx == 0 || idx > st->filters.size()) idx = 1;
      if (!st->filters.empty()) {
        ::SendMessageA(combo, CB_SETCURSEL, idx - 1, 0);
        st->ofn->nFilterIndex = idx;
        st->pattern = st->filters[idx - 1].second;
      } else {
        st->pattern = "*.*";
      }
      FillList(dlg, st);
      // The hook gets WM_INITDIALOG only after the controls are filled, with the caller's record
      // as lParam, so it can adjust a finished dialog.
      if ((st->ofn->Flags & OFN_ENABLEHOOK) && st->ofn->lpfnHook)
        st->ofn->lpfnHook(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(st->ofn));
      RefocusName(dlg);
      // FALSE keeps the focus that RefocusName has put on the name box.
      return FALSE;
    }
    case WM_COMMAND: {
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDOK) {
        OnOk(dlg, st);
        return TRUE;
      }
      if (id == IDCANCEL) {
        ::EndDialog(dlg, FALSE);
        return TRUE;
      }
      if (id == lst1 && code == LBN_DBLCLK) {
        OnListPick(dlg, st, true);
        return TRUE;
      }
      if (id == lst1 && code == LBN_SELCHANGE) {
        OnListPick(dlg, st, false);
        return TRUE;
      }
      if (id == cmb1 && code == CBN_SELCHANGE) {
        SelectFilter(dlg, st, static_cast<int>(::SendMessageA(::GetDlgItem(dlg, cmb1), CB_GETCURSEL, 0, 0)));
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

const Builder& FileTemplate(bool save) {
  auto make = [](bool s) {
    auto* b = new Builder(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 0, 0, 280, 170,
                          s ? "另存为" : "打开");
    b->AddItem(WS_VISIBLE, 0, 7, 8, 52, 10, stc1, Builder::kStatic, "查找范围(&I):");
    b->AddItem(WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 60, 8, 213, 10, stc4, Builder::kStatic, "");
    // LBS_NOTIFY is needed for the list to send the selection and double-click messages that
    // FileDialogProc handles.
    b->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 7, 22, 266,
               98, lst1, Builder::kListBox, "");
    b->AddItem(WS_VISIBLE, 0, 7, 128, 52, 10, stc3, Builder::kStatic, "文件名(&N):");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 60, 126, 150, 12, edt1, Builder::kEdit, "");
    b->AddItem(WS_VISIBLE, 0, 7, 147, 52, 10, stc2, Builder::kStatic, "文件类型(&T):");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 60, 145, 150, 80, cmb1,
               Builder::kComboBox, "");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 218, 125, 55, 14, IDOK, Builder::kButton,
               s ? "保存(&S)" : "打开(&O)");
    b->AddItem(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 218, 144, 55, 14, IDCANCEL, Builder::kButton, "取消");
    return b;
  };
  // Both templates are built on the first call, whichever is asked for, and are kept for later
  // calls.
  static const Builder* open = make(false);
  static const Builder* saveT = make(true);
  return save ? *saveT : *open;
}

std::string CurrentFolder() {
  char buf[MAX_PATH * 2] = {};
  DWORD n = ::GetCurrentDirectoryA(sizeof buf, buf);
  // On a buffer that is too small the call returns the size needed, and on failure 0. Both give an
  // empty string here.
  return n > 0 && n < sizeof buf ? std::string(buf) : std::string();
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
  platform::SetCommDlgError(0);
  if (!ofn) {
    platform::SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // The shorter form lacks the last three members, which is why nothing in this dialog reads them.
  if (ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400A && ofn->lStructSize != 88) {
    platform::SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  FileDialogState st;
  st.ofn = ofn;
  st.save = save;
  st.title = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : (save ? "另存为" : "打开");
  if (const char* p = ofn->lpstrFilter) {
    // Reads pairs until an empty description. For "Text\0*.txt\0\0" the first pass stores ("Text",
    // "*.txt") and stops on the final null. A missing pattern leaves p on its null instead of
    // stepping past the end of the list.
    while (*p) {
      std::string desc = p;
      p += desc.size() + 1;
      std::string pat = p;
      p += pat.size() + (*p ? 1 : 0);
      st.filters.emplace_back(desc, pat);
    }
  }
  // Taken before the dialog runs, as OFN_NOCHANGEDIR has to restore it at the end.
  std::string cwd = CurrentFolder();
  std::string given = ofn->lpstrFile ? ofn->lpstrFile : "";
  if (given.size() >= ofn->nMaxFile) given.clear();  // not terminated inside its buffer
  if (!given.empty()) {
    // "C:\docs\a.txt" splits at 8: "a.txt" goes to the name box, and "C:\docs\" becomes the first
    // folder if it exists.
    size_t off = NameOffset(given);
    st.initialName = given.substr(off);
    if (off > 0 && IsFolder(given.substr(0, off))) st.folder = given.substr(0, off);
  }
  // A folder in the proposed name wins over the initial folder.
  if (st.folder.empty() && ofn->lpstrInitialDir && *ofn->lpstrInitialDir && IsFolder(ofn->lpstrInitialDir))
    st.folder = ofn->lpstrInitialDir;
  // Used when neither the proposed name nor the initial folder gave an existing folder.
  if (st.folder.empty()) st.folder = cwd.empty() ? "Z:\\" : cwd;
  st.folder = platform::FullWindowsPath(st.folder);
  if (st.folder.size() > 3 && st.folder.back() == '\\') st.folder.pop_back();

  // The caller's title replaces the template's once the window exists.
  INT_PTR r = ::DialogBoxIndirectParamA(nullptr, FileTemplate(save).Get(), ofn->hwndOwner,
                                        [](HWND d, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
                                          // The name is set before FileDialogProc handles the same
                                          // message, so its RefocusName selects that text and the
                                          // caller's hook already sees it.
                                          if (m == WM_INITDIALOG) {
                                            auto* s = reinterpret_cast<FileDialogState*>(l);
                                            ::SetWindowTextA(d, s->title.c_str());
                                            if (!s->initialName.empty())
                                              ::SetDlgItemTextA(d, edt1, s->initialName.c_str());
                                          }
                                          return FileDialogProc(d, m, w, l);
                                        },
                                        reinterpret_cast<LPARAM>(&st));
  if (r == -1) st.error = CDERR_DIALOGFAILURE;
  // With the flag the old current folder is restored however the dialog ended. Without it, OK
  // makes the folder last listed the current one, and Cancel changes nothing.
  if (ofn->Flags & OFN_NOCHANGEDIR) {
    if (!cwd.empty()) ::SetCurrentDirectoryA(cwd.c_str());
  } else if (r == TRUE) {
    ::SetCurrentDirectoryA(st.folder.c_str());
  }
  // Finish only records its error in the state, so this is where the calling thread gets to see
  // it; a plain cancel publishes 0.
  platform::SetCommDlgError(st.error);
  return r == TRUE ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) { return RunFileDialog(lpofn, true); }

PLATFORM_EXPORT("comdlg32.dll", "GetOpenFileNameA", &GetOpenFileNameA);
PLATFORM_EXPORT("comdlg32.dll", "GetSaveFileNameA", &GetSaveFileNameA);
