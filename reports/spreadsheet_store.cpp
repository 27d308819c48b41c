// CSpreadSheet's files: loading the table from a workbook sheet or a text
// file, writing it back (Commit), and the backup made at construction.
//
// A workbook sheet is written by dropping it and inserting every row
// again on one connection; the driver writes the file only when that
// connection closes after every statement succeeded, so a Commit that
// fails part-way leaves the file as it was. A text file is written beside
// itself and renamed over the old one, with the same effect.
#include "platform/afx/afx_db.h"
#include "platform/afx/afx_stdiofile.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/thread.h"
#include "reports/spreadsheet.h"
#include "reports/spreadsheet_internal.h"

using namespace spreadsheet;

namespace {

// Every column of a sheet is made as text of this width.
constexpr char kColumnType[] = " char(255)";
// The line end written after every row of a text file.
constexpr char kLineEnd[] = "\r\n";

}  // namespace

CString CSpreadSheet::SheetRange() const { return BracketName(m_sheetName + kWholeSheetRange); }

bool CSpreadSheet::OpenDatabase() {
  try {
    m_database->OpenEx(m_connectText, CDatabase::noOdbcDialog);
  } catch (CDBException* e) {
    m_lastError = e->m_strError;
    e->Delete();
    return false;
  }
  return true;
}

void CSpreadSheet::CloseDatabaseQuietly() {
  try {
    m_database->Close();
  } catch (CDBException* e) {
    e->Delete();
  }
}

bool CSpreadSheet::Open() {
  ClearTable();
  bool ok = m_workbook ? OpenWorkbook() : OpenTextFile();
  m_currentRow = 1;
  return ok;
}

bool CSpreadSheet::OpenWorkbook() {
  if (!OpenDatabase()) return false;
  m_recordset = new CRecordset(m_database);
  m_sql.Format("SELECT * FROM %s", SheetRange().GetString());
  try {
    m_recordset->Open(CRecordset::forwardOnly, m_sql, CRecordset::readOnly);
  } catch (CDBException* e) {
    m_lastError = e->m_strError;
    e->Delete();
    delete m_recordset;
    m_recordset = nullptr;
    CloseDatabaseQuietly();
    m_hasHeader = false;
    return false;
  }
  bool ok = true;
  try {
    m_columnCount = m_recordset->GetODBCFieldCount();
    if (m_columnCount > 0) {
      CODBCFieldInfo info;
      for (short i = 0; i < m_columnCount; ++i) {
        m_recordset->GetODBCFieldInfo(i, info);
        m_headerFields.Add(info.m_strName);
      }
      m_lines.Add(JoinFields(m_headerFields, m_separator));
      m_rowCount = 1;
      m_hasHeader = true;
      CStringArray fields;
      CString value;
      for (; !m_recordset->IsEOF(); m_recordset->MoveNext()) {
        fields.RemoveAll();
        for (short i = 0; i < m_columnCount; ++i) {
          m_recordset->GetFieldValue(i, value);
          fields.Add(value);
        }
        m_lines.Add(JoinFields(fields, m_separator));
        ++m_rowCount;
      }
    }
  } catch (CDBException* e) {
    e->Delete();
    ok = Fail(kErrorReadingRow);
  }
  m_recordset->Close();
  delete m_recordset;
  m_recordset = nullptr;
  CloseDatabaseQuietly();
  return ok;
}

