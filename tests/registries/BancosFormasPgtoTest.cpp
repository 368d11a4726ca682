/*
 * Drives two registration screens, one for banks and one for payment forms, through their buttons
 * and fields, then checks the table rows and log entries they leave. Each fixture grants the
 * rights for its screen before opening it, and its tests seed rows with SQL and commit them before
 * the screen looks them up. An expected message or a handler for a modal dialog has to be
 * registered before the click or key that raises it. Results are read as one "COLUMN=value|..."
 * string per row, so a wrong value in a column breaks the comparison.
 */
#include "RegistroBotoesKit.h"

#include "registries/TFCadBancos.h"
#include "registries/TFCadFormasPgto.h"
#include "ui/TFPesquisa.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kNaoCadastrado = "Código não cadastrado no sistema.";
const QString kSemIdentificacao = "Identificação do banco deve ser informada.";

// Opens a fresh bank screen for each test. The helpers find widgets by object name, so renaming
// one in the screen makes the lookup return null here.
class BancosTest : public RegistroBotoesBase {
protected:
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        concedeTudo("02.08");
        tela_ = abre<TFCadBancos>();
        // A fatal failure in SetUp makes the framework skip the test body, which would otherwise
        // dereference a null screen.
        ASSERT_TRUE(tela_);
    }

    QLineEdit* ed(const char* nome) { return tela_->findChild<QLineEdit*>(nome); }
    QPushButton* botao(const char* nome) { return tela_->findChild<QPushButton*>(nome); }
    QSpinBox* nossoNr() { return tela_->findChild<QSpinBox*>("EdNossoNr"); }
    QPlainTextEdit* instrucoes() { return tela_->findChild<QPlainTextEdit*>("MInstrucoes"); }
    // The question is registered first because it comes up during the click. A failed ASSERT
    // leaves only this helper; the calling test carries on.
    void confirma(const QString& pergunta) {
        msgs_->expect(MessageKind::Question, pergunta);
        clica(botao("BtConfirmar"));
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    // Rows come back ordered by code, not by insertion: code 1 is read before code 50 even when 50
    // was inserted first.
    QStringList bancos() { return vistoDeFora("TBBANCO", "CODBANCO"); }

    // Becomes null by itself when the screen is destroyed, which is how the Esc test notices the
    // closing.
    QPointer<TFCadBancos> tela_;
};

// What is typed into each field, and what is stored (widths, upper case, blanks).
struct CampoBanco {
    const char* edit;
    QString digitado;
    // The text in the edit right after typing. The stored value may still differ: " 1234" keeps
    // its blank here but reaches the table as "1234".
    QString mostrado;
};
// Used twice: to type and check each edit on inclusion, and to check the same edits after the
// look-up. Several entries are too long on purpose, so "17-019" must be cut to "17-01" and "x9" to
// "X".
const CampoBanco kCampos[] = {
    {"EdDescricao", "banco do brasil", "BANCO DO BRASIL"},
    {"EdIdeBanco", "bb-001 extra", "bb-001 ext"}, // ten characters, case kept
    {"EdAgencia", " 1234", " 1234"},
    {"EdDigAg", "x9", "X"},
    {"EdConta", "56789", "56789"},
    {"EdDigCC", "0", "0"},
    {"EdPraca", "são paulo", "SÃO PAULO"},
    {"EdCnpjCpf", "00.000.000/0001-91", "00.000.000/0001-91"},
    {"EdEmitente", "velmora comércio ltda", "VELMORA COMÉRCIO LTDA"},
    {"EdCarteira", "17-019", "17-01"},
    {"EdConvenio", "1234567", "1234567"},
};
// The empty line and the indented last line would reveal any trimming or joining of lines on the
// way to the database and back.
const QString kInstrucoes = "Não receber após o vencimento.\n\nJuros de 1% ao mês.\n  Protestar em 5 dias.";

} // namespace

using TFCadBancosTest = BancosTest;

