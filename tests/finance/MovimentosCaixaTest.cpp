/*
 * Tests cash movements and the balance of each account that goes with them. An entry is first
 * checked by itself with ConfereEntrada, then its codes are looked up by confere, and inclui,
 * altera and estorna write the movement and move the balance inside the caller's transaction. The
 * tests therefore commit or roll back before they read saldos and movimentos, which are given the
 * database's path and not tr_. SqlConsultaMov builds the enquiry as text with parameters, which
 * the test runs itself.
 */
#include "CaixaKit.h"

#include "db/DbError.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using caixa::CampoMov;
using caixa::EntradaMov;
using caixa::MovimentosCaixa;
using caixa::Recusa;

namespace {

const QDateTime kAgora(QDate(2026, 3, 10), QTime(14, 30), Qt::UTC);

class MovimentosCaixaTest : public testing::Test {
protected:
    void SetUp() override { SemeiaCadastrosCaixa(tr_); }

    QString saldos() { return SaldosDeFora(install_.mainPath()); }
    QStringList movimentos() { return MovimentosDeFora(install_.mainPath()); }

    // The order of these four is fixed: the installation provides the file, the database attaches
    // to it, the transaction belongs to the database and movs_ works in the transaction. They are
    // destroyed in reverse.
    TempInstall install_{TempInstall::Main};
    Database db_ = Database::attach(install_.mainPath());
    Transaction tr_{db_};
    MovimentosCaixa movs_{tr_};
};

} // namespace

