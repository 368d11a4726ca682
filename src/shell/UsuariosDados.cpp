/*
 * Reads and writes users and their two option profiles in a transaction owned by the caller.
 * Database work goes through iniciada, which starts the transaction if needed, and tabelaDaTag
 * picks the profile table. Inserting and altering a user write its row first and then call back
 * for the profile rows, which the callback can write with incluiOpcao and incluiOpcaoValor.
 * Nothing here commits, so a failure midway leaves the rollback to the caller.
 */
#include "shell/UsuariosDados.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/CatalogoOpcoes.h"

#include <stdexcept>

namespace velmora {

namespace {

// A tag other than the office one, even empty or unknown, selects the field table; the name put
// into the SQL text is therefore one of two constants.
QString tabelaDaTag(const QString& tag) {
    return tag == TagArvore(Arvore::Escritorio) ? QStringLiteral("TBOPUSU") : QStringLiteral("TBOPUSUVQX");
}

} // namespace

Transaction& UsuariosDados::iniciada() const {
    tr_.ensureStarted();
    return tr_;
}

bool UsuariosDados::habilitada(const QString& habilita) {
    // Trimming lets a blank-padded "N " count as "N"; a lower case "n" still grants.
    return habilita.trimmed() != QStringLiteral("N");
}

QString UsuariosDados::sqlUsuarios() {
    return QStringLiteral("SELECT * FROM TBUSUARIO ORDER BY NOMEUSU");
}

std::optional<Linha> UsuariosDados::le(int codigo) const {
    return LeLinha(iniciada(), QStringLiteral("TBUSUARIO"), QStringLiteral("CODUSU"), codigo);
}

bool UsuariosDados::nomeEmUso(const QString& nome, int exceto) const {
    Query q(iniciada(), QStringLiteral("SELECT CODUSU FROM TBUSUARIO "
                                       "WHERE UPPER(TRIM(NOMEUSU))=:NOMEUSU AND CODUSU<>:CODUSU"));
    q.setParam("NOMEUSU", nome.trimmed().toUpper());
    q.setParam("CODUSU", exceto);
    q.open();
    return !q.eof();
}

QHash<QString, UsuariosDados::Opcao> UsuariosDados::perfil(const QString& tag, int codUsu) const {
    QHash<QString, Opcao> linhas;
    Query q(
        iniciada(),
        QStringLiteral("SELECT CODOP, HABILITA, FATOR FROM %1 WHERE CODUSU=:CODUSU").arg(tabelaDaTag(tag)));
    q.setParam("CODUSU", codUsu);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q["CODOP"].asText().trimmed();
        // Codes are trimmed before the lookup, so "12" and "12 " are one option and the later row
        // is dropped.
        if (!linhas.contains(codigo)) linhas.insert(codigo, {q["HABILITA"].asText(), q["FATOR"].asDouble()});
    }
    return linhas;
}

std::optional<UsuariosDados::Opcao> UsuariosDados::linhaOpcao(const QString& codOp, const QString& tag,
                                                              int codUsu) const {
    Query q(iniciada(),
            QStringLiteral("SELECT * FROM %1 WHERE CODUSU=:CODUSU AND CODOP=:CODOP").arg(tabelaDaTag(tag)));
    q.setParam("CODUSU", codUsu);
    q.setParam("CODOP", codOp);
    q.open();
    if (q.eof()) return std::nullopt;
    return Opcao{q["HABILITA"].asText(), q["FATOR"].asDouble()};
}

bool UsuariosDados::opcao(const QString& codOp, const QString& tag, int codUsu) const {
    const std::optional<Opcao> linha = linhaOpcao(codOp, tag, codUsu);
    return linha && habilitada(linha->habilita);
}

double UsuariosDados::opcaoValor(const QString& codOp, const QString& tag, int codUsu) const {
    const std::optional<Opcao> linha = linhaOpcao(codOp, tag, codUsu);
    return linha ? linha->fator : 0.0;
}

void UsuariosDados::incluiOpcao(int codUsu, const QString& codOp, const QString& tag, bool habilita) {
    InsereLinha(iniciada(), tabelaDaTag(tag),
                {{"CODOP", codOp}, {"CODUSU", codUsu}, {"HABILITA", habilita ? "S" : "N"}});
}

void UsuariosDados::incluiOpcaoValor(int codUsu, const QString& codOp, const QString& tag, double valor) {
    InsereLinha(iniciada(), tabelaDaTag(tag),
                {{"CODOP", codOp}, {"CODUSU", codUsu}, {"HABILITA", "S"}, {"FATOR", valor}});
}

int UsuariosDados::inclui(const Colunas& usuario, const std::function<void(int)>& perfis) {
    return IncluiComProximoCodigo(iniciada(), "TBUSUARIO", "CODUSU", [&](int codigo) {
        Colunas linha{{"CODUSU", codigo}};
        linha.insert(linha.end(), usuario.begin(), usuario.end());
        // iniciada() has already run as an argument of the outer call, so tr_ is used directly.
        // The user row goes in before perfis, whose rows carry its code.
        InsereLinha(tr_, "TBUSUARIO", linha);
        if (perfis) perfis(codigo);
    });
}

void UsuariosDados::apagaPerfis(int codigo) {
    for (const char* tabela : {"TBOPUSU", "TBOPUSUVQX"})
        ApagaLinhas(iniciada(), QString::fromLatin1(tabela), "CODUSU", codigo);
}

void UsuariosDados::altera(int codigo, const Colunas& usuario, const std::function<void()>& perfis) {
    // A missing user throws here, before the profiles are deleted.
    AlteraLinha(iniciada(), "TBUSUARIO", usuario, "CODUSU", codigo);
    apagaPerfis(codigo);
    if (perfis) perfis();
}

void UsuariosDados::exclui(int codigo) {
    // The profiles go first, so for a missing user these deletes have already run when the last
    // call throws, and the caller must roll back.
    apagaPerfis(codigo);
    ApagaLinhas(iniciada(), "TBUSUARIO", "CODUSU", codigo, true);
}

} // namespace velmora
