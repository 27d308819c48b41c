// The driver manager's interface ("ODBC32.dll"): environment, connection and
// statement handles, connecting with a connection text, direct execution,
// result columns, fetching, data as text, diagnostics, disconnecting and
// freeing. Only what the class library's database classes call is here;
// texts are GBK at this interface.
//
// Not here: data sources by name (there are none), prepared statements,
// bound columns and parameters, cursors other than forward-only, catalog
// functions, transactions and asynchronous execution.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

typedef unsigned char SQLCHAR;
typedef int16_t SQLSMALLINT;
typedef uint16_t SQLUSMALLINT;
typedef int32_t SQLINTEGER;
typedef uint32_t SQLUINTEGER;
typedef intptr_t SQLLEN;
typedef uintptr_t SQLULEN;
typedef SQLSMALLINT SQLRETURN;
typedef void* SQLPOINTER;
typedef void* SQLHANDLE;
typedef SQLHANDLE SQLHENV;
typedef SQLHANDLE SQLHDBC;
typedef SQLHANDLE SQLHSTMT;
typedef HWND SQLHWND;
typedef SQLSMALLINT RETCODE;
typedef SQLHENV HENV;
typedef SQLHDBC HDBC;
typedef SQLHSTMT HSTMT;

// Return codes.
#define SQL_SUCCESS 0
#define SQL_SUCCESS_WITH_INFO 1
#define SQL_NO_DATA 100
#define SQL_ERROR (-1)
#define SQL_INVALID_HANDLE (-2)
#define SQL_SUCCEEDED(rc) (((rc) & (~1)) == 0)

// Handle types.
#define SQL_HANDLE_ENV 1
#define SQL_HANDLE_DBC 2
#define SQL_HANDLE_STMT 3
#define SQL_NULL_HANDLE nullptr
#define SQL_NULL_HENV nullptr
#define SQL_NULL_HDBC nullptr
#define SQL_NULL_HSTMT nullptr

// Lengths.
#define SQL_NTS (-3)
#define SQL_NULL_DATA (-1)
#define SQL_NO_TOTAL (-4)
#define SQL_MAX_MESSAGE_LENGTH 512
#define SQL_SQLSTATE_SIZE 5

// Environment attributes.
#define SQL_ATTR_ODBC_VERSION 200
#define SQL_OV_ODBC2 2UL
#define SQL_OV_ODBC3 3UL

// Driver completion: no dialog is ever shown here, whatever is asked.
#define SQL_DRIVER_NOPROMPT 0
#define SQL_DRIVER_COMPLETE 1
#define SQL_DRIVER_PROMPT 2
#define SQL_DRIVER_COMPLETE_REQUIRED 3

// Data types: every column of the workbook driver is text.
#define SQL_CHAR 1
#define SQL_VARCHAR 12
#define SQL_C_CHAR SQL_CHAR
#define SQL_NULLABLE 1

// SQLFreeStmt options.
#define SQL_CLOSE 0
#define SQL_DROP 1
#define SQL_UNBIND 2
#define SQL_RESET_PARAMS 3

SQLRETURN SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle);
SQLRETURN SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle);
SQLRETURN SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER StringLength);

SQLRETURN SQLDriverConnect(SQLHDBC ConnectionHandle, SQLHWND WindowHandle, SQLCHAR* InConnectionString,
                           SQLSMALLINT StringLength1, SQLCHAR* OutConnectionString, SQLSMALLINT BufferLength,
                           SQLSMALLINT* StringLength2Ptr, SQLUSMALLINT DriverCompletion);
SQLRETURN SQLDisconnect(SQLHDBC ConnectionHandle);

SQLRETURN SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength);
SQLRETURN SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount);
SQLRETURN SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR* ColumnName,
                         SQLSMALLINT BufferLength, SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                         SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable);
SQLRETURN SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount);
SQLRETURN SQLFetch(SQLHSTMT StatementHandle);
// Text of a column of the current row (SQL_C_CHAR only). A value longer
// than the buffer comes in pieces: each call returns the next one with
// SQL_SUCCESS_WITH_INFO (state 01004) and the bytes still to come in
// *StrLen_or_IndPtr, the last piece with SQL_SUCCESS, then SQL_NO_DATA.
SQLRETURN SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                     SQLPOINTER TargetValuePtr, SQLLEN BufferLength, SQLLEN* StrLen_or_IndPtr);
SQLRETURN SQLCloseCursor(SQLHSTMT StatementHandle);
SQLRETURN SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option);

// Diagnostic record RecNumber (from 1) of the handle's last call.
SQLRETURN SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
                        SQLINTEGER* NativeErrorPtr, SQLCHAR* MessageText, SQLSMALLINT BufferLength,
                        SQLSMALLINT* TextLengthPtr);
