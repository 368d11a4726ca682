/*
 * Drives the supplier registry screen through its real widgets and checks the outcome in the
 * TBFORNECEDOR rows, the operation log and the messages shown. A shared fixture fills the address
 * lists, grants the rights and opens the screen, and its helpers do the repeated steps: typing,
 * confirming, reading rows and inserting rows directly. A message has to be expected before the
 * click or key that raises it, and is verified right after. The row of supplier 1 is present
 * before any test adds its own, so row counts and the next code both start from it.
 */
#include "ListasEnderecoKit.h"
#include "RegistroBotoesKit.h"

#include "registries/TFCadFonecedores.h"
#include "ui/TFPesquisa.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

// Only the start of the row of supplier 1; the closing bar keeps a longer trade name from
// matching. Tests compare it with startsWith, so the remaining columns are left open.
const QString kReservado = "CODFOR=1|RAZAOSOCFOR=FORNECEDOR PADRÃO|FANTASIAFOR=FORNECEDOR PADRÃO|";
const QString kCnpjRepetido = "CNPJ do fornecedor já cadastrado no sistema.";

// One edit of the screen, found by object name, with the keys typed and the text it must show
// straight afterwards. The same table serves again after a reload, where the shown text is
// compared trimmed.
struct Campo {
    const char* edit;
    QString digitado;
    QString mostrado;
};
// The samples cover upper-casing with accents, lower-casing for the e-mail and the punctuation
// added by masks. The leading space in EdRazao and the trailing one in EdEndereco are deliberate:
// they stay while typing, but must be gone from the saved row.
const Campo kCampos[] = {
    {"EdRazao", " tecidos aço ltda", " TECIDOS AÇO LTDA"},
    {"EdFantasia", "aço têxtil", "AÇO TÊXTIL"},
    {"EdCep", "13010020", "13010-020"},
    {"EdEndereco", "av. brasil, 1000 ", "AV. BRASIL, 1000 "},
    {"EdPontoRef", "perto da praça", "PERTO DA PRAÇA"},
    {"EdCnpj", "12345678000195", "12.345.678/0001-95"},
    {"EdInscEst", "123.456.789.110", "123.456.789.110"},
    {"EdInscSuf", "suf 9", "SUF 9"},
    {"EdFone1", "1932345678", "(19)3234-5678"},
    {"EdFone2", "19940001000", "(19)94000-1000"}, // a mobile number keeps its 11 digits
    {"EdFax", "1132345679", "(11)3234-5679"},
    {"EdContato", "joão", "JOÃO"},
    {"EdEmail", "Vendas@Aco.com.BR", "vendas@aco.com.br"},
};
// The blank line, the indentation and the mixed case prove that the memo is stored exactly as
// typed, unlike the upper-cased edits.
const QString kObs = "Entrega às terças.\n\n  Pedido mínimo: 10 peças.";
// The row expected once kCampos and kObs are saved. Masked fields are stored as bare digits, so
// 13010-020 becomes 13010020. District and city are stored by code (CENTRO is 2, AMPARO is 9),
// while the state is stored as its own text.
const QString kLinhaCompleta =
    "CODFOR=2|RAZAOSOCFOR=TECIDOS AÇO LTDA|FANTASIAFOR=AÇO TÊXTIL|ENDERECOFOR=AV. BRASIL, "
    "1000|CEPFOR=13010020|"
    "BAIRROFOR=2|CIDADEFOR=9|UFFOR=AP|PONTOREFFOR=PERTO DA PRAÇA|CNPJFOR=12345678000195|"
    "INSCESTFOR=123.456.789.110|INSCSUFFOR=SUF 9|FONE1FOR=1932345678|FONE2FOR=19940001000|FAXFOR=1132345679|"
    "EMAILFOR=vendas@aco.com.br|CONTATOFOR=JOÃO|OBSFOR=" +
    kObs;

