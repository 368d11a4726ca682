/*
 * Exercises the storing, altering and deleting of orders by running ConfirmaPedido against real
 * main and local databases and reading the resulting rows back as text. The fixture seeds both
 * databases, and each test then adjusts the input data, the options or the work tables before it
 * calls Verifica, IncluiPed or ExcluiPed. Confirming a new order means running Verifica first and
 * IncluiPed only if nothing was refused; passing an existing number to IncluiPed makes it an
 * alteration. The order counter, the stored rows and the work order are the shared state, so the
 * tests compare them before and after refusals and failures. The last test leaves the fixture
 * aside and starts separate processes that compete for one counter.
 */
#include "orders/ConfirmaPedido.h"
#include "orders/PedidosKit.h"

#include "core/InstallRoot.h"
#include "db/DbError.h"
#include "orders/PedidoTrabalho.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using namespace velmora::pedidos;
using namespace velmora::test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Manufacturer 1 with the eight discount ceilings 10, 9 ... 3; condition 3 (term, a
// minimum of 100) and 5 (cash, no minimum); client 30 free, 31 restricted; the counter
// at 41; a work order of two items of manufacturer 1, the first with two grid rows.
class ConfirmaPedidoTest : public testing::Test {
protected:
    ConfirmaPedidoTest() {
        // The UPDATE statements rely on rows the kit has already created, while the INSERT
        // statements add the missing ones. RESTRINGECLI reads the other way round from its name: 1
        // leaves client 30 free and 0 restricts client 31. TIPO is 1 for a term condition and 0
        // for cash.
        for (const char* s : {
                 "UPDATE TBREPRESENTADAS SET PERCDESC1=10, PERCDESC2=9, PERCDESC3=8, PERCDESC4=7, "
                 "PERCDESC5=6, PERCDESC6=5, PERCDESC7=4, PERCDESC8=3 WHERE CODREP=1",
                 "UPDATE TBCONDPAGTO SET TIPO=1 WHERE CODCOND=3",
                 "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, TIPO) VALUES (5, 'A VISTA', 0)",
                 "INSERT INTO TBCONDREP (CODREP, CODCOND, VLMINPARC) VALUES (1, 3, 100)",
                 "INSERT INTO TBCONDREP (CODREP, CODCOND) VALUES (1, 5)",
                 "UPDATE TBCLIENTE SET RESTRINGECLI=1, CNPJCPFCLI='12.345.678/0001-95' WHERE CODCLI=30",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, RESTRINGECLI) VALUES (31, 'LOJA RESTRITA', 0)",
                 "INSERT INTO TBCONFIG (CODPEDIDO) VALUES (41)",
             })
            kit.sqlMain(s);
        preparaTrabalho();
    }

    // The work order: two items, the first with two grid rows.
    void preparaTrabalho() {
        // Emptying the table first lets a test call this again after it has changed or removed
        // items.
        kit.sqlLocal("DELETE FROM TBITEMPEDTMP");
        // This item carries the awkward values that storing has to normalise: an accent and
        // trailing blanks in the description, and a null CODGRU. Its total of 100 is 2 x 50, and
        // the tax of 10 is 10% of that.
        kit.sqlLocal(
            "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, CODGRU, CODMARCA, ALTEROUVALOR, "
            "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
            "VLIPI, PERCSUBTRIBUT, VLSUBTRIBUT, PRLIQUIDO, DESCTOITEM, SELECEXC) VALUES ('CAM-01', 1, "
            "'CAMISA ALGODÃO  ', 1, NULL, 4, 0, 'PC', 2, 50, 50, 50, 0, 50, 100, 10, 10, 0, 0, 55, "
            "0, 'N')");
        // Here CODMARCA is the null code, and the tax columns are left out so that they stay null.
        // The price of 110 less 10% gives 99, so the two items add up to 199.
        kit.sqlLocal(
            "INSERT INTO TBITEMPEDTMP (CODPRO, ITEM, DESCPRO, CODREP, CODGRU, CODMARCA, ALTEROUVALOR, "
            "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, SELECEXC) "
            "VALUES ('CAL-02', 2, 'CALÇA JEANS', 1, 3, NULL, 1, 'PÇ', 1, 120, 110, 120, 10, 99, 99, "
            "'N')");
        // The two grid quantities, 1.5 and 0.5, add up to the item's quantity of 2.
        kit.sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('CAM-01', 'M', "
                     "'AZUL', 1.5)");
        // The blanks around the size and the accents in the colour are deliberate: the row must be
        // stored as G and ACAI.
        kit.sqlLocal("INSERT INTO TBGRADEITEMTMP (CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('CAM-01', ' G ', "
                     "'AÇAÍ', 0.5)");
    }

    // Every field filled; passes every check.
    static DadosConfirmacao valido() {
        // The amounts agree with the work order: products 199 + IPI 10 + freight 12.55 = 221.55,
        // which is above the minimum of 100 for condition 3. Tests start from this value and spoil
        // only the fields they are about.
        DadosConfirmacao d;
        d.dtEmiPed = QDate(2026, 12, 18);
        d.codRep = 1;
        d.codCli = 30;
        d.nomCli = "CASA ARAÚJO";
        d.codVend = 7;
        d.codTransp = 4;
        d.codCond = 3;
        d.frete = 1;
        // The third decimal shows that amounts are cut and not rounded: 12.559 is read back as
        // 12,55, where rounding would give 12,56. The first discount does the same, with 1.009
        // read back as 1.
        d.vlFrete = Money(12.559);
        d.vlIpi = Money(10.0);
        d.percDesc[0] = Money(1.009);
        d.totPro = Money(199.0);
        d.totPedido = Money(221.55);
        d.codTalao = "T-9";
        d.contato = "ZÉ";
        // The outer blanks and the accent must both be gone once stored, whereas the accent in
        // contato must survive.
        d.obsMemo = "  Entregar às 8h  ";
        d.obsPedInterna = "Cliente antigo ";
        d.impEndEnt = true;
        d.cnpjCpfCli = "12.345.678/0001-95";
        d.tpComRep = 1;
        d.fatComRep = Money(2.5);
        return d;
    }

    // Each call builds a new object from the current options, so a test has to change opcoes
    // before calling this.
    ConfirmaPedido confirma() { return ConfirmaPedido(kit.trMain(), kit.trLocal(), opcoes); }

    // As the screen confirms: the checks, then the storing of a new order.
    std::optional<RecusaConfirmacao> confirmaNovo(const DadosConfirmacao& d) {
        // One object serves both steps. A refusal returns before IncluiPed is reached, so an empty
        // result means that the checks passed and storing was attempted; a failed storing is
        // reported here as a test failure.
        ConfirmaPedido c = confirma();
        if (auto r = c.Verifica(d)) return r;
        const ResultadoGravacao g = c.IncluiPed(d);
        EXPECT_TRUE(g.gravado) << g.recusa.toStdString();
        return std::nullopt;
    }

    // The result keeps the column name, as in "CODPEDIDO=41", and the expectations are written in
    // that form.
    QString contador() { return kit.linhasMain("SELECT CODPEDIDO FROM TBCONFIG").join(""); }
    QString pedidos() { return kit.linhasMain("SELECT CODPEDIDO FROM TBPEDIDO ORDER BY 1").join(","); }
    QStringList itens(const QString& codPedido) {
        return kit.linhasMain("SELECT ITEM, CODPRO FROM TBITEMPED WHERE CODPEDIDO='" + codPedido +
                              "' ORDER BY ITEM");
    }
    // The single row reads like "N=12", so dropping two characters leaves the number. The alias N
    // must stay one letter long for this to work.
    int linhas(const QString& tabela) {
        return kit.linhasMain("SELECT COUNT(*) AS N FROM " + tabela).join("").mid(2).toInt();
    }
    // An order already stored, as the entry screen leaves it, with a status.
    void armazenado(const QString& codPedido, const QString& sit) {
        // The order is stored with the two items and two grid rows of the work order, so a test
        // that wants the work order to differ from the stored order changes it after this call.
        // DTENVIO is filled so that an alteration can be seen to clear it.
        kit.gravaPedido(codPedido);
        kit.sqlMain("UPDATE TBPEDIDO SET SIT='" + sit + "', DTENVIO='2026-12-01' WHERE CODPEDIDO='" +
                    codPedido + "'");
    }

    PedidosKit kit;
    // Terminal 7 becomes the "-7" at the end of new order numbers. Item order 2 writes the items
    // by their ITEM number, CAM-01 before CAL-02.
    OpcoesConfirmacao opcoes{.terminal = 7, .ordemItensPed = 2};
};

