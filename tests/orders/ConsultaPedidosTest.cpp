#include "orders/ConsultaPedidos.h"

#include "PedidosKit.h"
#include "db/Query.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;
using namespace velmora::pedidos;

// Has to stay in the global namespace: gtest finds it by argument lookup on QString, which would
// not look inside the unnamed namespace below.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Orders of every status over the kit's registry rows, two programmed, one of
// another manufacturer, seller and carrier, one without a client name.
class ConsultaPedidosTest : public testing::Test, public PedidosKit {
protected:
    // Carrier 5 goes in before the orders that name it, as the kit brings only carrier 4. The
    // totals 100, 300, 50, 200 and 10 run against the order numbers, so a sort by value cannot be
    // mistaken for a sort by number.
    ConsultaPedidosTest() {
        sqlMain("INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP) VALUES (5, 'LENTO', 'LENTO')");
        pedido("000001-1", "A", "CASA ARAUJO", "2024-03-10", 1, 7, 4, "N", 100);
        pedido("000002-1", "E", "ARAUJO E FILHOS", "2024-03-11", 1, 7, 4, "N", 300);
        pedido("000003-1", "F", "araraquara modas", "2024-03-12", 2, 8, 4, "S", 50);
        pedido("000004-1", "C", "ARMAZEM CENTRAL", "2024-03-13", 1, 7, 5, "N", 200);
        pedido("000005-1", "E", "BAZAR ARAUJO", "2024-04-01", 2, 8, 5, "S", 10);
        // Apart from the client name and the total this is order 1 again, so its absence from a
        // result can only come from the missing name.
        pedido("000006-1", "A", {}, "2024-03-10", 1, 7, 4, "N", 1);
    }

    void pedido(const QString& cod, const QString& sit, const QString& cliente, const QString& data, int rep,
                int vend, int transp, const QString& prog, double total) {
        Query q(trMain(),
                "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, "
                "CODCOND, TOTPEDIDO, PEDPROG, SIT) VALUES (:COD, :DT, :REP, 30, :CLI, :VEND, :TRANSP, "
                "3, :TOTAL, :PROG, :SIT)");
        q.setParam("COD", cod);
        q.setParam("DT", QDate::fromString(data, Qt::ISODate));
        q.setParam("REP", rep);
        // A null string becomes an SQL NULL, which is how order 6 gets no name; an empty but
        // non-null string would be passed on as text.
        q.setParam("CLI", cliente.isNull() ? QVariant() : QVariant(cliente));
        q.setParam("VEND", vend);
        q.setParam("TRANSP", transp);
        q.setParam("TOTAL", total);
        q.setParam("PROG", prog);
        q.setParam("SIT", sit);
        q.exec();
        // Commits the row yet keeps the transaction open, so the next insert and the search can go
        // on using trMain().
        trMain().commitRetaining();
    }

    // Every order, any date, the default status choice (the last) unless told.
    static FiltroConsulta todos(int modo, int status = -1) {
        FiltroConsulta f;
        f.filtraPeriodo = false;
        f.status = status >= 0 ? status : int(ConsultaPedidos::EscolhasStatus(modo).size()) - 1;
        return f;
    }

    QStringList numeros(const FiltroConsulta& f, int modo, bool restrito = false, bool campo = false) {
        auto q = ConsultaPedidos::Abre(trMain(), f, modo, restrito, campo);
        QStringList r;
        // Rows are kept in the sequence the search gives, which the sorting cases depend on.
        // "000003-1" is cut to "3-1" and then to "3", so this works only for one-digit terminals
        // and orders that differ in their last digit.
        for (; !q->eof(); q->next())
            r << q->field("CODPEDIDO").asText().right(3).left(1);
        return r;
    }
};

} // namespace

