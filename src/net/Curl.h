#pragma once

#include <curl/curl.h>
#include <memory>

namespace velmora {

// libcurl's global set-up, once per process and safe to call from any thread.
void inicializaCurl();

struct LiberaCurl {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlEasy = std::unique_ptr<CURL, LiberaCurl>;
using CurlUrl = std::unique_ptr<CURLU, LiberaCurl>;

} // namespace velmora
