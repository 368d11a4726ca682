/*
 * Checks the order under work from its number to its stored form: the rules the main tables
 * enforce, the header row in CHAVEPED, the items and grid rows in local work tables, and the
 * loading or cloning of a stored order into them. The operation set by AtzPedLoc() and the
 * presence of items together decide whether an order is pending. Work rows are mostly put in by
 * plain SQL and read back the same way, so a method is judged by what it leaves in the tables and
 * not just by its own answer.
 */
#include "orders/PedidoTrabalho.h"
#include "orders/PedidosKit.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::pedidos;
using namespace velmora::test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class PedidoTrabalhoTest : public testing::Test {
protected:
    PedidosKit kit;
    // Declared after kit because it is built from the kit's two transactions.
    PedidoTrabalho ped{kit.trMain(), kit.trLocal()};

    // Every row gets item number 1, so it is the product code alone that may make two rows
    // collide. The code goes into the SQL as it is and must not contain a quote.
    void itemTrabalho(const QString& codPro, const QString& marca = "N") {
        kit.sqlLocal("INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, CODREP, QTDPRO, PRALTERADO, PRBRUTO, SELECEXC) "
                     "VALUES ('" +
                     codPro + "', 1, 1, 1, 10, 10, '" + marca + "')");
    }
    // The size is fixed at 'P', so rows of one product are told apart by colour.
    void gradeTrabalho(const QString& codPro, const QString& cor) {
        kit.sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('" + codPro +
                     "', 'P', '" + cor + "', 1)");
    }
};

// --- the tables and the rules between them ---

TEST(CodPedido, CounterWithSixDigitsAndTheTerminal) {
    // Six digits is a minimum width, not a limit: 124 is filled up to 000124, while 1000000 keeps
    // its seven digits. Cutting it would bring back numbers already used.
    struct {
        int contador, terminal;
        const char* numero;
    } casos[] = {
        {124, 3, "000124-3"},
        {1, 1, "000001-1"},
        {999999, 12, "999999-12"},
        {1000000, 3, "1000000-3"},
        // The largest counter and terminal still fit the 15 characters of the key.
        {9999999, 9999999, "9999999-9999999"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CodPedido(c.contador, c.terminal), QString(c.numero));
    // Two workstations may reach the same counter; the terminal keeps their order numbers apart.
    EXPECT_NE(CodPedido(124, 3), CodPedido(124, 4));
}

TEST_F(PedidoTrabalhoTest, DeletingAHeaderTakesItsItemsAndGridRows) {
    kit.gravaPedido("000001-1");
    kit.gravaPedido("000002-1");
    // The kit's insert names no SIT, so the A comes from the table's default.
    EXPECT_EQ(kit.linhasMain("SELECT SIT FROM TBPEDIDO WHERE CODPEDIDO = '000001-1'"), QStringList{"SIT=A"});
    // Only the header is deleted here; the database itself must take the dependent rows along.
    kit.sqlMain("DELETE FROM TBPEDIDO WHERE CODPEDIDO = '000001-1'");
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBITEMPED WHERE CODPEDIDO = '000001-1'"),
              QStringList{"N=0"});
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBGRADEPED WHERE CODPEDIDO = '000001-1'"),
              QStringList{"N=0"});
    // The other order keeps everything.
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBITEMPED WHERE CODPEDIDO = '000002-1'"),
              QStringList{"N=2"});
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBGRADEPED WHERE CODPEDIDO = '000002-1'"),
              QStringList{"N=2"});
}

