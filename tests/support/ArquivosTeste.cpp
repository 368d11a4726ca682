#include "support/ArquivosTeste.h"

#include <QFile>

namespace velmora::test {

QByteArray lerArquivo(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

void gravaArquivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "não gravou " << path.toStdString();
}

} // namespace velmora::test
