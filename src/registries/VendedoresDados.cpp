/*
 * Reads and writes a seller together with three sets of child rows, all through the one
 * Transaction held by reference, which must outlive this object. Changing a seller does not
 * compare child rows: it deletes the old ones and inserts those given. The writes start the
 * transaction if needed but do not commit, so when one throws midway, the caller has to undo what
 * was already done.
 */
#include "registries/VendedoresDados.h"

#include "db/Query.h"
#include "db/Transaction.h"

#include <stdexcept>

namespace velmora {

std::optional<Linha> VendedoresDados::le(int codigo) const {
    // Code 0 means no seller, so the table is not queried.
    if (codigo == 0) return std::nullopt;
    return LeLinha(tr_, QStringLiteral("TBVENDEDOR"), QStringLiteral("CODVEND"), codigo);
}

// The CODREP IS NOT NULL filter must stay the same as in apagaFilhos: altera replaces exactly the
// rows read here.
std::vector<Linha> VendedoresDados::fatores(int codigo) const {
    return LinhasDoCodigo(tr_,
                          QStringLiteral("SELECT CODREP, FATCOM FROM TBCOMISSAOVEND WHERE CODVEND=:CODIGO "
                                         "AND CODREP IS NOT NULL ORDER BY CODREP"),
                          codigo);
}

// No ORDER BY, so the row order is not guaranteed; the same goes for metas.
std::vector<Linha> VendedoresDados::grupos(int codigo) const {
    return LinhasDoCodigo(tr_, QStringLiteral("SELECT * FROM TBGRUPOVEND WHERE CODVEND=:CODIGO"), codigo);
}

std::vector<Linha> VendedoresDados::metas(int codigo) const {
    return LinhasDoCodigo(tr_, QStringLiteral("SELECT * FROM TBMETAVENDEDOR WHERE CODVEND=:CODIGO"), codigo);
}

void VendedoresDados::gravaFilhos(int codigo, const Filhos& filhos) {
    const std::pair<const char*, const std::vector<Colunas>*> tabelas[] = {
        {"TBCOMISSAOVEND", &filhos.fatores},
        {"TBGRUPOVEND", &filhos.grupos},
        {"TBMETAVENDEDOR", &filhos.metas}};
    for (const auto& [tabela, linhas] : tabelas) {
        // Each row is copied because CODVEND is appended to it, leaving the caller's lists
        // unchanged. Rows must come without CODVEND: those read by grupos or metas include it, and
        // it would then be there twice.
        for (Colunas linha : *linhas) {
            linha.emplace_back(QStringLiteral("CODVEND"), codigo);
            InsereLinha(tr_, QString::fromLatin1(tabela), linha);
        }
    }
}

void VendedoresDados::apagaFilhos(int codigo) {
    // The factor rows only; the settlements' commission entries have no manufacturer.
    Query d(tr_, QStringLiteral("DELETE FROM TBCOMISSAOVEND WHERE CODVEND=:CODVEND AND CODREP IS NOT NULL"));
    d.setParam(QStringLiteral("CODVEND"), codigo);
    d.exec();
    for (const char* tabela : {"TBGRUPOVEND", "TBMETAVENDEDOR"})
        ApagaLinhas(tr_, QString::fromLatin1(tabela), QStringLiteral("CODVEND"), codigo);
}

int VendedoresDados::inclui(const Colunas& vendedor, const Filhos& filhos) {
    tr_.ensureStarted();
    // The code exists only once IncluiComProximoCodigo passes it to the callback, so the seller
    // and the child rows are written inside it under the same code, the seller first.
    return IncluiComProximoCodigo(tr_, QStringLiteral("TBVENDEDOR"), QStringLiteral("CODVEND"),
                                  [&](int codigo) {
                                      Colunas v = vendedor;
                                      v.emplace_back(QStringLiteral("CODVEND"), codigo);
                                      InsereLinha(tr_, QStringLiteral("TBVENDEDOR"), v);
                                      gravaFilhos(codigo, filhos);
                                  });
}

void VendedoresDados::altera(int codigo, const Colunas& vendedor, const Filhos& filhos) {
    if (codigo == 0) throw std::invalid_argument("VendedoresDados::altera: no seller loaded");
    tr_.ensureStarted();
    // A seller deleted meanwhile by another workstation gets no child rows.
    AlteraLinha(tr_, QStringLiteral("TBVENDEDOR"), vendedor, QStringLiteral("CODVEND"), codigo);
    // Old children go before the new ones are written; in the reverse order the delete would take
    // the new rows too.
    apagaFilhos(codigo);
    gravaFilhos(codigo, filhos);
}

void VendedoresDados::exclui(int codigo) {
    if (codigo == 0) throw std::invalid_argument("VendedoresDados::exclui: no seller loaded");
    tr_.ensureStarted();
    // The children go first and the seller last, so a throw for a missing seller comes after the
    // child deletes, which the caller's rollback undoes.
    apagaFilhos(codigo);
    ApagaLinhas(tr_, QStringLiteral("TBVENDEDOR"), QStringLiteral("CODVEND"), codigo, true);
}

QString VendedoresDados::sqlPesquisa() {
    return QStringLiteral("SELECT CODVEND, NOMEVEND, EMAILVEND, DTADMVEND, ATIVAALERTAMETA "
                          "FROM TBVENDEDOR ORDER BY NOMEVEND");
}

} // namespace velmora
