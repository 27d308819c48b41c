// The format-file reader.
#include "reports/format_ini.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/file_stream.h"
#include "reports/chunk_buffer.h"

namespace {
const int kReadMode = 3;   // "rb"
const int kWriteMode = 4;  // "wb"

// Only the space character is trimmed, so a tab at either end stays. For " a b " the first kept
// index is 1, the last 3, and the length 3 - 1 + 1 = 3 gives "a b".
void TrimBlanks(std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
}

void TrimSpace(std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  s = s.substr(b, e - b);
}
}  // namespace

void CFormatIni::Clear() {
  while (m_first) {
    Section* s = m_first;
    // The successor is read before the node is deleted, here and for the entries below.
    m_first = s->next;
    while (s->first) {
      Entry* e = s->first;
      s->first = e->next;
      delete e;
    }
    delete s;
  }
  m_section = nullptr;
  m_entry = nullptr;
}

template <typename NextByte>
void CFormatIni::Parse(NextByte next, bool trimKeySpace) {
  std::string line;
  bool ended = false;  // a 0 byte or the length limit ended the line's text
  for (;;) {
    int c = next();
    // Tested before the ended flag, so a cut line still finishes at its CR or LF. The end of input
    // also comes through here, which keeps a last line without a line break. The LF of a CR LF
    // pair meets an empty line and adds nothing.
    if (c < 0 || c == '\r' || c == '\n') {
      if (!line.empty()) ParseLine(line, trimKeySpace);
      line.clear();
      ended = false;
      if (c < 0) break;
      continue;
    }
    if (ended) continue;
    if (c == 0 || static_cast<int>(line.size()) >= kMaxLine) {
      ended = true;
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  // The last section opened stays current, so lookups by key work right after a load, but walking
  // the entries needs FindSection first.
  m_entry = nullptr;
}

// The line must not be empty: its first character is read unchecked.
void CFormatIni::ParseLine(const std::string& line, bool trimKeySpace) {
  if (line[0] == '[') {
    std::string head = line.substr(0, line.find(' '));
    // "[a b]" is cut to "[a" and opens nothing, so the entries after it join the section before
    // it.
    if (head.size() >= 2 && head.back() == ']') {
      Section* s = new Section;
      s->name = head.substr(1, head.size() - 2);
      s->next = m_first;
      m_first = s;
      m_section = s;
    }
    return;
  }
  if (!m_section) return;
  size_t eq = line.find('=');
  if (eq == std::string::npos) return;
  Entry* e = new Entry;
  e->key = line.substr(0, eq);
  e->value = line.substr(eq + 1);
  // Cut before trimming, so "5 # x" becomes "5 " and then "5".
  size_t hash = e->value.find('#');
  if (hash != std::string::npos) e->value.erase(hash);
  if (trimKeySpace)
    TrimSpace(e->key);
  else
    TrimBlanks(e->key);
  TrimBlanks(e->value);
  // With a key given twice, the later line is found first.
  e->next = m_section->first;
  m_section->first = e;
}

bool CFormatIni::LoadFile(const char* path) {
  CFileStream file;
  if (!file.Open(path, kReadMode)) return false;
  Clear();
  Parse([&file] { return file.GetChar(); }, false);
  file.Close();
  return true;
}

bool CFormatIni::LoadBuffer(CChunkBuffer& buffer) {
  buffer.Seek(0);
  Clear();
  // GetByte gives 0 at the end, which Parse would take for a 0 byte and never stop, so the end is
  // tested first and reported as -1.
  Parse([&buffer]() -> int { return buffer.AtEnd() ? -1 : buffer.GetByte(); }, true);
  return true;
}

bool CFormatIni::SaveFile(const char* path) {
  CFileStream file;
  if (!file.Open(path, kWriteMode)) return false;
  auto put = [&file](const std::string& s) {
    if (!s.empty()) file.Write(s.data(), static_cast<int>(s.size()));
  };
  // Loading reverses the order of the lines, so a loaded file is written back with its sections
  // and entries reversed.
  for (Section* s = m_first; s; s = s->next) {
    put("[" + s->name + "]\r\n");
    for (Entry* e = s->first; e; e = e->next) put(e->key + "=" + e->value + "\r\n");
  }
  file.Close();
  m_modified = 0;
  return true;
}

bool CFormatIni::FindSection(const char* name) {
  for (Section* s = m_first; s; s = s->next) {
    if (name && s->name == name) {
      m_section = s;
      m_entry = s->first;
      return true;
    }
  }
  return false;
}

void CFormatIni::Next() {
  if (m_entry) m_entry = m_entry->next;
}

const char* CFormatIni::CurrentKey() const { return m_entry ? m_entry->key.c_str() : nullptr; }
const char* CFormatIni::CurrentValue() const { return m_entry ? m_entry->value.c_str() : nullptr; }
int CFormatIni::CurrentValueInt() const { return m_entry ? std::atoi(m_entry->value.c_str()) : 0; }

CFormatIni::Entry* CFormatIni::FindEntry(const char* key) const {
  if (!m_section || !key) return nullptr;
  for (Entry* e = m_section->first; e; e = e->next)
    if (e->key == key) return e;
  return nullptr;
}

// An absent key gives null, a key with nothing after "=" an empty string. The pointer lasts only
// until the entry is changed or cleared.
const char* CFormatIni::GetString(const char* key) const {
  Entry* e = FindEntry(key);
  return e ? e->value.c_str() : nullptr;
}

int CFormatIni::GetInt(const char* key) const {
  Entry* e = FindEntry(key);
  return e ? std::atoi(e->value.c_str()) : 0;
}

void CFormatIni::SetString(const char* key, const char* value) {
  Entry* e = FindEntry(key);
  if (!e) return;
  e->value = value ? value : "";
  m_modified = 1;
}
