#include "net/Curl.h"

namespace velmora {

void inicializaCurl() {
    // curl_global_init is not thread-safe in every libcurl version; the network work
    // runs on worker threads.
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CancelamentoRede::pede() {
    std::lock_guard<std::mutex> trava(m_);
    pedido_ = true;
    if (multi_) curl_multi_wakeup(multi_);
}

bool CancelamentoRede::espera(CURLM* multi) {
    std::lock_guard<std::mutex> trava(m_);
    multi_ = multi;
    return !pedido_;
}

} // namespace velmora
