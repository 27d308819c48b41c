// Resource ids of the startup area (startup.rc).
#pragma once
