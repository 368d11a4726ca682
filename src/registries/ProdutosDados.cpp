/*
 * Reads and writes a product and its two lists of values through tr_, always by the pair REPPRO
 * and CODPRO. Adding and altering write the product row first, then the colour and size rows
 * through gravaGrade. Each takes several statements and nothing is committed here, so the caller
 * must undo the transaction when a call throws halfway.
 */
#include "registries/ProdutosDados.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <stdexcept>

namespace velmora {

namespace {

const QString kTabela = QStringLiteral("TBPRODUTO");

// Serves both as the condition that finds a row and as the first columns of an insert.
Colunas chave(int rep, const QString& codigo) {
    return {{QStringLiteral("REPPRO"), rep}, {QStringLiteral("CODPRO"), codigo}};
}

// Manufacturer 0 or an empty code means no product; the writes stop here before any statement
// runs.
void exigeChave(const char* rotina, int rep, const QString& codigo) {
    if (rep == 0 || codigo.isEmpty())
        throw std::invalid_argument(std::string(rotina) + ": no product loaded");
}

} // namespace

std::optional<Linha> ProdutosDados::le(int rep, const QString& codigo) const {
    if (rep == 0 || codigo.isEmpty()) return std::nullopt;
    return LeLinha(tr_, kTabela, chave(rep, codigo));
}

// The statement must carry both key parameters and give the value in its first column. With no row
// the list is empty.
QStringList ProdutosDados::coluna(const char* sql, int rep, const QString& codigo) const {
    tr_.ensureStarted();
    Query q(tr_, QString::fromLatin1(sql));
    q.setParam("REPPRO", rep);
    q.setParam("CODPRO", codigo);
    q.open();
    QStringList valores;
    for (; !q.eof(); q.next())
        valores << q.field(0).asText();
    return valores;
}

QStringList ProdutosDados::cores(int rep, const QString& codigo) const {
    return coluna("SELECT DESCCOR FROM TBGRADECORPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO", rep, codigo);
}

QStringList ProdutosDados::tamanhos(int rep, const QString& codigo) const {
    return coluna("SELECT DESCGRADE FROM TBGRADETAMPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO", rep, codigo);
}

// Only inserts, so altera must delete the old rows first. Values are cut to 50 characters.
void ProdutosDados::gravaGrade(int rep, const QString& codigo, const QStringList& cores,
                               const QStringList& tamanhos) {
    for (const QString& cor : cores) {
        Colunas v = chave(rep, codigo);
        v.emplace_back(QStringLiteral("DESCCOR"), CortaTexto(cor, 50));
        InsereLinha(tr_, QStringLiteral("TBGRADECORPRO"), v);
    }
    for (const QString& tam : tamanhos) {
        Colunas v = chave(rep, codigo);
        v.emplace_back(QStringLiteral("DESCGRADE"), CortaTexto(tam, 50));
        InsereLinha(tr_, QStringLiteral("TBGRADETAMPRO"), v);
    }
}

void ProdutosDados::inclui(int rep, const QString& codigo, const Colunas& produto, const QStringList& cores,
                           const QStringList& tamanhos) {
    exigeChave("ProdutosDados::inclui", rep, codigo);
    tr_.ensureStarted();
    Colunas v = chave(rep, codigo);
    v.insert(v.end(), produto.begin(), produto.end());
    InsereLinha(tr_, kTabela, v);
    gravaGrade(rep, codigo, cores, tamanhos);
}

void ProdutosDados::altera(int rep, const QString& codigo, const Colunas& produto, const QStringList& cores,
                           const QStringList& tamanhos) {
    exigeChave("ProdutosDados::altera", rep, codigo);
    tr_.ensureStarted();
    AlteraLinha(tr_, kTabela, produto, chave(rep, codigo));
    // The lists are replaced, not compared: with red and blue stored, passing blue and green
    // leaves blue and green, and empty lists leave none.
    for (const char* tabela : {"TBGRADECORPRO", "TBGRADETAMPRO"})
        ApagaLinhas(tr_, QString::fromLatin1(tabela), chave(rep, codigo));
    gravaGrade(rep, codigo, cores, tamanhos);
}

void ProdutosDados::exclui(int rep, const QString& codigo) {
    exigeChave("ProdutosDados::exclui", rep, codigo);
    tr_.ensureStarted();
    // The colours and sizes go with the product (the keys cascade).
    ApagaLinhas(tr_, kTabela, chave(rep, codigo), true);
}

} // namespace velmora
