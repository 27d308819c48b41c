// Handing the selected rows of a page's list to the order print list, which
// the main panel owns, and showing that list.
#pragma once

class CListCtrl;
struct ColumnDef;

// The selected rows of `list`, whose columns follow `table` (`count`
// entries), go to the print list, which is then shown. Nothing while the
// main panel or its print list does not exist.
void AddSelectionToPrintList(CListCtrl* list, ColumnDef* table, int count);
