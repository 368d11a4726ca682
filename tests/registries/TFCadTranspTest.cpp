/*
 * Drives the carrier screen through its own widgets and checks three results: what the edits and
 * pickers show, which rows TBTRANSP then holds, and which log entries appear. Most tests grant
 * option codes, open the screen with abreTela(), press an include, alter or delete button, fill
 * the fields and confirm. Message boxes are scripted in msgs_ before the click or key that raises
 * them, and verifyAllShown() then checks that they came up. The last suite repeats the main path
 * once per edition, because the edition decides both the option codes and the database written.
 */
#include "ListasEnderecoKit.h"
#include "RegistroBotoesKit.h"

#include "registries/TFCadTransp.h"
#include "ui/TFPesquisa.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kRecusa = "Usuário não habilitado para esta operação.";
const QString kNota = "Obs: Cadastros feitos pelo 'TROVELA' não serão enviados para o servidor principal.";

// What is typed into each edit, what the edit then shows and what it shows again
// when the stored row is looked up.
struct Campo {
    // Object name of the line edit, as ed() looks it up.
    const char* edit;
    QString digitado;
    // Text right after typing. Outer blanks are still there at this point, so the look-up check
    // compares with trimmed() instead.
    QString mostrado;
};
// The rows cover upper case, lower case and masks. EdCnpj turns "12345678000195" into
// "12.345.678/0001-95", and the e-mail is the one text lowered instead of raised.
const Campo kCampos[] = {
    {"EdRazao", "  transportes rápido ltda ", "  TRANSPORTES RÁPIDO LTDA "},
    {"EdFantasia", "rápido", "RÁPIDO"},
    {"EdEndereco", "rua são joão, 10", "RUA SÃO JOÃO, 10"},
    {"EdCep", "13010020", "13010-020"},
    {"EdCnpj", "12345678000195", "12.345.678/0001-95"},
    {"EdIE", "isento 123 ", "ISENTO 123 "},
    {"EdFone1", "1932345678", "(19)3234-5678"},
    {"EdFone2", "19940001000", "(19)94000-1000"}, // a mobile number keeps its 11 digits
    {"EdFax", "1132345679", "(11)3234-5679"},
    {"EdEmail", "Contato@Rapido.COM.br", "contato@rapido.com.br"},
};
// The row the typed values must become. Outer blanks are gone and the CNPJ and phones are bare
// digits, but the CEP keeps its hyphen. The pickers store codes: CENTRO is 2 and AMPARO is 9.
// CODTRANSP is 5 because the test puts carrier 4 in the table first.
const QString kLinhaCompleta =
    "CODTRANSP=5|FANTRANSP=RÁPIDO|NOMETRANSP=TRANSPORTES RÁPIDO LTDA|ENDTRANSP=RUA SÃO JOÃO, 10|"
    "CODBAITRANSP=2|CODCIDTRANSP=9|UFTRANSP=AP|CEPTRANSP=13010-020|CNPJTRANSP=12345678000195|"
    "IETRANSP=ISENTO 123|FONE1TRANSP=1932345678|FONE2TRANSP=19940001000|FAXTRANSP=1132345679|"
    "EMAILTRANSP=contato@rapido.com.br";

