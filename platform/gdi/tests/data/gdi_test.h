/* Defines plain integer macros for test IDs, each with a distinct value. */
#define IDI_TEST 101
#define IDC_TEST 102
#define IDB_TEST 103
