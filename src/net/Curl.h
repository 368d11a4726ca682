#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <curl/curl.h>
#include <memory>
#include <mutex>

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
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

// Loads libcurl and runs its global set-up, once per process and safe to call from
// any thread. Throws ErroRede when the library cannot be loaded.
const ApiCurl& curl();

// The same, for callers that only need the set-up done.
void inicializaCurl();

// "esquema://host:porta/" put together by libcurl's parser, so that a server name
// cannot bring a path, a user or options of its own; empty when libcurl refuses it.
QByteArray UrlServidor(const char* esquema, const QString& servidor, int porta);

// Whether a text holds a line break or a NUL: a login, password or address with
// one would end a protocol command early and start another.
bool TemQuebraDeLinha(const QString& s);

// What every mail session shares: no signals (the timeouts work on worker threads),
// the connect timeout, the same span as the longest wait for an answer or for data
// that stops coming, and TLS 1.0 or later with the server's certificate always
// verified, against arquivoCa when given (the system's authorities otherwise). SSLv2
// and SSLv3 no longer exist in the TLS library, so every older choice gets that floor.
void ConfiguraSessao(CURL* h, int timeoutMs, const QString& arquivoCa);

// Has libcurl hand its protocol trace to funcao with dados (the sessions read the
// server's answers there).
void AcompanhaProtocolo(CURL* h, curl_debug_callback funcao, void* dados);

// Adds a piece of the protocol trace to what is pending and hands on each line it
// completes, trimmed.
template <class F> void JuntaLinhas(QByteArray& pendente, const char* dados, size_t n, F&& porLinha) {
    pendente.append(dados, static_cast<qsizetype>(n));
    qsizetype fim;
    while ((fim = pendente.indexOf('\n')) >= 0) {
        const QByteArray linha = pendente.left(fim).trimmed();
        pendente.remove(0, fim + 1);
        porLinha(linha);
    }
}

struct LiberaCurl {
    void operator()(CURL* h) const { curl().easy_cleanup(h); }
    void operator()(CURLU* u) const { curl().url_cleanup(u); }
};
// CURLM and CURL are both void here: a deleter of its own.
struct LiberaCurlMulti {
    void operator()(CURLM* m) const { curl().multi_cleanup(m); }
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
