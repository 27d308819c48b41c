// CSpreadSheet: a table of text cells kept in memory and stored in one of
// two kinds of file: a sheet of a workbook (a file whose name ends in
// ".xls", reached through the database classes and the workbook driver),
// or a delimited text file. It reads rows, columns and cells by number, by
// column name or by column letters; takes new header fields, rows and
// cells; and writes the table to the file at once, or at Commit inside a
// transaction. It also copies a workbook sheet into a text file and back.
//
// Rows and columns count from 1; row 1 is the header row. Each row is kept
// as one line: its fields each in double quotes, joined by the separator
// (the caller's for a text file, ",;.?" for a workbook). Every failure
// returns false (0 for ColumnIndex) and leaves its message in LastError();
// nothing is shown to the user. The files of the class are mapped in
// spreadsheet_internal.h.
#pragma once

#include "platform/afx/afx_coll.h"
#include "platform/base/cstring.h"

class CDatabase;
class CRecordset;

class CSpreadSheet {
 public:
  // A workbook when the name's last four characters are ".xls" in any
  // case (sheetOrSeparator names the sheet), else a text file
  // (sheetOrSeparator is the field separator). Loads the file; with
  // `backup`, a table with a header is first copied: to the sheet
  // "CSpreadSheetBackup", or to the file "<name>.bak". The current row
  // becomes 1. A file that cannot be loaded leaves an empty table and its
  // message in LastError().
  CSpreadSheet(LPCSTR fileName, LPCSTR sheetOrSeparator, bool backup);
  ~CSpreadSheet();
  CSpreadSheet(const CSpreadSheet&) = delete;
  CSpreadSheet& operator=(const CSpreadSheet&) = delete;

  // ---- reading ----

  // The fields of a row (0: the current row), which becomes the current
  // row; the current row then moves on by one.
  bool ReadRow(CStringArray& fields, int row = 0);
  // The field of a column in every row, an empty text where a row is
  // shorter. The current row stays.
  bool ReadColumn(CStringArray& values, int column);
  bool ReadColumn(CStringArray& values, LPCSTR column, bool letters);
  // One cell (row 0: the current row). A row too short gives an empty text
  // and false. The current row stays.
  bool ReadCell(CString& text, int column, int row = 0);
  bool ReadCell(CString& text, LPCSTR column, bool letters, int row = 0);
  // The column (from 1) of a header field, or of column letters ("B" is 2,
  // "AB" 28); 0 when there is none.
  int ColumnIndex(LPCSTR column, bool letters);

  // ---- writing ----

  // Without a header yet the fields become row 1; with `replace` they
  // replace it; else they are appended to it.
  bool AddHeaders(const CStringArray& fields, bool replace = false);
  // Row 0 appends; a row within the table is replaced or has the new row
  // inserted before it; a row beyond the table is reached through rows of
  // empty fields.
  bool AddRow(const CStringArray& fields, int row = 0, bool replace = false);
  // Sets one cell (row 0: the current row), growing the row or building
  // rows up to it.
  bool AddCell(LPCSTR text, int column, int row = 0);
  bool AddCell(LPCSTR text, LPCSTR column, bool letters, int row = 0);
  // Empties the table (and, for a workbook, its sheet).
  bool DeleteSheet();
  // Workbook only: in the rows whose fields equal `conditions` (by the
  // header's positions) the fields take `newValues` (likewise); the table
  // is then loaded again.
  bool UpdateRows(const CStringArray& newValues, const CStringArray& conditions);

  // From BeginTransaction on, AddRow, AddCell, AddHeaders and DeleteSheet
  // change only the table in memory until Commit writes it; Rollback
  // loads the file again.
  void BeginTransaction() { m_inTransaction = true; }
  bool Commit();
  bool Rollback();

  // Copies the table into the file of the same name with the other
  // extension: a workbook into "<name>.csv" with the separator given, a
  // text file into "<name>.xls" with the sheet given. The target must not
  // hold a table yet.
  bool Convert(LPCSTR sheetOrSeparator);

  // ---- state ----

  int RowCount() const { return m_rowCount; }  // the header row included
  int ColumnCount() const { return m_columnCount; }
  int CurrentRow() const { return m_currentRow; }
  const CStringArray& HeaderFields() const { return m_headerFields; }
  bool IsWorkbook() const { return m_workbook; }
  bool InTransaction() const { return m_inTransaction; }
  // For a workbook: the sheet holds a table in the file. For a text file:
  // the table has a header row.
  bool HasHeader() const { return m_hasHeader; }
  // As asked at construction, and cleared when the backup failed.
  bool KeepsBackup() const { return m_backup; }
  const CString& DriverName() const { return m_driverName; }
  const CString& LastError() const { return m_lastError; }

 private:
  // ---- spreadsheet_store.cpp ----
  bool Open();
  bool OpenWorkbook();
  bool OpenTextFile();
  bool CommitWorkbook();
  bool CommitTextFile();
  void MakeBackup();
  bool SheetHoldsTable();
  // Opens the database; false with the driver's message in LastError().
  bool OpenDatabase();
  // Closes the database after a failure, keeping the failure's message.
  void CloseDatabaseQuietly();
  // "[sheet$A1:IV65536]".
  CString SheetRange() const;

  // ---- spreadsheet_edit.cpp ----
  bool CheckDistinct(const CStringArray& fields);
  void ClearTable();
  bool Fail(LPCSTR message);

  // Table state.
  bool m_hasHeader = false;
  bool m_backup;
  bool m_workbook;
  bool m_inTransaction = false;
  int m_currentRow = 1;
  int m_rowCount = 0;
  int m_columnCount = 0;
  CStringArray m_headerFields;
  CStringArray m_rowFields;  // of the last row read
  CStringArray m_lines;      // every row as one line

  // Where the table lives.
  CString m_fileName;
  CString m_sheetName;  // workbook only
  CString m_separator;
  CString m_driverName;
  CString m_connectText;
  CString m_sql;
  CString m_lastError;
  CDatabase* m_database = nullptr;  // workbook only
  CRecordset* m_recordset = nullptr;  // while a sheet is read
};
