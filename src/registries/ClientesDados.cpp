/*
 * Writes a client as one parent row plus its child rows in TBPROPCLI and TBCONTATO, using generic
 * row helpers. The caller passes the client columns and a callback; inclui and altera add the
 * bookkeeping columns themselves and call it once the parent row is written. Nothing here commits,
 * so a throw halfway leaves the earlier writes for the caller to roll back.
 */
#include "registries/ClientesDados.h"

#include "db/Query.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <stdexcept>

namespace velmora {

namespace {

const QString kTabela = QStringLiteral("TBCLIENTE");
const QString kChave = QStringLiteral("CODCLI");
// Tables whose rows are tied to a client by CODCLI; altera and exclui clear that client's rows
// from both.
const char* const kFilhos[] = {"TBPROPCLI", "TBCONTATO"};

} // namespace

bool ClientesDados::existe(int codigo) const {
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT CODCLI FROM TBCLIENTE WHERE CODCLI=:CODCLI AND CODCLI<>0"));
    q.setParam(kChave, codigo);
    q.open();
    return !q.eof();
}

std::optional<Linha> ClientesDados::le(int codigo) const {
    if (codigo == 0) return std::nullopt;
    return LeLinha(tr_, kTabela, kChave, codigo);
}

bool ClientesDados::documentoCadastrado(const QString& digitos) const {
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT CODCLI FROM TBCLIENTE WHERE CNPJCPFCLI=:CNPJCPFCLI"));
    q.setParam(QStringLiteral("CNPJCPFCLI"), digitos);
    q.open();
    return !q.eof();
}

int ClientesDados::inclui(const Colunas& colunas, const std::function<void(int)>& filhos) {
    tr_.ensureStarted();
    return IncluiComProximoCodigo(tr_, kTabela, kChave, [&](int codigo) {
        const QDateTime agora = QDateTime::currentDateTime();
        // Copied inside the callback so that a repeated call starts from the caller's columns and
        // does not carry the CODCLI of the try before.
        Colunas v = colunas;
        v.emplace_back(kChave, codigo);
        v.emplace_back(QStringLiteral("DTCADASTROCLI"), agora);
        v.emplace_back(QStringLiteral("INCLUIDO"), QStringLiteral("S"));
        v.emplace_back(QStringLiteral("DTINCLUIDO"), agora);
        v.emplace_back(QStringLiteral("STCLIENTE"), QStringLiteral("P"));
        InsereLinha(tr_, kTabela, v);
        if (filhos) filhos(codigo);
    });
}

void ClientesDados::altera(int codigo, const Colunas& colunas, const std::function<void()>& filhos) {
    if (codigo == 0) throw std::invalid_argument("ClientesDados::altera: no client loaded");
    tr_.ensureStarted();
    Colunas v = colunas;
    v.emplace_back(QStringLiteral("ALTERADO"), QStringLiteral("S"));
    v.emplace_back(QStringLiteral("DTALTERADO"), QDateTime::currentDateTime());
    v.emplace_back(QStringLiteral("STCLIENTE"), QStringLiteral("P"));
    AlteraLinha(tr_, kTabela, v, kChave, codigo);
    // The children are replaced whole, not compared. With an empty filhos the client is left
    // without owners and contacts.
    for (const char* tabela : kFilhos)
        ApagaLinhas(tr_, QString::fromLatin1(tabela), kChave, codigo);
    if (filhos) filhos();
}

void ClientesDados::exclui(int codigo) {
    if (codigo == 0) throw std::invalid_argument("ClientesDados::exclui: no client loaded");
    tr_.ensureStarted();
    // Owners and contacts go with their client, in the same unit of work; titles or
    // orders still naming the client refuse the whole deletion.
    for (const char* tabela : kFilhos)
        ApagaLinhas(tr_, QString::fromLatin1(tabela), kChave, codigo);
    // Only this delete passes true: a client may have no owners or contacts, but its own row is
    // expected.
    ApagaLinhas(tr_, kTabela, kChave, codigo, true);
}

} // namespace velmora
