// A stored row as a list read it, kept small: for every column of the row
// (shown or not) a 64-bit digest of its text, not the text. A list shows
// some of a row's columns; its delete must still see a change the other
// desk made to any of them (a note in 备注 that the list does not show),
// and name it. The digests let it: in the delete's transaction the stored
// row is read again, and each column whose text no longer gives its digest
// is one the other desk changed.
//
// A list that keeps digests (every page's list filled from its table:
// their loads read every column, whatever the list shows) keeps one per
// row, by the row's ID, from its load; this desk's own writes into such
// rows (the record dialog's save, a card's number or level carried into
// the records, a card's save or points) bring the digests with them, so
// that the delete never asks about this desk's own change. A list without
// digests compares what it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/cstring.h"

class CDbManager;
class CListCtrl;
class RowAsRead;

// The columns of a row set, in its order, shared by the rows read from it.
using RowFields = std::shared_ptr<const std::vector<CString>>;

struct RowDigest {
  RowFields fields;
  std::vector<uint64_t> digests;  // per field
  bool IsEmpty() const { return !fields || digests.empty(); }
  // The index of a column (ASCII letters in any case), -1 when none.
  int Find(const char* field) const;
};

// Whether two names are one column's (ASCII letters in any case).
bool SameColumnName(const char* a, const char* b);
// The digest of one column's text, as the manager reads it (GBK bytes).
uint64_t TextDigest(const CString& text);

// Every column of the manager's current row set; null when none is open.
RowFields RowSetFields(CDbManager* db);
// The digest of the row set's current row over `fields`; `known` (may be
// empty) holds per field the text the caller has read of it already, or
// null for a field to read.
RowDigest DigestCurrentRow(CDbManager* db, const RowFields& fields,
                           const std::vector<const CString*>& known = std::vector<const CString*>());
// Reads "select * from <table> where <key>" (the key built with the quoting
// helper) and digests its row: false, *out left alone, when the statement
// failed or found no row.
bool DigestStoredRow(CDbManager* db, const char* table, const CString& key, RowDigest* out);
// The digest of texts a desk holds of a row (every field of `row`).
RowDigest DigestOfTexts(const RowAsRead& row);

// ---- the digests a list keeps, by the row's ID ----
// Kept per list window, for as long as the window lives; a load that
// empties the list forgets its digests.

void KeepListedDigest(const CListCtrl* list, const CString& id, RowDigest digest);
// The row's digest, null when the list keeps none for it.
const RowDigest* FindListedDigest(const CListCtrl* list, const CString& id);
void ForgetListedDigest(const CListCtrl* list, const CString& id);
void ForgetListedDigests(const CListCtrl* list);
// This desk stored `text` into `field` of every row whose `matchField`
// read `matchText` (as "update .. set field=text where matchField=
// matchText" does): the rows the list keeps follow it.
void NoteListedFieldWritten(const CListCtrl* list, const char* matchField, const CString& matchText,
                            const char* field, const CString& text);
// This desk stored `text` into `field` of the row with that ID: the row's
// digest, when the list keeps one, follows it.
void NoteListedRowWritten(const CListCtrl* list, const CString& id, const char* field, const CString& text);
// The list keeps the row of `table` with that ID (digits) as stored now,
// every column of it (a read of its own: for a write this desk made outside
// of a statement it can digest in its transaction); false, the list's
// digest of it forgotten, when the row could not be read.
bool KeepStoredRowDigest(const CListCtrl* list, const char* table, const CString& id);
// How many list windows keep digests now (a list's digests go with it).
int ListsKeepingDigests();
