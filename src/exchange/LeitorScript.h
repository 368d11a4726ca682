#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora {

class DbError;
class Transaction;

// A script that is refused whole: nothing of it may run. linha is the line number in
// the file (1 is the empty first line), 0 when the fault is the file's.
class ErroScript : public std::runtime_error {
public:
    ErroScript(const QString& mensagem, int linha);
    QString mensagem() const { return mensagem_; }
    int linha() const { return linha_; }

private:
    QString mensagem_;
    int linha_;
};

// One statement of a script, its values taken out of the text: the statement runs
// with them bound as parameters, never pasted into the SQL.
struct ComandoScript {
    enum Tipo { Insere, ApagaTudo, ApagaOnde, Atualiza };
    Tipo tipo = Insere;
    int linha = 0;  // line number in the file
    QString texto;  // the line as the file holds it
    QString tabela; // upper case
    QString sql;    // with :P1, :P2... in place of the values
    // In parameter order: an integer (qint64), an amount (Money), a text; a null
    // QVariant is NULL.
    QVariantList valores;
};

// Reads an exchange script. The file is read as a whole and every line checked before
// anything runs: the first line is skipped whatever it holds; the last line must be
// "End Of File" (a script cut short would delete tables without refilling them); an
// "End Of File" line elsewhere is skipped; every other line must be one of
//   INSERT INTO t (c1, c2) VALUES (v1, v2)
//   DELETE FROM t
//   DELETE FROM t WHERE c=v
//   UPDATE t SET c1=v1, c2=v2 WHERE c=v
// on a table of the caller's list, with values that are numbers, NULL or quoted texts.
// The line is read as the receiving database always read it: every double quote
// removed, a single-quoted text is a literal, two single quotes inside it stand for a
// double quote.
class LeitorScript {
public:
    // Throws ErroScript.
    static std::vector<ComandoScript> le(const QByteArray& bytes, const QStringList& tabelasPermitidas,
                                         const QString& nomeArquivo = {});
    // Throws ErroScript, also when the file cannot be read.
    static std::vector<ComandoScript> leArquivo(const QString& arquivo, const QStringList& tabelasPermitidas);
    // One statement line. Throws ErroScript.
    static ComandoScript interpreta(const QString& linha, int numero, const QStringList& tabelasPermitidas);
};

// Runs statements on a transaction, each prepared once per distinct SQL text. The
// transaction is the caller's: it decides when to commit.
class ExecutorScript {
public:
    explicit ExecutorScript(Transaction& tr);
    ~ExecutorScript();

    // aoFalhar decides after a failed statement: true goes on with the next one, false
    // stops. Without aoFalhar the first failure is thrown. Returns the number of
    // statements that ran without error.
    using AoFalhar = std::function<bool(const ComandoScript&, const DbError&)>;
    int executa(const std::vector<ComandoScript>& comandos, const AoFalhar& aoFalhar = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velmora
