/*
 * Loads libcurl at run time into one table of function pointers and builds the helpers of the
 * network sessions on it. The first call of curl() fills the table and runs the global set-up
 * before handing it out, so no handle can be created through it earlier. The helpers build server
 * URLs, set common session options and turn on the protocol trace. CancelamentoRede links a
 * waiting operation to the thread that stops it, through a flag and a handle guarded by one mutex.
 */
#include "net/Curl.h"

#include "net/ErroRede.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <mutex>

namespace velmora {

namespace {

// F is deduced from the table's field, so the symbol gets that field's signature; the compiler
// cannot check that nome matches it. Throwing on a missing symbol keeps null pointers out of the
// table.
template <class F> void carrega(void* lib, const char* nome, F& f) {
    f = reinterpret_cast<F>(::dlsym(lib, nome));
    if (!f) throw ErroRede(QStringLiteral("A biblioteca de rede (libcurl) não tem a função %1.").arg(nome));
}

ApiCurl abre() {
    // The library's name of its ABI: the one the program was built against.
    void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw ErroRede(QStringLiteral("Não foi possível carregar a biblioteca de rede (libcurl)."));
    ApiCurl a{};
    carrega(lib, "curl_global_init", a.global_init);
    carrega(lib, "curl_easy_init", a.easy_init);
    carrega(lib, "curl_easy_setopt", a.easy_setopt);
    carrega(lib, "curl_easy_perform", a.easy_perform);
    carrega(lib, "curl_easy_getinfo", a.easy_getinfo);
    carrega(lib, "curl_easy_cleanup", a.easy_cleanup);
    carrega(lib, "curl_easy_strerror", a.easy_strerror);
    carrega(lib, "curl_url", a.url);
    carrega(lib, "curl_url_set", a.url_set);
    carrega(lib, "curl_url_get", a.url_get);
    carrega(lib, "curl_url_cleanup", a.url_cleanup);
    carrega(lib, "curl_free", a.libera);
    carrega(lib, "curl_slist_append", a.slist_append);
    carrega(lib, "curl_slist_free_all", a.slist_free_all);
    carrega(lib, "curl_multi_init", a.multi_init);
    carrega(lib, "curl_multi_add_handle", a.multi_add_handle);
    carrega(lib, "curl_multi_remove_handle", a.multi_remove_handle);
    carrega(lib, "curl_multi_perform", a.multi_perform);
    carrega(lib, "curl_multi_poll", a.multi_poll);
    carrega(lib, "curl_multi_wakeup", a.multi_wakeup);
    carrega(lib, "curl_multi_info_read", a.multi_info_read);
    carrega(lib, "curl_multi_cleanup", a.multi_cleanup);
    // Not thread-safe in every libcurl version; the network work runs on worker threads.
    a.global_init(CURL_GLOBAL_DEFAULT);
    return a; // the library stays loaded for the process's life
}

} // namespace

const ApiCurl& curl() {
    // A static's initialisation runs once even when threads race for it; a failure
    // leaves it to be tried again at the next use.
    static const ApiCurl api = abre();
    return api;
}

void inicializaCurl() {
    curl();
}

bool TemQuebraDeLinha(const QString& s) {
    // NUL counts as well because these texts reach libcurl as C strings, which end at the first
    // one.
    for (QChar c : s)
        if (c == '\r' || c == '\n' || c == QChar(0)) return true;
    return false;
}

QByteArray UrlServidor(const char* esquema, const QString& servidor, int porta) {
    CurlUrl u(curl().url());
    if (!u) return {};
    QString host = servidor;
    // An IPv6 address needs brackets to keep its colons apart from the port: "::1" with port 110
    // gives "[::1]:110".
    if (host.contains(':') && !host.startsWith('[')) host = '[' + host + ']';
    CURLUcode rc = curl().url_set(u.get(), CURLUPART_SCHEME, esquema, 0);
    if (!rc) rc = curl().url_set(u.get(), CURLUPART_HOST, host.toUtf8().constData(), 0);
    if (!rc) rc = curl().url_set(u.get(), CURLUPART_PORT, QByteArray::number(porta).constData(), 0);
    char* url = nullptr;
    if (!rc) rc = curl().url_get(u.get(), CURLUPART_URL, &url, 0);
    // Copied before the libcurl string is released. After a failed step url is still null, which
    // curl_free accepts.
    const QByteArray saida = rc ? QByteArray() : QByteArray(url);
    curl().libera(url);
    return saida;
}

void ConfiguraSessao(CURL* h, int timeoutMs, const QString& arquivoCa) {
    // These two options take whole seconds, so the span is rounded up: 1500 ms gives 2 and 200 ms
    // gives 1. The minimum of 1 matters because a low-speed time of 0 turns that check off.
    const long segundos = std::max(1L, static_cast<long>(std::ceil(timeoutMs / 1000.0)));
    curl().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl().easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, segundos);
    // Fewer than 1 byte per second over the whole span ends the transfer, so a slow but moving
    // download goes on.
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, segundos);
    curl().easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1));
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!arquivoCa.isEmpty()) curl().easy_setopt(h, CURLOPT_CAINFO, arquivoCa.toLocal8Bit().constData());
}

void AcompanhaProtocolo(CURL* h, curl_debug_callback funcao, void* dados) {
    curl().easy_setopt(h, CURLOPT_DEBUGFUNCTION, funcao);
    curl().easy_setopt(h, CURLOPT_DEBUGDATA, dados);
    // Without the verbose flag libcurl does not call the debug function.
    curl().easy_setopt(h, CURLOPT_VERBOSE, 1L);
}

// Setting the flag and waking under the lock leaves no gap: a stop before espera() makes it return
// false, and one after it finds the handle to wake. Nothing clears the flag, so later operations
// with the same object are stopped too.
void CancelamentoRede::pede() {
    std::lock_guard<std::mutex> trava(m_);
    pedido_ = true;
    if (multi_) curl().multi_wakeup(multi_);
}

bool CancelamentoRede::espera(CURLM* multi) {
    std::lock_guard<std::mutex> trava(m_);
    multi_ = multi;
    return !pedido_;
}

} // namespace velmora
