// The check after FormatSql for a statement that may not fit the shared SQL
// buffer: the user is told, and the action stops before anything is written.
#pragma once

// The message of a statement that did not fit.
inline constexpr const char* kMsgStatementTooLong = "SQL语句过长，操作已取消!";

// Takes FormatSql's result. True when the statement fits. Otherwise the
// global manager (when there is one) runs the emptied, marked buffer, so
// that the failure is the last statement's and fails an action's
// transaction, the user gets kMsgStatementTooLong, and the result is false:
//   if (!SqlFits(FormatSql("delete from t where name='%s'", name))) return;
bool SqlFits(bool formatted);
