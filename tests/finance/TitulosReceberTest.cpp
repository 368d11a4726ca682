/*
 * Runs the rules for receivable titles against a test database: the checks of an entry, then its
 * inclusion, alteration and cancellation. A test starts from one of the kit's ready-made entries,
 * changes a few fields and passes the write through unidade, which commits it or undoes it as a
 * whole. The outcome is read back as text, one string a row, from the open titles (TBTITULOR), the
 * ledger (TBMOVIR) and the user log (TBLOGUSUARIO). States that a write of the class does not
 * produce here, such as a part payment, are put in place with plain SQL first.
 */
#include "finance/FinanceiroKit.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class TitulosReceberTest : public testing::Test {
protected:
    FinanceiroKit kit;
    // Bound to the kit's main transaction, so it has to stay declared after kit: members are built
    // in the order of their declaration.
    TitulosReceber titulos{kit.trMain()};

    // One confirmed write, as the screen runs it: committed, or undone on any error.
    template <class F> void unidade(F escrita) {
        // Outside the try, so that a failure to start leaves without a rollback of work that never
        // began.
        kit.trMain().ensureStarted();
        try {
            escrita();
            kit.trMain().commitRetaining();
        } catch (...) {
            // The rollback comes before the rethrow, so the rows read after a refused write show
            // none of its partial work. The bare throw keeps the exception's type, on which the
            // EXPECT_THROW checks around unidade depend.
            kit.trMain().rollbackRetaining();
            throw;
        }
    }

    // One list for both tables, so that a title and its ledger row give the same text and can be
    // compared whole. The expected strings follow this order; moving a column here means moving it
    // in them, and also in the checks that look for neighbouring columns as one piece.
    static constexpr const char* kColunas =
        "CODCLI, CODTIT, STTIT, CODPAG, DTEMITIT, DTVENTIT, DTPAGTIT, VLTIT, VLRESTA, CODVEND, TPCALCJUR, "
        "TPCALCMULTA, FATJUROS, FATMULTA, OBSTIT, OBSTITSIS, TPPAG, NUMCHEQUE, CODBANCO, AGENCIA, CONTA, "
        "PRACA, "
        "CNPJCPF, EMITENTE, SITCH, CODFIL, VLPAGTIT, NOSSONUMERO, PERCCOMISSAOLIQ, CODBANCOBOL";
    QStringList titulosGravados() {
        return kit.linhasMain(QString("SELECT %1 FROM TBTITULOR ORDER BY CODCLI, CODTIT").arg(kColunas));
    }
    // GERADOR comes first and gives the order. As the ledger numbers its rows upwards, index 0 is
    // the oldest row, and the tests count on that when they tell a creation row from a later
    // payment.
    QStringList razao() {
        return kit.linhasMain(QString("SELECT GERADOR, %1 FROM TBMOVIR ORDER BY GERADOR").arg(kColunas));
    }
    QStringList logs() { return kit.linhasMain("SELECT CODUSUARIO, TPACAO, OBSACAO FROM TBLOGUSUARIO"); }
};

// --- the checks of a confirmation ---