// --- the checks ---

TEST_OF(ConfirmaPedido, EachCheckRefusesWithItsMessageAndFocusAndWritesNothing) {
    using F = FocoRecusa;
    // One row of the table below. The preparation may change the data, the options or the
    // databases, and desconto holds the 1-based number of the refused discount, or 0 when the
    // refusal is not about a discount.
    struct Caso {
        const char* nome;
        std::function<void(DadosConfirmacao&, OpcoesConfirmacao&, PedidosKit&)> prepara;
        int verificacao; // 0: accepted and stored
        const char* mensagem;
        F foco;
        int desconto;
    };
    // Accepted cases sit beside refused ones to pin down the limits. A total of 100.00 equals the
    // minimum and passes, while 99.99 is refused by check 12. The commission factors are required
    // only with their switch on and outside field edition.
    const std::vector<Caso> casos = {
        {"no item", [](auto&, auto&, PedidosKit& k) { k.sqlLocal("DELETE FROM TBITEMPEDTMP"); }, 1,
         "Não existem ítens para finalização do pedido.", F::IncluirItem, 0},
        {"no manufacturer", [](DadosConfirmacao& d, auto&, auto&) { d.codRep = 0; }, 2,
         "Representada deve ser informada.", F::Representada, 0},
        {"office, manufacturer's factor 0",
         [](DadosConfirmacao& d, OpcoesConfirmacao& o, auto&) {
             // The switch is needed for the refusal: the same zero factor passes in the later case
             // that leaves tpComRep alone.
             o.tpComRep = 1;
             d.fatComRep = Money();
         },
         3, "Fator de comissão da representada deve ser informado.", F::FatorRep, 0},
        {"office, manufacturer's factor below 0",
         [](DadosConfirmacao& d, OpcoesConfirmacao& o, auto&) {
             o.tpComRep = 1;
             d.fatComRep = Money(-1.0);
         },
         3, "Fator de comissão da representada deve ser informado.", F::FatorRep, 0},
        {"field edition, manufacturer's factor 0",
         [](DadosConfirmacao& d, OpcoesConfirmacao& o, auto&) {
             // Field edition lifts the requirement even though the commission switch is on and the
             // factor is zero.
             o.edicaoCampo = 1;
             o.tpComRep = 1;
             d.fatComRep = Money();
         },
         0, "", F::IncluirItem, 0},
        {"office without the commission switch, factor 0",
         [](DadosConfirmacao& d, auto&, auto&) { d.fatComRep = Money(); }, 0, "", F::IncluirItem, 0},
        {"no client", [](DadosConfirmacao& d, auto&, auto&) { d.codCli = 0; }, 4,
         "Cliente deve ser informado.", F::Cliente, 0},
        {"no carrier", [](DadosConfirmacao& d, auto&, auto&) { d.codTransp = 0; }, 5,
         "Trasportadora deve ser informada.", F::Transportadora, 0},
        {"no seller", [](DadosConfirmacao& d, auto&, auto&) { d.codVend = 0; }, 6,
         "Vendedor deve ser informado.", F::Vendedor, 0},
        {"office, seller's factor 0",
         [](DadosConfirmacao& d, OpcoesConfirmacao& o, auto&) {
             o.tpComVend = 1;
             d.fatComVend = Money();
         },
         7, "Fator de comissão para vendedor deve ser informado.", F::FatorVend, 0},
        {"field edition, seller's factor 0",
         [](DadosConfirmacao& d, OpcoesConfirmacao& o, auto&) {
             o.edicaoCampo = 1;
             o.tpComVend = 1;
             d.fatComVend = Money();
         },
         0, "", F::IncluirItem, 0},
        {"no condition", [](DadosConfirmacao& d, auto&, auto&) { d.codCond = 0; }, 8,
         "Condição de pagamento deve ser informada.", F::Condicao, 0},
        {"an item of another manufacturer",
         [](auto&, auto&, PedidosKit& k) {
             // The header still says manufacturer 1, so a single item of manufacturer 2 is enough
             // to refuse the whole order.
             k.sqlLocal("UPDATE TBITEMPEDTMP SET CODREP=2 WHERE CODPRO='CAL-02'");
         },
         9,
         "Existem ítens que não pertencem a representada informada. \rVerifique e tente gravar o pedido "
         "novamente!",
         F::ListaItens, 0},
        {"restricted client, term condition", [](DadosConfirmacao& d, auto&, auto&) { d.codCli = 31; }, 11,
         "Cliente com restrição no sistema impossível realizar venda a prazo. \rFavor entrar em contato com "
         "o setor "
         "financeiro!",
         F::Cliente, 0},
        {"restricted client, cash condition",
         [](DadosConfirmacao& d, auto&, auto&) {
             d.codCli = 31;
             // Condition 5 is cash, which the restriction does not cover, so the same client is
             // accepted here.
             d.codCond = 5;
         },
         0, "", F::IncluirItem, 0},
        {"a discount above its ceiling before the restricted client",
         [](DadosConfirmacao& d, auto&, auto&) {
             // Both faults are present at once: 3.01 exceeds the eighth ceiling of 3, and client
             // 31 may not buy on term. Getting 10 and not 11 proves that the discounts are checked
             // first.
             d.codCli = 31;
             d.percDesc[7] = Money(3.01);
         },
         10, "Desconto 8 maior do que o permitido.", F::Desconto, 8},
        {"total equal to the condition's minimum",
         [](DadosConfirmacao& d, auto&, auto&) { d.totPedido = Money(100.0); }, 0, "", F::IncluirItem, 0},
        {"total a cent below the condition's minimum",
         [](DadosConfirmacao& d, auto&, auto&) { d.totPedido = Money(99.99); }, 12,
         "Valor do pedido abaixo do valor mínimo da condição de pagamento.", F::IncluirItem, 0},
        {"the first failing check wins",
         [](DadosConfirmacao& d, auto&, auto&) {
             // Checks 2 and 4 would both refuse this order, and only the manufacturer's message
             // may come back.
             d.codCli = 0;
             d.codRep = 0;
         },
         2, "Representada deve ser informada.", F::Representada, 0},
    };
    // Runs one case and compares the database before and after. An accepted case must move the
    // counter and add one order; a refused one must match check, message, focus and discount and
    // leave the counts alone.
    auto executa = [&](const std::string& nome,
                       const std::function<void(DadosConfirmacao&, OpcoesConfirmacao&, PedidosKit&)>& prepara,
                       int verificacao, const QString& mensagem, F foco, int desconto) {
        SCOPED_TRACE(nome);
        const QString antes = contador();
        const int pedidosAntes = linhas("TBPEDIDO");
        DadosConfirmacao d = valido();
        // The preparation edits the fixture's own options, because confirma() reads them from
        // there. They are put back right after the call, ahead of the assertions, so that an early
        // return cannot leak them into the next case.
        const OpcoesConfirmacao guardadas = opcoes;
        prepara(d, opcoes, kit);
        const auto r = confirmaNovo(d);
        opcoes = guardadas;
        if (verificacao == 0) {
            EXPECT_FALSE(r) << r->mensagem.toStdString();
            EXPECT_NE(contador(), antes);
            EXPECT_EQ(linhas("TBPEDIDO"), pedidosAntes + 1);
            return;
        }
        // A fatal assertion inside a lambda leaves only the lambda, so the remaining cases still
        // run. It also guards the uses of r below.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->verificacao, verificacao);
        EXPECT_EQ(r->mensagem, mensagem);
        EXPECT_EQ(r->foco, foco);
        EXPECT_EQ(r->desconto, desconto);
        EXPECT_EQ(contador(), antes);
        EXPECT_EQ(linhas("TBPEDIDO"), pedidosAntes);
        // Every order accepted so far was stored with the two items of the work order, so two rows
        // per order means that the refusal added none.
        EXPECT_EQ(linhas("TBITEMPED"), pedidosAntes * 2);
    };
    for (const Caso& c : casos) {
        executa(c.nome, c.prepara, c.verificacao, QString::fromUtf8(c.mensagem), c.foco, c.desconto);
        // Every case starts from the same work order.
        preparaTrabalho();
    }
    // Each of the eight discounts at its ceiling is accepted; a cent more is refused.
    const Money tetos[] = {Money(10.0), Money(9.0), Money(8.0), Money(7.0),
                           Money(6.0),  Money(5.0), Money(4.0), Money(3.0)};
    // The message counts discounts from 1 and the array from 0: for n = 8 the value goes into
    // percDesc[7], 3.00 is accepted and 3.01 gives "Desconto 8". These preparations touch only the
    // data, so the work order needs no rebuilding between runs.
    for (int n = 1; n <= 8; ++n) {
        const Money teto = tetos[n - 1];
        executa(
            "discount " + std::to_string(n) + " at its ceiling",
            [&](DadosConfirmacao& d, auto&, auto&) { d.percDesc[size_t(n - 1)] = teto; }, 0, {},
            F::IncluirItem, 0);
        executa(
            "discount " + std::to_string(n) + " a cent above",
            [&](DadosConfirmacao& d, auto&, auto&) { d.percDesc[size_t(n - 1)] = teto + Money(0.01); }, 10,
            QStringLiteral("Desconto %1 maior do que o permitido.").arg(n), F::Desconto, n);
    }
}