TEST_F(PedidoTrabalhoTest, StoredOrdersHoldTheirReferences) {
    // Needed before the list below: without an order naming client 30, seller 7, carrier 4,
    // condition 3 and CAM-01, the first deletions would have nothing to stop them.
    kit.gravaPedido("000001-1");
    // CODCLI = 0 shows that zero is not accepted as "no client". The last row repeats the size M
    // and colour AZUL that the kit has already stored for this order.
    const char* recusados[] = {
        // A registry row that an order names is not deleted.
        "DELETE FROM TBCLIENTE WHERE CODCLI = 30",
        "DELETE FROM TBVENDEDOR WHERE CODVEND = 7",
        "DELETE FROM TBTRANSP WHERE CODTRANSP = 4",
        "DELETE FROM TBCONDPAGTO WHERE CODCOND = 3",
        "DELETE FROM TBPRODUTO WHERE CODPRO = 'CAM-01'",
        // Nor may an order name what does not exist.
        "UPDATE TBPEDIDO SET CODREP = 99",
        "UPDATE TBPEDIDO SET CODCLI = 0",
        // An item of a product the manufacturer does not have.
        "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, CODREP) VALUES ('000001-1', 3, 'CAM-01', 2)",
        // The same product twice in one order.
        "INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, CODREP) VALUES ('000001-1', 3, 'CAM-01', 1)",
        // A grid row of an order that does not exist, and the same colour and size twice.
        "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR) VALUES ('000009-1', 'CAM-01', '->', 'AZUL')",
        "INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR) VALUES ('000001-1', 'CAM-01', 'M', 'AZUL')",
    };
    for (const char* s : recusados) {
        SCOPED_TRACE(s);
        EXPECT_THROW(Query(kit.trMain(), s).exec(), DbError);
        // Undoes what the statement may have left, so the next one meets the same data even if
        // this one was wrongly accepted.
        kit.trMain().rollbackRetaining();
    }
}

TEST_F(PedidoTrabalhoTest, WorkItemsAreOnePerProductAndTakeTheirGridRows) {
    itemTrabalho("CAM-01");
    itemTrabalho("CAL-02");
    // The rule is on the product within the work order, and the table enforces it even against a
    // plain insert.
    EXPECT_THROW(itemTrabalho("CAM-01"), DbError);
    kit.trLocal().rollbackRetaining();
    gradeTrabalho("CAM-01", "AZUL");
    gradeTrabalho("CAM-01", "VERDE");
    gradeTrabalho("CAL-02", "PRETO");
    // Takes both grid rows of CAM-01 along and leaves that of the other product.
    ped.ExcluiItem("CAM-01");
    EXPECT_EQ(kit.linhasLocal("SELECT CODPRO, COR FROM TBGRADEITEMTMP"),
              QStringList{"CODPRO=CAL-02|COR=PRETO"});
    EXPECT_FALSE(ped.GradeItem("CAM-01"));
    EXPECT_TRUE(ped.GradeItem("CAL-02"));
}

// --- the header row ---

TEST_F(PedidoTrabalhoTest, HeaderRowIsSeededAndRoundTrips) {
    // The row is there before anything is saved, so saving normally overwrites it; the same count
    // further down shows that no second row appears.
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM CHAVEPED"), QStringList{"N=1"});
    ChavePedido c;
    c.codRep = 1;
    c.codCli = 30;
    c.contato = "ZÉ";
    // The cut comes before the trim: the first ten characters are two blanks and "T-123456".
    // Trimming first would have kept "T-12345678".
    c.codTalao = "  T-123456789XYZ";
    c.dtEmissao = QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::UTC);
    c.codTransp = 4;
    c.codVend = 7;
    c.codCond = 3;
    c.tpFrete = 0;
    c.vlFrete = Money(12.349);
    c.tpDescto = 1;
    c.impEndCob = "S";
    // Line breaks and accents must come back unchanged.
    c.obsPed = "Entregar\r\nàs 8h";
    c.percDesc[0] = Money(10.559);
    c.percDesc[7] = Money(2.5);
    c.fatComRep = 3.5;
    c.tpComRep = 1;
    ped.AtzChavePed(c);

    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM CHAVEPED"), QStringList{"N=1"});
    const ChavePedido r = ped.RecuperaPedido();
    EXPECT_EQ(r.codRep, 1);
    EXPECT_EQ(r.codCli, 30);
    EXPECT_EQ(r.contato, "ZÉ");
    EXPECT_EQ(r.codTalao, "T-123456"); // first 10 characters, trimmed
    EXPECT_EQ(r.dtEmissao.date(), QDate(2024, 3, 15));
    EXPECT_EQ(r.codTransp, 4);
    EXPECT_EQ(r.codVend, 7);
    EXPECT_EQ(r.codCond, 3);
    EXPECT_EQ(r.tpFrete, 0);
    EXPECT_EQ(r.vlFrete, Money(12.34)); // cut, not rounded
    EXPECT_EQ(r.tpDescto, 1);
    EXPECT_EQ(r.impEndCob, "S");
    EXPECT_EQ(r.obsPed, "Entregar\r\nàs 8h");
    EXPECT_EQ(r.percDesc[0], Money(10.55));
    EXPECT_EQ(r.percDesc[7], Money(2.5));
    EXPECT_EQ(r.fatComRep.toDouble(), 3.5);
    EXPECT_EQ(r.tpComRep.toInt(), 1);
    // Commission values never set come back null and not 0, so "not given" stays distinct from a
    // zero rate.
    EXPECT_TRUE(r.fatComVend.isNull());
    EXPECT_TRUE(r.tpComVend.isNull());
}

