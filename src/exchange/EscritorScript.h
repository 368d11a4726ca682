#pragma once

#include <QList>
#include <QPair>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace velmora {

// Writes an exchange script: an empty first line, one statement per line, the line
// "End Of File", every line ended by CR LF, cp1252. The values come already in their
// forms (exchange/ValoresScript.h). The file appears under its name only when fecha()
// completed, so a reader never sees half a script; an existing file is replaced then.
class EscritorScript {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit EscritorScript(const QString& arquivo);
    // Without fecha() nothing is written under the file's name.
    ~EscritorScript();
    EscritorScript(const EscritorScript&) = delete;
    EscritorScript& operator=(const EscritorScript&) = delete;

    // INSERT INTO t (a, b) VALUES (va, vb)
    void insere(const QString& tabela, const QStringList& colunas, const QStringList& valores);
    // DELETE FROM t
    void apagaTudo(const QString& tabela);
    // DELETE FROM t WHERE c=v
    void apagaOnde(const QString& tabela, const QString& coluna, const QString& valor);
    // UPDATE t SET a=va, b=vb WHERE c=v
    void atualiza(const QString& tabela, const QList<QPair<QString, QString>>& pares, const QString& coluna,
                  const QString& valor);
    // One statement as it stands. Throws std::invalid_argument for a text holding a line
    // break, which would split it.
    void comando(const QString& sql);
    int comandos() const { return comandos_; }

    // Writes "End Of File" and puts the file in place. Throws std::runtime_error.
    void fecha();

    static QString textoInsere(const QString& tabela, const QStringList& colunas, const QStringList& valores);
    static QString textoApagaTudo(const QString& tabela);
    static QString textoApagaOnde(const QString& tabela, const QString& coluna, const QString& valor);
    static QString textoAtualiza(const QString& tabela, const QList<QPair<QString, QString>>& pares,
                                 const QString& coluna, const QString& valor);

private:
    void escreve(const QByteArray& bytes);

    QSaveFile arquivo_;
    int comandos_ = 0;
    bool fechado_ = false;
};

} // namespace velmora