TEST_OF(TitulosReceber, EachCheckInItsOrderWithItsMessage) {
    // muda spoils a valid entry, while texto and campo are the refusal expected for it: the
    // message and the name of the field it belongs to.
    struct Caso {
        const char* nome;
        std::function<void(EntradaTitulo&)> muda;
        const char* texto;
        const char* campo;
    };
    // Blanks count as empty (" " for the client, "  " for the title), while letters in a numeric
    // code give another message. The texts are compared exactly: the client's "Código inválido."
    // ends in a full stop, the branch's has none.
    const Caso casos[] = {
        {"cliente", [](auto& e) { e.cliente = " "; }, "Código do cliente deve ser informado.", "EdCliente"},
        {"cliente letras", [](auto& e) { e.cliente = "3A"; }, "Código inválido.", "EdCliente"},
        {"título", [](auto& e) { e.titulo = "  "; }, "Número do título deve ser informado.", "EdTitulo"},
        {"cobrança", [](auto& e) { e.tipoCob = ""; }, "Código do tipo de cobrança deve ser informado.",
         "EdTipoCobTit"},
        {"cobrança inexistente", [](auto& e) { e.tipoCob = "99"; }, "Código não cadastrado no sistema.",
         "EdTipoCobTit"},
        {"filial", [](auto& e) { e.filial = ""; }, "Código da filial deve ser informado.", "EdFilialTit"},
        {"filial letras", [](auto& e) { e.filial = "x"; }, "Código inválido", "EdFilialTit"},
        {"vendedor", [](auto& e) { e.vendedor = ""; }, "Código do vendedor deve ser informado.", "EdVend"},
        {"valor zero", [](auto& e) { e.valor = Money(); }, "Valor do título deve ser informado.",
         "EdValorTitulo"},
        {"valor negativo", [](auto& e) { e.valor = Money(-1.0); }, "Valor do título deve ser informado.",
         "EdValorTitulo"},
        {"vencimento antes", [](auto& e) { e.vencimento = e.emissao.addDays(-1); },
         "Data de vencimento do título não pode ser menor do que a data de emissão.", "EdDtVencimento"},
        // The order: the first failing check wins.
        {"cliente e valor",
         [](auto& e) {
             e.cliente = "";
             e.valor = Money();
         },
         "Código do cliente deve ser informado.", "EdCliente"},
        {"filial e vendedor",
         [](auto& e) {
             // Each field alone has a case above; with both empty, the branch has to be reported
             // and the seller left unmentioned.
             e.filial = "";
             e.vendedor = "";
         },
         "Código da filial deve ser informado.", "EdFilialTit"},
    };
    for (const Caso& c : casos) {
        // A fresh entry in each pass, or the damage of one case would carry over and answer for
        // the next.
        EntradaTitulo e = FinanceiroKit::boleto("NF-1");
        c.muda(e);
        const auto r = titulos.valida(e);
        // ASSERT and not EXPECT, because the lines below dereference r. A failure here ends the
        // test, leaving the later cases unrun.
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(r->texto, QString(c.texto)) << c.nome;
        EXPECT_EQ(r->campo, QString(c.campo)) << c.nome;
    }
    // An empty result means the entry is accepted, so the untouched entry proves that the refusals
    // above came from the changes made by muda.
    EXPECT_FALSE(titulos.valida(FinanceiroKit::boleto("NF-1")));
    // The same day for issue and due date is accepted.
    EntradaTitulo mesmoDia = FinanceiroKit::boleto("NF-1");
    mesmoDia.vencimento = mesmoDia.emissao;
    EXPECT_FALSE(titulos.valida(mesmoDia));
}

TEST_OF(TitulosReceber, TheEightChequeFieldsOnlyForAChequeKind) {
    // campo is a pointer to the member to spoil, applied with e.*c.campo. nome serves twice: as
    // the expected field name of the refusal and as the label of a failure.
    struct Caso {
        QString EntradaTitulo::*campo;
        const char* valor;
        const char* texto;
        const char* nome;
    };
    // Nine cases for eight fields: the bank code is tried both empty and as "B1", which is filled
    // in but not a number.
    const Caso casos[] = {
        {&EntradaTitulo::numCheque, "", "Número do cheque deve ser informado.", "EdNumCh"},
        {&EntradaTitulo::banco, "", "Código do banco deve ser informado.", "EdBanco"},
        {&EntradaTitulo::banco, "B1", "Código inválido", "EdBanco"},
        {&EntradaTitulo::agencia, " ", "Agência do banco deve ser informada.", "EdAgencia"},
        {&EntradaTitulo::conta, "", "Número da conta deve ser informado.", "EdConta"},
        {&EntradaTitulo::praca, "", "Praça do cheque deve ser informada.", "EdPraca"},
        {&EntradaTitulo::emitente, "", "Emitente do cheque deve ser informado.", "EdEmitente"},
        {&EntradaTitulo::cnpjCpf, "", "CNPJ/CPF do cheque deve ser informado.", "EdCnpjCpf"},
        {&EntradaTitulo::sitCh, "", "Situação do cheque deve ser informada.", "EdSitCh"},
    };
    for (const Caso& c : casos) {
        EntradaTitulo e = FinanceiroKit::cheque("CH-1");
        e.*c.campo = c.valor;
        const auto r = titulos.valida(e);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(*r, (RecusaTitulo{c.texto, c.nome}));
        // A charge type of the normal kind asks for none of them.
        e.tipoCob = "1";
        // The entry still holds the spoilt cheque field. That it passes now shows that the charge
        // type, not the field alone, brings the check into play.
        EXPECT_FALSE(titulos.valida(e)) << c.nome;
    }
    EXPECT_FALSE(titulos.valida(FinanceiroKit::cheque("CH-1")));
    // Every charge type of the cheque kind asks for them.
    EntradaTitulo pre = FinanceiroKit::cheque("CH-1");
    pre.tipoCob = "3";
    pre.sitCh = "";
    EXPECT_EQ(titulos.valida(pre)->campo, QString("EdSitCh"));
}

