/*
 * Reads and writes whole files as raw bytes and compares folders through the external diff
 * program, turning failed writes and reported differences into test failures.
 */
#include "support/ArquivosTeste.h"

#include <QFile>
#include <QProcess>

namespace velmora::test {

QByteArray lerArquivo(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

void gravaArquivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too, not only a file that does not open.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "não gravou " << path.toStdString();
}

bool pastasIguais(const QString& a, const QString& b) {
    QProcess p;
    p.start(QStringLiteral("diff"), {QStringLiteral("-r"), a, b});
    p.waitForFinished();
    const QByteArray saida = p.readAllStandardOutput();
    if (!saida.isEmpty()) ADD_FAILURE() << saida.toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace velmora::test