// Without a row linking manufacturer and condition, even a total of zero passes. A missing row
// therefore means no limit, not a refusal.
TEST_OF(ConfirmaPedido, AConditionWithoutTheManufacturersRowHasNoMinimum) {
    kit.sqlMain("DELETE FROM TBCONDREP");
    DadosConfirmacao d = valido();
    d.totPedido = Money();
    EXPECT_FALSE(confirma().Verifica(d));
}

// --- storing ---

TEST_OF(ConfirmaPedido, NewOrderTakesTheNextCounterWithTheTerminal) {
    // With the switch on, check 3 applies and the factor of 2.5 satisfies it. The seller's switch
    // is left alone, and both seller columns are expected to be null.
    opcoes.tpComRep = 1;
    const DadosConfirmacao d = valido();
    ConfirmaPedido c = confirma();
    ASSERT_FALSE(c.Verifica(d));
    const ResultadoGravacao r = c.IncluiPed(d);
    EXPECT_TRUE(r.gravado);
    // The counter goes from 41 to 42, is padded to six digits and is followed by the terminal.
    EXPECT_EQ(r.codPedido, "000042-7");
    EXPECT_EQ(contador(), "CODPEDIDO=42");
    // The expected row shows what storing does to the input: text is trimmed, the client's name
    // and the notes lose their accents, CONTATO keeps its accent, amounts are cut to two decimals,
    // flags become S or N, and a new order starts with SIT A.
    EXPECT_EQ(
        kit.linhasMain(
            "SELECT CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, CODCOND, FRETE, "
            "VLFRETE, "
            "VLIPI, VLSUBSTTRIBUT, PERCDESC1, PERCDESC2, TPDESC, VLDESC, TOTPRO, TOTPEDIDO, CODTALAO, "
            "IMPENDENT, OBSMEMO, CONTATO, PEDPROG, CNPJCPFCLI, OBSPEDINTERNA, FATCOMREP, TPCOMREP, "
            "FATCOMVEND, "
            "TPCOMVEND, SIT FROM TBPEDIDO"),
        QStringList{"CODPEDIDO=000042-7|DTEMIPED=18/12/2026|CODREP=1|CODCLI=30|NOMCLI=CASA ARAUJO|CODVEND=7|"
                    "CODTRANSP=4|CODCOND=3|FRETE=1|VLFRETE=12,55|VLIPI=10|VLSUBSTTRIBUT=0|PERCDESC1=1|"
                    "PERCDESC2=0|TPDESC=0|VLDESC=0|TOTPRO=199|TOTPEDIDO=221,55|CODTALAO=T-9|IMPENDENT=S|"
                    "OBSMEMO=Entregar as 8h|CONTATO=ZÉ|PEDPROG=N|CNPJCPFCLI=12.345.678/0001-95|"
                    "OBSPEDINTERNA=Cliente antigo|FATCOMREP=2,5|TPCOMREP=1|FATCOMVEND=<null>|"
                    "TPCOMVEND=<null>|SIT=A"});
    // Null group and brand codes are stored as 0, but null tax values stay null. Descriptions lose
    // accents and trailing blanks, while the unit PÇ is kept as it is.
    EXPECT_EQ(
        kit.linhasMain("SELECT ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, ALTEROUVALOR, UND, QTDPRO, "
                       "PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, VLIPI, "
                       "PERCSUBTRIBUT, VLSUBTRIBUT, PRLIQUIDO, DESCTOITEM FROM TBITEMPED ORDER BY ITEM"),
        (QStringList{
            "ITEM=1|CODPRO=CAM-01|DESCPRO=CAMISA ALGODAO|CODREP=1|CODGRU=0|CODMARCA=4|ALTEROUVALOR=0|"
            "UND=PC|QTDPRO=2|PRUNITARIO=50|PRALTERADO=50|PRBRUTO=50|PERCDESCTO=0|PRRECALCULADO=50|"
            "TOTAL=100|PERCIPI=10|VLIPI=10|PERCSUBTRIBUT=0|VLSUBTRIBUT=0|PRLIQUIDO=55|DESCTOITEM=0",
            "ITEM=2|CODPRO=CAL-02|DESCPRO=CALCA JEANS|CODREP=1|CODGRU=3|CODMARCA=0|ALTEROUVALOR=1|"
            "UND=PÇ|QTDPRO=1|PRUNITARIO=120|PRALTERADO=110|PRBRUTO=120|PERCDESCTO=10|"
            "PRRECALCULADO=99|TOTAL=99|PERCIPI=<null>|VLIPI=<null>|PERCSUBTRIBUT=<null>|"
            "VLSUBTRIBUT=<null>|PRLIQUIDO=<null>|DESCTOITEM=<null>"}));
    // Sorting by colour puts ACAI first, although AZUL was inserted first into the work table.
    EXPECT_EQ(kit.linhasMain("SELECT CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE FROM TBGRADEPED ORDER BY COR"),
              (QStringList{"CODPEDIDO=000042-7|CODPRO=CAM-01|TAMANHO=G|COR=ACAI|QTDGRADE=0,5",
                           "CODPEDIDO=000042-7|CODPRO=CAM-01|TAMANHO=M|COR=AZUL|QTDGRADE=1,5"}));
    // The work order stays for the screen to clear.
    EXPECT_EQ(PedidoTrabalho(kit.trMain(), kit.trLocal()).QuantidadeItens(), 2);
    // The next order takes the next number.
    EXPECT_EQ(c.IncluiPed(d).codPedido, "000043-7");
}

