/*
 * Exercises the e-mail composition form through its own widgets, then reads the database to see
 * what was stored. A test fills the recipient, subject and body, queues the message boxes it
 * expects, and triggers a click, a key or a direct call; rows in TBEMAILS and TBANEXOSEMAIL, or
 * their absence, are the proof. The attachment list under edit is mirrored in TBANEXOSEMAILTMP
 * until the message is stored. Form state such as Tag and CodMensagem steers the outcome, so tests
 * set it before showing or storing. Expected message boxes and handlers for modal dialogs have to
 * be registered before the action that opens them.
 */
#include "mail/TFNovaMsgEmail.h"

#include "db/Query.h"
#include "registries/TFPesCliGen.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"
#include "ui/TFPesquisa.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

// Has to stay in the global namespace, where QString lives: googletest finds PrintTo by
// argument-dependent lookup. Moved into the unnamed namespace below, it would be ignored and a
// failed comparison would lose this quoted text.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class TFNovaMsgEmailTest : public JanelaTest {
protected:
    // Grants the option the prefill entry points ask for. PrefillProtocolWithAndWithoutTheOption
    // later deletes it from TBOPUSU to get the refusal.
    TFNovaMsgEmailTest() : JanelaTest({.opcoes = {"06.01.02"}}) {}
    // Puts the form in the state of a new message before showing it. Tag must be 0 by the time of
    // show(), because showing with 0 is what blanks the fields; tests that fill the form do so
    // after this.
    void SetUp() override {
        d = FNovaMsgEmail();
        d->Tag = 0;
        d->OpMsg = 2;
        d->CodMensagem = 0;
        d->show();
        // Lets pending show and focus events run, so a test does not type into a form that is
        // still settling.
        QApplication::processEvents();
    }
    void TearDown() override {
        d->hide();
        // The hook is static and outlives the test, while the lambda installed in it captures a
        // local counter by reference. Left in place, a later call would write to a dead variable.
        TFNovaMsgEmail::AbreGerenciador = nullptr;
    }

    Transaction& loc() { return w_.FbTransLoc; }
    // Creates a real file under the test installation and returns its full path. The content sets
    // the size expected in TAMANHOARQ: "22" gives 2. The QFile closes on leaving the function, so
    // the data is on disk before the caller attaches it. EXPECT is used since ASSERT needs a
    // function returning void.
    QString arquivo(const QString& nome, const QByteArray& conteudo = "dados") {
        const QString caminho = QDir(install_.root()).filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    void preenche(const QString& para, const QString& assunto, const QString& corpo) {
        d->EdPara->setText(para);
        d->EdAssunto->setText(assunto);
        d->EdCorpoMsg->setPlainText(corpo);
    }
    // Clicks the real send button, so validation, the question and storing all run, unlike the
    // tests that call IncluiMsg directly and get no question.
    void enviar() { QTest::mouseClick(d->findChild<QPushButton*>("cxButton4"), Qt::LeftButton); }
    QStringList emails() {
        return dumpQuery(loc(),
                         "SELECT ORDEM, TITULOEMAIL, TIPO, EMAILDE, TEMANEXO, STATUS, CORPOMSG FROM TBEMAILS "
                         "ORDER BY ORDEM");
    }
    QStringList anexosGravados() {
        return dumpQuery(loc(), "SELECT ORDEM, ORDEMANEXO, CAMINHOARQUIVO, NOMEARQVIEW, TAMANHOARQ FROM "
                                "TBANEXOSEMAIL ORDER BY ORDEM, ORDEMANEXO");
    }

    // Borrowed from FNovaMsgEmail(); the fixture hides it but does not delete it.
    TFNovaMsgEmail* d = nullptr;
};

} // namespace

