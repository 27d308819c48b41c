// Row lines of CSpreadSheet, the texts it puts into statements, and its
// file names. Texts are GBK: every search steps over a two-byte character
// whole, so that a separator or a ']' is never found in its second byte.
#include <string>

#include "platform/base/mbcs.h"
#include "platform/data/sqlquote.h"
#include "reports/spreadsheet_internal.h"

namespace spreadsheet {
namespace {

// Bytes of the character at text[i].
int CharBytes(const CString& text, int i) {
  return (platform::IsGbkLead(static_cast<unsigned char>(text[i])) && i + 1 < text.GetLength()) ? 2 : 1;
}

bool StartsAt(const CString& text, int i, const CString& what) {
  return !what.IsEmpty() && i + what.GetLength() <= text.GetLength() &&
         std::char_traits<char>::compare(text.GetString() + i, what.GetString(), static_cast<size_t>(what.GetLength())) == 0;
}

// Splits at each occurrence of `at` that starts on a character.
void SplitAt(const CString& line, const CString& at, CStringArray& pieces) {
  int start = 0;
  for (int i = 0; i < line.GetLength();) {
    if (StartsAt(line, i, at)) {
      pieces.Add(line.Mid(start, i - start));
      i += at.GetLength();
      start = i;
    } else {
      i += CharBytes(line, i);
    }
  }
  pieces.Add(line.Mid(start));
}

}  // namespace

CString JoinFields(const CStringArray& fields, const CString& separator) {
  CString line;
  for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
    if (i > 0) line += separator;
    line += '"';
    line += fields[i];
    line += '"';
  }
  return line;
}

CString EmptyFieldsLine(int count, bool workbook, const CString& separator) {
  CStringArray fields;
  for (int i = 0; i < count; ++i) fields.Add(workbook ? " " : "");
  return JoinFields(fields, separator);
}

void SplitLine(const CString& line, const CString& separator, CStringArray& fields) {
  fields.RemoveAll();
  const CString quoted = "\"" + separator + "\"";
  int n = line.GetLength();
  bool hasQuotedSeparator = false;
  for (int i = 0; i < n && !hasQuotedSeparator; i += CharBytes(line, i)) hasQuotedSeparator = StartsAt(line, i, quoted);
  if (hasQuotedSeparator) {
    SplitAt(line, quoted, fields);
    CString& first = fields[0];
    first.Delete(0, 1);
    CString& last = fields[fields.GetSize() - 1];
    if (!last.IsEmpty()) last.Delete(last.GetLength() - 1, 1);
    return;
  }
  // A row of one field, as JoinFields writes it.
  if (n >= 2 && line[0] == '"' && line[n - 1] == '"') {
    fields.Add(line.Mid(1, n - 2));
    return;
  }
  SplitAt(line, separator, fields);
}

CString BracketName(const CString& name) {
  CString out = "[";
  for (int i = 0; i < name.GetLength();) {
    int bytes = CharBytes(name, i);
    if (bytes == 1 && name[i] == ']') out += ']';
    out += name.Mid(i, bytes);
    i += bytes;
  }
  out += ']';
  return out;
}

CString QuotedValue(const CString& value) {
  return CString(platform::data::SqlEscape(value.GetString()).c_str());
}

bool NamesWorkbook(const CString& fileName) {
  CString tail = fileName.Right(4);
  tail.MakeLower();
  return tail == ".xls";
}

CString WithExtension(const CString& fileName, LPCSTR extension) {
  int dot = -1;
  for (int i = 0; i < fileName.GetLength(); i += CharBytes(fileName, i)) {
    char c = fileName[i];
    if (c == '.') dot = i;
    if (c == '\\' || c == '/') dot = -1;
  }
  return (dot < 0 ? fileName : fileName.Left(dot)) + extension;
}

}  // namespace spreadsheet