// Fixture for the tests below: each one starts with a newly opened screen, and reads results from
// the database rather than trusting what the screen displays.
class TFCadFonecedoresTest : public RegistroBotoesBase {
protected:
    // The lists and the rights go in before the screen is opened, so whatever it reads on opening
    // is already there. A failed assertion here keeps the test body from running on a null screen.
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        insereListasEndereco(w_.FbTrans);
        concedeTudo("01.07");
        tela_ = abre<TFCadFonecedores>();
        ASSERT_TRUE(tela_);
    }
    // Gives null when no edit has that object name, so a renamed widget shows up as a crash or
    // failure in the test using it.
    QLineEdit* ed(const char* nome) { return tela_->findChild<QLineEdit*>(nome); }
    QWidget* pagina() { return tela_->PageControl1->currentWidget(); }
    // Queues the question with its answer first, because the click itself brings the question up.
    // The assertion leaves only this helper, so a test continues after a failure here.
    void confirma(const QString& pergunta, bool resposta = true) {
        msgs_->expect(MessageKind::Question, pergunta, resposta);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    // One text per row, in the form COLUMN=value joined by bars. Tests pick rows by position:
    // index 0 is the reserved supplier, index 1 the first one added, and last() the highest code.
    QStringList fornecedores() { return vistoDeFora("TBFORNECEDOR", "CODFOR"); }
    // Writes a supplier without going through the screen, so none of its checks or log entries
    // apply. An empty cnpj is stored as an empty text, not as null. The commit makes the row
    // visible outside this transaction.
    void insere(int codigo, const QString& nome, const QString& cnpj) {
        Query q(w_.FbTrans,
                "INSERT INTO TBFORNECEDOR (CODFOR, RAZAOSOCFOR, CNPJFOR, BAIRROFOR, CIDADEFOR, UFFOR) "
                "VALUES (:C, :N, :CNPJ, 1, 5, 'SP')");
        q.setParam("C", codigo);
        q.setParam("N", nome);
        q.setParam("CNPJ", cnpj);
        q.exec();
        w_.FbTrans.commitRetaining();
    }
    // Fills an inclusion with the required fields and the CNPJ, from another page.
    void inclui(const QString& razao, const QString& cnpj) {
        clica(tela_->BtIncluir);
        typeText(ed("EdRazao"), razao);
        escolhe(tela_->CbBairro, "JARDIM");
        escolhe(tela_->CbCidade, "CAMPINAS");
        escolhe(tela_->CbUF, "SP");
        digita(ed("EdCnpj"), cnpj);
        tela_->PageControl1->setCurrentWidget(tela_->TabObs);
    }

    // Becomes null by itself if the screen is destroyed, which lets the Esc test tell a closed
    // screen from a dangling pointer.
    QPointer<TFCadFonecedores> tela_;
};

} // namespace

TEST_OF(TFCadFonecedores, LayoutPagesAndTheReservedSupplier) {
    EXPECT_EQ(tela_->objectName(), "TFCadFonecedores");
    EXPECT_EQ(tela_->windowTitle(), "Cadastramento de fornecedores...");
    EXPECT_EQ(tela_->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(tela_->BitBtn5->text(), "Sai&r");
    EXPECT_EQ(tela_->BtCancelar->text(), "&Cancelar ");
    QStringList abas;
    for (int i = 0; i < tela_->PageControl1->count(); ++i)
        abas << tela_->PageControl1->tabText(i);
    EXPECT_EQ(abas, QStringList({"&Principal   ", "Comercia&l   ", "&Observações   "}));
    EXPECT_EQ(pagina(), tela_->TabPrincipal);
    EXPECT_TRUE(tela_->TabPrincipal->isAncestorOf(tela_->EdCodigo));
    EXPECT_TRUE(tela_->TabPrincipal->isAncestorOf(ed("EdRazao")));
    EXPECT_TRUE(tela_->TabComercial->isAncestorOf(ed("EdCnpj")));
    EXPECT_TRUE(tela_->TabObs->isAncestorOf(tela_->MObs));
    EXPECT_EQ(itens(tela_->CbUF), QStringList({"AP", "AM", "SP"}));

    // The installation made supplier 1; the registry treats it as not registered.
    const QStringList linhas = fornecedores();
    // Stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].startsWith(kReservado)) << linhas[0].toStdString();
    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "1");
    msgs_->expect(MessageKind::Information, "Código não cadastrado no sistema.");
    enter();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(ed("EdRazao")->text(), "");
    EXPECT_TRUE(tela_->EdCodigo->hasFocus());

    // Its search leaves it out.
    insere(5, "BETA", "");
    // Stays at -1 if the search dialog never opens, which cannot be confused with an empty grid.
    int linhasVistas = -1;
    // Registered before the click on BtPesq, because a modal dialog holds that click until it
    // closes. The handler reads the grid and accepts the row, whose code then lands in EdCodigo.
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        linhasVistas = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model()->rowCount();
        EXPECT_EQ(dlg.campo(), "RAZAOSOCFOR");
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    clica(tela_->BtPesq);
    // The table holds suppliers 1 and 5 at this point, so a single row means the reserved one was
    // filtered out.
    EXPECT_EQ(linhasVistas, 1);
    EXPECT_EQ(tela_->EdCodigo->text(), "5");
    reativa();

    // Nor can the database lose it.
    try {
        // The statement bypasses the screen, so the refusal has to come from the database itself.
        // The rollback then clears the failed work before the connection is used again.
        Query(w_.FbTrans, "DELETE FROM TBFORNECEDOR WHERE CODFOR = 1").exec();
        ADD_FAILURE() << "the reserved supplier was deleted";
    } catch (const std::exception&) {
        w_.FbTrans.rollbackRetaining();
    }
    EXPECT_TRUE(fornecedores()[0].startsWith(kReservado));

    // Enter breaks the line in the memo instead of moving on.
    clica(tela_->BtCancelar);
    clica(tela_->BtIncluir);
    tela_->PageControl1->setCurrentWidget(tela_->TabObs);
    tela_->MObs->setFocus();
    typeText(tela_->MObs, "a");
    QTest::keyClick(tela_->MObs, Qt::Key_Return);
    typeText(tela_->MObs, "b");
    EXPECT_EQ(tela_->MObs->toPlainText(), "a\nb");
    EXPECT_TRUE(tela_->MObs->hasFocus());
}