TEST(ConfereEntrada, RefusesInTheScreensOrder) {
    // Each case after the first changes a valid entry. The text 1O,00 has a letter O in it, cannot
    // be parsed and is refused like 0. In the last case provider, plan and value are all wrong,
    // and the plan is named because it is checked first.
    const struct {
        const char* caso;
        std::function<void(EntradaMov&)> muda;
        std::optional<Recusa> esperado;
    } casos[] = {
        {"valid", [](EntradaMov&) {}, std::nullopt},
        {"account blank", [](EntradaMov& e) { e.conta = " "; },
         Recusa{CampoMov::Conta, "Código da conta deve ser informado."}},
        {"plan blank", [](EntradaMov& e) { e.plano.clear(); },
         Recusa{CampoMov::Plano, "Código do plano de contas deve ser informado."}},
        {"cost centre blank", [](EntradaMov& e) { e.centroCusto.clear(); },
         Recusa{CampoMov::CentroCusto, "Código do centro de custo deve ser informado."}},
        {"provider blank", [](EntradaMov& e) { e.provedor.clear(); },
         Recusa{CampoMov::Provedor, "Código do provedor de custo deve ser informado."}},
        {"history blank", [](EntradaMov& e) { e.historico.clear(); },
         Recusa{CampoMov::Historico, "Código do histórico deve ser informado."}},
        {"description blank though the history is filled", [](EntradaMov& e) { e.descHistorico = "  "; },
         Recusa{CampoMov::DescHistorico, "Descrição do histórico do movimento deve ser informado."}},
        {"value 0", [](EntradaMov& e) { e.valor = Money(); },
         Recusa{CampoMov::Valor, "Valor do movimento não pode ser menor ou igual a zero(0)."}},
        {"value below 0", [](EntradaMov& e) { e.valor = Money::parse("-0,01"); },
         Recusa{CampoMov::Valor, "Valor do movimento não pode ser menor ou igual a zero(0)."}},
        {"letters for the value", [](EntradaMov& e) { e.valor = Money::parse("1O,00"); },
         Recusa{CampoMov::Valor, "Valor do movimento não pode ser menor ou igual a zero(0)."}},
        {"a cent", [](EntradaMov& e) { e.valor = Money::parse("0,01"); }, std::nullopt},
        {"the first blank wins",
         [](EntradaMov& e) { e.provedor.clear(), e.plano.clear(), e.valor = Money(); },
         Recusa{CampoMov::Plano, "Código do plano de contas deve ser informado."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EntradaMov e = MovimentoValido();
        c.muda(e);
        EXPECT_EQ(caixa::ConfereEntrada(e), c.esperado);
    }
}

TEST_F(MovimentosCaixaTest, UnknownCodesAreRefusedAndNothingIsWritten) {
    // A well-formed code that has no row is "not registered"; one that cannot be read as a number
    // is "invalid". The texts are compared exactly, and the invalid one for the history ends
    // without a full stop.
    const struct {
        const char* caso;
        std::function<void(EntradaMov&)> muda;
        Recusa esperado;
    } casos[] = {
        {"account",
         [](EntradaMov& e) { e.conta = "99"; },
         {CampoMov::Conta, "Código não cadastrado no sistema."}},
        {"account not a number",
         [](EntradaMov& e) { e.conta = "1A"; },
         {CampoMov::Conta, "Código inválido."}},
        {"plan entry",
         [](EntradaMov& e) { e.plano = "0100002"; },
         {CampoMov::Plano, "Código não cadastrado no sistema."}},
        {"cost centre",
         [](EntradaMov& e) { e.centroCusto = "5"; },
         {CampoMov::CentroCusto, "Código não cadastrado no sistema."}},
        {"provider",
         [](EntradaMov& e) { e.provedor = "5"; },
         {CampoMov::Provedor, "Código não cadastrado no sistema."}},
        {"history",
         [](EntradaMov& e) { e.historico = "77"; },
         {CampoMov::Historico, "Código não cadastrado no sistema."}},
        {"history not a number",
         [](EntradaMov& e) { e.historico = "x"; },
         {CampoMov::Historico, "Código inválido"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EntradaMov e = MovimentoValido();
        c.muda(e);
        // confere returns the refusal; inclui, given the same entry, throws it inside
        // MovimentoRecusado. So inclui does not depend on the caller having asked confere before.
        EXPECT_EQ(movs_.confere(e), c.esperado);
        try {
            movs_.inclui(e, 2, "ANA", kAgora);
            ADD_FAILURE() << "accepted";
        } catch (const caixa::MovimentoRecusado& r) {
            EXPECT_EQ(r.recusa(), c.esperado);
        }
        tr_.rollbackRetaining();
        EXPECT_EQ(movimentos(), QStringList());
        EXPECT_EQ(saldos(), "1=0,00|2=0,00");
    }
}

TEST_F(MovimentosCaixaTest, BalancesFollowIncludeAlterAndDelete) {
    // The first movement ever: IDEMOV 1 on terminal 2.
    const caixa::Movimento m1 = movs_.inclui(MovimentoValido("100"), 2, "ANA", kAgora);
    tr_.commitRetaining();
    // The code is made of the IDEMOV, -FC and the terminal: 1 on terminal 2 gives 1-FC2.
    EXPECT_EQ(m1.codMov, "1-FC2");
    EXPECT_EQ(m1.ideMov, 1);
    EXPECT_EQ(saldos(), "1=100,00|2=0,00");

    // An exit beyond the balance is not refused: the balance goes below 0.
    EntradaMov saida = MovimentoValido("150,25");
    // The plan entry decides the direction: 0200001 belongs to group 2 and is stored as type 1, an
    // exit, so 100,00 - 150,25 leaves -50,25.
    saida.plano = "0200001";
    saida.descHistorico = "aluguel";
    const caixa::Movimento m2 = movs_.inclui(saida, 3, "BRUNO_LONGO", kAgora);
    tr_.commitRetaining();
    EXPECT_EQ(m2.codMov, "2-FC3");
    // Fields in order: code, IDEMOV, account, type, value, balance after the movement,
    // description. The description was entered in small letters and is stored in capitals.
    EXPECT_EQ(movimentos(), QStringList({"1-FC2|1|1|0|100,00|100,00|RECEBIMENTO DE VENDAS",
                                         "2-FC3|2|1|1|150,25|-50,25|ALUGUEL"}));
    EXPECT_EQ(saldos(), "1=-50,25|2=0,00");
    // The user name is cut to eight characters, BRUNO_LO. DTMOV is the date of the entry, DTREG
    // the moment passed to inclui.
    EXPECT_EQ(dumpQuery(tr_,
                        "SELECT USUARIO, CODGRUCONTA, CODPLACON, DTMOV, DTREG, OBSMOV FROM TBMOVFLUXOCAIXA "
                        "WHERE CODMOV = '2-FC3'"),
              QStringList({"USUARIO=BRUNO_LO|CODGRUCONTA=2|CODPLACON=0200001|DTMOV=10/03/2026|"
                           "DTREG=10/03/2026 14:30:00|OBSMOV=cliente 7"}));

    // The exit becomes an entry of 30 on account 2: account 1 loses the old effect,
    // account 2 gets the new one; code and IDEMOV stay.
    EntradaMov outra = MovimentoValido("30");
    outra.conta = "2";
    // altera takes no terminal, so the code keeps the FC3 it was given. Account 1 goes from -50,25
    // back to 100,00 by returning 150,25; account 2 rises from 0 to 30,00.
    const caixa::Movimento m2b = movs_.altera("2-FC3", outra, "ANA", kAgora);
    tr_.commitRetaining();
    EXPECT_EQ(m2b.codMov, "2-FC3");
    EXPECT_EQ(m2b.ideMov, 2);
    EXPECT_EQ(saldos(), "1=100,00|2=30,00");
    EXPECT_EQ(movimentos().last(), "2-FC3|2|2|0|30,00|30,00|RECEBIMENTO DE VENDAS");

    // The next movement takes the largest IDEMOV plus one, whatever the terminal.
    EXPECT_EQ(movs_.inclui(MovimentoValido("0,01"), 2, "ANA", kAgora).codMov, "3-FC2");
    tr_.commitRetaining();
    EXPECT_EQ(saldos(), "1=100,01|2=30,00");

    // Undoing an entry takes its value off: 100,01 - 100,00 leaves 0,01 on account 1, and 30,00 -
    // 30,00 leaves 0 on account 2. The rows go too, so a second estorna of the same code below
    // throws.
    movs_.estorna("1-FC2");
    movs_.estorna("2-FC3");
    tr_.commitRetaining();
    EXPECT_EQ(saldos(), "1=0,01|2=0,00");
    // The balance stored with a movement is the one right after it, kept as it was.
    EXPECT_EQ(movimentos(), QStringList({"3-FC2|3|1|0|0,01|100,01|RECEBIMENTO DE VENDAS"}));
    EXPECT_THROW(movs_.estorna("1-FC2"), std::runtime_error);
}

TEST_F(MovimentosCaixaTest, LargeNumbersFitTheCode) {
    // Past the 32-bit range, on a terminal of many digits.
    const qint64 grande = 9'000'000'000'000LL;
    // Written by plain SQL to set the largest IDEMOV; the next movement then gets 9000000000001,
    // far above the 2147483647 a signed 32-bit integer can hold.
    Query(tr_, QString("INSERT INTO TBMOVFLUXOCAIXA (CODMOV, IDEMOV, CODCONTA, CODGRUCONTA, CODPLACON, TIPO, "
                       "VLMOV) VALUES ('X', %1, 2, 1, '0100001', 0, 1)")
                   .arg(grande))
        .exec();
    const caixa::Movimento m = movs_.inclui(MovimentoValido(), 123456789, "ANA", kAgora);
    tr_.commitRetaining();
    EXPECT_EQ(m.codMov, "9000000000001-FC123456789");
    // Read back through le, so the number has to survive the way out of the database as well as
    // the way in.
    EXPECT_EQ(movs_.le(m.codMov)->ideMov, grande + 1);
}

TEST_F(MovimentosCaixaTest, AFailureInTheMiddleLeavesEverythingAsItWas) {
    movs_.inclui(MovimentoValido("100"), 2, "ANA", kAgora);
    tr_.commitRetaining();
    TriggerDeFalha(install_.mainPath());
    const QStringList antes = movimentos();

    // The alteration has taken the old movement back (balance and row) and changed
    // account 2 when the new row fails.
    EntradaMov falha = MovimentoValido("40");
    falha.conta = "2";
    falha.descHistorico = "falha";
    EXPECT_ANY_THROW(movs_.altera("1-FC2", falha, "ANA", kAgora));
    // Balances and rows were changed in one transaction, so one rollback brings both back; a
    // commit in the middle of altera would leave account 1 without its 100,00.
    tr_.rollbackRetaining();
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(saldos(), "1=100,00|2=0,00");

    EXPECT_ANY_THROW(movs_.inclui(falha, 2, "ANA", kAgora));
    tr_.rollbackRetaining();
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(saldos(), "1=100,00|2=0,00");
}

TEST_F(MovimentosCaixaTest, InquiryFilters) {
    auto inclui = [&](const QString& conta, const QString& plano, const QString& desc, const QString& valor,
                      QDate dia) {
        EntradaMov e = MovimentoValido(valor);
        e.conta = conta;
        e.plano = plano;
        e.descHistorico = desc;
        e.dtMov = dia;
        movs_.inclui(e, 1, "ANA", kAgora);
    };
    inclui("2", "0100001", "Venda balcao", "10", QDate(2026, 3, 1));       // 1-FC1
    inclui("1", "0200001", "ALUGUEL MARCO", "20", QDate(2026, 3, 2));      // 2-FC1
    inclui("1", "0100001", "venda externa", "30,5", QDate(2026, 3, 3));    // 3-FC1
    inclui("2", "0200001", "CONTA DE LUZ VENDA", "10", QDate(2026, 3, 4)); // 4-FC1
    tr_.commitRetaining();

    using caixa::FiltroMov;
    // With no order chosen the rows come by account: 2 and 3 on account 1, then 1 and 4 on account
    // 2. The prefix search passes over CONTA DE LUZ VENDA, which has the word only at its end. By
    // description the order is ALUGUEL, CONTA, VENDA BALCAO, VENDA EXTERNA, hence 2, 4, 1, 3.
    const struct {
        const char* caso;
        std::function<void(FiltroMov&)> muda;
        QStringList codigos;
    } casos[] = {
        {"nothing: every movement by account", [](FiltroMov&) {}, {"2-FC1", "3-FC1", "1-FC1", "4-FC1"}},
        {"code", [](FiltroMov& f) { f.codMov = "3-FC1"; }, {"3-FC1"}},
        {"account", [](FiltroMov& f) { f.conta = "2"; }, {"1-FC1", "4-FC1"}},
        {"description prefix in any case, not the middle",
         [](FiltroMov& f) { f.descHistorico = "vEnDa"; },
         {"3-FC1", "1-FC1"}},
        {"value exact", [](FiltroMov& f) { f.valor = *Money::parse("10"); }, {"1-FC1", "4-FC1"}},
        {"value 0 adds nothing",
         [](FiltroMov& f) { f.valor = Money(); },
         {"2-FC1", "3-FC1", "1-FC1", "4-FC1"}},
        {"one day",
         [](FiltroMov& f) {
             f.filtraPeriodo = true;
             f.inicio = f.fim = QDate(2026, 3, 2);
         },
         {"2-FC1"}},
        {"period both ends inclusive",
         [](FiltroMov& f) {
             f.filtraPeriodo = true;
             f.inicio = QDate(2026, 3, 2);
             f.fim = QDate(2026, 3, 3);
             f.ordem = FiltroMov::Data;
         },
         {"2-FC1", "3-FC1"}},
        {"dates without the period filter",
         [](FiltroMov& f) { f.inicio = f.fim = QDate(2020, 1, 1); },
         {"2-FC1", "3-FC1", "1-FC1", "4-FC1"}},
        {"by group", [](FiltroMov& f) { f.ordem = FiltroMov::Grupo, f.conta = "1"; }, {"3-FC1", "2-FC1"}},
        {"by description",
         [](FiltroMov& f) { f.ordem = FiltroMov::Historico; },
         {"2-FC1", "4-FC1", "1-FC1", "3-FC1"}},
        {"by type",
         [](FiltroMov& f) { f.ordem = FiltroMov::Tipo, f.valor = *Money::parse("10"); },
         {"1-FC1", "4-FC1"}},
        {"every filter at once",
         [](FiltroMov& f) {
             // 30,50 finds the movement entered as 30,5: values are compared, not their text.
             f.conta = "1";
             f.descHistorico = "VENDA";
             f.valor = *Money::parse("30,50");
             f.filtraPeriodo = true;
             f.inicio = QDate(2026, 3, 3);
             f.fim = QDate(2026, 3, 3);
         },
         {"3-FC1"}},
        {"nothing found", [](FiltroMov& f) { f.conta = "9"; }, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FiltroMov f;
        c.muda(f);
        // The text names its parameters and the pairs carry their values, so each has to be set
        // before open.
        const auto [sql, params] = caixa::SqlConsultaMov(f);
        Query q(tr_, sql);
        for (const auto& [nome, valor] : params)
            q.setParam(nome, valor);
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next()) {
            codigos << q.field("CODMOV").asText();
            EXPECT_EQ(q.field("DESCTIPO").asText(), q.field("TIPO").asInt() ? "Saída" : "Entrada");
        }
        EXPECT_EQ(codigos, c.codigos);
    }
    FiltroMov f;
    // The account has to be a number; this text is refused while the SQL is being built, before
    // any query runs.
    f.conta = "1 OR 1=1";
    EXPECT_THROW(caixa::SqlConsultaMov(f), std::invalid_argument);
}

TEST_F(MovimentosCaixaTest, AnAccountOrPlanEntryInUseIsNotDeleted) {
    movs_.inclui(MovimentoValido(), 1, "ANA", kAgora);
    tr_.commitRetaining();
    // The valid entry uses account 1 and plan entry 0100001 of group 1, the two rows this tries to
    // delete. The refusal comes from the database as a reference violation, not from movs_.
    for (const char* sql : {"DELETE FROM TBCONTA WHERE CODCONTA = 1",
                            "DELETE FROM TBPLANOCONTA WHERE CODPLACON = '0100001' AND CODGRUCONTA = 1"}) {
        SCOPED_TRACE(sql);
        try {
            Query(tr_, sql).exec();
            ADD_FAILURE() << "deleted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isReferenceViolation()) << e.message().toStdString();
        }
        tr_.rollbackRetaining();
    }
    // Unused ones go.
    Query(tr_, "DELETE FROM TBCONTA WHERE CODCONTA = 2").exec();
    tr_.commitRetaining();
    EXPECT_EQ(saldos(), "1=100,00");
}
