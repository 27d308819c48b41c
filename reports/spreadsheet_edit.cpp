// CSpreadSheet's changes: header fields, rows and cells, emptying the
// sheet, updating rows of a workbook, transactions and conversion between
// the two kinds of file. Outside a transaction every change is written at
// once (Commit); a failed write leaves the change in memory and returns
// false.
//
// A workbook's header fields must differ from one another (names compare
// without regard to the case of ASCII letters, as the driver's do), and a
// data row may not be wider than the header.
#include "platform/afx/afx_db.h"
#include "reports/spreadsheet.h"
#include "reports/spreadsheet_internal.h"

using namespace spreadsheet;

void CSpreadSheet::ClearTable() {
  m_lines.RemoveAll();
  m_headerFields.RemoveAll();
  m_rowFields.RemoveAll();
  m_rowCount = 0;
  m_columnCount = 0;
  m_currentRow = 1;
}

namespace {

// The first field equal to an earlier one, or -1.
INT_PTR RepeatedField(const CStringArray& fields) {
  for (INT_PTR i = 1; i < fields.GetSize(); ++i)
    for (INT_PTR j = 0; j < i; ++j)
      if (fields[i].CompareNoCase(fields[j]) == 0) return i;
  return -1;
}

}  // namespace

bool CSpreadSheet::CheckDistinct(const CStringArray& fields) {
  INT_PTR repeated = RepeatedField(fields);
  if (repeated < 0) return true;
  m_lastError.Format(kDuplicateHeader, fields[repeated].GetString());
  return false;
}

bool CSpreadSheet::AddHeaders(const CStringArray& fields, bool replace) {
  CStringArray header;
  if (m_rowCount > 0 && !replace) header.Copy(m_headerFields);
  header.Append(fields);
  if (m_workbook && !CheckDistinct(header)) return false;
  m_headerFields.Copy(header);
  if (m_rowCount == 0) {
    m_lines.Add(JoinFields(header, m_separator));
    m_rowCount = 1;
  } else {
    m_lines[0] = JoinFields(header, m_separator);
  }
  if (header.GetSize() > m_columnCount) m_columnCount = static_cast<int>(header.GetSize());
  if (!m_workbook) m_hasHeader = true;
  if (!m_inTransaction && !Commit()) return Fail(kAddingHeaders);
  return true;
}

bool CSpreadSheet::AddRow(const CStringArray& fields, int row, bool replace) {
  if (row < 0) return Fail(kNegativeRow);
  const int target = row == 0 ? m_rowCount + 1 : row;
  const int width = static_cast<int>(fields.GetSize());
  if (m_workbook) {
    if (target == 1) {
      if (!CheckDistinct(fields)) return false;
      if (width < m_headerFields.GetSize()) return Fail(kHeaderShrinks);
    } else {
      if (m_headerFields.IsEmpty()) return Fail(kNoHeader);
      if (width > m_headerFields.GetSize()) return Fail(kRowTooWide);
    }
  }
  if (width > m_columnCount) m_columnCount = width;
  if (target == 1) {
    m_headerFields.Copy(fields);
    if (!m_workbook) m_hasHeader = true;
  }
  const CString line = JoinFields(fields, m_separator);
  if (target <= m_rowCount) {
    if (replace) {
      m_lines[target - 1] = line;
    } else {
      m_lines.InsertAt(target - 1, line);
      ++m_rowCount;
    }
  } else {
    const int emptyWidth = m_workbook ? static_cast<int>(m_headerFields.GetSize()) : m_columnCount;
    for (; m_rowCount + 1 < target; ++m_rowCount) m_lines.Add(EmptyFieldsLine(emptyWidth, m_workbook, m_separator));
    m_lines.Add(line);
    ++m_rowCount;
  }
  return m_inTransaction || Commit();
}

