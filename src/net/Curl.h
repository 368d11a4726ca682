#pragma once

#include <atomic>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace velmora {

// libcurl's global set-up, once per process and safe to call from any thread.
void inicializaCurl();

struct LiberaCurl {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// CURLM and CURL are both void here: a deleter of its own.
struct LiberaCurlMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
using CurlEasy = std::unique_ptr<CURL, LiberaCurl>;
using CurlUrl = std::unique_ptr<CURLU, LiberaCurl>;
using CurlMulti = std::unique_ptr<CURLM, LiberaCurlMulti>;

// Lets another thread stop a network operation at once, whatever it is waiting for
// (the name look-up, the connection, the server's answer): the operation names the
// libcurl handle it waits on, and pede() wakes it.
class CancelamentoRede {
public:
    // From any thread; the operation ends with CURLE_ABORTED_BY_CALLBACK.
    void pede();
    bool pedido() const { return pedido_.load(); }
    // For the operation: the handle it is about to wait on, or nullptr when it is done
    // with it. False when the stop was already asked for.
    bool espera(CURLM* multi);

private:
    std::atomic<bool> pedido_{false};
    std::mutex m_;
    CURLM* multi_ = nullptr;
};

} // namespace velmora