TEST_OF(ConfirmaPedido, ItemsAreWrittenInTheListsOrder) {
    // The order the inserts reach the table in, kept by a trigger.
    kit.sqlMain("CREATE GENERATOR G_ORDEM_ITEM");
    // The generator and this column must both exist before the trigger that refers to them is
    // created.
    kit.sqlMain("ALTER TABLE TBITEMPED ADD ORDEM INTEGER");
    // The generator keeps counting across the three orders stored below, so ORDEM is meaningful
    // only within one order, which is why the query filters by number.
    kit.sqlMain("CREATE TRIGGER TR_ORDEM_ITEM FOR TBITEMPED BEFORE INSERT AS BEGIN NEW.ORDEM = "
                "GEN_ID(G_ORDEM_ITEM, 1); END");
    // Options 0 and 1 give the same sequence with this data, since CAL-02 comes before CAM-01 both
    // by code and by description. Option 2 follows the ITEM numbers. The work order survives each
    // storing, so the same items serve all three rounds.
    for (int ordem : {0, 1, 2}) {
        opcoes.ordemItensPed = ordem;
        const QString numero = confirma().IncluiPed(valido()).codPedido;
        EXPECT_EQ(
            kit.linhasMain("SELECT CODPRO FROM TBITEMPED WHERE CODPEDIDO='" + numero + "' ORDER BY ORDEM")
                .join(","),
            ordem == 2 ? "CODPRO=CAM-01,CODPRO=CAL-02" : "CODPRO=CAL-02,CODPRO=CAM-01")
            << ordem;
    }
}

