// Creates the SMS gateway object of the run (g_pSmsGateway) and reads the
// modem port setting (g_nSmsModemPort); start-up calls it once.
#pragma once

void CreateSmsGateway();
