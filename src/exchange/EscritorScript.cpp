/*
 * Composes SQL lines and writes them through a QSaveFile, which holds the output in a temporary
 * file until it is committed. The static functions only build text; the statement methods pass
 * that text to comando(), which checks, encodes, writes and counts it. fecha() must come last,
 * because without it the destructor discards the output.
 */
#include "exchange/EscritorScript.h"

#include "core/Cp1252.h"

#include <stdexcept>

namespace velmora {

EscritorScript::EscritorScript(const QString& arquivo) : arquivo_(arquivo) {
    if (!arquivo_.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                                     .arg(arquivo, arquivo_.errorString())
                                     .toStdString());
    // LeitorScript skips the first line whatever it holds, so without this one the first statement
    // would be lost.
    escreve("\r\n");
}

EscritorScript::~EscritorScript() {
    if (!fechado_) arquivo_.cancelWriting();
}

void EscritorScript::escreve(const QByteArray& bytes) {
    // A short write counts as a failure too, not only the -1 of an error.
    if (arquivo_.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(arquivo_.fileName(), arquivo_.errorString())
                                     .toStdString());
}

QString EscritorScript::textoInsere(const QString& tabela, const QStringList& colunas,
                                    const QStringList& valores) {
    if (colunas.size() != valores.size())
        throw std::invalid_argument("INSERT com número de valores diferente do de colunas");
    // One arg() call with all three texts fills the marks in a single pass, so a "%1" inside a
    // value stays as it is; chained calls would replace it.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

QString EscritorScript::textoApagaTudo(const QString& tabela) {
    return QStringLiteral("DELETE FROM ") + tabela;
}

QString EscritorScript::textoApagaOnde(const QString& tabela, const QString& coluna, const QString& valor) {
    return QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(tabela, coluna, valor);
}

QString EscritorScript::textoAtualiza(const QString& tabela, const QList<QPair<QString, QString>>& pares,
                                      const QString& coluna, const QString& valor) {
    // The pairs (A, 1) and (B, 'x') become "A=1, B='x'".
    QStringList sets;
    for (const auto& [c, v] : pares)
        sets << c + u'=' + v;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3=%4")
        .arg(tabela, sets.join(QStringLiteral(", ")), coluna, valor);
}

void EscritorScript::insere(const QString& tabela, const QStringList& colunas, const QStringList& valores) {
    comando(textoInsere(tabela, colunas, valores));
}

void EscritorScript::apagaTudo(const QString& tabela) {
    comando(textoApagaTudo(tabela));
}

void EscritorScript::apagaOnde(const QString& tabela, const QString& coluna, const QString& valor) {
    comando(textoApagaOnde(tabela, coluna, valor));
}

void EscritorScript::atualiza(const QString& tabela, const QList<QPair<QString, QString>>& pares,
                              const QString& coluna, const QString& valor) {
    comando(textoAtualiza(tabela, pares, coluna, valor));
}

void EscritorScript::comando(const QString& sql) {
    // Tested before any byte goes out, so a refused statement leaves both the file and the count
    // as they were.
    if (sql.contains(u'\n') || sql.contains(u'\r'))
        throw std::invalid_argument("comando de script com quebra de linha");
    QByteArray linha = Cp1252::encode(sql);
    linha += "\r\n";
    escreve(linha);
    ++comandos_;
}

void EscritorScript::fecha() {
    escreve("End Of File\r\n");
    if (!arquivo_.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(arquivo_.fileName(), arquivo_.errorString())
                                     .toStdString());
    // Set only after a successful commit; after a failed one the destructor still cancels.
    fechado_ = true;
}

} // namespace velmora