// Shares one open screen per test through tela_. The helpers ed() and confirma() dereference it,
// so abreTela() has to come before them.
class TFCadTranspTest : public RegistroBotoesBase {
protected:
    // The districts, cities and states go in before a test opens the screen, since the pickers are
    // expected to be filled as soon as it is open.
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        insereListasEndereco(w_.FbTrans);
    }
    TFCadTransp* abreTela() {
        tela_ = abre<TFCadTransp>();
        return tela_;
    }
    // Finds the edit by object name. A misspelt name gives a null pointer, not a failed check.
    QLineEdit* ed(const char* nome) { return tela_->findChild<QLineEdit*>(nome); }
    // Scripts the question first because the box comes up during the click itself; resposta false
    // answers No. A failed ASSERT here leaves this helper only, so the calling test goes on.
    void confirma(const QString& pergunta, bool resposta = true) {
        msgs_->expect(MessageKind::Question, pergunta, resposta);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    // One text per row in the form of kLinhaCompleta, lower codes first. Callers read it with
    // value(1), which gives an empty string when the row is missing, so the comparison fails
    // without an index error.
    QStringList transportadoras() { return vistoDeFora("TBTRANSP", "CODTRANSP"); }
    // Stores a carrier behind the screen's back, which writes no log entry. Legal and trade name
    // are the same text, and the fixed codes 1, 5 and SP are JARDIM, CAMPINAS and SP in the
    // pickers.
    void insere(int codigo, const QString& nome) {
        Query q(w_.FbTrans,
                "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP, CODBAITRANSP, CODCIDTRANSP, "
                "UFTRANSP) VALUES (:C, :N, :N, 1, 5, 'SP')");
        q.setParam("C", codigo);
        // N stands twice in the VALUES list, and this one call fills both names.
        q.setParam("N", nome);
        q.exec();
        // Makes the row visible to other transactions while FbTrans stays open for the next
        // statement.
        w_.FbTrans.commitRetaining();
    }

    // Turns null by itself when the screen is destroyed, which is how the exit test sees that it
    // closed.
    QPointer<TFCadTransp> tela_;
};

} // namespace

// No option code is granted here, so this also shows that opening the screen needs none; the
// rights are asked for at the buttons.
TEST_OF(TFCadTransp, OpensAtTheTopLeftWithItsButtonsNoteAndPickLists) {
    ASSERT_TRUE(abreTela());
    EXPECT_EQ(tela_->objectName(), "TFCadTransp");
    EXPECT_EQ(tela_->windowTitle(), "Cadastramento de transportadoras...");
    // The position is read from the parent widget, since the screen's own position is only
    // relative to that parent.
    EXPECT_EQ(tela_->parentWidget()->pos(), QPoint(0, 0));
    const struct {
        QPushButton* b;
        const char* texto;
    } botoes[] = {{tela_->BtIncluir, "&Incluir"},    {tela_->BtAlterar, "&Alterar"},
                  {tela_->BtExcluir, "&Excluir"},    {tela_->BtConfirmar, "Con&firmar"},
                  {tela_->BtCancelar, "&Cancelar "}, {tela_->BitBtn5, "&Sair"}};
    for (const auto& b : botoes)
        EXPECT_EQ(b.b->text(), QString::fromUtf8(b.texto));
    EXPECT_EQ(tela_->LblObs->text(), kNota);
    EXPECT_FALSE(tela_->BtPesq->isEnabled());
    EXPECT_FALSE(tela_->CbBairro->isEnabled());
    EXPECT_EQ(itens(tela_->CbBairro), QStringList({"CENTRO", "JARDIM"}));
    EXPECT_EQ(itens(tela_->CbCidade), QStringList({"AMPARO", "CAMPINAS"}));
    // Amapá comes before Amazonas, so AP precedes AM. Sorting by the codes would turn the two
    // round.
    EXPECT_EQ(itens(tela_->CbUF), QStringList({"AP", "AM", "SP"})) << "codes, by the states' names";
    // Index -1 means nothing is picked, even though the list is filled.
    EXPECT_EQ(tela_->CbBairro->currentIndex(), -1);
}