TEST_OF(TFCadBancos, IncludeTakesTheCodeFromTheDatabaseAndStoresEveryField) {
    // A code far above the generator: the screen does not read the largest code.
    exec("INSERT INTO TBBANCO (CODBANCO, DESCBANCO, IDEBANCO) VALUES (50, 'ANTIGO', '999')");
    w_.FbTrans.commitRetaining();
    // 1 is the resting value of this field, so the 57 set later can be told apart from a field
    // that was merely reset.
    EXPECT_EQ(nossoNr()->value(), 1);

    clica(botao("BtIncluir"));
    EXPECT_FALSE(tela_->EdCodigo->isEnabled());
    EXPECT_EQ(nossoNr()->value(), 1);
    for (const CampoBanco& c : kCampos) {
        SCOPED_TRACE(c.edit);
        digita(ed(c.edit), c.digitado);
        EXPECT_EQ(ed(c.edit)->text(), c.mostrado);
    }
    nossoNr()->setValue(57);
    instrucoes()->setPlainText(kInstrucoes);
    confirma("Confirma inclusão?");

    const QStringList linhas = bancos();
    // Stops the test here if a row is missing, since the indexed reads below would run past the
    // end of the list.
    ASSERT_EQ(linhas.size(), 2);
    // The new row gets code 1, not 51, although 50 is the largest code in the table.
    EXPECT_EQ(linhas[0], "CODBANCO=1|DESCBANCO=BANCO DO BRASIL|IDEBANCO=bb-001 ext|AGENCIA=1234|DIGAGENCIA=X|"
                         "CONTA=56789|DIGCONTA=0|PRACA=SÃO PAULO|CNPJCPF=00.000.000/0001-91|"
                         "EMITENTE=VELMORA COMÉRCIO LTDA|CARTEIRA=17-01|CONVENIO=1234567|NOSSONUMERO=57|"
                         "INSTRUCOES=" +
                             kInstrucoes);
    EXPECT_TRUE(linhas[1].startsWith("CODBANCO=50|DESCBANCO=ANTIGO|"));
    // The screen is cleared: the new code is not shown.
    EXPECT_EQ(tela_->EdCodigo->text(), "");
    EXPECT_EQ(ed("EdAgencia")->text(), "");
    EXPECT_EQ(instrucoes()->toPlainText(), "");
    EXPECT_EQ(nossoNr()->value(), 1);
    // Only the inclusion made through the screen is logged; the row inserted by SQL leaves no
    // entry.
    EXPECT_EQ(log(), QStringList({"1|Incluiu banco: BANCO DO BRASIL"}));

    // The look-up fills every field, the instructions whole.
    clica(botao("BtAlterar"));
    EXPECT_EQ(nossoNr()->value(), 1);
    digita(tela_->EdCodigo, "1");
    enter();
    for (const CampoBanco& c : kCampos) {
        SCOPED_TRACE(c.edit);
        // Trimmed because the look-up shows the stored text: the agency typed as " 1234" now reads
        // "1234".
        EXPECT_EQ(ed(c.edit)->text(), QString(c.mostrado).trimmed());
    }
    EXPECT_EQ(nossoNr()->value(), 57);
    EXPECT_EQ(instrucoes()->toPlainText(), kInstrucoes);

    // A blank code clears only the description, agency, place, CNPJ/CPF and issuer.
    digita(tela_->EdCodigo, "");
    enter();
    for (const char* limpo : {"EdDescricao", "EdAgencia", "EdPraca", "EdCnpjCpf", "EdEmitente"})
        EXPECT_EQ(ed(limpo)->text(), "") << limpo;
    for (const char* mantido : {"EdIdeBanco", "EdDigAg", "EdConta", "EdDigCC", "EdCarteira", "EdConvenio"})
        EXPECT_NE(ed(mantido)->text(), "") << mantido;
    EXPECT_EQ(nossoNr()->value(), 57);
    EXPECT_EQ(instrucoes()->toPlainText(), kInstrucoes);
}

