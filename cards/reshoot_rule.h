// Whether a member is due a free re-shoot, as the card edit dialog shows it:
// one free re-shoot per year of membership, counted from the issue date.
// (The search strip's quick query counts by its own statement.)
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// The text of a date never entered.
inline constexpr const char* kDateNotEntered = "未填写";

// A date text "y-m-d", or "y/m/d" when it holds no '-'. False for
// "未填写", an empty text or anything else that is no such date.
bool ParseCardDate(const CString& text, int* year, int* month, int* day);

// Never due without an issue date. Without a re-shoot date: due once today
// lies past the first anniversary of the issue. With one: due when this
// year's anniversary of the issue lies after the last re-shoot.
bool FreeReshootDue(const CString& issueDate, const CString& reshootDate, const SYSTEMTIME& today);