// One carrier goes through its whole life on the same open screen, so each stage also relies on
// the previous one having reset the fields and buttons.
TEST_OF(TFCadTransp, EveryColumnRoundTripsThroughIncludeLookUpAlterAndDelete) {
    concedeTudo("01.06");
    // With 4 as the largest code, the included carrier must get 5, and the delete stage must leave
    // this row alone.
    insere(4, "ANTIGA");
    ASSERT_TRUE(abreTela());

    clica(tela_->BtIncluir);
    // The code is assigned on inclusion, so neither the code edit nor its search button can be
    // used in this mode.
    EXPECT_FALSE(tela_->EdCodigo->isEnabled());
    EXPECT_FALSE(tela_->BtPesq->isEnabled());
    EXPECT_TRUE(ed("EdRazao")->hasFocus());
    for (const Campo& c : kCampos) {
        SCOPED_TRACE(c.edit);
        digita(ed(c.edit), c.digitado);
        EXPECT_EQ(ed(c.edit)->text(), c.mostrado);
    }
    escolhe(tela_->CbBairro, "CENTRO");
    escolhe(tela_->CbCidade, "AMPARO");
    escolhe(tela_->CbUF, "AP");
    confirma("Confirma inclusão?");
    EXPECT_EQ(transportadoras().value(1), kLinhaCompleta);
    EXPECT_TRUE(tela_->BtIncluir->hasFocus());
    // An empty CNPJ edit still shows the punctuation of its mask, so the cleared text is "../-"
    // and not an empty string.
    EXPECT_EQ(ed("EdCnpj")->text(), "../-") << "every field cleared";
    EXPECT_EQ(tela_->CbUF->currentIndex(), -1);

    // The look-up shows every stored column; the pickers by their codes.
    clica(tela_->BtAlterar);
    EXPECT_TRUE(tela_->BtPesq->isEnabled());
    digita(tela_->EdCodigo, "5");
    // Enter in the code edit starts the look-up; typing the code alone loads nothing.
    enter();
    for (const Campo& c : kCampos) {
        SCOPED_TRACE(c.edit);
        // Blanks were trimmed on writing, so "ISENTO 123 " comes back as "ISENTO 123". The CNPJ
        // and phones were stored as digits and get their punctuation again on display.
        EXPECT_EQ(ed(c.edit)->text(), c.mostrado.trimmed());
    }
    EXPECT_EQ(tela_->CbBairro->currentText(), "CENTRO");
    EXPECT_EQ(tela_->CbCidade->currentText(), "AMPARO");
    EXPECT_EQ(tela_->CbUF->currentText(), "AP");
    EXPECT_TRUE(ed("EdRazao")->hasFocus());

    // Emptied optional fields store empty texts, not the masks' punctuation.
    for (const char* limpo :
         {"EdEndereco", "EdCep", "EdCnpj", "EdIE", "EdFone1", "EdFone2", "EdFax", "EdEmail"})
        digita(ed(limpo), "");
    escolhe(tela_->CbBairro, "JARDIM");
    escolhe(tela_->CbCidade, "CAMPINAS");
    escolhe(tela_->CbUF, "SP");
    confirma("Confirma alteração?");
    // The two names were not touched and keep their values, while the pickers now store 1 for
    // JARDIM and 5 for CAMPINAS.
    EXPECT_EQ(
        transportadoras().value(1),
        "CODTRANSP=5|FANTRANSP=RÁPIDO|NOMETRANSP=TRANSPORTES RÁPIDO LTDA|ENDTRANSP=|CODBAITRANSP=1|"
        "CODCIDTRANSP=5|UFTRANSP=SP|CEPTRANSP=|CNPJTRANSP=|IETRANSP=|FONE1TRANSP=|FONE2TRANSP=|FAXTRANSP=|"
        "EMAILTRANSP=");

    // Delete: only the code is typed; the log names the legal name found.
    clica(tela_->BtExcluir);
    EXPECT_FALSE(ed("EdRazao")->isEnabled());
    EXPECT_TRUE(tela_->BtPesq->isEnabled());
    digita(tela_->EdCodigo, "5");
    enter();
    EXPECT_EQ(ed("EdFantasia")->text(), "RÁPIDO");
    // The data fields are disabled while deleting, so the look-up moves the focus straight to the
    // confirm button.
    EXPECT_TRUE(tela_->BtConfirmar->hasFocus());
    confirma("Confirma exclusão?");
    // Carrier 4 is the row that remains.
    EXPECT_EQ(transportadoras().size(), 1);
    // Each confirmed step leaves one entry, with the code and the legal name. Carrier 4 was
    // inserted by SQL and so has none.
    EXPECT_EQ(log(), QStringList({"1|Incluiu o transportadora: 5 - TRANSPORTES RÁPIDO LTDA",
                                  "2|Alterou o transportadora: 5 - TRANSPORTES RÁPIDO LTDA",
                                  "3|Excluiu o transportadora: 5 - TRANSPORTES RÁPIDO LTDA"}));
}

