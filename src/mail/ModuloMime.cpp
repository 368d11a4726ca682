#include "mail/ModuloMime.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>
#include <mutex>
#include <stdexcept>

namespace velmora {

namespace {

constexpr char kModulo[] = "libvelmora_mime.so";

ApiMime abre() {
    QStringList pastas;
    if (QCoreApplication::instance()) pastas << QCoreApplication::applicationDirPath();
    pastas << QStringLiteral(VELMORA_MODULOS_DIR);
    QString erro;
    for (const QString& pasta : pastas) {
        const QString caminho = pasta + u'/' + QLatin1String(kModulo);
        if (!QFile::exists(caminho)) continue;
        void* h = ::dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            erro = QString::fromLocal8Bit(::dlerror());
            continue;
        }
        ApiMime api{reinterpret_cast<decltype(ApiMime::monta)>(::dlsym(h, "velmora_mime_monta")),
                    reinterpret_cast<decltype(ApiMime::le)>(::dlsym(h, "velmora_mime_le")),
                    reinterpret_cast<decltype(ApiMime::id)>(::dlsym(h, "velmora_mime_id"))};
        if (api.monta && api.le && api.id) return api;
        erro = caminho;
    }
    throw std::runtime_error(
        QStringLiteral("Não foi possível carregar o módulo de mensagens de e-mail (%1). %2")
            .arg(QLatin1String(kModulo), erro)
            .toStdString());
}

} // namespace

const ApiMime& ModuloMime() {
    static ApiMime api;
    static std::once_flag uma;
    std::call_once(uma, [] { api = abre(); });
    return api;
}

} // namespace velmora