TEST_OF(TFNovaMsgEmail, SendValidatesInOrderThenAsks) {
    // Each row leaves one field blank as the first failure in the order recipient, subject, body.
    // The second row has all three empty and still expects the recipient message, which proves the
    // order; the third does the same for subject before body. Values of spaces or line breaks
    // count as blank.
    const struct {
        const char* para;
        const char* assunto;
        const char* corpo;
        const char* texto;
        // Object name of the field that must hold the focus once the message is closed.
        const char* foco;
    } casos[] = {
        {"  ", "Assunto", "Corpo", "Informe o e-mail para o envio da mensagem!", "EdPara"},
        {"", "", "", "Informe o e-mail para o envio da mensagem!", "EdPara"},
        {"a@b.com", " ", "", "Informe o assunto da mensagem!", "EdAssunto"},
        {"a@b.com", "Assunto", " \n ", "Informe o corpo da mensagem!", "EdCorpoMsg"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        preenche(c.para, c.assunto, c.corpo);
        msgs_->expect(MessageKind::Information, c.texto);
        enviar();
        EXPECT_TRUE(msgs_->verifyAllShown());
        // focusWidget() is null when nothing has the focus; the empty name then makes the
        // comparison fail instead of crashing.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  c.foco);
    }
    // All filled: the question; No stores nothing and goes back to the recipients.
    preenche("a@b.com", "Assunto", "Corpo");
    // The last argument is the answer given to the question: false for No, true for Yes.
    msgs_->expect(MessageKind::Question, "Confirma envio da mensagem de e-mail?", false);
    enviar();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Confirmação!");
    EXPECT_TRUE(emails().isEmpty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->EdPara);
}

TEST_OF(TFNovaMsgEmail, StoresInTheOutboxCuttingSubjectAndRecipients) {
    // Starts at 0, so the later value 1 shows both that the signal fired and that it carried the
    // new message's number.
    int avisada = 0;
    QObject::connect(d, &TFNovaMsgEmail::MensagemIncluida, d, [&](int ordem) { avisada = ordem; });
    const QString anexo = arquivo("pedido 15.pdf", QByteArray(1234, 'x'));
    ASSERT_TRUE(d->IncluiAnexo(anexo));
    // 25 characters repeated 28 times give 700, which is 100 over the 600 kept in EMAILDE.
    const QString para = QString("cliente1@exemplo.com.br, ").repeated(28); // 700 characters
    ASSERT_EQ(para.size(), 700);
    // The subject is 250 non-ASCII letters, each two bytes in UTF-8. CHAR_LENGTH gives 200
    // afterwards, so the cut counts characters and not bytes.
    preenche(para, QString(250, QChar(u'ç')), QStringLiteral("Olá,\nsegue o pedido."));
    msgs_->expect(MessageKind::Question, "Confirma envio da mensagem de e-mail?", true);
    enviar();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(avisada, 1);
    // Committed: another connection sees it.
    Database outra = Database::attach(install_.localPath());
    Transaction t(outra);
    EXPECT_EQ(
        dumpQuery(t,
                  "SELECT ORDEM, CHAR_LENGTH(TITULOEMAIL) AS T, CHAR_LENGTH(EMAILDE) AS P, TIPO, TEMANEXO, "
                  "STATUS, CORPOMSG FROM TBEMAILS"),
        QStringList{
            QStringLiteral("ORDEM=1|T=200|P=600|TIPO=E|TEMANEXO=S|STATUS=P|CORPOMSG=Olá,\nsegue o pedido.")});
    // The single arg() fills both %1 marks: the stored path and the viewed name are the same full
    // path. The size is the 1234 bytes written above.
    EXPECT_EQ(
        dumpQuery(t, "SELECT ORDEM, ORDEMANEXO, CAMINHOARQUIVO, NOMEARQVIEW, TAMANHOARQ FROM TBANEXOSEMAIL"),
        QStringList{QStringLiteral("ORDEM=1|ORDEMANEXO=1|CAMINHOARQUIVO=%1|NOMEARQVIEW=%1|TAMANHOARQ=1234")
                        .arg(anexo)});
    // The next one takes the next number.
    d->Tag = 1;
    preenche("b@c.com", "Outro", "Corpo");
    // Passing 0 inserts under a new number; passing an existing number, as the editing test does,
    // updates that message.
    ASSERT_TRUE(d->IncluiMsg(0));
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEM FROM TBEMAILS ORDER BY ORDEM"),
              QStringList({"ORDEM=1", "ORDEM=2"}));
}