TEST_OF(TFCadBancos, AlterWritesEveryFieldAndDeleteRemoves) {
    // No code is given, so the database assigns 1, the code typed below.
    exec("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO, AGENCIA, NOSSONUMERO, INSTRUCOES) "
         "VALUES ('CAIXA', '104', '0001', 10, 'linha 1')");
    w_.FbTrans.commitRetaining();
    clica(botao("BtAlterar"));
    digita(tela_->EdCodigo, "1");
    enter();
    EXPECT_EQ(ed("EdDescricao")->text(), "CAIXA");
    // Typing replaces what the look-up put there, so "0001" becomes "0002". The description and
    // identification are left alone to show that the alteration keeps them.
    digita(ed("EdAgencia"), "0002");
    nossoNr()->setValue(11);
    instrucoes()->setPlainText("linha 1\nlinha 2");
    confirma("Confirma alteração?");
    // Columns that were never filled in appear with nothing after the equals sign.
    EXPECT_EQ(bancos(),
              QStringList({"CODBANCO=1|DESCBANCO=CAIXA|IDEBANCO=104|AGENCIA=0002|DIGAGENCIA=|CONTA=|"
                           "DIGCONTA=|PRACA=|CNPJCPF=|EMITENTE=|CARTEIRA=|CONVENIO=|NOSSONUMERO=11|"
                           "INSTRUCOES=linha 1\nlinha 2"}));

    clica(botao("BtExcluir"));
    digita(tela_->EdCodigo, "1");
    enter();
    EXPECT_EQ(ed("EdIdeBanco")->text(), "104");
    confirma("Confirma exclusão?");
    EXPECT_EQ(bancos(), QStringList());
    // The leading number tells the kind of operation, not the position in the log: 1 for
    // inclusion, 2 for alteration, 3 for deletion. That is why this log starts at 2.
    EXPECT_EQ(log(), QStringList({"2|Alterou banco: CAIXA", "3|Excluiu banco: CAIXA"}));
}

TEST_OF(TFCadBancos, IdentificationIsRequiredEvenWhenDeleting) {
    // The row has to come from SQL, as the screen refuses to include a bank without
    // identification.
    exec("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO) VALUES ('SEM IDENT', NULL)");
    w_.FbTrans.commitRetaining();

    clica(botao("BtIncluir"));
    typeText(ed("EdDescricao"), "NOVO");
    // The refusal is a plain message and no confirmation question is expected, so the check comes
    // before the question.
    msgs_->expect(MessageKind::Plain, kSemIdentificacao);
    clica(botao("BtConfirmar"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(ed("EdIdeBanco")->hasFocus());
    clica(botao("BtCancelar"));

    clica(botao("BtExcluir"));
    digita(tela_->EdCodigo, "1");
    enter();
    msgs_->expect(MessageKind::Plain, kSemIdentificacao);
    clica(botao("BtConfirmar"));
    ASSERT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(bancos().size(), 1);
    clica(botao("BtCancelar"));

    // Once an alteration gives it one, it can go.
    clica(botao("BtAlterar"));
    digita(tela_->EdCodigo, "1");
    enter();
    digita(ed("EdIdeBanco"), "237");
    confirma("Confirma alteração?");
    clica(botao("BtExcluir"));
    digita(tela_->EdCodigo, "1");
    enter();
    confirma("Confirma exclusão?");
    EXPECT_EQ(bancos(), QStringList());
}

TEST_OF(TFCadBancos, SearchShowsCodeDescriptionAndIdentification) {
    exec("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO) VALUES ('ITAU', '341')");
    exec("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO) VALUES ('BRADESCO', '237')");
    w_.FbTrans.commitRetaining();
    clica(botao("BtAlterar"));
    // Starts at an impossible count, so the check below fails if the dialog never opens.
    int colunas = -1;
    aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
        colunas = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model()->columnCount();
        // Inserted first, ITAU has code 1. A failed ASSERT here leaves only the lambda, not the
        // test.
        ASSERT_TRUE(dlg.posiciona("ITA"));
        clica(dlg.findChild<QPushButton*>("BtOk"));
    });
    // The dialog is modal, so its handler runs inside this key press and the results are ready on
    // the next line.
    QTest::keyClick(tela_->EdCodigo, Qt::Key_F11);
    EXPECT_EQ(colunas, 3);
    EXPECT_EQ(tela_->EdCodigo->text(), "1");
    // No Enter is pressed after the choice: accepting a row in the search also loads the record.
    EXPECT_EQ(ed("EdIdeBanco")->text(), "341");
    reativa();
}