// Looking up code 99 would raise "Código não cadastrado no sistema.". Clicking Cancel or Exit
// takes the focus from the edit, and this must not start that look-up.
TEST_OF(TFCadTransp, CancelAndExitAreNotLeavingARefusedCode) {
    concedeTudo("01.06");
    ASSERT_TRUE(abreTela());
    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "99");
    clica(tela_->BtCancelar); // no box scripted: none may come up
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->BtIncluir->isEnabled());
    EXPECT_FALSE(tela_->EdCodigo->isEnabled());

    clica(tela_->BtAlterar);
    digita(tela_->EdCodigo, "99");
    clica(tela_->BitBtn5);
    // The screen may be destroyed only after the click has returned, so the test waits for the
    // pointer to become null.
    EXPECT_TRUE(waitFor([&] { return tela_.isNull(); }));
}

// Covers numbering on an empty table, where there is no largest code to add one to. The second
// round shows that the count goes on to 2. Only 01.06.01 is granted, so including needs neither of
// the other two codes.
TEST_OF(TFCadTransp, FirstCarrierGetsCodeOne) {
    concede({"01.06.01"});
    ASSERT_TRUE(abreTela());
    for (const char* nome : {"PRIMEIRA", "SEGUNDA"}) {
        clica(tela_->BtIncluir);
        typeText(ed("EdRazao"), nome);
        typeText(ed("EdFantasia"), nome);
        escolhe(tela_->CbBairro, "JARDIM");
        escolhe(tela_->CbCidade, "CAMPINAS");
        escolhe(tela_->CbUF, "SP");
        confirma("Confirma inclusão?");
    }
    const QStringList linhas = transportadoras();
    ASSERT_EQ(linhas.size(), 2);
    // The start of each row is enough here; the remaining columns are compared in the round-trip
    // test.
    EXPECT_TRUE(linhas[0].startsWith("CODTRANSP=1|FANTRANSP=PRIMEIRA|NOMETRANSP=PRIMEIRA|"));
    EXPECT_TRUE(linhas[1].startsWith("CODTRANSP=2|FANTRANSP=SEGUNDA|"));
}