TEST_OF(TFNovaMsgEmail, EditingKeepsTheNumberAndDoesNotDoubleAttachments) {
    const QString a1 = arquivo("a.txt", "1"), a2 = arquivo("b.txt", "22");
    d->CarregaAnexos({a1, a2});
    preenche("a@b.com", "Primeiro", "Corpo");
    ASSERT_TRUE(d->IncluiMsg(0));
    d->CodMensagem = 0;
    preenche("x@y.com", "Segundo", "Corpo");
    // Empties the list left from the first message, so that message 2 has no attachment rows and
    // the later queries show rows of message 1 alone.
    d->CarregaAnexos({});
    ASSERT_TRUE(d->IncluiMsg(0));

    // The manager's "Alterar" of message 1: fields and attachment list refilled.
    d->Tag = 1;
    d->CodMensagem = 1;
    d->CarregaAnexos({a1, a2});
    preenche("a@b.com, c@d.com", "Primeiro alterado", "Corpo novo");
    // The same two files are stored again for message 1. If the old rows were not replaced, the
    // query below would find more than two.
    ASSERT_TRUE(d->IncluiMsg(d->CodMensagem));
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEM, TITULOEMAIL, EMAILDE, STATUS FROM TBEMAILS ORDER BY ORDEM"),
              QStringList({"ORDEM=1|TITULOEMAIL=Primeiro alterado|EMAILDE=a@b.com, c@d.com|STATUS=P",
                           "ORDEM=2|TITULOEMAIL=Segundo|EMAILDE=x@y.com|STATUS=P"}));
    EXPECT_EQ(dumpQuery(loc(),
                        "SELECT ORDEM, ORDEMANEXO, TAMANHOARQ FROM TBANEXOSEMAIL ORDER BY ORDEM, ORDEMANEXO"),
              QStringList({"ORDEM=1|ORDEMANEXO=1|TAMANHOARQ=1", "ORDEM=1|ORDEMANEXO=2|TAMANHOARQ=2"}));
    // Edited again with one attachment fewer: the dropped one goes.
    d->CarregaAnexos({a2});
    ASSERT_TRUE(d->IncluiMsg(1));
    // b.txt was number 2 and is now number 1, recognisable by its size of 2: numbering restarts
    // from the current list.
    EXPECT_EQ(dumpQuery(loc(),
                        "SELECT ORDEM, ORDEMANEXO, TAMANHOARQ FROM TBANEXOSEMAIL ORDER BY ORDEM, ORDEMANEXO"),
              QStringList({"ORDEM=1|ORDEMANEXO=1|TAMANHOARQ=2"}));
}

TEST_OF(TFNovaMsgEmail, AnAttachmentGoneBeforeStoringStoresNothing) {
    // A message already in the store stays as it was.
    preenche("a@b.com", "Antes", "Corpo");
    ASSERT_TRUE(d->IncluiMsg(0));
    const QStringList antes = emails();

    // The good file comes first on purpose: storing fails at the second one, and no row of the
    // message or of the first attachment may remain.
    const QString presente = arquivo("presente.txt"), some = arquivo("some.pdf");
    d->CarregaAnexos({presente, some});
    // Removed after it entered the list, so the failure happens while storing and not while
    // attaching.
    QFile::remove(some);
    d->Tag = 1;
    d->CodMensagem = 0;
    preenche("c@d.com", "Com anexo", "Corpo");
    msgs_->expect(MessageKind::Question, "Confirma envio da mensagem de e-mail?", true);
    // Follows the question in the same click: the user says Yes, storing fails, and this error is
    // shown with the form left open.
    msgs_->expect(
        MessageKind::Error,
        "Problemas durante a inclusão da mensagem de e-mail. Entre em contato com seu suporte técnico!");
    enviar();
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d->EdPara);
    EXPECT_EQ(emails(), antes);
    EXPECT_TRUE(anexosGravados().isEmpty());
    // The user's list of attachments is still there to be mended.
    EXPECT_EQ(d->anexos(), QStringList({presente, some}));

    // Editing an existing message with the gone file: the old message is kept whole.
    d->CodMensagem = 1;
    EXPECT_FALSE(d->IncluiMsg(1));
    EXPECT_EQ(emails(), antes);
}

