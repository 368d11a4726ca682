/*
 * Drives the cash-movement window with simulated clicks and keys, then compares what the window
 * shows with what was stored. Every test starts from seeded registries and one open window in
 * tela_. Message boxes are announced on msgs_, and modal inquiries are scripted, before the click
 * that raises them, because the click runs them at once. Movements and balances are read by
 * database path, while the log and the in-transaction count go through tr(), so rows written but
 * not committed are noticed too.
 */
#include "CaixaKit.h"

#include "finance/TFConsultaMovFluxoCx.h"
#include "finance/TFMovCaixa.h"
#include "support/ConfereRotulos.h"
#include "support/JanelaTest.h"
#include "ui/CampoCodigo.h"

#include <QApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// The user starts with all four options; tests that need a refusal delete a row from TBOPUSU while
// the window is already open.
class TFMovCaixaTest : public JanelaTest {
protected:
    TFMovCaixaTest() : JanelaTest({.opcoes = {"04.01", "04.01.01.01", "04.01.01.02", "04.01.01.03"}}) {}

    // The registries and the terminal number must be in place before the window opens. The fatal
    // assertion at the end keeps the test bodies, which use tela_ without checking it, from
    // running on a null pointer.
    void SetUp() override {
        SemeiaCadastrosCaixa(tr());
        w_.Terminal = 2;
        tela_ = abre<TFMovCaixa>();
        ASSERT_TRUE(tela_);
    }

    static void clica(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types into the field as the user does and leaves it with Enter (its look-up runs).
    static void digita(QLineEdit* ed, const QString& texto) {
        // Selecting all and pressing Backspace empties the field by key events, so typing 0100001
        // over 0200001 replaces the code instead of appending to it.
        ed->setFocus(Qt::OtherFocusReason);
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Backspace);
        typeText(ed, texto);
        QTest::keyClick(ed, Qt::Key_Return);
    }
    // Fills every field with what the checks accept, without leaving any field.
    void preencheSemSair() {
        // setText raises no editing-finished signal, so no look-up runs here. That lets a test put
        // an unknown code in a field and meet its refusal only when BtConfirmar is clicked.
        tela_->EdConta->edCodigo()->setText("1");
        tela_->EdCodigo->setText("0100001");
        tela_->EdCentroCusto->edCodigo()->setText("1");
        tela_->EdProvCusto->edCodigo()->setText("1");
        tela_->EdCodHist->edCodigo()->setText("1");
        tela_->EdDescHist->setText("RECEBIMENTO");
        tela_->EdVlMov->setValue(100);
    }
    // One text of account=balance pairs, so a single comparison such as 1=250,50|2=0,00 also
    // proves that the other account did not move.
    QString saldos() { return SaldosDeFora(install_.mainPath()); }
    QStringList movimentos() { return MovimentosDeFora(install_.mainPath()); }
    // The log rows of the user in the window's own transaction (uncommitted ones too).
    QStringList log() {
        // Entries can share the same HRACAO; the record key breaks the tie, since tests take
        // last() as the newest entry.
        return dumpQuery(tr(), "SELECT TPACAO, OBSACAO FROM TBLOGUSUARIO WHERE CODUSUARIO = 5 "
                               "ORDER BY HRACAO, RDB$DB_KEY");
    }
    // Counts inside tr(), so a refused confirmation that had inserted a row without committing it
    // would still be caught.
    int movimentosNaTransacao() { return dumpQuery(tr(), "SELECT CODMOV FROM TBMOVFLUXOCAIXA").size(); }
    // Picks the first movement the inquiry lists with every filter empty.
    std::shared_ptr<const ModaisVistos> escolheNaConsulta(int linha = 0) {
        // Only registers the script and returns; the inquiry opens later, on the caller's click,
        // which is why linha is captured by value. The search button goes first because the grid
        // needs rows before one can be selected. Callers check completo() on the result to know
        // that the script ran to its end.
        return aoAbrirModal<TFConsultaMovFluxoCx>([linha](TFConsultaMovFluxoCx& d) {
            d.BitBtn1->click();
            d.GridMov->selectRow(linha);
            d.BtOk->click();
        });
    }
    // All three conditions are needed: a pending deletion also has the panel disabled, and differs
    // from rest only in its buttons.
    bool emRepouso() const {
        return tela_->BtIncluir->isEnabled() && !tela_->BtConfirmar->isEnabled() &&
               !tela_->PlMov->isEnabled();
    }