TEST_F(ConsultaPedidosTest, StatusChoicesFollowTheMode) {
    EXPECT_EQ(ConsultaPedidos::EscolhasStatus(0), (QStringList{"Abertos", "Enviados", "Todos"}));
    EXPECT_EQ(ConsultaPedidos::EscolhasStatus(1),
              (QStringList{"Abertos", "Enviados", "Faturados", "Cancelados", "Todos"}));
    EXPECT_EQ(ConsultaPedidos::EscolhasStatus(2), (QStringList{"Enviados"}));
}

// Mode, status choice and the sending's restriction against orders 1 (A), 2 (E),
// 3 (F), 4 (C) and 5 (E); order 6 has no client name and never shows.
TEST_F(ConsultaPedidosTest, ModeStatusAndRestrictionMatrix) {
    struct Caso {
        int modo;
        const char* escolha;
        bool restrito;
        QStringList esperado;
    };
    const Caso casos[] = {
        {0, "Abertos", false, {"1"}},
        {0, "Enviados", false, {"2", "5"}},
        {0, "Todos", false, {"1", "2", "5"}},
        {1, "Abertos", false, {"1"}},
        {1, "Enviados", false, {"2", "5"}},
        {1, "Faturados", false, {"3"}},
        {1, "Cancelados", false, {"4"}},
        {1, "Todos", false, {"1", "2", "3", "4", "5"}},
        {2, "Enviados", false, {"2", "5"}},
        // The sending's restriction keeps billed and cancelled orders out whatever
        // the mode and choice.
        {1, "Todos", true, {"1", "2", "5"}},
        {1, "Faturados", true, {}},
        {0, "Todos", true, {"1", "2", "5"}},
        {2, "Enviados", true, {"2", "5"}},
    };
    for (const Caso& c : casos) {
        const int status = int(ConsultaPedidos::EscolhasStatus(c.modo).indexOf(QString::fromUtf8(c.escolha)));
        ASSERT_GE(status, 0);
        EXPECT_EQ(numeros(todos(c.modo, status), c.modo, c.restrito), c.esperado)
            << "mode " << c.modo << " " << c.escolha << (c.restrito ? " restricted" : "");
    }
}

// The stored names are in both cases, "ARAUJO E FILHOS" and "araraquara modas", and a lower-case
// filter must reach both.
TEST_F(ConsultaPedidosTest, ClientFilterIsABeginningInAnyCase) {
    FiltroConsulta f = todos(1);
    f.cliente = "ara";
    // Not "CASA ARAUJO" nor "BAZAR ARAUJO", where the letters stand later.
    EXPECT_EQ(numeros(f, 1), (QStringList{"2", "3"}));
    f.cliente = "ARAUJO E";
    EXPECT_EQ(numeros(f, 1), (QStringList{"2"}));
    f.cliente = "XYZ";
    EXPECT_TRUE(numeros(f, 1).isEmpty());
}