// Follows one supplier through inclusion, reload, alteration, clearing and exclusion. Each stage
// relies on the row left by the one before, so the order matters.
TEST_OF(TFCadFonecedores, EveryColumnRoundTripsAndTheNextCodeAfterTheReservedOneIsTwo) {
    clica(tela_->BtIncluir);
    EXPECT_FALSE(tela_->EdCodigo->isEnabled());
    EXPECT_TRUE(ed("EdRazao")->hasFocus());
    for (const Campo& c : kCampos) {
        SCOPED_TRACE(c.edit);
        digita(ed(c.edit), c.digitado);
        EXPECT_EQ(ed(c.edit)->text(), c.mostrado);
    }
    escolhe(tela_->CbBairro, "CENTRO");
    escolhe(tela_->CbCidade, "AMPARO");
    escolhe(tela_->CbUF, "AP");
    tela_->MObs->setPlainText(kObs);
    // Moving to the last page first gives the later check for TabPrincipal something to prove.
    tela_->PageControl1->setCurrentWidget(tela_->TabObs);
    confirma("Confirma inclusão?");
    // value(1) gives an empty text when the row is missing, so a failed save is reported as a
    // mismatch instead of an index error.
    EXPECT_EQ(fornecedores().value(1), kLinhaCompleta);
    EXPECT_EQ(pagina(), tela_->TabPrincipal);
    EXPECT_TRUE(tela_->BtIncluir->hasFocus());
    EXPECT_EQ(tela_->MObs->toPlainText(), "");

    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "2");
    enter();
    for (const Campo& c : kCampos) {
        SCOPED_TRACE(c.edit);
        // Trimming accounts for the outer spaces dropped on saving: " TECIDOS AÇO LTDA" was shown
        // while typing and comes back without its first space.
        EXPECT_EQ(ed(c.edit)->text(), c.mostrado.trimmed());
    }
    EXPECT_EQ(tela_->CbBairro->currentText(), "CENTRO");
    EXPECT_EQ(tela_->CbCidade->currentText(), "AMPARO");
    EXPECT_EQ(tela_->CbUF->currentText(), "AP");
    EXPECT_EQ(tela_->MObs->toPlainText(), kObs);
    digita(ed("EdFantasia"), "");
    digita(ed("EdCep"), "");
    tela_->MObs->setPlainText("linha 1\nlinha 2");
    escolhe(tela_->CbUF, "SP");
    confirma("Confirma alteração?");
    // Starts from the full row and swaps just the four altered columns, so a change to any other
    // column fails too. "UFFOR=AP" matches once: INSCSUFFOR also ends in those letters, but its
    // value begins with SUF. An emptied CEP must be stored as empty, without the mask's dash.
    QString esperado = kLinhaCompleta;
    esperado.replace("FANTASIAFOR=AÇO TÊXTIL", "FANTASIAFOR=")
        .replace("CEPFOR=13010020", "CEPFOR=")
        .replace("UFFOR=AP", "UFFOR=SP")
        .replace("OBSFOR=" + kObs, "OBSFOR=linha 1\nlinha 2");
    EXPECT_EQ(fornecedores().value(1), esperado);

    // A blank code clears every field; a code without a row too.
    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "2");
    enter();
    digita(tela_->EdCodigo, "");
    enter();
    // An empty masked edit still returns its separators: 12.345.678/0001-95 without digits is
    // "../-". A comparison with an empty text would fail here.
    EXPECT_EQ(ed("EdCnpj")->text(), "../-");
    EXPECT_EQ(tela_->MObs->toPlainText(), "");
    EXPECT_EQ(tela_->CbUF->currentIndex(), -1);
    digita(tela_->EdCodigo, "2");
    enter();
    digita(tela_->EdCodigo, "77");
    msgs_->expect(MessageKind::Information, "Código não cadastrado no sistema.");
    enter();
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(ed("EdRazao")->text(), "");
    EXPECT_EQ(ed("EdContato")->text(), "");
    EXPECT_EQ(tela_->MObs->toPlainText(), "");

    digita(tela_->EdCodigo, "");
    clica(tela_->BtCancelar);
    clica(tela_->BtExcluir);
    digita(tela_->EdCodigo, "2");
    enter();
    // In an exclusion there is nothing to edit, so finding the code moves straight on to the
    // confirm button.
    EXPECT_TRUE(tela_->BtConfirmar->hasFocus());
    confirma("Confirma exclusão?");
    EXPECT_EQ(fornecedores().size(), 1);
    // One entry for each confirmed operation, none for the look-ups or the cancelled edit. The
    // alteration left the corporate name as it was, hence the same text in all three.
    EXPECT_EQ(log(), QStringList({"1|Incluiu fornecedor: Cod: 2 - TECIDOS AÇO LTDA",
                                  "2|Alterou fornecedor: Cod: 2 - TECIDOS AÇO LTDA",
                                  "3|Excluiu fornecedor: Cod: 2 - TECIDOS AÇO LTDA"}));
}