bool CSpreadSheet::OpenTextFile() {
  CStdioFile file;
  if (!file.Open(m_fileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return Fail(kOpeningFile);
  try {
    CString line;
    while (file.ReadString(line)) {
      // Lines end in CR LF as this class writes them, or in LF alone.
      if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r') line.Delete(line.GetLength() - 1, 1);
      m_lines.Add(line);
    }
  } catch (CFileException* e) {
    e->Delete();
    ClearTable();
    return Fail(kErrorReadingRow);
  }
  m_rowCount = static_cast<int>(m_lines.GetSize());
  CStringArray fields;
  for (int i = 0; i < m_rowCount; ++i) {
    SplitLine(m_lines[i], m_separator, fields);
    if (i == 0) m_headerFields.Copy(fields);
    if (fields.GetSize() > m_columnCount) m_columnCount = static_cast<int>(fields.GetSize());
  }
  m_hasHeader = m_columnCount > 0;
  return true;
}

bool CSpreadSheet::Commit() {
  if (!(m_workbook ? CommitWorkbook() : CommitTextFile())) return false;
  m_inTransaction = false;
  return true;
}

bool CSpreadSheet::CommitWorkbook() {
  if (!OpenDatabase()) return false;
  bool created = false;
  try {
    if (m_hasHeader) {
      m_sql.Format("DROP TABLE %s", SheetRange().GetString());
      m_database->ExecuteSQL(m_sql);
    }
    if (m_headerFields.GetSize() > 0) {
      // The sheet made again over its range, or made new.
      m_sql = "CREATE TABLE " + (m_hasHeader ? SheetRange() : BracketName(m_sheetName)) + " (";
      CString columns;
      for (INT_PTR i = 0; i < m_headerFields.GetSize(); ++i) {
        if (i > 0) {
          m_sql += ", ";
          columns += ", ";
        }
        m_sql += BracketName(m_headerFields[i]) + kColumnType;
        columns += BracketName(m_headerFields[i]);
      }
      m_sql += ")";
      m_database->ExecuteSQL(m_sql);
      created = true;
      CStringArray fields;
      for (int a = 1; a < m_rowCount; ++a) {
        SplitLine(m_lines[a], m_separator, fields);
        // A row shorter than the header gets empty cells for the rest.
        while (fields.GetSize() < m_headerFields.GetSize()) fields.Add(CString());
        CString range;
        range.Format("$A1:IV%d", a);
        m_sql.Format("INSERT INTO %s (%s) VALUES (", BracketName(m_sheetName + range).GetString(), columns.GetString());
        for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
          if (i > 0) m_sql += ", ";
          m_sql += "'" + QuotedValue(fields[i]) + "'";
        }
        m_sql += ")";
        m_database->ExecuteSQL(m_sql);
      }
    }
    m_database->Close();  // the driver writes the file now
  } catch (CDBException* e) {
    m_lastError = e->m_strError;
    e->Delete();
    CloseDatabaseQuietly();
    return false;
  }
  if (created && !m_hasHeader) m_columnCount = static_cast<int>(m_headerFields.GetSize());
  m_hasHeader = created;
  return true;
}

bool CSpreadSheet::CommitTextFile() {
  CString temporary;
  temporary.Format("%s.tmp.%lu", m_fileName.GetString(), static_cast<unsigned long>(GetCurrentProcessId()));
  CStdioFile file;
  if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary))
    return Fail(kWritingFile);
  try {
    for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) {
      file.WriteString(m_lines[i]);
      file.WriteString(kLineEnd);
    }
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
    DeleteFileA(temporary);
    return Fail(kWritingFile);
  }
  if (!MoveFileExA(temporary, m_fileName, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temporary);
    return Fail(kWritingFile);
  }
  return true;
}

bool CSpreadSheet::SheetHoldsTable() {
  if (!OpenDatabase()) return false;
  CRecordset probe(m_database);
  m_sql.Format("SELECT * FROM %s", SheetRange().GetString());
  bool holds = false;
  try {
    probe.Open(CRecordset::forwardOnly, m_sql, CRecordset::readOnly);
    holds = probe.GetODBCFieldCount() > 0;
    probe.Close();
  } catch (CDBException* e) {
    e->Delete();  // no such sheet
  }
  CloseDatabaseQuietly();
  return holds;
}

void CSpreadSheet::MakeBackup() {
  bool ok;
  if (m_workbook) {
    const CString sheet = m_sheetName;
    m_sheetName = kBackupSheet;
    // A backup sheet left by an earlier opening is made again.
    m_hasHeader = SheetHoldsTable();
    ok = Commit();
    m_sheetName = sheet;
    m_hasHeader = true;
  } else {
    const CString file = m_fileName;
    m_fileName.Format(kBackupFileFormat, file.GetString());
    ok = Commit();
    m_fileName = file;
  }
  if (!ok) m_backup = false;
}