// Follows the refusals one at a time. Each must name the first thing still missing, put the focus
// there and leave the edit state open.
TEST_OF(TFCadTransp, ConfirmationChecksInOrderAsInformationBoxes) {
    concedeTudo("01.06");
    insere(3, "ANTIGA");
    ASSERT_TRUE(abreTela());
    clica(tela_->BtIncluir);
    // Each step fills what the previous check asked for.
    const struct {
        // Runs just before the confirm click. The first step fills nothing, so the first refusal
        // meets an empty form.
        std::function<void()> preenche;
        QString mensagem;
        // These pointers are read when the array is built, so the screen must already be open by
        // then.
        QWidget* foco;
    } passos[] = {
        {[] {}, "Razão social deve ser informada.", ed("EdRazao")},
        {[&] { typeText(ed("EdRazao"), "NOVA"); }, "Fantasia deve ser informada.", ed("EdFantasia")},
        {[&] { typeText(ed("EdFantasia"), "NOVA"); }, "Bairro deve ser informado.", tela_->CbBairro},
        {[&] { escolhe(tela_->CbBairro, "CENTRO"); }, "Cidade deve ser informada.", tela_->CbCidade},
        {[&] { escolhe(tela_->CbCidade, "AMPARO"); }, "UF deve ser informado.", tela_->CbUF},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem.toStdString());
        p.preenche();
        // One box is scripted per click. With four fields empty at the second step, a check that
        // reported all of them at once would not match.
        msgs_->expect(MessageKind::Information, p.mensagem);
        clica(tela_->BtConfirmar);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_TRUE(p.foco->hasFocus());
        EXPECT_TRUE(tela_->BtConfirmar->isEnabled()) << "the edit state stays";
    }
    escolhe(tela_->CbUF, "SP");
    // All checks pass by now, so the question itself comes up, and No must leave the record
    // unwritten.
    confirma("Confirma inclusão?", false);
    EXPECT_TRUE(ed("EdRazao")->hasFocus()) << "No leaves the focus on the legal name";
    clica(tela_->BtCancelar);

    // Alter: the code, then the look-up's answers.
    clica(tela_->BtAlterar);
    msgs_->expect(MessageKind::Information, "Código deve ser informado.");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->EdCodigo->hasFocus());
    const struct {
        // An empty caixa means that no box may appear; razao is the legal name expected after
        // Enter. Code 99 is a valid number without a row, while 99999999999 is beyond the 32-bit
        // limit of 2147483647 and gets a different message. The last two cases depend on their
        // order: 3 loads ANTIGA, then the blank code clears it.
        QString codigo, caixa, razao;
    } casos[] = {{"99", "Código não cadastrado no sistema.", ""},
                 {"99999999999", "Código inválido", ""},
                 {"3", "", "ANTIGA"},
                 {"", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        digita(tela_->EdCodigo, c.codigo);
        if (!c.caixa.isEmpty()) msgs_->expect(MessageKind::Information, c.caixa);
        enter();
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_EQ(ed("EdRazao")->text(), c.razao);
        if (!c.caixa.isEmpty()) EXPECT_TRUE(tela_->EdCodigo->hasFocus());
    }
    // A blank code clears the legal name only.
    digita(tela_->EdCodigo, "3");
    enter();
    digita(tela_->EdCodigo, "");
    enter();
    EXPECT_EQ(ed("EdRazao")->text(), "");
    // The trade name of carrier 3 is still shown, although no code is in the edit any more.
    EXPECT_EQ(ed("EdFantasia")->text(), "ANTIGA");
    // An answer No keeps the edit state with the focus on the code.
    digita(tela_->EdCodigo, "3");
    enter();
    confirma("Confirma alteração?", false);
    EXPECT_TRUE(tela_->EdCodigo->hasFocus());
    // Neither the refusals nor the two answers No may leave a log entry.
    EXPECT_EQ(log(), QStringList());
}

// Covers a write that the database itself rejects after the user has answered Yes.
TEST_OF(TFCadTransp, AFailedWriteIsAnErrorBoxAndKeepsTheEditState) {
    // The trigger raises its exception on an insert, update or delete in TBTRANSP, so the failure
    // comes from the database and not from a check of the screen.
    executaDdl({"CREATE EXCEPTION E_TESTE_FALHA 'falha simulada'",
                "CREATE TRIGGER T_TESTE_TRANSP FOR TBTRANSP BEFORE INSERT OR UPDATE OR DELETE AS BEGIN "
                "EXCEPTION E_TESTE_FALHA; END"});
    concedeTudo("01.06");
    ASSERT_TRUE(abreTela());
    clica(tela_->BtIncluir);
    typeText(ed("EdRazao"), "NOVA");
    typeText(ed("EdFantasia"), "NOVA");
    escolhe(tela_->CbBairro, "CENTRO");
    escolhe(tela_->CbCidade, "AMPARO");
    escolhe(tela_->CbUF, "SP");
    // confirma() would script the question alone. Here one click raises three boxes, so all of
    // them must be scripted, in order, before it.
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    msgs_->expect(MessageKind::Error, "Problemas na atualização dos dados.");
    // Only the start of this box is compared, not the text that follows.
    msgs_->expectStartingWith(MessageKind::Error, "Alerta de erro!");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled());
    EXPECT_EQ(ed("EdRazao")->text(), "NOVA");
    // Both lists must be empty: a log entry without its row would record an inclusion that never
    // took place.
    EXPECT_EQ(transportadoras(), QStringList());
    EXPECT_EQ(log(), QStringList());
}

