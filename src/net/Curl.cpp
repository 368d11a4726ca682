#include "net/Curl.h"

#include <mutex>

namespace velmora {

void inicializaCurl() {
    // curl_global_init is not thread-safe in every libcurl version; the network work
    // runs on worker threads.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace velmora
