/*
 * Creates the gateway and connects it on the port stored in dbset, or -1 without a database or
 * matching row.
 */
#include "app/startup/sms_gateway.h"

#include "app/db_manager.h"
#include "app/page_globals.h"
#include "contact/sms_http_client.h"

void CreateSmsGateway() {
  g_pSmsGateway = new CSmsHttpClient;
  int port = -1;
  if (g_pDb) {
    g_pDb->Query("select * from dbset where 变量名='短信猫端口'");
    if (g_pDb->GetRecordCount() > 0) port = g_pDb->GetFieldInt("值");
  }
  g_nSmsModemPort = port;
  g_pSmsGateway->Connect(port);
}