// The client row refers to carrier 3, so the deletion is refused once the user has confirmed it.
TEST_OF(TFCadTransp, ACarrierClientsNameCannotBeDeleted) {
    concedeTudo("01.06");
    insere(3, "DOS CLIENTES");
    exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, CODTRANSP) VALUES (1, 'CASA ARAUJO', 3)");
    // Commits the client, which exec() inserted after insere() had already committed the carrier.
    w_.FbTrans.commitRetaining();
    ASSERT_TRUE(abreTela());
    clica(tela_->BtExcluir);
    digita(tela_->EdCodigo, "3");
    enter();
    msgs_->expect(MessageKind::Question, "Confirma exclusão?");
    // A record in use gives a single error box holding both sentences, parted by a carriage
    // return. The failed write above gives two boxes instead.
    msgs_->expect(MessageKind::Error, "Problemas na atualização dos dados.\r"
                                     "Este registro está em uso em outro cadastro e por isso não pode ser "
                                     "excluído nem ter o código alterado.");
    clica(tela_->BtConfirmar);
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(tela_->BtConfirmar->isEnabled()) << "the edit state stays";
    EXPECT_EQ(transportadoras().size(), 1);
    EXPECT_EQ(log(), QStringList());
}

// The codes 3, 7 and 9 go with names in another order, so sorting by name can be told from sorting
// by code: AEREA has code 7 but must come first.
TEST_OF(TFCadTransp, SearchLoadsTheChosenCarrierAndReturnsToTheCode) {
    concedeTudo("01.06");
    insere(3, "CARGAS");
    insere(7, "AEREA");
    insere(9, "BRASIL");
    ASSERT_TRUE(abreTela());
    clica(tela_->BtAlterar);
    // Filled while the dialog is open and checked after it has closed, when its grid can no longer
    // be read.
    QString campo, primeira;
    // Must be set up before F11 is pressed, because the key opens a modal dialog and the test
    // cannot act on it from below.
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        auto* modelo = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model();
        campo = dlg.campo();
        // The column is found by its header, so the test does not depend on its position. Without
        // such a column primeira stays empty and the later check fails.
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == "NOMETRANSP")
                primeira = modelo->index(0, c).data().toString();
        // The beginning of a name is enough: "BRA" must land on BRASIL, which is carrier 9.
        ASSERT_TRUE(dlg.posiciona("BRA"));
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    QTest::keyClick(tela_->EdCodigo, Qt::Key_F11);
    EXPECT_EQ(campo, "NOMETRANSP");
    EXPECT_EQ(primeira, "AEREA");
    EXPECT_EQ(tela_->EdCodigo->text(), "9");
    EXPECT_EQ(ed("EdRazao")->text(), "BRASIL");
    EXPECT_EQ(tela_->CbUF->currentText(), "SP");
    reativa();
    EXPECT_TRUE(tela_->EdCodigo->hasFocus());
}

// A row added elsewhere must show up when the user comes back to the screen, without losing what
// was already picked.
TEST_OF(TFCadTransp, PickListsAreReadAgainWhenTheScreenIsActivated) {
    concedeTudo("01.06");
    ASSERT_TRUE(abreTela());
    clica(tela_->BtIncluir);
    escolhe(tela_->CbBairro, "JARDIM");
    {
        // A connection and transaction of its own stand in for another user. The commit makes the
        // row visible to others, and the block closes the connection before the lists are read.
        Database outro = Database::attach(install_.mainPath());
        Transaction t(outro);
        Query(t, "INSERT INTO TBBAIRRO (CODBAI, DESCBAI) VALUES (3, 'BOSQUE')").exec();
        t.commit();
    }
    // The new district is committed already, but the list stays as it was until the screen is
    // activated.
    EXPECT_EQ(itens(tela_->CbBairro), QStringList({"CENTRO", "JARDIM"}));
    voltaParaTela(tela_);
    EXPECT_EQ(itens(tela_->CbBairro), QStringList({"BOSQUE", "CENTRO", "JARDIM"}));
    // BOSQUE sorts first and moves JARDIM from index 1 to 2, so the pick has to be restored by its
    // value; keeping the index would show CENTRO.
    EXPECT_EQ(tela_->CbBairro->currentText(), "JARDIM") << "the pick shown stays";
}