TEST_OF(ConfirmaPedido, AlterationKeepsTheNumberAndItemNumbersAndDropsTheOldItems) {
    // The number ends in terminal 3 while the options say 7, so the test also shows that an
    // alteration does not put its own terminal in the number.
    armazenado("000001-3", "E");
    // Removing the first item after the order has been stored leaves only item 2, which must keep
    // its number and not become item 1.
    kit.sqlLocal("DELETE FROM TBITEMPEDTMP WHERE CODPRO='CAM-01'");
    kit.sqlLocal("UPDATE TBITEMPEDTMP SET QTDPRO=5 WHERE CODPRO='CAL-02'");
    const ResultadoGravacao r = confirma().IncluiPed(valido(), "000001-3");
    EXPECT_TRUE(r.gravado);
    EXPECT_EQ(r.codPedido, "000001-3");
    EXPECT_EQ(contador(), "CODPEDIDO=41");
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(kit.linhasMain("SELECT ITEM, CODPRO, QTDPRO FROM TBITEMPED"),
              QStringList{"ITEM=2|CODPRO=CAL-02|QTDPRO=5"});
    // The stored grid rows belonged to CAM-01, which is no longer in the work order, so none may
    // remain.
    EXPECT_EQ(linhas("TBGRADEPED"), 0);
    // Written back as a new row: open again, the sending data gone.
    EXPECT_EQ(kit.linhasMain("SELECT SIT, DTENVIO, TOTPEDIDO FROM TBPEDIDO"),
              QStringList{"SIT=A|DTENVIO=<null>|TOTPEDIDO=221,55"});
}

