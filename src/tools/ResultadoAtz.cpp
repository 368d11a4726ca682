/*
 * Handles both ends of a packer run: the arguments become the package and folder names, and the
 * closing result line reaches the disk by write, close and rename within one folder.
 */
#include "tools/ResultadoAtz.h"

#include "core/Auxiliar.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace velmora::tools {

void GeraArquivo(const QString& pastaPrograma, const QString& linha) {
    const QString temp = QDir(pastaPrograma).filePath(QStringLiteral("ATZ.RE_"));
    const QString final = QDir(pastaPrograma).filePath(QStringLiteral("ATZ.RET"));
    QFile::remove(temp);
    // Also needed for the rename below, which on Windows fails when the target exists.
    QFile::remove(final);
    QFile f(temp);
    const QByteArray bytes = linha.toLatin1() + "\r\n";
    // The flush brings out a full disk here, while the error can still be thrown, rather than in
    // close().
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(temp, f.errorString()).toStdString());
    // Windows does not rename a file that is still held open this way.
    f.close();
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(final).constData()) != 0)
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(final, QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
}

ParametrosPacote ParametrosPacote::CarregaParametro(const QStringList& argumentos) {
    ParametrosPacote p;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString valor = SubstituiTexto(argumentos[i], QStringLiteral("*"), QStringLiteral(" "));
        // With the arguments A, B and C the package is A and the folder C. With none, both stay
        // empty and the window asks for them.
        if (i == 0)
            p.pacote = valor;
        else
            p.pasta = valor;
    }
    return p;
}

} // namespace velmora::tools
