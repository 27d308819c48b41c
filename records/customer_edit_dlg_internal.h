// What the files of the customer-record edit dialog share.
//
// Where the code lives:
//   customer_edit_dlg.cpp    initialisation, loading a record, the money
//                            and later-payment fields, dates and birthdays,
//                            the card reader, the grid's rows and menu, and
//                            the hand-over to the save
//   customer_edit_lists.cpp  the line editor behind the grid's add and edit,
//                            the costume list's menu and commands, and the
//                            wedding costume's picker
//   customer_save.cpp        the checks and the writing of the record
#pragma once

namespace editlist {

constexpr const char* kNotEntered = "未填写";
constexpr int kGridRowHeight = 22;
constexpr int kMaxGridRows = 90;
constexpr int kMaxCostumeRows = 20;
// Both right-button menus show the first pop-up of their resource.
constexpr int kMenuPopup = 0;

}  // namespace editlist