TEST_OF(TFNovaMsgEmail, AttachmentButtonsAndTheDuplicateWarning) {
    const QString a = arquivo("a.txt"), b = arquivo("b.txt");
    // The third choice repeats the first to provoke the duplicate warning.
    QStringList escolhas{a, b, a};
    // Replaces the file picker, which would otherwise wait for a user. An exhausted list yields an
    // empty QString.
    TFNovaMsgEmail::EscolheArquivo = [&](QWidget*) {
        return escolhas.isEmpty() ? QString() : escolhas.takeFirst();
    };
    auto* incluir = d->findChild<QPushButton*>("BtIncluir");
    QTest::mouseClick(incluir, Qt::LeftButton);
    QTest::mouseClick(incluir, Qt::LeftButton);
    // Queued after two clicks, so it belongs to the third; the list must still hold a and b,
    // numbered 1 and 2.
    msgs_->expect(MessageKind::Warning, "Arquivo já anexado a mensagem!");
    QTest::mouseClick(incluir, Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(msgs_->shown().last().title, "Informação!");
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEMANEXO, CAMINHOARQUIVO FROM TBANEXOSEMAILTMP ORDER BY ORDEMANEXO"),
              QStringList({"ORDEMANEXO=1|CAMINHOARQUIVO=" + a, "ORDEMANEXO=2|CAMINHOARQUIVO=" + b}));
    // Delete in the grid takes the current row.
    auto* grade = d->findChild<QTableView*>("GridAnexos");
    grade->selectRow(0);
    QTest::keyClick(grade, Qt::Key_Delete);
    EXPECT_EQ(d->anexos(), QStringList{b});
    // No row is selected again here: after a is gone, the button has to act on the remaining b.
    QTest::mouseClick(d->findChild<QPushButton*>("BtExcluir"), Qt::LeftButton);
    EXPECT_TRUE(d->anexos().isEmpty());
    // Cleared here because TearDown resets AbreGerenciador but not this hook, whose lambda refers
    // to the local list.
    TFNovaMsgEmail::EscolheArquivo = nullptr;
}

TEST_OF(TFNovaMsgEmail, LookUpKeysAppendAddresses) {
    sql("INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, EMAILTRANSP) VALUES (1, 'RAPIDO SUL', "
        "'frete@rapido.com')");
    sql("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, EMAILVEND) VALUES (7, 'MARIA', 'maria@velmora.test')");
    sql("INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA, EMAIL) VALUES (3, 'TECIDOS', 'TEX', "
        "'vendas@tex.com')");
    sql("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, EMAILCLI) VALUES (9, 'CASA ARAUJO', 'compras@casa.com')");
    // The text already ends with a separator. Each look-up adds its address plus ", ", so four of
    // them leave five addresses and a trailing separator.
    d->EdPara->setText("primeiro@x.com, ");
    d->EdPara->setFocus();
    const struct {
        Qt::Key tecla;
        const char* campo;
    } teclas[] = {{Qt::Key_F5, "NOMETRANSP"}, {Qt::Key_F6, "NOMEVEND"}, {Qt::Key_F7, "FANTASIA"}};
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.campo);
        QString campo;
        // Registered before the key press because the search runs modally: keyClick returns after
        // the dialog has closed. The handler therefore copies the search field out, and it is
        // compared afterwards.
        aoAbrirModal<TFPesquisa>([&](TFPesquisa& p) {
            campo = p.campo();
            QTest::mouseClick(p.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
        });
        QTest::keyClick(d->EdPara, t.tecla);
        EXPECT_EQ(campo, t.campo);
    }
    // Customers use a different search dialog, where the name is typed and the search run before a
    // row can be accepted.
    aoAbrirModal<TFPesCliGen>([](TFPesCliGen& p) {
        p.findChild<QLineEdit*>("EdNomCli")->setText("CASA");
        p.cxButton1Click();
        QTest::mouseClick(p.findChild<QPushButton*>("BtOk"), Qt::LeftButton);
    });
    QTest::keyClick(d->EdPara, Qt::Key_F1);
    // Cancelling a search adds nothing.
    aoAbrirModal<TFPesquisa>([](TFPesquisa& p) { p.reject(); });
    QTest::keyClick(d->EdPara, Qt::Key_F5);
    EXPECT_EQ(d->EdPara->text(), "primeiro@x.com, frete@rapido.com, maria@velmora.test, vendas@tex.com, "
                                 "compras@casa.com, ");
}

