// Resource ids of the progress area (progress.rc).
#pragma once