// --- the writes ---

TEST_OF(TitulosReceber, IncludeWritesTheTitleItsCreationRowAndTheLog) {
    unidade([&] {
        titulos.inclui(FinanceiroKit::boleto("NF-1", "1234,5"), "CASA ARAÚJO", FinanceiroKit::autor());
    });
    // A new title is open (A), its remaining value equals its face value and the payment columns
    // are null. The cheque columns of a boleto are null too, not empty text, whereas
    // PERCCOMISSAOLIQ and CODBANCOBOL are written as 0.
    const QString linha =
        "CODCLI=30|CODTIT=NF-1|STTIT=A|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=01/04/2026|"
        "DTPAGTIT=<null>|VLTIT=1234,5|VLRESTA=1234,5|CODVEND=7|TPCALCJUR=0|TPCALCMULTA=1|"
        "FATJUROS=0,33|FATMULTA=2|OBSTIT=PEDIDO 55|"
        "OBSTITSIS=Incluído: 10/03/2026 09:30, pelo usuário: ANA|TPPAG=0|NUMCHEQUE=<null>|"
        "CODBANCO=<null>|AGENCIA=<null>|CONTA=<null>|PRACA=<null>|CNPJCPF=<null>|EMITENTE=<null>|"
        "SITCH=<null>|CODFIL=1|VLPAGTIT=<null>|NOSSONUMERO=<null>|PERCCOMISSAOLIQ=0|CODBANCOBOL=0";
    EXPECT_EQ(titulosGravados(), QStringList{linha});
    const QStringList mov = razao();
    ASSERT_EQ(mov.size(), 1);
    // razao puts GERADOR in front of the shared columns, so comparing the end of the string
    // demands the same values in the ledger row as in the title, column by column.
    EXPECT_TRUE(mov[0].endsWith(linha)) << mov[0].toStdString();
    EXPECT_EQ(logs(),
              QStringList{"CODUSUARIO=5|TPACAO=14|OBSACAO=Inclui tít.: NF-1 Cli.: 30 - CASA ARAÚJO Valor: "
                          "1.234,50"});
}