TEST_OF(ConfirmaPedido, DeletionTakesTheOrderWithItsItemsAndGridRows) {
    // Status A and status E can both be deleted. The counter stays at 41 afterwards, so a deletion
    // gives no number back.
    armazenado("000001-3", "A");
    armazenado("000002-3", "E");
    EXPECT_TRUE(confirma().ExcluiPed("000001-3").gravado);
    EXPECT_TRUE(confirma().ExcluiPed("000002-3").gravado);
    EXPECT_EQ(pedidos(), "");
    EXPECT_EQ(linhas("TBITEMPED"), 0);
    EXPECT_EQ(linhas("TBGRADEPED"), 0);
    EXPECT_EQ(contador(), "CODPEDIDO=41");
}

TEST_OF(ConfirmaPedido, AlterationAndDeletionRefuseAnOrderBilledCancelledOrDeletedMeanwhile) {
    struct {
        bool exclusao;
        const char* sit; // empty: deleted
        const char* mensagem;
    } casos[] = {
        {false, "F",
         "O pedido 000001-3 foi FATURADO em outro terminal e não pode mais ser alterado.\rNada foi gravado."},
        {false, "C",
         "O pedido 000001-3 foi CANCELADO em outro terminal e não pode mais ser alterado.\rNada foi "
         "gravado."},
        {false, "",
         "O pedido 000001-3 foi EXCLUÍDO em outro terminal e não pode mais ser alterado.\rNada foi gravado."},
        {true, "F",
         "O pedido 000001-3 foi FATURADO em outro terminal e não pode mais ser excluído.\rNada foi gravado."},
        {true, "C",
         "O pedido 000001-3 foi CANCELADO em outro terminal e não pode mais ser excluído.\rNada foi "
         "gravado."},
        {true, "",
         "O pedido 000001-3 foi EXCLUÍDO em outro terminal e não pode mais ser excluído.\rNada foi gravado."},
    };
    // Alteration and deletion go through the same three states, and only the final verb of the
    // message differs. Each round removes the previous order first, so it starts with one order in
    // the wanted state or with none.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.exclusao ? "deletion, " : "alteration, ") + c.sit);
        kit.sqlMain("DELETE FROM TBPEDIDO");
        if (*c.sit) armazenado("000001-3", c.sit);
        // Taken after the setup, so the later comparison shows that a refusal neither removes old
        // items nor writes new ones.
        const QStringList antes = kit.linhasMain("SELECT * FROM TBITEMPED ORDER BY ITEM");
        const ResultadoGravacao r =
            c.exclusao ? confirma().ExcluiPed("000001-3") : confirma().IncluiPed(valido(), "000001-3");
        EXPECT_FALSE(r.gravado);
        EXPECT_EQ(r.recusa, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(kit.linhasMain("SELECT SIT FROM TBPEDIDO").join(""), *c.sit ? "SIT=" + QString(c.sit) : "");
        EXPECT_EQ(kit.linhasMain("SELECT * FROM TBITEMPED ORDER BY ITEM"), antes);
        EXPECT_EQ(contador(), "CODPEDIDO=41");
    }
}