TEST_F(PedidoTrabalhoTest, MissingHeaderRowIsWrittenInsteadOfLosingTheHeader) {
    // Takes away the row that saving usually overwrites; an update alone would then change nothing
    // and the header would be lost without an error.
    kit.sqlLocal("DELETE FROM CHAVEPED");
    ChavePedido c;
    c.codCli = 30;
    c.contato = "ANA";
    ped.AtzChavePed(c);
    EXPECT_EQ(kit.linhasLocal("SELECT CODCLI, CONTATO FROM CHAVEPED"), QStringList{"CODCLI=30|CONTATO=ANA"});

    kit.sqlLocal("DELETE FROM CHAVEPED");
    // Reading from an empty table gives a header of defaults and also puts the missing row back,
    // as the count below shows.
    const ChavePedido vazio = ped.RecuperaPedido();
    EXPECT_EQ(vazio.codCli, 0);
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM CHAVEPED"), QStringList{"N=1"});
}

// --- the pending order ---

TEST_F(PedidoTrabalhoTest, PendingOrderIsAnInclusionWithItems) {
    // An empty operation counts as no inclusion, so items alone do not make an order pending.
    struct Caso {
        const char* opcao;
        bool comItens;
        bool pendente;
    } casos[] = {{"I", true, true}, {"I", false, false}, {"A", true, false}, {"", true, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.opcao) + (c.comItens ? " com itens" : " sem itens"));
        // The cases share one database; without this, the item of the first case would make the
        // second one pending.
        ped.LimpaTrabalho();
        ped.AtzPedLoc(c.opcao);
        if (c.comItens) itemTrabalho("CAM-01");
        EXPECT_EQ(ped.VerificaOp(), c.opcao);
        EXPECT_EQ(ped.ExistePedidoPendente(), c.pendente);
    }
}

TEST_F(PedidoTrabalhoTest, PendingOrderSurvivesTheProgram) {
    ped.AtzPedLoc("I");
    itemTrabalho("CAM-01");
    gradeTrabalho("CAM-01", "AZUL");
    ChavePedido c;
    c.codCli = 30;
    ped.AtzChavePed(c);
    // Another start of the program: a new connection, nothing carried over.
    Database outro = Database::attach(kit.localPath());
    Transaction trOutro(outro);
    // Both transactions are opened on the local file, because the three calls below are answered
    // from the work tables alone.
    Transaction trMainOutro(outro);
    PedidoTrabalho depois(trMainOutro, trOutro);
    // A second connection sees only committed rows, so this holds only if setting the operation
    // and saving the header commit by themselves.
    EXPECT_TRUE(depois.ExistePedidoPendente());
    EXPECT_EQ(depois.RecuperaPedido().codCli, 30);
    EXPECT_TRUE(depois.GradeItem("CAM-01"));
}

