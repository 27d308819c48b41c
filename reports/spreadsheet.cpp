// CSpreadSheet: construction and destruction, reading rows, columns and
// cells, and column letters.
#include "reports/spreadsheet.h"

#include "controls/list_helpers.h"
#include "platform/afx/afx_db.h"
#include "reports/spreadsheet_internal.h"

using namespace spreadsheet;

namespace {

// Column letters: A is 1, Z 26, AA 27.
constexpr int kLetterBase = 'A' - 1;
constexpr int kLettersInAlphabet = 26;

}  // namespace

// The file name alone decides how the second argument is read. Open comes last because it needs
// the separator and, for a workbook, the sheet name, connect text and database object set here.
CSpreadSheet::CSpreadSheet(LPCSTR fileName, LPCSTR sheetOrSeparator, bool backup)
    : m_backup(backup), m_fileName(fileName ? fileName : "") {
  m_workbook = NamesWorkbook(m_fileName);
  if (m_workbook) {
    m_sheetName = sheetOrSeparator ? sheetOrSeparator : "";
    m_separator = kWorkbookSeparator;
    m_driverName = FindExcelDriverName();
    m_connectText.Format("DRIVER={%s};DSN='';FIRSTROWHASNAMES=1;READONLY=FALSE;CREATE_DB=\"%s\";DBQ=%s",
                         m_driverName.GetString(), m_fileName.GetString(), m_fileName.GetString());
    m_database = new CDatabase;
  } else {
    m_separator = sheetOrSeparator ? sheetOrSeparator : "";
  }
  // The backup is made only from a table that loaded, before the caller can change anything.
  if (Open() && m_backup && m_hasHeader) MakeBackup();
  m_currentRow = 1;
}

// The recordset goes before the database whose connection it uses. Nothing is committed here, so
// changes of a transaction still open are lost.
CSpreadSheet::~CSpreadSheet() {
  delete m_recordset;
  if (m_database) {
    CloseDatabaseQuietly();
    delete m_database;
  }
}

// Returns false so that a caller can fail in one statement; a later message replaces an earlier
// one.
bool CSpreadSheet::Fail(LPCSTR message) {
  m_lastError = message;
  return false;
}

bool CSpreadSheet::ReadRow(CStringArray& fields, int row) {
  if (row < 0) return Fail(kNegativeRow);
  // Row 0 continues from the current row, so repeated calls walk the table: after the last of 5
  // rows the current row is 6, and the next call returns false.
  if (row != 0) m_currentRow = row;
  if (m_currentRow > m_rowCount) return Fail(kRowBeyondTable);
  SplitLine(m_lines[m_currentRow - 1], m_separator, fields);
  m_rowFields.Copy(fields);
  ++m_currentRow;
  return true;
}

bool CSpreadSheet::ReadColumn(CStringArray& values, int column) {
  if (column <= 0) return Fail(kColumnZero);
  values.RemoveAll();
  // ReadRow moves the current row with each call, so the caller's position is kept here and put
  // back on both ways out.
  const int current = m_currentRow;
  CStringArray fields;
  for (int row = 1; row <= m_rowCount; ++row) {
    if (!ReadRow(fields, row)) {
      m_currentRow = current;
      return Fail(kErrorReadingRow);
    }
    // A column beyond a row's end is no error: column 3 of a two-field row adds an empty text,
    // keeping one value per row.
    values.Add(column <= fields.GetSize() ? fields[column - 1] : CString());
  }
  m_currentRow = current;
  return true;
}

bool CSpreadSheet::ReadColumn(CStringArray& values, LPCSTR column, bool letters) {
  int index = ColumnIndex(column, letters);
  // On index 0 the message ColumnIndex left stays in place.
  return index > 0 && ReadColumn(values, index);
}

bool CSpreadSheet::ReadCell(CString& text, int column, int row) {
  if (column <= 0) return Fail(kColumnZero);
  text.Empty();
  const int current = m_currentRow;
  CStringArray fields;
  bool read = ReadRow(fields, row);
  // Restored before the result is looked at, since ReadRow can move the current row even when it
  // fails.
  m_currentRow = current;
  if (!read) return Fail(kErrorReadingRow);
  if (column > fields.GetSize()) return false;
  text = fields[column - 1];
  return true;
}

bool CSpreadSheet::ReadCell(CString& text, LPCSTR column, bool letters, int row) {
  int index = ColumnIndex(column, letters);
  return index > 0 && ReadCell(text, index, row);
}

int CSpreadSheet::ColumnIndex(LPCSTR column, bool letters) {
  CString text = column ? column : "";
  if (letters) {
    text.MakeUpper();
    // One or two letters are accepted, so the highest column is ZZ, 702; an empty text is refused.
    bool allLetters = !text.IsEmpty() && text.GetLength() <= 2;
    for (int i = 0; i < text.GetLength(); ++i) allLetters = allLetters && text[i] >= 'A' && text[i] <= 'Z';
    if (allLetters) {
      if (text.GetLength() == 1) return text[0] - kLetterBase;
      // The first letter counts whole alphabets: "AB" is 1 * 26 + 2 = 28.
      return (text[0] - kLetterBase) * kLettersInAlphabet + (text[1] - kLetterBase);
    }
  } else {
    // Names must match exactly, case included, and the first match wins where a text file's header
    // repeats a name.
    for (INT_PTR i = 0; i < m_headerFields.GetSize(); ++i)
      if (m_headerFields[i] == text) return static_cast<int>(i) + 1;
  }
  Fail(kInvalidColumn);
  return 0;
}
