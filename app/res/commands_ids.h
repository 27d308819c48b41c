// Commands of the pages' right-button menus that several areas share: the
// same command id means the same action on every list that offers it.
#pragma once

#define ID_LIST_DELETE_SELECTED 32771
#define ID_LIST_NEW_RECORD 32772
#define ID_LIST_ADD_TO_PRINT 32773
#define ID_LIST_ADD 32794
#define ID_LIST_EDIT 32797
#define ID_LIST_REMOVE_SELECTED 32809
#define ID_LIST_ADD_TO_SMS 32819
