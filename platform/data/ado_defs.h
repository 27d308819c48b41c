// Constants of the data-access objects: the enumerations callers pass and
// read (cursor and lock types, command types, states, field types and
// attributes, ...), the error codes the objects raise, and the class and
// interface identifiers under which they are registered.
#pragma once

#include "platform/com/guid.h"

// The unspecified value is -1 because 0 is a real choice, adOpenForwardOnly.
enum CursorTypeEnum {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum LockTypeEnum {
  adLockUnspecified = -1,
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

// Two names share the value 3, so they cannot be told apart once stored, and a switch that lists
// both does not compile.
enum CursorLocationEnum {
  adUseNone = 1,
  adUseServer = 2,
  adUseClient = 3,
  adUseClientBatch = 3,
};

// The values from 1 up are single bits and travel in the same long as the execute options:
// adCmdTable with adExecuteNoRecords is 0x82. Compare with adCmdUnspecified before masking, since
// -1 has every bit set.
enum CommandTypeEnum {
  adCmdUnspecified = -1,
  adCmdText = 1,
  adCmdTable = 2,
  adCmdStoredProc = 4,
  adCmdUnknown = 8,
  adCmdFile = 256,
  adCmdTableDirect = 512,
};

// These flags use bits that no command type occupies, which lets one argument carry both. A new
// flag has to avoid 1, 2, 4, 8, 0x100 and 0x200.
enum ExecuteOptionEnum {
  adOptionUnspecified = -1,
  adAsyncExecute = 0x10,
  adAsyncFetch = 0x20,
  adAsyncFetchNonBlocking = 0x40,
  adExecuteNoRecords = 0x80,
  adExecuteStream = 0x400,
  adExecuteRecord = 0x800,
};

// Closed is the absence of bits, so it must be tested by equality with 0, not with a mask. A
// connection here reports only closed or open.
enum ObjectStateEnum {
  adStateClosed = 0,
  adStateOpen = 1,
  adStateConnecting = 2,
  adStateExecuting = 4,
  adStateFetching = 8,
};

enum ConnectOptionEnum {
  adConnectUnspecified = -1,
  adAsyncConnect = 16,
};

// These are the numbers callers see, so existing ones must not be renumbered. They are not in
// numeric order, so ranges of them do not mark out families of types.
enum DataTypeEnum {
  adEmpty = 0,
  adTinyInt = 16,
  adSmallInt = 2,
  adInteger = 3,
  adBigInt = 20,
  adUnsignedTinyInt = 17,
  adUnsignedSmallInt = 18,
  adUnsignedInt = 19,
  adUnsignedBigInt = 21,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDecimal = 14,
  adNumeric = 131,
  adBoolean = 11,
  adError = 10,
  adUserDefined = 132,
  adVariant = 12,
  adIDispatch = 9,
  adIUnknown = 13,
  adGUID = 72,
  adDate = 7,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adBSTR = 8,
  adChar = 129,
  adVarChar = 200,
  adLongVarChar = 201,
  adWChar = 130,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adBinary = 128,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

// Apart from the unspecified value these are bits to be combined: an updatable column that accepts
// nulls has 0x4 and 0x20 set, giving 0x24.
enum FieldAttributeEnum {
  adFldUnspecified = -1,
  adFldMayDefer = 0x2,
  adFldUpdatable = 0x4,
  adFldUnknownUpdatable = 0x8,
  adFldFixed = 0x10,
  adFldIsNullable = 0x20,
  adFldMayBeNull = 0x40,
  adFldLong = 0x80,
  adFldRowID = 0x100,
  adFldRowVersion = 0x200,
  adFldCacheDeferred = 0x1000,
  adFldKeyColumn = 0x8000,
};

enum EditModeEnum {
  adEditNone = 0,
  adEditInProgress = 1,
  adEditAdd = 2,
  adEditDelete = 4,
};

enum AffectEnum {
  adAffectCurrent = 1,
  adAffectGroup = 2,
  adAffectAll = 3,
  adAffectAllChapters = 4,
};

enum SearchDirectionEnum {
  adSearchForward = 1,
  adSearchBackward = -1,
};

enum BookmarkEnum {
  adBookmarkCurrent = 0,
  adBookmarkFirst = 1,
  adBookmarkLast = 2,
};

enum FilterGroupEnum {
  adFilterNone = 0,
  adFilterPendingRecords = 1,
  adFilterAffectedRecords = 2,
  adFilterFetchedRecords = 3,
  adFilterConflictingRecords = 5,
};

enum PersistFormatEnum {
  adPersistADTG = 0,
  adPersistXML = 1,
};

enum StringFormatEnum {
  adClipString = 2,
};

// Input and output combine as bits, 1 | 2 = 3. Command execution takes values from the unknown,
// input and input-output directions.
enum ParameterDirectionEnum {
  adParamUnknown = 0,
  adParamInput = 1,
  adParamOutput = 2,
  adParamInputOutput = 3,
  adParamReturnValue = 4,
};

enum ExecuteOptionsForRequery {
  adOptionRequeryDefault = 0,
};

// raw_OpenSchema passes the value to SchemaRows, and a listing that cannot be produced comes back
// as adErrFeatureNotAvailable.
enum SchemaEnum {
  adSchemaProviderSpecific = -1,
  adSchemaColumns = 4,
  adSchemaIndexes = 12,
  adSchemaTables = 20,
  adSchemaPrimaryKeys = 28,
};

enum RecordStatusEnum {
  adRecOK = 0,
  adRecNew = 1,
  adRecModified = 2,
  adRecDeleted = 4,
  adRecUnmodified = 8,
};

// Errors the objects raise themselves (the provider's own failures carry the
// engine's codes, see dberror.h).
constexpr HRESULT adErrInvalidArgument = static_cast<HRESULT>(0x800A0BB9);
// As a literal this exceeds a signed 32-bit integer, hence the cast. The set top bit makes the
// HRESULT negative, so FAILED is true. The low word is the familiar ADO number: 0x0BCD is 3021.
constexpr HRESULT adErrNoCurrentRecord = static_cast<HRESULT>(0x800A0BCD);
constexpr HRESULT adErrIllegalOperation = static_cast<HRESULT>(0x800A0C93);
constexpr HRESULT adErrFeatureNotAvailable = static_cast<HRESULT>(0x800A0CB3);
constexpr HRESULT adErrItemNotFound = static_cast<HRESULT>(0x800A0CC1);
constexpr HRESULT adErrDataConversion = static_cast<HRESULT>(0x800A0D5C);
// Raised when a connection call needs a session and there is none; adErrObjectOpen is its
// opposite, for calls that need the connection closed.
constexpr HRESULT adErrObjectClosed = static_cast<HRESULT>(0x800A0E78);
constexpr HRESULT adErrObjectOpen = static_cast<HRESULT>(0x800A0E79);
constexpr HRESULT adErrProviderNotFound = static_cast<HRESULT>(0x800A0E7A);
// A command raises this when it has no open connection, or when it is given something that is not
// a connection.
constexpr HRESULT adErrInvalidConnection = static_cast<HRESULT>(0x800A0E7D);

// Class identifiers and the program identifiers registered with them.
inline constexpr CLSID CLSID_ADOConnection = platform::com::ParseGuid("00000514-0000-0010-8000-00AA006D2EA4");
// Being constexpr, the identifiers are ready before the registrations run during static
// initialisation. Being inline, they can sit in a header included by several sources and still be
// one object each.
inline constexpr CLSID CLSID_ADORecordset = platform::com::ParseGuid("00000535-0000-0010-8000-00AA006D2EA4");
inline constexpr CLSID CLSID_ADOCommand = platform::com::ParseGuid("00000507-0000-0010-8000-00AA006D2EA4");
inline constexpr CLSID CLSID_ADOParameter = platform::com::ParseGuid("0000050B-0000-0010-8000-00AA006D2EA4");
inline constexpr CLSID CLSID_ADOXCatalog = platform::com::ParseGuid("00000602-0000-0010-8000-00AA006D2EA4");
inline constexpr CLSID CLSID_JROJetEngine = platform::com::ParseGuid("DE88C160-FF2C-11D1-BB6F-00C04FAE22DA");
