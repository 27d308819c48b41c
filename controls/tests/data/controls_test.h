// Resource ids of the custom controls' own test resources.
#pragma once

#define IDR_TEST_TINY_PNG 901
#define IDR_TEST_NOT_IMAGE 902
