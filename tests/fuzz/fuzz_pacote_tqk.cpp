// Any bytes as a TQK package: the unpacker either writes whole members with bare names
// into its folder, or refuses the package and writes nothing; it never crashes.
#include "exchange/PacoteTqk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir raiz;
    const QString pacote = raiz.filePath(QStringLiteral("p.tqk"));
    const QString pasta = raiz.filePath(QStringLiteral("saida"));
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QFile f(pacote);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    bool falhou = false;
    QStringList escritos;
    try {
        escritos = velmora::PacoteTqk::descompacta(pacote, pasta);
    } catch (const velmora::ErroPacote&) {
        falhou = true;
    }
    const QStringList presentes =
        QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (falhou && !presentes.isEmpty()) std::abort();
    for (const QString& n : escritos)
        if (!velmora::PacoteTqk::nomeValido(n)) std::abort();
    // Nothing beside the folder: only the package and the output folder in the root.
    if (QDir(raiz.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() != 2)
        std::abort();
    return 0;
}