TEST_OF(TFCadFonecedores, ChecksBringTheFirstPageForward) {
    clica(tela_->BtIncluir);
    // The steps build on each other: each fills one more field, so the next missing one is
    // reported. The order of the rows is therefore the order in which the screen checks. The first
    // row fills nothing and meets the empty form.
    const struct {
        std::function<void()> preenche;
        QString mensagem;
        QWidget* foco;
    } passos[] = {
        {[] {}, "Descrição deve ser informada.", ed("EdRazao")},
        {[&] { typeText(ed("EdRazao"), "NOVO"); }, "Bairro deve ser informado.", tela_->CbBairro},
        {[&] { escolhe(tela_->CbBairro, "CENTRO"); }, "Cidade deve ser informada.", tela_->CbCidade},
        {[&] { escolhe(tela_->CbCidade, "AMPARO"); }, "UF deve ser informado.", tela_->CbUF},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem.toStdString());
        p.preenche();
        // Leaves the first page before each confirmation, since the focus can only reach the
        // missing field if the screen brings that page back.
        tela_->PageControl1->setCurrentWidget(tela_->TabComercial);
        msgs_->expect(MessageKind::Information, p.mensagem);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(pagina(), tela_->TabPrincipal);
        EXPECT_TRUE(p.foco->hasFocus());
    }
    escolhe(tela_->CbUF, "SP");
    // Answering no keeps the inclusion open with the focus on the name; the final row count of the
    // test shows that nothing was saved.
    confirma("Confirma inclusão?", false);
    EXPECT_TRUE(ed("EdRazao")->hasFocus());
    tela_->PageControl1->setCurrentWidget(tela_->TabObs);
    clica(tela_->BtCancelar);
    EXPECT_EQ(pagina(), tela_->TabPrincipal);

    clica(tela_->BtAlterar);
    msgs_->expect(MessageKind::Information, "Código deve ser informado.");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // The letter is dropped while typing, so the code is 1, the reserved supplier, and its look-up
    // below ends as not registered.
    digita(tela_->EdCodigo, "1x");
    EXPECT_EQ(tela_->EdCodigo->text(), "1");
    // Leaving the code for another field looks it up; pressing Cancel drops it
    // without a look-up.
    msgs_->expect(MessageKind::Information, "Código não cadastrado no sistema.");
    ed("EdRazao")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdCodigo->hasFocus());
    clica(tela_->BtCancelar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->BtIncluir->isEnabled());

    const QString recusa = "Usuário não habilitado para esta operação.";
    // The rights are withdrawn while the screen is already open. The refusals that follow show
    // that they are checked at each press and not just on opening.
    exec("DELETE FROM TBOPUSU");
    w_.FbTrans.commitRetaining();
    for (QPushButton* b : {tela_->BtIncluir, tela_->BtAlterar, tela_->BtExcluir}) {
        msgs_->expect(MessageKind::Information, recusa);
        clica(b);
        ASSERT_TRUE(msgs_->verifyAllShown());
        // A refused operation must not enter the edit state, which an enabled confirm button would
        // reveal.
        EXPECT_FALSE(tela_->BtConfirmar->isEnabled());
    }
    EXPECT_EQ(fornecedores().size(), 1);
}