TEST_OF(TFCadBancos, InstructionsTakeEnterAndEscStillCloses) {
    clica(botao("BtIncluir"));
    instrucoes()->setFocus();
    typeText(instrucoes(), "a");
    // Return must add a line to the text instead of confirming or moving the focus.
    QTest::keyClick(instrucoes(), Qt::Key_Return);
    typeText(instrucoes(), "b");
    EXPECT_EQ(instrucoes()->toPlainText(), "a\nb");
    EXPECT_TRUE(instrucoes()->hasFocus());
    QTest::keyClick(instrucoes(), Qt::Key_Escape);
    // Destruction may come after the key press returns, hence the wait. From here on only helpers
    // that do not touch the screen may be used.
    EXPECT_TRUE(waitFor([&] { return tela_.isNull(); }));
    EXPECT_EQ(bancos(), QStringList());
}

namespace {

// Same scheme as the bank fixture, but the two combo boxes are kept as raw pointers. They belong
// to the screen and are valid only while it is open.
class FormasPgtoTest : public RegistroBotoesBase {
protected:
    void SetUp() override {
        RegistroBotoesBase::SetUp();
        concedeTudo("02.18");
        tela_ = abre<TFCadFormasPgto>();
        ASSERT_TRUE(tela_);
        tipo_ = tela_->findChild<QComboBox*>("CbTipo");
        ativo_ = tela_->findChild<QComboBox*>("CbAtivo");
        ASSERT_TRUE(tipo_ && ativo_);
    }
    QPushButton* botao(const char* nome) { return tela_->findChild<QPushButton*>(nome); }
    void confirma(const QString& pergunta) {
        msgs_->expect(MessageKind::Question, pergunta);
        clica(botao("BtConfirmar"));
        ASSERT_TRUE(msgs_->verifyAllShown());
    }
    // The state both lists must show on opening, on starting an operation and after a
    // confirmation.
    void padrao() {
        EXPECT_EQ(tipo_->currentText(), "À vista");
        EXPECT_EQ(ativo_->currentText(), "Sim");
    }
    QStringList formas() { return vistoDeFora("TBFORMAPGTO", "CODFORMA"); }

    QPointer<TFCadFormasPgto> tela_;
    QComboBox* tipo_ = nullptr;
    QComboBox* ativo_ = nullptr;
};

// This row is in the table before any test inserts one, so the first new form gets code 2. TIPO
// and ATIVO hold list positions: "Não" is stored as ATIVO=1.
const QString kForma1 = "CODFORMA=1|DESCFORMA=DINHEIRO|TIPO=0|ATIVO=0|ESPECIE=1";

} // namespace

using TFCadFormasPgtoTest = FormasPgtoTest;

