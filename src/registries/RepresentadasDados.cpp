/*
 * Reads and writes a manufacturer together with its payment conditions and commission factors, all
 * keyed by CODREP. The reads hand back plain rows. Each write makes sure the transaction is
 * started, then touches the manufacturer's own row before the child rows, and nothing here
 * commits.
 */
#include "registries/RepresentadasDados.h"

#include "db/Transaction.h"

#include <stdexcept>

namespace velmora {

namespace {

const QString kTabela = QStringLiteral("TBREPRESENTADAS");
const QString kChave = QStringLiteral("CODREP");

} // namespace

std::optional<Linha> RepresentadasDados::le(int codigo) const {
    // Zero means that no manufacturer is loaded: a read answers with nothing, while altera and
    // exclui throw.
    if (codigo == 0) return std::nullopt;
    return LeLinha(tr_, kTabela, kChave, codigo);
}

std::vector<Linha> RepresentadasDados::planos(int codigo) const {
    return LinhasDoCodigo(
        tr_,
        QStringLiteral("SELECT R.CODCOND, R.VLMINPARC, R.COEFREP, C.DESCCOND FROM TBCONDREP R "
                       "LEFT JOIN TBCONDPAGTO C ON C.CODCOND = R.CODCOND "
                       "WHERE R.CODREP=:CODIGO ORDER BY R.CODCOND"),
        codigo);
}

std::vector<Linha> RepresentadasDados::grupos(int codigo) const {
    // The group's current name, not the copy stored with the factor.
    return LinhasDoCodigo(tr_,
                          QStringLiteral("SELECT R.CODGRU, R.FATCOM, G.DESCGRU FROM TBGRUPOREP R "
                                         "LEFT JOIN TBGRUPO G ON G.CODGRU = R.CODGRU WHERE R.CODREP=:CODIGO"),
                          codigo);
}

std::vector<Linha> RepresentadasDados::todasCondicoes() const {
    return LinhasDoCodigo(tr_, SqlLista("TBCONDPAGTO", "CODCOND", "DESCCOND", "CODCOND"), {});
}

std::vector<Linha> RepresentadasDados::todosGrupos() const {
    return LinhasDoCodigo(tr_, SqlLista("TBGRUPO", "CODGRU", "DESCGRU", "CODGRU"), {});
}

// Only inserts, so altera has to empty both child tables first or the old rows would remain beside
// the new ones.
void RepresentadasDados::gravaFilhos(int codigo, const Filhos& filhos) {
    const std::pair<const char*, const std::vector<Colunas>*> tabelas[] = {{"TBCONDREP", &filhos.planos},
                                                                           {"TBGRUPOREP", &filhos.grupos}};
    for (const auto& [tabela, linhas] : tabelas) {
        // Taken by value: CODREP is added to the copy and the caller's rows stay without it.
        for (Colunas linha : *linhas) {
            linha.emplace_back(kChave, codigo);
            InsereLinha(tr_, QString::fromLatin1(tabela), linha);
        }
    }
}

int RepresentadasDados::inclui(const Colunas& representada, const Filhos& filhos) {
    tr_.ensureStarted();
    return IncluiComProximoCodigo(tr_, kTabela, kChave, [&](int codigo) {
        // Copied inside the lambda, so each run starts from columns that do not yet hold CODREP.
        Colunas v = representada;
        v.emplace_back(kChave, codigo);
        InsereLinha(tr_, kTabela, v);
        gravaFilhos(codigo, filhos);
    });
}

void RepresentadasDados::altera(int codigo, const Colunas& representada, const Filhos& filhos) {
    if (codigo == 0) throw std::invalid_argument("RepresentadasDados::altera: no manufacturer loaded");
    tr_.ensureStarted();
    AlteraLinha(tr_, kTabela, representada, kChave, codigo);
    for (const char* tabela : {"TBCONDREP", "TBGRUPOREP"})
        ApagaLinhas(tr_, QString::fromLatin1(tabela), kChave, codigo);
    // Child rows are replaced, not merged: with three conditions stored and one in filhos, three
    // are deleted and one is inserted, and an empty list leaves none.
    gravaFilhos(codigo, filhos);
}

void RepresentadasDados::exclui(int codigo) {
    if (codigo == 0) throw std::invalid_argument("RepresentadasDados::exclui: no manufacturer loaded");
    tr_.ensureStarted();
    ApagaLinhas(tr_, kTabela, kChave, codigo, true);
}

} // namespace velmora
