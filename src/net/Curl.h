#pragma once

#include <curl/curl.h>
#include <memory>

namespace velmora {

// The functions of libcurl the program uses. The library is loaded when the network
// is first used, not at program start: it and the libraries it brings take a good
// share of a start, and most sessions never reach the network.
struct ApiCurl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) libera;
};

// Loads libcurl and runs its global set-up, once per process and safe to call from
// any thread. Throws ErroRede when the library cannot be loaded.
const ApiCurl& curl();

// The same, for callers that only need the set-up done.
void inicializaCurl();

struct LiberaCurl {
    void operator()(CURL* h) const { curl().easy_cleanup(h); }
    void operator()(CURLU* u) const { curl().url_cleanup(u); }
};
using CurlEasy = std::unique_ptr<CURL, LiberaCurl>;
using CurlUrl = std::unique_ptr<CURLU, LiberaCurl>;

} // namespace velmora
