/*
 * Turns a cp1252 translation file into one table of original to translated text and answers Qt's
 * lookups from it. instala loads the table first and installs the translator only when that
 * succeeds, so a failed load leaves the application's translators as they were.
 */
#include "ui/TraducaoComponentes.h"

#include "core/Cp1252.h"

#include <QCoreApplication>
#include <QFile>

namespace velmora {

bool TraducaoComponentes::carrega(const QString& arquivoTrad) {
    textos_.clear();
    if (!QFile::exists(arquivoTrad)) return false;
    QStringList linhas;
    try {
        linhas = Cp1252::readLines(arquivoTrad);
    } catch (...) {
        return false;
    }
    QList<QHash<QString, QString>> idiomas;
    for (const QString& bruta : linhas) {
        const QString linha = bruta.trimmed();
        if (linha.isEmpty() || linha.startsWith(';')) continue;
        if (linha.startsWith('[') && linha.endsWith(']')) {
            idiomas.append(QHash<QString, QString>());
            continue;
        }
        // Only the first "=" splits, so "a=b=c" maps "a" to "b=c"; lines without a key or ahead of
        // the first section are skipped.
        const int igual = static_cast<int>(linha.indexOf('='));
        if (igual <= 0 || idiomas.isEmpty()) continue;
        idiomas.last().insert(linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    if (idiomas.isEmpty()) return false;
    textos_ = idiomas.size() > 1 ? idiomas[1] : idiomas.last();
    return true;
}

QString TraducaoComponentes::translate(const char*, const char* sourceText, const char*, int) const {
    // An unknown text gives a null string, which makes Qt ask the next translator.
    return textos_.value(QString::fromUtf8(sourceText));
}

void TraducaoComponentes::instala(const QString& arquivoTrad) {
    auto* arquivo = new TraducaoComponentes;
    arquivo->setParent(QCoreApplication::instance());
    if (arquivo->carrega(arquivoTrad))
        QCoreApplication::installTranslator(arquivo);
    else
        delete arquivo;
}

} // namespace velmora
