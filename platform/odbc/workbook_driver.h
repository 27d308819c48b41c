// The workbook driver: each sheet of a workbook file is a table whose first
// row holds the column names. The file is the zipped XML workbook format,
// whatever its name's extension; the driver loads it whole when a
// connection opens and writes it whole (every sheet, cell values only) when
// a connection that changed something closes.
//
// Connection text: DRIVER={<kDriverName>}; DBQ=<file>; CREATE_DB=<file>
// (create the file when it is missing); FIRSTROWHASNAMES=1; READONLY=0|1.
//
// Statements, and no others (anything else fails with a diagnostic):
//   SELECT * FROM [sheet$A1:IV65536]
//   DROP TABLE [sheet$A1:IV65536]                      empties the sheet
//   CREATE TABLE [sheet] ([f] char(255), ...)          also [sheet$A1:IV65536]
//   INSERT INTO [sheet$A1:IVn] ([f], ...) VALUES ('v', ...)
//   UPDATE [sheet] SET [f]='v', ... WHERE ([f]='v' AND ...)
// In a literal '' stands for one quote, in a bracketed name ]] for one ].
// A table has at most 256 columns and 65,536 rows (its header included);
// a cell holds at most 32,767 characters.
//
// A connection on which a statement failed writes nothing when it closes:
// the file stays as it was, and if the connection had changed something,
// closing it fails with a message saying so.
#pragma once

#include <memory>

#include "platform/odbc/odbc_internal.h"

namespace platform::odbc::workbook {

// The name under which the driver is installed.
inline constexpr char kDriverName[] = "TAMS Excel Workbook Driver";

std::unique_ptr<DriverConnection> Connect(const ConnectAttributes& attributes, Diagnostic* error);

}  // namespace platform::odbc::workbook