TEST_OF(TFCadFormasPgto, CodesFromTheDatabaseAndKindAlwaysOne) {
    padrao();
    clica(botao("BtIncluir"));
    padrao();
    EXPECT_FALSE(tela_->EdCodigo->isEnabled());
    typeText(tela_->EdDescricao, "boleto");
    // Both lists are moved off their defaults, so the test sees the values being stored and also
    // the reset afterwards.
    tipo_->setCurrentIndex(1);
    ativo_->setCurrentIndex(1);
    confirma("Confirma inclusão?");
    padrao();
    EXPECT_EQ(tela_->EdCodigo->text(), "");
    EXPECT_EQ(formas(), QStringList({kForma1, "CODFORMA=2|DESCFORMA=BOLETO|TIPO=1|ATIVO=1|ESPECIE=1"}));

    // Altering writes the kind 1 whatever the row held.
    exec("UPDATE TBFORMAPGTO SET ESPECIE = 5 WHERE CODFORMA = 2");
    w_.FbTrans.commitRetaining();
    clica(botao("BtAlterar"));
    padrao();
    digita(tela_->EdCodigo, "2");
    enter();
    EXPECT_EQ(tela_->EdDescricao->text(), "BOLETO");
    EXPECT_EQ(tipo_->currentText(), "À prazo");
    EXPECT_EQ(ativo_->currentText(), "Não");
    // Only this list changes, so the row must go from ATIVO=1 to ATIVO=0 while TIPO stays 1.
    ativo_->setCurrentIndex(0);
    confirma("Confirma alteração?");
    EXPECT_EQ(formas()[1], "CODFORMA=2|DESCFORMA=BOLETO|TIPO=1|ATIVO=0|ESPECIE=1");

    clica(botao("BtExcluir"));
    digita(tela_->EdCodigo, "2");
    enter();
    confirma("Confirma exclusão?");
    EXPECT_EQ(formas(), QStringList({kForma1}));
    EXPECT_EQ(log(),
              QStringList({"1|Incluiu forma de pagamento: BOLETO", "2|Alterou forma de pagamento: BOLETO",
                           "3|Excluiu forma de pagamento: BOLETO"}));
}

TEST_OF(TFCadFormasPgto, FormOneIsNeverShownNorReachable) {
    exec("INSERT INTO TBFORMAPGTO (DESCFORMA) VALUES ('CARTÃO')");
    w_.FbTrans.commitRetaining();
    for (const char* operacao : {"BtAlterar", "BtExcluir"}) {
        SCOPED_TRACE(operacao);
        clica(botao(operacao));
        for (const char* codigo : {"1", "0"}) {
            digita(tela_->EdCodigo, codigo);
            msgs_->expect(MessageKind::Information, kNaoCadastrado);
            enter();
            ASSERT_TRUE(msgs_->verifyAllShown());
            EXPECT_EQ(tela_->EdDescricao->text(), "");
        }
        // Confirming anyway (the button clicked while the refusal was up) writes
        // nothing to form 1: it is looked up again.
        if (QString(operacao) == "BtAlterar") tela_->EdDescricao->setText("TROCADA");
        // Set directly and without Enter, so the code sits in the field without having gone
        // through the look-up that refused it above.
        tela_->EdCodigo->setText("1");
        // One click on confirm must raise the refusal twice, and no confirmation question is
        // expected.
        msgs_->expect(MessageKind::Information, kNaoCadastrado);
        msgs_->expect(MessageKind::Information, kNaoCadastrado);
        clica(botao("BtConfirmar"));
        ASSERT_TRUE(msgs_->verifyAllShown());

        // Filled by the handler with the first column of each row, the code. Only "2" may be
        // listed, so form 1 stays out of the search too.
        QStringList listadas;
        aoAbrirModal<TFPesquisa>([&](TFPesquisa& dlg) {
            auto* modelo = dlg.findChild<QAbstractItemView*>("GridPesquisa")->model();
            for (int r = 0; r < modelo->rowCount(); ++r)
                listadas << modelo->index(r, 0).data().toString();
            clica(dlg.findChild<QPushButton*>("BtCancelar"));
        });
        clica(tela_->BtPesq);
        EXPECT_EQ(listadas, QStringList({"2"}));
        reativa();
        tela_->EdCodigo->clear();
        clica(botao("BtCancelar"));
    }
    // Had either confirmation reached form 1, this row would read TROCADA or be gone. The refused
    // attempts must not leave log entries either.
    EXPECT_EQ(formas()[0], kForma1);
    EXPECT_EQ(formas().size(), 2);
    EXPECT_EQ(log(), QStringList());
}