bool CSpreadSheet::AddCell(LPCSTR text, int column, int row) {
  if (column <= 0) return Fail(kColumnZero);
  if (row < 0) return Fail(kNegativeRow);
  const int target = row == 0 ? m_currentRow : row;
  if (m_workbook) {
    // Row 1 may gain a column, which makes a new header field; a data row
    // stays within the header.
    const INT_PTR header = m_headerFields.GetSize();
    if (target != 1 && header == 0) return Fail(kNoHeader);
    if (column > header + (target == 1 ? 1 : 0)) return Fail(kCellTooFar);
  }
  CStringArray fields;
  if (target <= m_rowCount) {
    SplitLine(m_lines[target - 1], m_separator, fields);
    while (fields.GetSize() < column) fields.Add(CString());
    fields[column - 1] = text ? text : "";
    if (m_workbook && target == 1 && !CheckDistinct(fields)) return false;
    return AddRow(fields, target, true);
  }
  // A new row: the text in its column, empty fields elsewhere.
  const int width = m_workbook ? static_cast<int>(m_headerFields.GetSize()) : m_columnCount;
  fields.SetSize(column > width ? column : width);
  fields[column - 1] = text ? text : "";
  return AddRow(fields, target, false);
}

bool CSpreadSheet::AddCell(LPCSTR text, LPCSTR column, bool letters, int row) {
  int index = ColumnIndex(column, letters);
  return index > 0 && AddCell(text, index, row);
}

bool CSpreadSheet::DeleteSheet() {
  if (m_workbook && !m_inTransaction) {
    if (!OpenDatabase()) return false;
    try {
      m_sql.Format("DROP TABLE %s", SheetRange().GetString());
      m_database->ExecuteSQL(m_sql);
      m_database->Close();
    } catch (CDBException* e) {
      m_lastError = e->m_strError.IsEmpty() ? CString(kDeletingSheet) : e->m_strError;
      e->Delete();
      CloseDatabaseQuietly();
      return false;
    }
    m_hasHeader = false;
  }
  ClearTable();
  if (m_workbook) return true;
  m_hasHeader = false;
  return m_inTransaction || Commit();
}

bool CSpreadSheet::UpdateRows(const CStringArray& newValues, const CStringArray& conditions) {
  if (!m_workbook) return Fail(kTextFileOnly);
  m_sql = "UPDATE " + BracketName(m_sheetName) + " SET ";
  for (INT_PTR i = 0; i < m_headerFields.GetSize() && i < newValues.GetSize(); ++i) {
    if (i > 0) m_sql += ", ";
    m_sql += BracketName(m_headerFields[i]) + "='" + QuotedValue(newValues[i]) + "'";
  }
  m_sql += " WHERE (";
  for (INT_PTR i = 0; i < m_headerFields.GetSize() && i < conditions.GetSize(); ++i) {
    if (i > 0) m_sql += "AND ";
    m_sql += BracketName(m_headerFields[i]) + "='" + QuotedValue(conditions[i]) + "' ";
  }
  m_sql += ")";
  if (!OpenDatabase()) return false;
  try {
    m_database->ExecuteSQL(m_sql);
    m_database->Close();
  } catch (CDBException* e) {
    m_lastError = e->m_strError;
    e->Delete();
    CloseDatabaseQuietly();
    return false;
  }
  return Open();
}

bool CSpreadSheet::Rollback() {
  m_inTransaction = false;
  return Open() || Fail(kRollback);
}

bool CSpreadSheet::Convert(LPCSTR sheetOrSeparator) {
  const CString target = WithExtension(m_fileName, m_workbook ? ".csv" : ".xls");
  CSpreadSheet copy(target, sheetOrSeparator, false);
  if (copy.ColumnCount() > 0) return Fail(kTargetNotEmpty);
  CStringArray header;
  header.Copy(m_headerFields);
  if (!m_workbook && RepeatedField(header) >= 0) {
    // Header fields that repeat cannot name a sheet's columns: the copy
    // numbers them instead.
    for (INT_PTR i = 0; i < header.GetSize(); ++i) header[i].Format("%d", static_cast<int>(i) + 1);
  }
  copy.BeginTransaction();
  bool ok = copy.AddHeaders(header);
  CStringArray fields;
  for (int row = 2; ok && row <= m_rowCount; ++row) {
    SplitLine(m_lines[row - 1], m_separator, fields);
    ok = copy.AddRow(fields);
  }
  ok = ok && copy.Commit();
  if (!ok) m_lastError = copy.LastError();
  return ok;
}