TEST_OF(TFNovaMsgEmail, PrefillProtocolWithAndWithoutTheOption) {
    int gerenciador = 0;
    TFNovaMsgEmail::AbreGerenciador = [&] { ++gerenciador; };
    const QString ficha = arquivo("ficha 9.pdf"), pedido = arquivo("15.PDF");
    // Left from an earlier use: a forward in progress with its own attachment.
    d->MostraCorpoHtml("<p>antigo</p>");
    d->CarregaAnexos({arquivo("velho.txt")});
    d->CodMensagem = 4;
    d->hide();

    // The body is given as separate lines, which must arrive joined by a line break.
    PreenchimentoEmail p{"cliente@casa.com",
                         QStringLiteral("Ficha cadastral"),
                         {QStringLiteral("Prezado cliente,"), QStringLiteral("segue a ficha.")},
                         {ficha, pedido}};
    ASSERT_TRUE(TFNovaMsgEmail::PreparaNovaMensagem(p));
    EXPECT_EQ(gerenciador, 1);
    EXPECT_EQ(d->Tag, 1);
    EXPECT_EQ(d->OpMsg, 1);
    EXPECT_EQ(d->CodMensagem, 0);
    EXPECT_EQ(d->EdPara->text(), "cliente@casa.com");
    EXPECT_EQ(d->EdAssunto->text(), QStringLiteral("Ficha cadastral"));
    EXPECT_EQ(d->EdCorpoMsg->toPlainText(), QStringLiteral("Prezado cliente,\nsegue a ficha."));
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEMANEXO, CAMINHOARQUIVO FROM TBANEXOSEMAILTMP ORDER BY ORDEMANEXO"),
              QStringList({"ORDEMANEXO=1|CAMINHOARQUIVO=" + ficha, "ORDEMANEXO=2|CAMINHOARQUIVO=" + pedido}));
    EXPECT_EQ(d->tituloGrupo(), "NOVA MENSAGEM DE E-MAIL");
    // isHidden() reads the box's own state, so it can be checked while the form itself is not on
    // screen; isVisible() would also depend on the form.
    EXPECT_TRUE(d->findChild<QGroupBox*>("GrpEncaminhar")->isHidden());
    EXPECT_FALSE(d->findChild<QGroupBox*>("GrpCorpoMsg")->isHidden());

    // Shown in mode 1 the fields stay; sending stores the prefilled message.
    aoAbrirModal<TFNovaMsgEmail>([](TFNovaMsgEmail& dlg) {
        EXPECT_EQ(dlg.EdPara->text(), "cliente@casa.com");
        EXPECT_EQ(dlg.focusWidget(), dlg.EdPara);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cxButton4"), Qt::LeftButton);
    });
    msgs_->expect(MessageKind::Question, "Confirma envio da mensagem de e-mail?", true);
    EXPECT_EQ(TFNovaMsgEmail::EscreveNovaMensagem(p), QDialog::Accepted);
    // One call for PreparaNovaMensagem and one for EscreveNovaMensagem. The count must still be 2
    // after the two refusals below.
    EXPECT_EQ(gerenciador, 2);
    EXPECT_EQ(dumpQuery(loc(), "SELECT ORDEM, EMAILDE, TEMANEXO FROM TBEMAILS"),
              QStringList{"ORDEM=1|EMAILDE=cliente@casa.com|TEMANEXO=S"});
    EXPECT_EQ(anexosGravados().size(), 2);

    // Without the option: the refusal, nothing opened or changed.
    sql("DELETE FROM TBOPUSU");
    // A marker value: if a refused call touched the form, this text would be replaced by the
    // prefilled recipient.
    d->EdPara->setText("intocado");
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    EXPECT_FALSE(TFNovaMsgEmail::PreparaNovaMensagem(p));
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    EXPECT_EQ(TFNovaMsgEmail::EscreveNovaMensagem(p), QDialog::Rejected);
    EXPECT_EQ(gerenciador, 2);
    EXPECT_EQ(d->EdPara->text(), "intocado");
}

TEST_OF(TFNovaMsgEmail, ANewMessageStartsBlank) {
    // Blanking happens on showing, so the form must be hidden first; show() on a visible form
    // would do nothing.
    d->hide();
    d->EdPara->setText("velho@x.com");
    d->EdAssunto->setText("velho");
    d->EdCorpoMsg->setPlainText("velho");
    d->CarregaAnexos({arquivo("velho.txt")});
    d->Tag = 0;
    d->show();
    QApplication::processEvents();
    EXPECT_TRUE(d->EdPara->text().isEmpty());
    EXPECT_TRUE(d->EdAssunto->text().isEmpty());
    EXPECT_TRUE(d->EdCorpoMsg->toPlainText().isEmpty());
    EXPECT_TRUE(d->anexos().isEmpty());
    // The list in the form and its temporary table have to be emptied together.
    EXPECT_TRUE(dumpTable(loc(), "TBANEXOSEMAILTMP", "ORDEMANEXO").isEmpty());
}