// No option code is granted, so each button is refused, and the confirm button staying disabled
// shows that no edit state began.
TEST_OF(TFCadTransp, RefusalsAreInformationBoxes) {
    ASSERT_TRUE(abreTela());
    for (QPushButton* b : {tela_->BtIncluir, tela_->BtAlterar, tela_->BtExcluir}) {
        msgs_->expect(MessageKind::Information, kRecusa);
        clica(b);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_FALSE(tela_->BtConfirmar->isEnabled());
    }
}

// --- Field edition ------------------------------------------------------------------

namespace {

// The edition decides the option codes, and the field edition writes the field
// database's own carriers.
class TFCadTranspEdicao : public testing::WithParamInterface<int>, public JanelaTest {
protected:
    // The parameter can be read this early because the framework sets it before it creates the
    // test object. Both databases are set up whichever edition runs, and the address lists go in
    // before the screen opens.
    TFCadTranspEdicao()
        : JanelaTest({.edicao = GetParam(), .bancos = TempInstall::Main | TempInstall::Field}) {
        insereListasEndereco(tr());
    }

    // The database that the last check opens anew to read what was stored.
    const QString path_ = caminhoPrincipal();
};

} // namespace

TEST_P(TFCadTranspEdicao, EachEditionAsksForItsOwnOptionCodes) {
    // Parameter 1 is the field edition, with codes under 01.03; 0 is the other one, with codes
    // under 01.06.
    const bool campo = GetParam() == 1;
    const QString propria = campo ? "01.03" : "01.06";
    const QString alheia = campo ? "01.06" : "01.03";
    EXPECT_EQ(TFCadTransp::menuDaEdicao(), propria);
    // All three codes of the other edition are granted first. The refusals below then prove that
    // those codes do not count, which a user without any rights would not show.
    for (const char* sufixo : {".01", ".02", ".03"})
        concede(alheia + sufixo);
    QPointer<TFCadTransp> tela;
    w_.OpcaoClick(tela);
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->findChild<QLabel*>("LblObs")->text(), kNota) << "the note shows in both editions";

    // The other edition's codes open nothing.
    for (QPushButton* b : {tela->BtIncluir, tela->BtAlterar, tela->BtExcluir}) {
        msgs_->expect(MessageKind::Information, kRecusa);
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(msgs_->verifyAllShown());
        EXPECT_FALSE(tela->BtConfirmar->isEnabled());
    }
    // Its own codes do, each for its button.
    concede(propria + ".01");
    QTest::mouseClick(tela->BtIncluir, Qt::LeftButton);
    ASSERT_TRUE(tela->BtConfirmar->isEnabled());
    typeText(tela->EdDescricao, "DA EDICAO");
    typeText(tela->EdFantasia, "DA EDICAO");
    escolhe(tela->CbBairro, "CENTRO");
    escolhe(tela->CbCidade, "CAMPINAS");
    escolhe(tela->CbUF, "SP");
    msgs_->expect(MessageKind::Question, "Confirma inclusão?");
    QTest::mouseClick(tela->BtConfirmar, Qt::LeftButton);
    ASSERT_TRUE(msgs_->verifyAllShown());
    msgs_->expect(MessageKind::Information, kRecusa);
    QTest::mouseClick(tela->BtAlterar, Qt::LeftButton);
    ASSERT_TRUE(msgs_->verifyAllShown());

    // Written to the edition's own database.
    Database outro = Database::attach(path_);
    Transaction t(outro);
    EXPECT_EQ(dumpTable(t, "TBTRANSP", "CODTRANSP"),
              QStringList({"CODTRANSP=1|FANTRANSP=DA EDICAO|NOMETRANSP=DA EDICAO|ENDTRANSP=|CODBAITRANSP=2|"
                           "CODCIDTRANSP=5|UFTRANSP=SP|CEPTRANSP=|CNPJTRANSP=|IETRANSP=|FONE1TRANSP=|"
                           "FONE2TRANSP=|FAXTRANSP=|EMAILTRANSP="}));
}

// The names become the end of each test's name, so they must differ from each other and hold only
// letters, digits or underscores: 0 gives Escritorio and 1 gives Campo.
INSTANTIATE_TEST_SUITE_P(Edicoes, TFCadTranspEdicao, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? std::string("Campo") : std::string("Escritorio");
                         });
