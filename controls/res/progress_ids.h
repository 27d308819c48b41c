// Resource ids of the progress area (progress.rc).
#pragma once

// The progress window of long operations.
#define IDD_RUNING 154
#define IDC_RUNING_STATUS 1066
#define IDC_RUNING_PROGRESS 1073
