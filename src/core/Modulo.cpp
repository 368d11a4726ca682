/*
 * Looks for the module in the program's folder, then in the build's module folder, and settles on
 * the first copy that loads and has the functions asked for. A copy that fails leaves its reason
 * for the final error.
 */
#include "core/Modulo.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <dlfcn.h>
#include <stdexcept>

namespace velmora {

std::vector<void*> AbreModulo(const QString& finalidade, const char* arquivo,
                              std::initializer_list<const char*> funcoes) {
    QStringList pastas;
    // Without an application object the program's folder is unknown, so the build's folder alone
    // is tried.
    if (QCoreApplication::instance()) pastas << QCoreApplication::applicationDirPath();
    pastas << QStringLiteral(VELMORA_MODULOS_DIR);
    QString motivo = QStringLiteral("Arquivo não encontrado em %1.").arg(pastas.join(QLatin1String(", ")));
    for (const QString& pasta : pastas) {
        const QString caminho = pasta + u'/' + QLatin1String(arquivo);
        if (!QFile::exists(caminho)) continue;
        // RTLD_NOW makes an unresolved function fail here, not in a later call.
        void* h = ::dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            motivo = QString::fromLocal8Bit(::dlerror());
            continue;
        }
        std::vector<void*> enderecos;
        for (const char* funcao : funcoes) {
            ::dlerror();
            void* f = ::dlsym(h, funcao);
            if (!f) {
                motivo = QString::fromLocal8Bit(::dlerror());
                break;
            }
            enderecos.push_back(f);
        }
        // The handle stays open on success, because closing it could unmap the functions returned.
        if (enderecos.size() == funcoes.size()) return enderecos;
        ::dlclose(h);
    }
    throw std::runtime_error(QStringLiteral("Não foi possível carregar o módulo de %1 (%2). %3")
                                 .arg(finalidade, QLatin1String(arquivo), motivo)
                                 .toStdString());
}

} // namespace velmora