TEST_F(PedidoTrabalhoTest, ClearingEmptiesItemsGridsAndDialogRows) {
    itemTrabalho("CAM-01");
    gradeTrabalho("CAM-01", "AZUL");
    kit.sqlLocal("INSERT INTO TBGRADEJOB (TAMANHO, COR, QTDGRADE) VALUES ('->', 'AZUL', 1)");
    // One call has to empty three tables; grid rows left behind would attach themselves to the
    // same product in the next order.
    ped.LimpaTrabalho();
    EXPECT_EQ(ped.QuantidadeItens(), 0);
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM TBGRADEITEMTMP"), QStringList{"N=0"});
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM TBGRADEJOB"), QStringList{"N=0"});
}

TEST_F(PedidoTrabalhoTest, DialogRowsTakeAProductsLongestColourName) {
    const QString cor = QString("AZUL CELESTE COM LISTRAS BRANCAS E DETALHES"); // 43 characters
    // Fails at once if the local column is too narrow, since the database refuses a text that does
    // not fit.
    kit.sqlLocal("INSERT INTO TBGRADEJOB (TAMANHO, COR, QTDGRADE) VALUES ('->', '" + cor + "', 1)");
    EXPECT_EQ(kit.linhasLocal("SELECT COR FROM TBGRADEJOB"), QStringList{"COR=" + cor});
    // Clears the dialog's rows only through its own method, without going through LimpaTrabalho().
    ped.LimpaGradeTmp();
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM TBGRADEJOB"), QStringList{"N=0"});
}

// --- loading a stored order ---

TEST_F(PedidoTrabalhoTest, LoadingAStoredOrderFillsTheWorkTables) {
    kit.gravaPedido("000001-1");
    itemTrabalho("CAM-01"); // left from another order
    itemTrabalho("OUTRO");
    gradeTrabalho("OUTRO", "ROXO");

    // The old rows must go before the stored ones are copied: CAM-01 is in both, and the table
    // takes a product only once.
    const std::optional<PedidoGravado> p = ped.IgualarPedido("000001-1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->codRep, 1);
    EXPECT_EQ(p->codCli, 30);
    // The order was stored with "CASA ARAÚJO"; the accent is gone once it is read.
    EXPECT_EQ(p->nomCli, "CASA ARAUJO");
    EXPECT_EQ(p->codVend, 7);
    EXPECT_EQ(p->codTransp, 4);
    EXPECT_EQ(p->codCond, 3);
    EXPECT_EQ(p->frete, 1);
    EXPECT_EQ(p->vlFrete, Money(12.5));
    EXPECT_EQ(p->percDesc[0], Money(10.0));
    EXPECT_EQ(p->percDesc[1], Money(5.0));
    // Products 2 × 50 + 1 × 120 = 220, plus 12.50 of freight.
    EXPECT_EQ(p->totPedido, Money(232.5));
    EXPECT_EQ(p->codTalao, "T-9");
    EXPECT_EQ(p->impEndEnt, "S");
    EXPECT_EQ(p->obsMemo, "Entregar as 8h");
    EXPECT_EQ(p->obsPedInterna, "Cliente antigo");
    EXPECT_EQ(p->pedProg, "N");
    EXPECT_EQ(p->sit, "A");
    EXPECT_EQ(p->dtEmiPed.date(), QDate(2024, 3, 10));

    // PRRECALCULADO arrives null although the stored items hold 50 and 120, so a recalculated
    // price is not carried into the work order. The marks start at N.
    EXPECT_EQ(
        kit.linhasLocal("SELECT ITEM, CODPRO, DESCPRO, UND, CODREP, ALTEROUVALOR, QTDPRO, PRALTERADO, "
                        "PRRECALCULADO, PERCIPI, SELECEXC FROM TBITEMPEDTMP ORDER BY ITEM"),
        (QStringList{"ITEM=1|CODPRO=CAM-01|DESCPRO=CAMISA ALGODAO|UND=PC|CODREP=1|ALTEROUVALOR=0|QTDPRO=2|"
                     "PRALTERADO=50|PRRECALCULADO=<null>|PERCIPI=10|SELECEXC=N",
                     "ITEM=2|CODPRO=CAL-02|DESCPRO=CALCA JEANS|UND=PC|CODREP=1|ALTEROUVALOR=1|QTDPRO=1|"
                     "PRALTERADO=120|PRRECALCULADO=<null>|PERCIPI=0|SELECEXC=N"}));
    // Only the stored order's two rows remain; the ROXO row of the earlier work is gone.
    EXPECT_EQ(kit.linhasLocal("SELECT CODPRO, TAMANHO, COR, QTDGRADE FROM TBGRADEITEMTMP ORDER BY TAMANHO"),
              (QStringList{"CODPRO=CAM-01|TAMANHO=G|COR=ACAI|QTDGRADE=0,5",
                           "CODPRO=CAM-01|TAMANHO=M|COR=AZUL|QTDGRADE=1,5"}));
    // Both loaded items are of manufacturer 1, which is what this answer depends on.
    EXPECT_TRUE(ped.VerificaRep(1));
    EXPECT_FALSE(ped.VerificaRep(2));
}

TEST_F(PedidoTrabalhoTest, LoadingAVanishedOrderChangesNothing) {
    itemTrabalho("CAM-01");
    // The order has to be looked up before the work tables are cleared, or a number that is not
    // found would cost the user the items already entered.
    EXPECT_FALSE(ped.IgualarPedido("999999-9"));
    EXPECT_EQ(ped.QuantidadeItens(), 1);
}

TEST_F(PedidoTrabalhoTest, CloneIsANewInclusionDatedToday) {
    kit.gravaPedido("000001-1");
    // Starts from another operation, so the "I" found below can only have been set by the clone.
    ped.AtzPedLoc("A");
    // The date is handed in and not read from the clock, which keeps the result fixed; it replaces
    // the stored 10 March.
    const QDateTime hoje(QDate(2024, 5, 2), QTime(0, 0), Qt::UTC);
    const std::optional<PedidoGravado> p = ped.ClonaPedido("000001-1", hoje);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->dtEmiPed, hoje);
    EXPECT_EQ(ped.VerificaOp(), "I");
    EXPECT_EQ(ped.QuantidadeItens(), 2);
    EXPECT_TRUE(ped.ExistePedidoPendente());
    // The stored order itself is untouched.
    EXPECT_EQ(kit.linhasMain("SELECT COUNT(*) AS N FROM TBPEDIDO"), QStringList{"N=1"});
}