// A case starts from a fresh filter, so nothing set by one leaks into the next. In the sort by
// client, "araraquara modas" comes after "CASA ARAUJO": lower-case letters sort behind upper-case
// ones, although the client filter ignores case.
TEST_F(ConsultaPedidosTest, EachFilter) {
    struct Caso {
        const char* nome;
        std::function<void(FiltroConsulta&)> ajusta;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"number", [](FiltroConsulta& f) { f.codPedido = "000003-1"; }, {"3"}},
        {"number not stored", [](FiltroConsulta& f) { f.codPedido = "999999-9"; }, {}},
        {"manufacturer", [](FiltroConsulta& f) { f.codRep = 2; }, {"3", "5"}},
        {"seller", [](FiltroConsulta& f) { f.codVend = 7; }, {"1", "2", "4"}},
        {"carrier", [](FiltroConsulta& f) { f.codTransp = 5; }, {"4", "5"}},
        {"programmed", [](FiltroConsulta& f) { f.pedProg = ProgramadoSim; }, {"3", "5"}},
        {"not programmed", [](FiltroConsulta& f) { f.pedProg = ProgramadoNao; }, {"1", "2", "4"}},
        {"period",
         [](FiltroConsulta& f) {
             // Both ends belong to the period: order 2 is of the 11th and order 4 of the 13th, and
             // both are found.
             f.filtraPeriodo = true;
             f.de = QDate(2024, 3, 11);
             f.ate = QDate(2024, 3, 13);
         },
         {"2", "3", "4"}},
        {"period of one day",
         [](FiltroConsulta& f) {
             f.filtraPeriodo = true;
             f.de = f.ate = QDate(2024, 4, 1);
         },
         {"5"}},
        {"order by client", [](FiltroConsulta& f) { f.ordem = OrdemCliente; }, {"2", "4", "5", "1", "3"}},
        {"order by date", [](FiltroConsulta& f) { f.ordem = OrdemEmissao; }, {"1", "2", "3", "4", "5"}},
        {"order by value", [](FiltroConsulta& f) { f.ordem = OrdemValor; }, {"5", "3", "1", "4", "2"}},
        {"several at once",
         [](FiltroConsulta& f) {
             // Conditions add up. Manufacturer 1 with carrier 4 leaves orders 1 and 2, and the
             // beginning "ARA" then drops "CASA ARAUJO".
             f.codRep = 1;
             f.codTransp = 4;
             f.cliente = "ARA";
         },
         {"2"}},
    };
    for (const Caso& c : casos) {
        FiltroConsulta f = todos(1);
        c.ajusta(f);
        EXPECT_EQ(numeros(f, 1), c.esperado) << c.nome;
    }
}

TEST_F(ConsultaPedidosTest, FieldEditionIgnoresTheProgrammedFilter) {
    FiltroConsulta f = todos(1);
    f.pedProg = ProgramadoSim;
    // Without the last argument the same filter gives only orders 3 and 5, as the "programmed"
    // case above shows.
    EXPECT_EQ(numeros(f, 1, false, true), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(ConsultaPedidosTest, RowsCarryTheNamesShownBesideThem) {
    FiltroConsulta f = todos(1);
    f.codPedido = "000003-1";
    auto q = ConsultaPedidos::Abre(trMain(), f, 1, false, false);
    ASSERT_FALSE(q->eof());
    // The name shown is the manufacturer's FANTASIA, not its RAZSOC, "CALCADOS NORTE".
    EXPECT_EQ(q->field("NOMEREPRESENTADA").asText(), "CALNOR");
    EXPECT_EQ(q->field("NOMEVENDEDOR").asText(), "MARIA");
    EXPECT_EQ(ConsultaPedidos::TextoStatus(q->field("SIT").asText()), "Faturado");
    EXPECT_EQ(ConsultaPedidos::TextoProgramado(q->field("PEDPROG").asText()), "Pedido programado");
    // An unknown status gives an empty text, not the raw letter.
    EXPECT_EQ(ConsultaPedidos::TextoStatus("X"), "");
    EXPECT_EQ(ConsultaPedidos::TextoStatus("E"), "Enviado");
    EXPECT_EQ(ConsultaPedidos::TextoProgramado("N"), "Pedido normal");
}

TEST_F(ConsultaPedidosTest, ItemsAndGridRowsOfAnOrder) {
    gravaPedido("000010-3");
    auto itens = ConsultaPedidos::AbreItens(trMain(), "000010-3");
    QStringList cods;
    for (; !itens->eof(); itens->next())
        cods << itens->field("CODPRO").asText();
    // Items come by item number; by code, CAL-02 would stand first.
    EXPECT_EQ(cods, (QStringList{"CAM-01", "CAL-02"}));
    auto grade = ConsultaPedidos::AbreGrade(trMain(), "000010-3", "CAM-01");
    int linhas = 0;
    for (; !grade->eof(); grade->next())
        ++linhas;
    EXPECT_EQ(linhas, 2);
    // A product without grid rows gives a query already at its end, so callers can loop over it
    // without a special case.
    EXPECT_TRUE(ConsultaPedidos::AbreGrade(trMain(), "000010-3", "CAL-02")->eof());
}