TEST_OF(ConfirmaPedido, AlterationWaitingForAWorkstationThatBillsTheOrderIsRefused) {
    armazenado("000001-3", "E");
    // Row locks are held between transactions, so the billing needs one of its own, separate from
    // the transaction the alteration uses. It stays uncommitted until the alteration is seen
    // waiting.
    Database outra = Database::attach(kit.mainPath());
    Transaction fatura(outra);
    Query(fatura, "UPDATE TBPEDIDO SET SIT='F' WHERE CODPEDIDO='000001-3'").exec();
    // The alteration meets the row held by the billing and waits for it.
    ResultadoGravacao r;
    // The alteration has to run on another thread because it blocks until the billing commits.
    // Until the join, this thread leaves the fixture and r alone.
    std::thread altera([&] { r = confirma().IncluiPed(valido(), "000001-3"); });
    Transaction monitor(outra);
    // Polls the monitoring tables until a running statement that deletes from TBPEDIDO appears,
    // which is where the alteration gets stuck. If the wording of that statement changes, this
    // filter must change with it.
    const bool esperando = waitFor(
        [&] {
            const QString n =
                dumpQuery(monitor, "SELECT COUNT(*) AS N FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                   "MON$SQL_TEXT STARTING WITH 'DELETE FROM TBPEDIDO'")
                    .join("");
            // Firebird keeps one snapshot of the monitoring tables for a whole transaction, so
            // without ending it each poll would see the first result again.
            monitor.commit();
            return n != "N=0";
        },
        20000);
    // The commit and the join happen even if the wait was never observed. A fatal assertion before
    // the join would destroy a running std::thread and end the whole test program.
    fatura.commit();
    altera.join();
    EXPECT_TRUE(esperando);
    EXPECT_FALSE(r.gravado);
    EXPECT_TRUE(r.recusa.contains("FATURADO")) << r.recusa.toStdString();
    EXPECT_EQ(kit.linhasMain("SELECT SIT FROM TBPEDIDO").join(""), "SIT=F");
    EXPECT_EQ(itens("000001-3").size(), 2);
}

TEST_OF(ConfirmaPedido, AFailureOnTheLastItemLeavesNeitherTheNumberNorAnyRow) {
    armazenado("000001-3", "A");
    // Raises on the second item of an order: the last of this work order.
    kit.sqlMain("CREATE EXCEPTION E_ITEM_RECUSADO 'item recusado'");
    // The count excludes the row being inserted: it is 0 for the first item and 1 for the second,
    // so the failure comes when part of the order is already written. For an alteration this
    // relies on the old items being gone by then; with both still present the count would be 2 and
    // nothing would be raised.
    kit.sqlMain(
        "CREATE TRIGGER TR_RECUSA_ITEM FOR TBITEMPED BEFORE INSERT AS BEGIN IF ((SELECT COUNT(*) FROM "
        "TBITEMPED WHERE CODPEDIDO = NEW.CODPEDIDO) = 1) THEN EXCEPTION E_ITEM_RECUSADO; END");
    const QStringList antes = kit.linhasMain("SELECT * FROM TBITEMPED ORDER BY CODPEDIDO, ITEM");
    // By the time the exception arrives the first item has been inserted. The stored order, its
    // items and its two grid rows must be all that is left, and the counter must still read 41.
    EXPECT_THROW(confirma().IncluiPed(valido()), DbError);
    EXPECT_EQ(contador(), "CODPEDIDO=41");
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(kit.linhasMain("SELECT * FROM TBITEMPED ORDER BY CODPEDIDO, ITEM"), antes);
    EXPECT_EQ(linhas("TBGRADEPED"), 2);
    // An alteration that fails leaves the stored order as it was.
    EXPECT_THROW(confirma().IncluiPed(valido(), "000001-3"), DbError);
    EXPECT_EQ(pedidos(), "CODPEDIDO=000001-3");
    EXPECT_EQ(kit.linhasMain("SELECT * FROM TBITEMPED ORDER BY CODPEDIDO, ITEM"), antes);
    EXPECT_EQ(linhas("TBGRADEPED"), 2);
    // The work order is untouched, and the transaction goes on.
    EXPECT_EQ(PedidoTrabalho(kit.trMain(), kit.trLocal()).QuantidadeItens(), 2);
    // With the trigger gone the same work order is stored as number 42, so the failed attempts
    // used up no number.
    kit.sqlMain("DROP TRIGGER TR_RECUSA_ITEM");
    EXPECT_EQ(confirma().IncluiPed(valido()).codPedido, "000042-7");
}

// --- several workstations at once ---

// Four processes, each a workstation with its own work tables, confirm 250 orders
// each on one embedded main database at once: every order stored, every number taken
// once.
TEST(ConfirmaPedidoConcorrencia, FourWorkstationsConfirmingAtOnceGetDistinctNumbersAndLoseNothing) {
    constexpr int processos = 4, porProcesso = 250, itens = 3;
    TempInstall install(TempInstall::Main | TempInstall::Local);
    QStringList locais;
    for (int i = 1; i <= processos; ++i) {
        // Each process gets its own copy of the local database, so the main database is the only
        // one they share.
        locais << install.root() + QStringLiteral("/LOCAL%1.FDB").arg(i);
        ASSERT_TRUE(QFile::copy(install.localPath(), locais.last()));
    }
    {
        // The inner scope ends this connection before the processes start. The commit is
        // essential, as other connections cannot see uncommitted rows.
        Database db = Database::attach(install.mainPath());
        Transaction tr(db);
        for (const char* s : {
                 "INSERT INTO TBCONFIG (CODPEDIDO) VALUES (0)",
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (1, 'TECIDOS SUL', 'TECSUL')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (1, 'ANA')",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI, RESTRINGECLI) VALUES (1, 'CLIENTE UM', 1)",
                 "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (1, 'RAPIDO')",
                 "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (1, '30')",
             })
            Query(tr, s).exec();
        // The codes are padded to three digits: P-001, P-002 and P-003.
        for (int i = 1; i <= itens; ++i)
            Query(tr, QStringLiteral(
                          "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO) VALUES (1, 'P-%1', 'PRODUTO')")
                          .arg(i, 3, 10, QLatin1Char('0')))
                .exec();
        tr.commit();
    }
    std::vector<std::unique_ptr<QProcess>> filhos;
    for (int i = 0; i < processos; ++i) {
        auto p = std::make_unique<QProcess>();
        // The arguments are positional: main database, local database, a number from 1 to 4,
        // orders to confirm and items per order. The program reads them in this order, so both
        // sides must change together.
        p->start(QStringLiteral(VELMORA_CONFIRMA_TESTE),
                 {install.mainPath(), locais[i], QString::number(i + 1), QString::number(porProcesso),
                  QString::number(itens)});
        ASSERT_TRUE(p->waitForStarted(10000));
        filhos.push_back(std::move(p));
    }
    QSet<QString> numeros;
    QSet<int> contadores;
    // Waiting begins only after all four have been started, so that their work can overlap.
    for (auto& p : filhos) {
        ASSERT_TRUE(p->waitForFinished(100000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each child prints one order number per line, and skipping empty parts drops the piece
        // after the last line break. Any count other than 250 fails the test.
        const QStringList saida =
            QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(saida.size(), porProcesso);
        for (const QString& n : saida) {
            numeros.insert(n);
            // Takes the part before the dash, so "000042-7" gives 42.
            contadores.insert(n.section('-', 0, 0).toInt());
        }
    }
    // A set drops duplicates, so reaching 4 x 250 = 1000 entries proves that no number was handed
    // out twice.
    EXPECT_EQ(numeros.size(), processos * porProcesso);
    // The counter alone keeps them apart, whatever the terminals.
    EXPECT_EQ(contadores.size(), processos * porProcesso);
    // With 1000 distinct counters, a minimum of 1 and a maximum of 1000 leave no room for a gap.
    EXPECT_EQ(*std::min_element(contadores.begin(), contadores.end()), 1);
    EXPECT_EQ(*std::max_element(contadores.begin(), contadores.end()), processos * porProcesso);
    const QString principal = install.mainPath();
    EXPECT_EQ(PedidosKit::linhas(principal, "SELECT CODPEDIDO FROM TBCONFIG"), QStringList{"CODPEDIDO=1000"});
    EXPECT_EQ(PedidosKit::linhas(principal, "SELECT COUNT(*) AS N FROM TBPEDIDO"), QStringList{"N=1000"});
    // Counts only orders with exactly three items, so an order that lost or doubled an item would
    // bring the result below 1000.
    EXPECT_EQ(PedidosKit::linhas(principal,
                                 "SELECT COUNT(*) AS N FROM (SELECT CODPEDIDO FROM TBITEMPED GROUP BY "
                                 "CODPEDIDO HAVING COUNT(*) = 3)"),
              QStringList{"N=1000"});
    // Three grid rows for each of the 1000 orders.
    EXPECT_EQ(PedidosKit::linhas(principal, "SELECT COUNT(*) AS N FROM TBGRADEPED"), QStringList{"N=3000"});
}

} // namespace