TEST_OF(TFCadFonecedores, ARepeatedCnpjIsRefusedOnIncludeOnly) {
    insere(2, "PRIMEIRO", "12345678000195");
    insere(3, "SEM CNPJ", "");
    const struct {
        QString razao, cnpj;
        bool gravado;
    } casos[] = {
        {"REPETIDO", "12345678000195", false},
        // A blank CNPJ repeats no one's: suppliers without one are all accepted.
        {"TAMBEM SEM CNPJ", "", true},
        {"MAIS UM SEM CNPJ", "", true},
        {"OUTRO", "98765432000110", true},
    };
    // Suppliers 1 to 3 exist, so the first accepted inclusion gets 4. The counter advances only in
    // the accepted branch: the refused case uses up no code, and the three accepted ones become 4,
    // 5 and 6.
    int proximo = 4;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.razao.toStdString());
        inclui(c.razao, c.cnpj);
        msgs_->expect(MessageKind::Question, "Confirma inclusão?");
        // The repeated number is reported in addition to the question, so both messages are
        // queued: the user confirms first and is refused afterwards.
        if (!c.gravado) msgs_->expect(MessageKind::Information, kCnpjRepetido);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        const QStringList linhas = fornecedores();
        if (c.gravado) {
            EXPECT_TRUE(
                linhas.last().startsWith(QString("CODFOR=%1|RAZAOSOCFOR=%2|").arg(proximo++).arg(c.razao)));
            EXPECT_EQ(pagina(), tela_->TabPrincipal);
        } else {
            EXPECT_EQ(linhas.size(), 3);
            // The helper left the screen on TabObs, so the refusal itself must have brought
            // forward the page holding the CNPJ.
            EXPECT_EQ(pagina(), tela_->TabComercial);
            EXPECT_TRUE(ed("EdCnpj")->hasFocus());
            EXPECT_TRUE(tela_->BtConfirmar->isEnabled()) << "the edit state stays";
            // Ends the open inclusion, because the next case presses BtIncluir again.
            clica(tela_->BtCancelar);
        }
    }

    // Altering to another supplier's CNPJ is accepted.
    clica(tela_->BtAlterar);
    // Code 6 is OUTRO, the last case accepted above. It takes the number of supplier 2, and both
    // rows then share it.
    digita(tela_->EdCodigo, "6");
    enter();
    EXPECT_EQ(ed("EdRazao")->text(), "OUTRO");
    digita(ed("EdCnpj"), "12345678000195");
    confirma("Confirma alteração?");
    EXPECT_TRUE(fornecedores().last().contains("|CNPJFOR=12345678000195|"));
}

TEST_OF(TFCadFonecedores, ASupplierWithPayableTitlesCannotBeDeleted) {
    insere(2, "COM TITULO", "");
    // This row refers to supplier 2, which makes the database refuse the deletion even though the
    // screen lets the user ask for it.
    exec("INSERT INTO TBTITULOP (CODFOR, CODTIT, STTIT) VALUES (2, 'T1', 'A')");
    w_.FbTrans.commitRetaining();
    clica(tela_->BtExcluir);
    digita(tela_->EdCodigo, "2");
    enter();
    msgs_->expect(MessageKind::Question, "Confirma exclusão?");
    msgs_->expect(MessageKind::Error, "Problemas na atualização dos dados.");
    // Only the beginning is compared, so the test does not depend on the error detail that follows
    // it.
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    // After the failure the exclusion is still pending, the row is still there beside the reserved
    // one, and no log entry claims a deletion.
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());
    EXPECT_EQ(fornecedores().size(), 2);
    EXPECT_EQ(log(), QStringList());

    // Once its titles are gone, it can go.
    exec("DELETE FROM TBTITULOP");
    w_.FbTrans.commitRetaining();
    // Confirms again without choosing the supplier anew, which works because the failed attempt
    // kept the exclusion open.
    confirma("Confirma exclusão?");
    EXPECT_EQ(fornecedores().size(), 1);
}

