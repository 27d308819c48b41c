// Ids of the test resources embedded in the resources tests.
#define IDS_HELLO 101
#define IDS_SECOND 102
#define IDS_FAR 1000
#define IDB_TINY 201
#define IDR_NOTE 301
#define IDR_DATA 302
#define IDR_BASE 400
#define IDR_SHIFTED (IDR_BASE + 5)