TEST_OF(TitulosReceber, AChequeCarriesItsDataInBothRows) {
    unidade([&] { titulos.inclui(FinanceiroKit::cheque("CH-1"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    // These columns stand side by side in kColunas, which lets one contains check the whole block.
    // The agency keeps its leading zero (0123) and the account its dash, so both are held as text.
    const QString cheque =
        "TPPAG=1|NUMCHEQUE=850001|CODBANCO=1|AGENCIA=0123|CONTA=45678-9|PRACA=PORTO ALEGRE|"
        "CNPJCPF=12345678909|EMITENTE=JOSÉ DA SILVA|SITCH=1";
    ASSERT_EQ(titulosGravados().size(), 1);
    EXPECT_TRUE(titulosGravados()[0].contains(cheque));
    EXPECT_TRUE(razao()[0].contains(cheque));
}

TEST_OF(TitulosReceber, ADuplicateWritesNothingNotEvenTheLog) {
    unidade([&] { titulos.inclui(FinanceiroKit::boleto("NF-1"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    const QStringList antes = razao();
    // Same client and code but a value of 50: a difference in value does not make it another
    // title. The refusal comes as an exception, so unidade rolls back.
    EXPECT_THROW(unidade([&] {
                     titulos.inclui(FinanceiroKit::boleto("NF-1", "50"), "CASA ARAÚJO",
                                    FinanceiroKit::autor());
                 }),
                 TituloJaCadastrado);
    EXPECT_EQ(razao(), antes);
    EXPECT_EQ(logs().size(), 1);
    // The same code for another client is a title of its own.
    EntradaTitulo outro = FinanceiroKit::boleto("NF-1");
    outro.cliente = "31";
    unidade([&] { titulos.inclui(outro, "LOJA BETA", FinanceiroKit::autor()); });
    EXPECT_EQ(titulosGravados().size(), 2);
}

TEST_OF(TitulosReceber, APaidCodeIsRefusedForItsClientAndAcceptedForAnother) {
    unidade([&] { titulos.inclui(FinanceiroKit::boleto("NF-9"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    // Paid in full: the settlement's ledger row, and the title leaves the open titles.
    kit.sqlMain("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, DTPAGTIT, VLTIT, VLRESTA, VLPAGTIT) "
                "VALUES (30, 'NF-9', 'B', '2026-04-01', 100, 0, 100)");
    kit.sqlMain("DELETE FROM TBTITULOR WHERE CODTIT = 'NF-9'");
    // At this point the code NF-9 is found only in the ledger, the open title having been deleted.
    // A lookup in TBTITULOR alone would answer false here and let the code be used again.
    EXPECT_TRUE(titulos.existe(30, "NF-9"));
    EXPECT_THROW(unidade([&] { titulos.inclui(FinanceiroKit::boleto("NF-9"), "X", FinanceiroKit::autor()); }),
                 TituloJaCadastrado);
    EXPECT_TRUE(titulosGravados().isEmpty());
    EXPECT_FALSE(titulos.existe(31, "NF-9"));
    EntradaTitulo outro = FinanceiroKit::boleto("NF-9");
    outro.cliente = "31";
    unidade([&] { titulos.inclui(outro, "LOJA BETA", FinanceiroKit::autor()); });
    EXPECT_EQ(kit.linhasMain("SELECT CODCLI, CODTIT FROM TBTITULOR"), QStringList{"CODCLI=31|CODTIT=NF-9"});
}

// Include, a partial payment, alter, cancel: both tables row by row.
TEST_OF(TitulosReceber, ThePartlyPaidTitleThroughAlterationAndCancellation) {
    // Starts with a face value of 100, which the steps below split into 60 paid and 40 remaining.
    unidade([&] { titulos.inclui(FinanceiroKit::boleto("NF-7"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    // 60 paid of 100, as the settlement leaves it.
    kit.sqlMain("UPDATE TBTITULOR SET STTIT = 'P', VLRESTA = 40, VLPAGTIT = 60, DTPAGTIT = '2026-03-20' "
                "WHERE CODTIT = 'NF-7'");
    kit.sqlMain("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, CODPAG, DTPAGTIT, VLTIT, VLRESTA, VLPAGTIT) "
                "VALUES (30, 'NF-7', 'B', 1, '2026-03-20', 100, 40, 60)");
    // antes[0] is the creation row and antes[1] the payment row; both are kept to be compared
    // after the alteration and the cancellation.
    const QStringList antes = razao();
    ASSERT_EQ(antes.size(), 2);

    // The alteration as the screen sends it: the remaining value shown, new terms.
    EntradaTitulo e = FinanceiroKit::boleto("NF-7", "40");
    e.vencimento = QDate(2026, 5, 15);
    e.obs = "RENEGOCIADO";
    e.fatJuros = 0.5;
    AutorTitulo depois = FinanceiroKit::autor();
    // The time of the write comes from the author's data and not from the clock, so the stamp can
    // be foretold: 10/03/2026 plus one day gives 11/03/2026.
    depois.agora = depois.agora.addDays(1);
    unidade([&] { titulos.altera(e, "CASA ARAÚJO", depois); });

    const QString alterado = "OBSTITSIS=Alterado: 11/03/2026 09:30, pelo usuário: ANA";
    // The entry carried 40, yet VLTIT stays 100: for a part-paid title the value sent does not
    // replace the face value. Status P, the payment date and the 60 paid also survive, while due
    // date, note and interest rate take the new terms.
    EXPECT_EQ(
        titulosGravados(),
        QStringList{"CODCLI=30|CODTIT=NF-7|STTIT=P|CODPAG=1|DTEMITIT=01/03/2026|DTVENTIT=15/05/2026|"
                    "DTPAGTIT=20/03/2026|VLTIT=100|VLRESTA=40|CODVEND=7|TPCALCJUR=0|TPCALCMULTA=1|"
                    "FATJUROS=0,5|FATMULTA=2|OBSTIT=RENEGOCIADO|" +
                    alterado +
                    "|TPPAG=0|NUMCHEQUE=<null>|CODBANCO=<null>|AGENCIA=<null>|CONTA=<null>|PRACA=<null>|"
                    "CNPJCPF=<null>|EMITENTE=<null>|SITCH=<null>|CODFIL=1|VLPAGTIT=60|NOSSONUMERO=<null>|"
                    "PERCCOMISSAOLIQ=0|CODBANCOBOL=0"});
    QStringList mov = razao();
    // Still two rows: the alteration rewrites the creation row and adds none of its own.
    ASSERT_EQ(mov.size(), 2);
    // The creation row keeps its number and its face value, with the new terms.
    EXPECT_TRUE(mov[0].startsWith(antes[0].section('|', 0, 0)));
    EXPECT_TRUE(mov[0].contains("|STTIT=A|") && mov[0].contains("|DTVENTIT=15/05/2026|") &&
                mov[0].contains("|VLTIT=100|VLRESTA=100|") && mov[0].contains(alterado))
        << mov[0].toStdString();
    EXPECT_EQ(mov[1], antes[1]);

    // Cancelled: the title goes, its creation row becomes the cancellation row.
    AutorTitulo cancela = FinanceiroKit::autor();
    cancela.agora = cancela.agora.addDays(2);
    unidade([&] { titulos.cancela(30, "NF-7", "CASA ARAÚJO", cancela); });
    EXPECT_TRUE(titulosGravados().isEmpty());
    mov = razao();
    ASSERT_EQ(mov.size(), 2);
    // The cancellation row takes what was still owed, 100 - 60 = 40, in both value columns, where
    // the alteration had left 100. DTPAGTIT receives the day of the cancellation, two days after
    // the inclusion.
    EXPECT_TRUE(mov[0].contains("|STTIT=C|") && mov[0].contains("|DTPAGTIT=12/03/2026|") &&
                mov[0].contains("|VLTIT=40|VLRESTA=40|") &&
                mov[0].contains("OBSTITSIS=Excluir: 12/03/2026 09:30, pelo usuário: ANA"))
        << mov[0].toStdString();
    EXPECT_EQ(mov[1], antes[1]);
    EXPECT_EQ(logs(),
              (QStringList{
                  "CODUSUARIO=5|TPACAO=14|OBSACAO=Inclui tít.: NF-7 Cli.: 30 - CASA ARAÚJO Valor: 100,00",
                  "CODUSUARIO=5|TPACAO=14|OBSACAO=Alterou tít.: NF-7 Cli.: 30 - CASA ARAÚJO Valor: 40,00",
                  "CODUSUARIO=5|TPACAO=14|OBSACAO=Excluiu tít.: NF-7 Cli.: 30 - CASA ARAÚJO Valor: 40,00",
              }));
}

TEST_OF(TitulosReceber, AnUnpaidTitleTakesTheNewValueInBothRows) {
    unidade([&] { titulos.inclui(FinanceiroKit::boleto("NF-2"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    // The new entry changes the kind as well, from boleto to cheque. With nothing paid (status A)
    // the face and remaining values both follow the 80 sent, unlike the part-paid title above.
    unidade(
        [&] { titulos.altera(FinanceiroKit::cheque("NF-2", "80"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    ASSERT_EQ(titulosGravados().size(), 1);
    EXPECT_TRUE(titulosGravados()[0].contains("|STTIT=A|CODPAG=2|"));
    EXPECT_TRUE(titulosGravados()[0].contains("|VLTIT=80|VLRESTA=80|"));
    EXPECT_TRUE(titulosGravados()[0].contains("|TPPAG=1|NUMCHEQUE=850001|"));
    ASSERT_EQ(razao().size(), 1);
    EXPECT_TRUE(razao()[0].contains("|VLTIT=80|VLRESTA=80|"));
    EXPECT_TRUE(razao()[0].contains("|TPPAG=1|NUMCHEQUE=850001|"));
}

// An older creation row under the same code (a title of that code paid in full
// before) is history: alteration and cancellation touch only the title's own row.
TEST_OF(TitulosReceber, OnlyTheTitlesOwnCreationRowIsTouched) {
    // Inserted first, so it gets the lower number and is razao()[0]. It shares client, code and
    // status A with the title's own row below; those three are not enough to pick the row to
    // change.
    kit.sqlMain("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, VLTIT, VLRESTA, OBSTIT) "
                "VALUES (30, 'NF-3', 'A', 10, 10, 'ANTIGO')");
    kit.sqlMain("INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG, VLTIT, VLRESTA, CODVEND, CODFIL) "
                "VALUES (30, 'NF-3', 'A', 1, 100, 100, 7, 1)");
    kit.sqlMain("INSERT INTO TBMOVIR (CODCLI, CODTIT, STTIT, CODPAG, VLTIT, VLRESTA, CODVEND, CODFIL) "
                "VALUES (30, 'NF-3', 'A', 1, 100, 100, 7, 1)");
    const QString antigo = razao()[0];
    unidade(
        [&] { titulos.altera(FinanceiroKit::boleto("NF-3", "90"), "CASA ARAÚJO", FinanceiroKit::autor()); });
    EXPECT_EQ(razao()[0], antigo);
    EXPECT_TRUE(razao()[1].contains("|VLTIT=90|"));
    unidade([&] { titulos.cancela(30, "NF-3", "CASA ARAÚJO", FinanceiroKit::autor()); });
    EXPECT_EQ(razao()[0], antigo);
    EXPECT_TRUE(razao()[1].contains("|STTIT=C|"));
}

TEST_OF(TitulosReceber, ATitleNotOpenOrPartlyPaidIsLeftAlone) {
    // Status R is neither A nor P. The title has no ledger row, so any row found there at the end
    // would come from one of the refused calls.
    kit.sqlMain(
        "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, VLTIT, VLRESTA) VALUES (30, 'NF-R', 'R', 100, 100)");
    const QStringList antes = titulosGravados();
    EXPECT_THROW(unidade([&] { titulos.altera(FinanceiroKit::boleto("NF-R"), "X", FinanceiroKit::autor()); }),
                 TituloJaCadastrado);
    EXPECT_THROW(unidade([&] { titulos.cancela(30, "NF-R", "X", FinanceiroKit::autor()); }),
                 std::runtime_error);
    // Nor can a title settled meanwhile be cancelled into the ledger.
    EXPECT_THROW(unidade([&] { titulos.cancela(30, "NF-X", "X", FinanceiroKit::autor()); }),
                 std::runtime_error);
    EXPECT_EQ(titulosGravados(), antes);
    EXPECT_TRUE(razao().isEmpty());
    EXPECT_TRUE(logs().isEmpty());
}

TEST_OF(TitulosReceber, TheLedgerNumbersItsRowsWhateverIsWritten) {
    // Both rows ask for number 777 and get 1 and 2 instead: the database assigns GERADOR itself.
    // The order by GERADOR in razao rests on this.
    kit.sqlMain("INSERT INTO TBMOVIR (GERADOR, CODCLI, CODTIT, STTIT) VALUES (777, 30, 'A', 'A')");
    kit.sqlMain("INSERT INTO TBMOVIR (GERADOR, CODCLI, CODTIT, STTIT) VALUES (777, 30, 'B', 'A')");
    EXPECT_EQ(kit.linhasMain("SELECT GERADOR, CODTIT FROM TBMOVIR ORDER BY GERADOR"),
              (QStringList{"GERADOR=1|CODTIT=A", "GERADOR=2|CODTIT=B"}));
}

} // namespace
