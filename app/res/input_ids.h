// Resource ids of the input area (input.rc).
#pragma once
