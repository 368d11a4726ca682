#pragma once

// What the cash movement tests share: the registries a movement names and small
// readers of what was written, seen from another connection.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "finance/MovimentosCaixa.h"

#include <QString>
#include <QStringList>
#include <ostream>

namespace velmora::test {

// Accounts 1 "CAIXA" and 2 "BANCO" (balance 0); group 1 "RECEITAS" (entries) with
// plan entry 0100001 "VENDAS", group 2 "DESPESAS" (exits) with 0200001 "ALUGUEL";
// cost centre 1 "ADMINISTRACAO", provider 1 "ESCRITORIO", histories 1 "RECEBIMENTO"
// and 2 "PAGAMENTO".
inline void SemeiaCadastrosCaixa(Transaction& tr) {
    tr.ensureStarted();
    for (const char* sql : {
             "INSERT INTO TBCONTA (CODCONTA, DESCCONTA) VALUES (1, 'CAIXA')",
             "INSERT INTO TBCONTA (CODCONTA, DESCCONTA) VALUES (2, 'BANCO')",
             "INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (1, 'RECEITAS', 0)",
             "INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (2, 'DESPESAS', 1)",
             "INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
             "VALUES ('0100001', 1, 'VENDAS', 1)",
             "INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
             "VALUES ('0200001', 2, 'ALUGUEL', 1)",
             "INSERT INTO TBCENTROCUSTO (CODCENTRO, DESCCENTRO) VALUES (1, 'ADMINISTRACAO')",
             "INSERT INTO TBPROVEDORCUSTO (CODPROV, DESCPROV) VALUES (1, 'ESCRITORIO')",
             "INSERT INTO TBHISTPAD (CODHIST, DESCHIST) VALUES (1, 'RECEBIMENTO')",
             "INSERT INTO TBHISTPAD (CODHIST, DESCHIST) VALUES (2, 'PAGAMENTO')",
         })
        Query(tr, QString::fromUtf8(sql)).exec();
    tr.commitRetaining();
}

// A movement every check accepts: an entry of the given value on account 1.
inline caixa::EntradaMov MovimentoValido(const QString& valor = QStringLiteral("100")) {
    caixa::EntradaMov e;
    e.dtMov = QDate(2026, 3, 10);
    e.conta = QStringLiteral("1");
    e.plano = QStringLiteral("0100001");
    e.centroCusto = QStringLiteral("1");
    e.provedor = QStringLiteral("1");
    e.historico = QStringLiteral("1");
    e.descHistorico = QStringLiteral("recebimento de vendas");
    e.observacao = QStringLiteral("cliente 7");
    e.valor = Money::parse(valor);
    return e;
}

// The balances of accounts 1 and 2, "1=...|2=...", committed data only.
inline QString SaldosDeFora(const QString& banco) {
    Database db = Database::attach(banco);
    Transaction t(db);
    Query q(t, "SELECT CODCONTA, SALDOATUAL FROM TBCONTA ORDER BY CODCONTA");
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << QString::number(q.field(0).asInt()) + "=" + q.field(1).asMoney().toString();
    return out.join('|');
}

// The movements "CODMOV|IDEMOV|CODCONTA|TIPO|VLMOV|SALDOCONTA|DESCMOV", committed data only.
inline QStringList MovimentosDeFora(const QString& banco) {
    Database db = Database::attach(banco);
    Transaction t(db);
    Query q(t, "SELECT CODMOV, IDEMOV, CODCONTA, TIPO, VLMOV, SALDOCONTA, DESCMOV FROM TBMOVFLUXOCAIXA "
               "ORDER BY IDEMOV, CODMOV");
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << QStringList{q.field(0).asText(),
                           QString::number(q.field(1).asInt64()),
                           QString::number(q.field(2).asInt()),
                           QString::number(q.field(3).asInt()),
                           q.field(4).asMoney().toString(),
                           q.field(5).asMoney().toString(),
                           q.field(6).asText()}
                   .join('|');
    return out;
}

// Data definition on a connection of its own, each statement committed.
inline void DdlDeFora(const QString& banco, const QStringList& comandos) {
    Database db = Database::attach(banco);
    Transaction t(db);
    for (const QString& sql : comandos) {
        Query(t, sql).exec();
        t.commit();
    }
}

// A movement whose description is "FALHA" fails when written, after its balance
// changed: what a fault in the middle of the work looks like.
inline void TriggerDeFalha(const QString& banco) {
    DdlDeFora(banco, {"CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'",
                      "CREATE TRIGGER TR_FALHA_TESTE FOR TBMOVFLUXOCAIXA BEFORE INSERT AS BEGIN "
                      "IF (NEW.DESCMOV = 'FALHA') THEN EXCEPTION E_FALHA_TESTE; END"});
}

} // namespace velmora::test

// Readable failures: texts as they show.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