// --- item marks ---

TEST_F(PedidoTrabalhoTest, MarksToggleAndMarkedItemsGoTogether) {
    itemTrabalho("A");
    itemTrabalho("B");
    itemTrabalho("C", " ");
    gradeTrabalho("A", "AZUL");
    // A goes from N to S, while C goes from a blank to N.
    ped.MarcaItem("A");
    ped.MarcaItem("C"); // anything but "N" counts as marked and is cleared
    EXPECT_EQ(kit.linhasLocal("SELECT CODPRO, SELECEXC FROM TBITEMPEDTMP ORDER BY CODPRO"),
              (QStringList{"CODPRO=A|SELECEXC=S", "CODPRO=B|SELECEXC=N", "CODPRO=C|SELECEXC=N"}));
    // With marks S, N, N the call marks everything; with all at S, the second call clears
    // everything. A mixed list is therefore completed first, not inverted row by row.
    ped.MarcaTodos();
    EXPECT_EQ(kit.linhasLocal("SELECT DISTINCT SELECEXC FROM TBITEMPEDTMP"), QStringList{"SELECEXC=S"});
    ped.MarcaTodos();
    EXPECT_EQ(kit.linhasLocal("SELECT DISTINCT SELECEXC FROM TBITEMPEDTMP"), QStringList{"SELECEXC=N"});
    ped.MarcaItem("A");
    ped.MarcaItem("C");
    // The result counts items, A and C, and not the grid row that goes with A.
    EXPECT_EQ(ped.ExcluiMarcados(), 2);
    EXPECT_EQ(kit.linhasLocal("SELECT CODPRO FROM TBITEMPEDTMP"), QStringList{"CODPRO=B"});
    EXPECT_EQ(kit.linhasLocal("SELECT COUNT(*) AS N FROM TBGRADEITEMTMP"), QStringList{"N=0"});
}

} // namespace