    // Becomes null by itself if the window is destroyed, so it cannot be left dangling.
    QPointer<TFMovCaixa> tela_;
};

} // namespace

TEST_OF(TFMovCaixa, CaptionsShowTheirShortcutLettersAndNoBareAmpersand) {
    ConfereRotulos(tela_);
}

TEST_OF(TFMovCaixa, EachCheckRefusesInTurnAndWritesNothing) {
    const QString naoCadastrado = "Código não cadastrado no sistema.";
    // Each case starts from input that passes every check and spoils one field through muda, so
    // the message can come from that field's check alone. foco is a function because the expected
    // widget belongs to the window that is open when the case runs.
    const struct {
        const char* caso;
        std::function<void(TFMovCaixa&)> muda;
        QString texto;
        std::function<QWidget*(TFMovCaixa&)> foco;
    } casos[] = {
        {"account blank", [](TFMovCaixa& t) { t.EdConta->edCodigo()->clear(); },
         "Código da conta deve ser informado.", [](TFMovCaixa& t) { return t.EdConta->edCodigo(); }},
        {"plan blank", [](TFMovCaixa& t) { t.EdCodigo->clear(); },
         "Código do plano de contas deve ser informado.", [](TFMovCaixa& t) { return t.EdCodigo; }},
        {"cost centre blank", [](TFMovCaixa& t) { t.EdCentroCusto->edCodigo()->clear(); },
         "Código do centro de custo deve ser informado.",
         [](TFMovCaixa& t) { return t.EdCentroCusto->edCodigo(); }},
        {"provider blank", [](TFMovCaixa& t) { t.EdProvCusto->edCodigo()->clear(); },
         "Código do provedor de custo deve ser informado.",
         [](TFMovCaixa& t) { return t.EdProvCusto->edCodigo(); }},
        {"history blank", [](TFMovCaixa& t) { t.EdCodHist->edCodigo()->clear(); },
         "Código do histórico deve ser informado.", [](TFMovCaixa& t) { return t.EdCodHist->edCodigo(); }},
        {"description blank", [](TFMovCaixa& t) { t.EdDescHist->setText("   "); },
         "Descrição do histórico do movimento deve ser informado.",
         [](TFMovCaixa& t) { return t.EdDescHist; }},
        {"value 0", [](TFMovCaixa& t) { t.EdVlMov->setValue(0); },
         "Valor do movimento não pode ser menor ou igual a zero(0).",
         [](TFMovCaixa& t) { return t.EdVlMov; }},
        {"value below 0", [](TFMovCaixa& t) { t.EdVlMov->setValue(-5); },
         "Valor do movimento não pode ser menor ou igual a zero(0).",
         [](TFMovCaixa& t) { return t.EdVlMov; }},
        {"letters typed for the value",
         [](TFMovCaixa& t) {
             // The filled-in 100 is set to 0 first, then Ctrl+A lets the letters be typed over it.
             // The refusal expected is the one for zero, so letters must not leave a positive
             // value behind.
             t.EdVlMov->setValue(0);
             t.EdVlMov->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(t.EdVlMov, Qt::Key_A, Qt::ControlModifier);
             typeText(t.EdVlMov, "abc");
         },
         "Valor do movimento não pode ser menor ou igual a zero(0).",
         [](TFMovCaixa& t) { return t.EdVlMov; }},
        {"unknown account", [](TFMovCaixa& t) { t.EdConta->edCodigo()->setText("99"); }, naoCadastrado,
         [](TFMovCaixa& t) { return t.EdConta->edCodigo(); }},
        {"unknown plan entry", [](TFMovCaixa& t) { t.EdCodigo->setText("0900001"); }, naoCadastrado,
         [](TFMovCaixa& t) { return t.EdCodigo; }},
        {"unknown history", [](TFMovCaixa& t) { t.EdCodHist->edCodigo()->setText("77"); }, naoCadastrado,
         [](TFMovCaixa& t) { return t.EdCodHist->edCodigo(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each round enters inclusion afresh, which is possible only if the previous round ended
        // at rest; hence the cancel and the emRepouso() check that close the loop.
        clica(tela_->BtIncluir);
        preencheSemSair();
        c.muda(*tela_);
        msgs_->expect(MessageKind::Plain, c.texto);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        // The focus must land on the field at fault, and for the code fields that is the inner
        // edit, not the composite widget around it.
        EXPECT_EQ(QApplication::focusWidget(), c.foco(*tela_));
        EXPECT_TRUE(tela_->BtConfirmar->isEnabled()) << "still including";
        // Read before BtCancelar is clicked, while the refused attempt is still open, so that
        // cancelling cannot hide a row it may have written.
        EXPECT_EQ(movimentosNaTransacao(), 0);
        EXPECT_EQ(log(), QStringList());
        clica(tela_->BtCancelar);
        EXPECT_TRUE(emRepouso());
    }
    EXPECT_EQ(movimentos(), QStringList());
    EXPECT_EQ(saldos(), "1=0,00|2=0,00");

    // Answering No to the question writes nothing and stays in inclusion.
    clica(tela_->BtIncluir);
    preencheSemSair();
    // The false argument is the answer No. The focus then goes to the date, not to a field at
    // fault as in the refusals above.
    msgs_->expect(MessageKind::Question, "Confirma INCLUSÃO do movimento", false);
    clica(tela_->BtConfirmar);
    EXPECT_EQ(QApplication::focusWidget(), tela_->EdDtMov);
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());
    EXPECT_EQ(movimentosNaTransacao(), 0);
    EXPECT_EQ(log(), QStringList());
}

// Follows one movement, 1-FC2, through inclusion, alteration and deletion. Each stage works on
// what the stage before it stored, so the blocks cannot be reordered or run alone.
TEST_OF(TFMovCaixa, IncludesAltersAndDeletesKeepingTheBalances) {
    // Inclusion, typed as the user does: each look-up fills its labels.
    clica(tela_->BtIncluir);
    EXPECT_EQ(tela_->windowTitle(), "Movimentos de caixa(Inclusão)...");
    EXPECT_EQ(tela_->EdDtMov->date(), QDate::currentDate());
    // A fixed date replaces today's default, so that the alteration further down can tell a date
    // loaded from the movement from one merely preset.
    tela_->EdDtMov->setDate(QDate(2026, 3, 10));
    digita(tela_->EdConta->edCodigo(), "1");
    EXPECT_EQ(tela_->LblDescConta->text(), "CAIXA");
    EXPECT_EQ(tela_->EdSaldoAtual->text(), "0,00");
    digita(tela_->EdCodigo, "0200001");
    EXPECT_EQ(tela_->LblDescPlano->text(), "ALUGUEL");
    EXPECT_EQ(tela_->LblDescGrupo->text(), "DESPESAS");
    EXPECT_EQ(tela_->LblTipoMov->text(), "Saída");
    // The direction comes from the plan entry: 0200001 gave Saída, and typing 0100001 over it
    // turns the label to Entrada, which is how the movement is then saved.
    digita(tela_->EdCodigo, "0100001");
    EXPECT_EQ(tela_->LblTipoMov->text(), "Entrada");
    digita(tela_->EdCentroCusto->edCodigo(), "1");
    EXPECT_EQ(tela_->LblCentroCusto->text(), "ADMINISTRACAO");
    digita(tela_->EdProvCusto->edCodigo(), "1");
    EXPECT_EQ(tela_->LblDescProv->text(), "ESCRITORIO");
    digita(tela_->EdCodHist->edCodigo(), "2");
    EXPECT_EQ(tela_->EdDescHist->text(), "PAGAMENTO") << "a blank description takes the history's";
    digita(tela_->EdCodHist->edCodigo(), "1");
    EXPECT_EQ(tela_->EdDescHist->text(), "PAGAMENTO") << "a filled one stays";
    // Typed in lower case on purpose: the stored row has the description in capitals, while the
    // note typed next comes back unchanged as nota 15.
    digita(tela_->EdDescHist, "recebido do cliente");
    typeText(tela_->MObs, "nota 15");
    tela_->EdVlMov->setValue(250.5);
    msgs_->expect(MessageKind::Question, "Confirma INCLUSÃO do movimento");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // After the movement's code, the third value is the account and the fourth is 0 for an entry
    // or 1 for an exit; the row becomes 1-FC2|1|2|1|40,00|-40,00 once it is altered to an exit on
    // account 2.
    EXPECT_EQ(movimentos(), QStringList({"1-FC2|1|1|0|250,50|250,50|RECEBIDO DO CLIENTE"}));
    EXPECT_EQ(saldos(), "1=250,50|2=0,00");
    // The number of the saved movement stays on show although the input fields are cleared.
    EXPECT_EQ(tela_->LblUltMov->text(), "1-FC2");
    EXPECT_TRUE(emRepouso());
    EXPECT_EQ(tela_->EdConta->texto(), "");
    EXPECT_EQ(QApplication::focusWidget(), tela_->BtIncluir);
    EXPECT_EQ(log(),
              QStringList({"TPACAO=19|OBSACAO=Inc. Mov. Fluxo Caixa: Nr. 1-FC2 Tp.:Entrada Valor: 250,50 "
                           "Conta: CAIXA"}));

    // Alteration: the movement goes to account 2 as an exit of 40.
    auto vistos = escolheNaConsulta();
    clica(tela_->BtAlterar);
    // Fatal, because the field checks that follow mean nothing unless the inquiry really delivered
    // a movement.
    ASSERT_TRUE(vistos->completo());
    reativa();
    EXPECT_EQ(tela_->windowTitle(), "Movimentos de caixa(Alteração)...");
    EXPECT_EQ(tela_->LblUltMov->text(), "1-FC2");
    EXPECT_EQ(tela_->EdDtMov->date(), QDate(2026, 3, 10));
    EXPECT_EQ(tela_->EdConta->texto(), "1");
    EXPECT_EQ(tela_->LblDescConta->text(), "CAIXA");
    EXPECT_EQ(tela_->EdSaldoAtual->text(), "250,50");
    EXPECT_EQ(tela_->LblTipoMov->text(), "Entrada");
    EXPECT_EQ(tela_->EdDescHist->text(), "RECEBIDO DO CLIENTE");
    EXPECT_EQ(tela_->MObs->toPlainText(), "nota 15");
    EXPECT_DOUBLE_EQ(tela_->EdVlMov->value(), 250.5);
    // Account and plan entry change together, so the save has to undo an entry on one account and
    // post an exit on another.
    digita(tela_->EdConta->edCodigo(), "2");
    digita(tela_->EdCodigo, "0200001");
    tela_->EdVlMov->setValue(40);
    msgs_->expect(MessageKind::Question, "Confirma ALTERAÇÃO do movimento");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(movimentos(), QStringList({"1-FC2|1|2|1|40,00|-40,00|RECEBIDO DO CLIENTE"}));
    // Account 1 loses the entry it had received, 250,50 - 250,50 = 0,00, and account 2 takes the
    // exit, 0,00 - 40,00 = -40,00.
    EXPECT_EQ(saldos(), "1=0,00|2=-40,00");
    EXPECT_TRUE(emRepouso());
    EXPECT_EQ(log().last(),
              "TPACAO=19|OBSACAO=Alt. Mov. Fluxo Caixa: Nr. 1-FC2 Tp.:Saída Valor: 40,00 Conta: BANCO");

    // Cancelling the inquiry goes back to rest and changes nothing.
    vistos = aoAbrirModal<TFConsultaMovFluxoCx>([](TFConsultaMovFluxoCx& d) { d.BtCancela->click(); });
    clica(tela_->BtExcluir);
    ASSERT_TRUE(vistos->completo());
    EXPECT_TRUE(emRepouso());
    // A cancelled inquiry leaves the label blank, whereas the completed deletion below leaves
    // 1-FC2 in it.
    EXPECT_EQ(tela_->LblUltMov->text(), "");

    // Deletion: shown with the panel disabled, the balance given back.
    vistos = escolheNaConsulta();
    clica(tela_->BtExcluir);
    ASSERT_TRUE(vistos->completo());
    reativa();
    // Confirm enabled while the panel is disabled marks a pending deletion: the movement can be
    // confirmed but not edited.
    EXPECT_FALSE(tela_->PlMov->isEnabled());
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());
    EXPECT_FALSE(tela_->BtIncluir->isEnabled());
    EXPECT_EQ(tela_->EdConta->texto(), "2");
    EXPECT_EQ(tela_->LblTipoMov->text(), "Saída");
    msgs_->expect(MessageKind::Question, "Confirma EXCLUSÃO do movimento");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(movimentos(), QStringList());
    // Undoing the exit of 40 brings account 2 from -40,00 back to 0,00; account 1 was already at
    // 0,00 and must stay there.
    EXPECT_EQ(saldos(), "1=0,00|2=0,00");
    EXPECT_TRUE(emRepouso());
    EXPECT_EQ(tela_->LblUltMov->text(), "1-FC2");
    EXPECT_EQ(log().last(),
              "TPACAO=19|OBSACAO=Exc. Mov. Fluxo Caixa: Nr. 1-FC2 Tp.:Saída Valor: 40,00 Conta: BANCO");
    // One entry each for the inclusion, the alteration and the deletion; the cancelled inquiry
    // added none.
    EXPECT_EQ(log().size(), 3);
}

// Makes a save fail midway and checks that no part of it survives, then repeats it with an
// acceptable description to show that the window and its transaction are still usable.
TEST_OF(TFMovCaixa, AFailedAlterationLeavesMovementBalancesAndLogAsTheyWere) {
    {
        // The movement is stored through MovimentosCaixa and not through the window, so the log
        // starts empty and the later checks on it count the alterations alone.
        caixa::MovimentosCaixa movs(tr());
        movs.inclui(MovimentoValido("100"), 2, "ANA", QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        // Commits so that the helpers that read by path see the movement, yet keeps the
        // transaction usable for the window.
        tr().commitRetaining();
    }
    // From here on, a save with the description FALHA fails and one with CERTO passes.
    TriggerDeFalha(install_.mainPath());
    const QStringList antes = movimentos();

    auto vistos = escolheNaConsulta();
    clica(tela_->BtAlterar);
    ASSERT_TRUE(vistos->completo());
    reativa();
    // Moving the movement to account 2 gives the save two balances to change, so a half-done one
    // would show in saldos().
    tela_->EdConta->edCodigo()->setText("2");
    tela_->EdDescHist->setText("FALHA");
    // Three boxes are expected in this order: the question, the general error and a detail box.
    // Only the start of the last is compared.
    msgs_->expect(MessageKind::Question, "Confirma ALTERAÇÃO do movimento");
    msgs_->expect(MessageKind::Error,
                  "Erro no processamento dos dados favor entrar em contato com seu suporte técnico!");
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // The list counts from zero, so index 1 is the first error box, right after the question.
    EXPECT_EQ(msgs_->shown()[1].title, "Erro");
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(saldos(), "1=100,00|2=0,00");
    EXPECT_EQ(log(), QStringList());
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled()) << "the screen stays in alteration";

    // Put right, the same alteration goes through.
    tela_->EdDescHist->setText("CERTO");
    msgs_->expect(MessageKind::Question, "Confirma ALTERAÇÃO do movimento");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // The entry of 100 moves whole: account 1 goes from 100,00 to 0,00 and account 2 from 0,00 to
    // 100,00. The single log entry shows that the failed attempt left none.
    EXPECT_EQ(saldos(), "1=0,00|2=100,00");
    EXPECT_EQ(log().size(), 1);
}

TEST_OF(TFMovCaixa, AnotherScreenPrefillsAnInclusion) {
    TFMovCaixa* t =
        AbreMovCaixaPreenchido(w_, "REF. AOS TIT/CH.: 12-1 12-2", "CLIENTE 7 - JOAO", *Money::parse("75,30"));
    ASSERT_EQ(t, tela_.data()) << "the open screen is brought forward";
    EXPECT_EQ(t->windowTitle(), "Movimentos de caixa(Inclusão)...");
    EXPECT_TRUE(t->PlMov->isEnabled());
    EXPECT_EQ(t->EdDtMov->date(), QDate::currentDate());
    EXPECT_EQ(t->EdDescHist->text(), "REF. AOS TIT/CH.: 12-1 12-2");
    EXPECT_EQ(t->MObs->toPlainText(), "CLIENTE 7 - JOAO");
    EXPECT_DOUBLE_EQ(t->EdVlMov->value(), 75.3);
    // The caller passes only description, note and value; the five codes are still missing and
    // confirmation would refuse without them.
    t->EdConta->edCodigo()->setText("2");
    t->EdCodigo->setText("0100001");
    t->EdCentroCusto->edCodigo()->setText("1");
    t->EdProvCusto->edCodigo()->setText("1");
    t->EdCodHist->edCodigo()->setText("1");
    msgs_->expect(MessageKind::Question, "Confirma INCLUSÃO do movimento");
    clica(t->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(movimentos(), QStringList({"1-FC2|1|2|0|75,30|75,30|REF. AOS TIT/CH.: 12-1 12-2"}));

    // Without the include option: the refusal, and the values wait in the disabled fields.
    sql("DELETE FROM TBOPUSU WHERE CODOP = '04.01.01.01'");
    // This refusal says essa and is titled Alerta!, while the one for the buttons further down
    // says esta and is titled Atenção.; the two must not be merged.
    msgs_->expect(MessageKind::Warning, "Usuário não habilitado para essa operação.");
    AbreMovCaixaPreenchido(w_, "REF. AOS TIT/CH.: 13", "CLIENTE 8", *Money::parse("10"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Alerta!");
    EXPECT_TRUE(emRepouso());
    EXPECT_EQ(tela_->EdDescHist->text(), "REF. AOS TIT/CH.: 13");
    EXPECT_DOUBLE_EQ(tela_->EdVlMov->value(), 10);

    // The other two buttons answer with the screen's common refusal.
    sql("DELETE FROM TBOPUSU WHERE CODOP = '04.01.01.03'");
    msgs_->expect(MessageKind::Warning, "Usuário não habilitado para esta operação.");
    // No inquiry is scripted, because the refusal has to come before one opens.
    clica(tela_->BtExcluir);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Atenção.");
    EXPECT_TRUE(emRepouso());
}

TEST_OF(TFMovCaixa, UnknownCodeOnLeavingAFieldEmptiesItsLabels) {
    clica(tela_->BtIncluir);
    digita(tela_->EdCodigo, "0200001");
    EXPECT_EQ(tela_->LblTipoMov->text(), "Saída");
    // On leaving a field the box is of the Information kind; the same text at confirmation is a
    // Plain one.
    msgs_->expect(MessageKind::Information, "Código não cadastrado no sistema.");
    digita(tela_->EdCodigo, "0200009");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(tela_->LblDescPlano->text(), "");
    EXPECT_EQ(tela_->LblTipoMov->text(), "");
    // Enter would move on, but the refused code keeps the focus in its field.
    EXPECT_EQ(QApplication::focusWidget(), tela_->EdCodigo);

    tela_->EdCodigo->clear(); // a refused code would be refused again on leaving
    digita(tela_->EdConta->edCodigo(), "1");
    EXPECT_EQ(tela_->LblDescConta->text(), "CAIXA");
    msgs_->expect(MessageKind::Information, "Código não cadastrado no sistema.");
    // Account 1 was looked up first so that there is a label to empty; with a blank label the
    // check would prove nothing.
    digita(tela_->EdConta->edCodigo(), "9");
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(tela_->LblDescConta->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), tela_->EdConta->edCodigo());
}