TEST_OF(TFCadFonecedores, TheCnpjTypedAfterAClickAnywhereInTheEmptyFieldKeepsItsFourteenDigits) {
    // Where the mouse lands in the empty mask does not matter: typing starts at
    // its first position.
    clica(tela_->BtIncluir);
    typeText(ed("EdRazao"), "CLICADO");
    escolhe(tela_->CbBairro, "JARDIM");
    escolhe(tela_->CbCidade, "CAMPINAS");
    escolhe(tela_->CbUF, "SP");
    // The field must be on the visible page, or it could take neither the click nor the focus.
    tela_->PageControl1->setCurrentWidget(tela_->TabComercial);
    QLineEdit* e = ed("EdCnpj");
    // Positions from the left edge to just before the right one. Typing from a middle position
    // would leave fewer than fourteen digit places, and the end of the number would be lost.
    // Clearing on each pass restores the empty mask, and the last pass leaves the number that is
    // saved below.
    for (int x : {2, 20, 40, 75, e->width() - 4}) {
        SCOPED_TRACE(x);
        e->clear();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x, e->height() / 2));
        EXPECT_TRUE(e->hasFocus());
        typeText(e, "12345678000195");
        EXPECT_EQ(e->text(), "12.345.678/0001-95");
    }
    // A click in a field already filled still places the cursor where it lands.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() - 4, e->height() / 2));
    EXPECT_GT(e->cursorPosition(), 0);
    confirma("Confirma inclusão?");
    EXPECT_TRUE(fornecedores().last().contains("|CNPJFOR=12345678000195|"))
        << fornecedores().last().toStdString();
}

TEST_OF(TFCadFonecedores, LongTextsLoadedAreShownFromTheirStart) {
    insere(2, "SOLADOS DE BORRACHA ANTIDERRAPANTE DO BRASIL LTDA", "12345678000195");
    // The insert helper sets no address, so a text too long for the field is added here.
    exec("UPDATE TBFORNECEDOR SET ENDERECOFOR = 'RODOVIA DOS BANDEIRANTES, KM 72, GALPAO 3, "
         "DISTRITO INDUSTRIAL' WHERE CODFOR = 2");
    w_.FbTrans.commitRetaining();
    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "2");
    enter();
    // The fields the focus is not on (the name takes it, all selected).
    EXPECT_EQ(ed("EdEndereco")->text(), "RODOVIA DOS BANDEIRANTES, KM 72, GALPAO 3, DISTRITO INDUSTRIAL");
    // Setting the text of a QLineEdit puts the cursor at its end, which scrolls a long text to its
    // tail. Position 0 is therefore what shows that the beginning is visible.
    EXPECT_EQ(ed("EdEndereco")->cursorPosition(), 0);
    EXPECT_EQ(ed("EdCnpj")->cursorPosition(), 0);
}

TEST_OF(TFCadFonecedores, EscClosesAnOpenListOnlyAndTheRecordBeingTypedStays) {
    clica(tela_->BtIncluir);
    typeText(ed("EdRazao"), "EM DIGITACAO");
    tela_->CbBairro->setFocus();
    tela_->CbBairro->showPopup();
    QWidget* lista = tela_->CbBairro->view();
    ASSERT_TRUE(waitFor([&] { return lista->isVisible(); }));
    // The key goes to whatever has the focus, as it would for a user, and to the list itself when
    // nothing does.
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : lista;
    QTest::keyClick(alvo, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !lista->isVisible(); }));
    // Checked before the screen is used again: if Esc had closed and destroyed it, the pointer
    // would be null.
    ASSERT_TRUE(tela_);
    EXPECT_TRUE(tela_->isVisible());
    EXPECT_EQ(ed("EdRazao")->text(), "EM DIGITACAO");
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());

    // With no list open, Esc still closes the screen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Accepts both outcomes of closing, a destroyed screen or a hidden one, and waits because
    // either may come only after pending events are processed.
    EXPECT_TRUE(waitFor([&] { return !tela_ || !tela_->isVisible(); }));
}
