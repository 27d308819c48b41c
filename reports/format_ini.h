// The reader and writer of the print format files: sections of key=value
// entries, held as lists built by putting each new node in front, so that
// every walk and search meets the last line of the file first.
//
// Grammar: a line ends at CR, LF or the end of the file; empty lines are
// skipped; a line keeps at most kMaxLine bytes (the rest of a longer line is
// dropped) and ends at a 0 byte. "[name]" in the first column (cut at its
// first blank) opens a section; any other line of a section splits at its
// first "=" into key and value, the value cut at its first "#", both trimmed
// of blanks. Lines before the first section and lines without "=" are
// ignored. Texts are GBK bytes, compared exactly.
#pragma once

#include <string>

class CChunkBuffer;

class CFormatIni {
 public:
  static const int kMaxLine = 4999;

  CFormatIni() = default;
  ~CFormatIni() { Clear(); }
  CFormatIni(const CFormatIni&) = delete;
  CFormatIni& operator=(const CFormatIni&) = delete;

  void Clear();
  // False, with the object unchanged, when the file cannot be opened.
  bool LoadFile(const char* path);
  // The same grammar from the buffer's bytes; the key loses all white
  // space around it, the value only blanks.
  bool LoadBuffer(CChunkBuffer& buffer);
  // Writes the sections and entries in list order, CR LF after each line;
  // clears the modified flag. False when the file cannot be opened.
  bool SaveFile(const char* path);

  // The first section of the list with that exact name becomes the current
  // one, its first entry the current entry; false changes nothing.
  bool FindSection(const char* name);
  bool AtEnd() const { return m_entry == nullptr; }
  void Next();
  const char* CurrentKey() const;
  const char* CurrentValue() const;
  int CurrentValueInt() const;

  const char* GetString(const char* key) const;
  int GetInt(const char* key) const;
  // Changes an entry of the current section; an absent key is not added.
  void SetString(const char* key, const char* value);
  bool IsModified() const { return m_modified != 0; }

 private:
  struct Entry {
    std::string key;
    std::string value;
    Entry* next = nullptr;
  };
  struct Section {
    std::string name;
    Entry* first = nullptr;
    Section* next = nullptr;
  };

  // Reads the grammar from a byte source (next byte, or -1 at the end).
  template <typename NextByte>
  void Parse(NextByte next, bool trimKeySpace);
  void ParseLine(const std::string& line, bool trimKeySpace);
  Entry* FindEntry(const char* key) const;

  Entry* m_entry = nullptr;
  Section* m_section = nullptr;
  Section* m_first = nullptr;
  int m_modified = 0;
};
