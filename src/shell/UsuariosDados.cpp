#include "shell/UsuariosDados.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/CatalogoOpcoes.h"

#include <stdexcept>

namespace velmora {

namespace {

QString tabelaDaTag(const QString& tag) {
    return tag == TagArvore(Arvore::Escritorio) ? QStringLiteral("TBOPUSU") : QStringLiteral("TBOPUSUVQX");
}

} // namespace

Transaction& UsuariosDados::iniciada() const {
    tr_.ensureStarted();
    return tr_;
}

bool UsuariosDados::habilitada(const QString& habilita) {
    return habilita.trimmed() != QStringLiteral("N");
}

QString UsuariosDados::sqlUsuarios() {
    return QStringLiteral("SELECT * FROM TBUSUARIO ORDER BY NOMEUSU");
}

std::optional<UsuariosDados::Usuario> UsuariosDados::le(int codigo) const {
    Query q(iniciada(), QStringLiteral("SELECT NOMEUSU, CODVEND FROM TBUSUARIO WHERE CODUSU=:CODUSU"));
    q.setParam("CODUSU", codigo);
    q.open();
    if (q.eof()) return std::nullopt;
    Usuario u{q["NOMEUSU"].asText(), std::nullopt};
    if (!q["CODVEND"].isNull()) u.vendedor = q["CODVEND"].asInt();
    return u;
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

int UsuariosDados::inclui(const QString& nome, const QString& senhaCifrada, int vendedor,
                          const std::function<void(int)>& perfis) {
    return IncluiComProximoCodigo(iniciada(), "TBUSUARIO", "CODUSU", [&](int codigo) {
        InsereLinha(
            tr_, "TBUSUARIO",
            {{"CODUSU", codigo}, {"NOMEUSU", nome}, {"SENHAUSU", senhaCifrada}, {"CODVEND", vendedor}});
        if (perfis) perfis(codigo);
    });
}

void UsuariosDados::apagaPerfis(int codigo) {
    for (const char* tabela : {"TBOPUSU", "TBOPUSUVQX"})
        ApagaLinhas(iniciada(), QString::fromLatin1(tabela), "CODUSU", codigo);
}

void UsuariosDados::altera(int codigo, const QString& nome, const std::optional<QString>& senhaCifrada,
                           int vendedor, const std::function<void()>& perfis) {
    Colunas colunas{{"NOMEUSU", nome}};
    // Without a new password the stored one stays as it is.
    if (senhaCifrada) colunas.emplace_back("SENHAUSU", *senhaCifrada);
    colunas.emplace_back("CODVEND", vendedor);
    AlteraLinha(iniciada(), "TBUSUARIO", colunas, "CODUSU", codigo);
    apagaPerfis(codigo);
    if (perfis) perfis();
}

void UsuariosDados::exclui(int codigo) {
    apagaPerfis(codigo);
    ApagaLinhas(iniciada(), "TBUSUARIO", "CODUSU", codigo, true);
}

} // namespace velmora
