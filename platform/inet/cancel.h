// The end of the exchanges under way, asked from another thread: a process
// that ends does not wait for a server that is slow to answer, or silent.
#pragma once

namespace platform::inet {

// Every exchange under way in the process right now (the end or send of a
// request, waiting for its server) stops at once: its call fails with
// ERROR_INTERNET_OPERATION_CANCELLED, as a request that may have reached
// the server. An exchange begun after the call goes on as usual.
void CancelExchangesUnderWay();

}  // namespace platform::inet