TEST_OF(TFNovaMsgEmail, ForwardedHtmlLoadsNothingFromTheNetwork) {
    d->MostraCorpoHtml("<html><body><p>Oferta</p><img src=\"http://127.0.0.1:9/pixel.png\"></body></html>");
    // Putting HTML in the form also switches its title to forwarding, whatever mode it was in.
    EXPECT_EQ(d->tituloGrupo(), "ENCAMINHAMENTO DE E-MAIL");
    EXPECT_TRUE(d->WebBrowserEncaminhar->toPlainText().contains("Oferta"));
    // Asks for the image directly, so the check does not wait on rendering; an invalid QVariant
    // means no image data was supplied.
    EXPECT_FALSE(d->WebBrowserEncaminhar
                     ->loadResource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/pixel.png"))
                     .isValid());
}

TEST_OF(TFNovaMsgEmail, CancelAndEscCloseWithoutStoring) {
    // The first entry doubles as the object name of the button to click.
    const char* modos[] = {"BtCancelar", "Esc"};
    for (const char* modo : modos) {
        SCOPED_TRACE(modo);
        // The first pass closes the form, so each pass shows it again. Showing with Tag 0 blanks
        // the fields, hence the filling comes after.
        d->show();
        QApplication::processEvents();
        preenche("a@b.com", "Assunto", "Corpo");
        if (QString(modo) == "Esc")
            QTest::keyClick(d->EdAssunto, Qt::Key_Escape);
        else
            QTest::mouseClick(d->findChild<QPushButton*>(modo), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(emails().isEmpty());
    }
}

TEST_OF(TFNovaMsgEmail, ParaMenuOffersTheFourLookUps) {
    auto* para = d->findChild<QToolButton*>("BtPara");
    // Stops here if the button or its menu is absent, since both are dereferenced below.
    ASSERT_TRUE(para && para->menu());
    QStringList textos;
    for (QAction* a : para->menu()->actions())
        textos << a->text();
    EXPECT_EQ(textos, QStringList({"Consultar clientes", "Consultar transportadoras", "Consultar vendedores",
                                   "Consultar representadas"}));
    EXPECT_EQ(para->text(), "&Para");
    sql("INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND, EMAILVEND) VALUES (7, 'MARIA', 'maria@velmora.test')");
    aoAbrirModal<TFPesquisa>(
        [](TFPesquisa& p) { QTest::mouseClick(p.findChild<QPushButton*>("BtOk"), Qt::LeftButton); });
    // Index 2 is "Consultar vendedores", matching the row just inserted. Triggering the action
    // directly avoids opening the menu.
    para->menu()->actions().at(2)->trigger();
    EXPECT_EQ(d->EdPara->text(), "maria@velmora.test, ");
}

// The keyboard without Enter: no two controls in view share an Alt letter and
// every one works, Tab goes round in reading order with "&Enviar" right after the
// message and its attachments, and Space on "&Cancelar" closes storing nothing.
TEST_OF(TFNovaMsgEmail, TabAltLettersAndSpace) {
    // Keyboard focus needs an active window, and activation may arrive later, hence the wait.
    QApplication::setActiveWindow(d);
    ASSERT_TRUE(waitFor([&] { return d->isActiveWindow(); }));
    EXPECT_EQ(conflitosVisiveis(d).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(d).join('\n').toStdString(), "");
    const QList<QWidget*> volta = voltaCompleta(d, d->findChild<QToolButton*>("BtPara"));
    EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    EXPECT_EQ(nomesDe(volta).join(' ').toStdString(),
              "BtPara EdPara EdAssunto EdCorpoMsg GridAnexos BtIncluir BtExcluir cxButton4 BtCancelar");
    // This local hides the fixture's enviar() for the rest of the test.
    auto* enviar = d->findChild<QPushButton*>("cxButton4");
    const QList<QWidget*> porEnter = caminhaComEnter(d, volta[0], [&](QWidget* w) { return w == enviar; });
    // volta starts at BtPara and the send button has index 7, so mid(1, 7) is EdPara up to and
    // including cxButton4: the stops Enter must make after leaving the start.
    EXPECT_EQ(nomesDe(porEnter), nomesDe(volta.mid(1, volta.indexOf(enviar)))) << "Enter goes where Tab goes";
    preenche("a@b.com", "Assunto", "Corpo");
    auto* cancelar = d->findChild<QPushButton*>("BtCancelar");
    cancelar->setFocus();
    // Space goes to the button itself, so the focus has to have arrived before the key is sent.
    ASSERT_TRUE(waitFor([&] { return cancelar->hasFocus(); }));
    QTest::keyClick(cancelar, Qt::Key_Space);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(emails().isEmpty());
}
