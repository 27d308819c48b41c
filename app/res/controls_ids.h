// Resource ids of the controls area (controls.rc).
#pragma once
