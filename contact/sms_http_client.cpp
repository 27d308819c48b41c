#include "contact/sms_http_client.h"

CSmsHttpClient::CSmsHttpClient() : m_lock() {}

CSmsHttpClient::~CSmsHttpClient() = default;

CString CSmsHttpClient::Connect(int) { return CString(); }
