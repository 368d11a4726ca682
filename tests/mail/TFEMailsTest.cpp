/*
 * Drives the e-mail manager and the dialogs around it as a user would, with clicks, keys and row
 * changes, and compares what is shown with the rows in the local database. Messages are inserted
 * straight through w_.FbTransLoc or come in from the POP3 test server, and message boxes are
 * announced to msgs_ before the step that raises them. One fixture leaves the shared
 * TFEMails::servicos() to the tests; the other has RegistraTelasEmail tie the real ones. Receiving
 * goes on after the call returns, so its results are read once trabalhando() is false.
 */
#include "mail/TFEMails.h"

#include "MensagensTeste.h"
#include "core/InstallRoot.h"
#include "mail/RegistraTelas.h"
#include "mail/TFNovaMsgEmail.h"
#include "mail/TFVisualizaEmail.h"
#include "mail/VisorHtml.h"
#include "support/JanelaTest.h"
#include "support/Teclado.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace velmora;
using namespace velmora::test;

namespace {

// Catches what the screen hands to the desktop to open.
class AbreUrl : public QObject {
    Q_OBJECT
public:
    // The handler holds for the whole process and for all file addresses until the destructor
    // takes it back. Qt calls it by name, so abre has to stay a slot with a single QUrl; that is
    // also why the class has Q_OBJECT and the .moc file is included further down.
    AbreUrl() { QDesktopServices::setUrlHandler("file", this, "abre"); }
    ~AbreUrl() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> abertas;
public slots:
    void abre(const QUrl& url) { abertas << url; }
};

class TFEMailsTest : public JanelaTest {
protected:
    TFEMailsTest() : JanelaTest({.opcoes = {"06.01.02"}}) {}
    // Tests put lambdas into the services that capture their local variables by reference, so
    // these are cleared before another test could call them. caixa is empty unless contaDeTeste()
    // ran, and then there is no mailbox to remove.
    void TearDown() override {
        TFEMails::servicos() = {};
        if (!caixa.isEmpty()) srv.removeBox(caixa);
    }

    // Inserts a message without going through the screen. In these tests tipo R is a received
    // message, E with status P one waiting to be sent, and E with status E one already sent.
    void mensagem(int ordem, const QString& tipo, const QString& status, const QString& titulo,
                  const QString& corpo = "corpo", const QString& temAnexo = "N") {
        Transaction& tr = w_.FbTransLoc;
        tr.ensureStarted();
        Query q(tr, "INSERT INTO TBEMAILS (ORDEM, DTEMAIL, TITULOEMAIL, TIPO, EMAILDE, TEMANEXO, STATUS, "
                    "CORPOMSG) VALUES (:O, :D, :T, :TIPO, :DE, :A, :S, :C)");
        q.setParam("O", ordem);
        // ordem is also the day in March 2026, so a higher number is a newer message. It has to
        // stay between 1 and 31 for the date to be valid.
        q.setParam("D", QDateTime(QDate(2026, 3, ordem), QTime(9, 0), Qt::UTC));
        q.setParam("T", titulo);
        q.setParam("TIPO", tipo);
        q.setParam("DE", "cliente@example.com");
        q.setParam("A", temAnexo);
        q.setParam("S", status);
        q.setParam("C", corpo);
        q.exec();
        tr.commitRetaining();
    }
    // Does not start the transaction, so mensagem() has to run first: it starts it, and its
    // retaining commit leaves it active. TAMANHOARQ is 10 whatever the file holds, and the file
    // need not exist for the row to be stored.
    void anexo(int ordem, int n, const QString& caminho, const QString& nome) {
        Transaction& tr = w_.FbTransLoc;
        Query q(tr, "INSERT INTO TBANEXOSEMAIL (ORDEM, ORDEMANEXO, CAMINHOARQUIVO, NOMEARQVIEW, TAMANHOARQ) "
                    "VALUES (:O, :N, :C, :V, 10)");
        q.setParam("O", ordem);
        q.setParam("N", n);
        q.setParam("C", caminho);
        q.setParam("V", nome);
        q.exec();
        tr.commitRetaining();
    }
    QStringList linhasLocais(const QString& select) {
        QStringList r = dumpQuery(w_.FbTransLoc, select);
        w_.FbTransLoc.commitRetaining();
        return r;
    }
    // Opens the manager and keeps its grid in grade. titulos() and escolhe() need that pointer, so
    // they come after this call. Messages inserted later appear once the screen reads the folder
    // again.
    TFEMails* tela() {
        auto* t = abre<TFEMails>();
        grade = t->findChild<QTableView*>("GridEmails");
        return t;
    }
    // Column 1 holds the title; the rows are given in the order shown.
    QStringList titulos() const {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, 1).data().toString();
        return r;
    }
    template <class T> T* filho(QWidget* t, const char* nome) {
        auto* w = t->findChild<T*>(nome);
        EXPECT_TRUE(w) << nome;
        return w;
    }
    // A mailbox of this test on the POP3 test server, and the settings that reach it.
    void contaDeTeste(const QString& senha = {}) {
        auto s = TestPop3Server::find();
        ASSERT_TRUE(s) << "no POP3 test server: run scripts/test-services start";
        srv = *s;
        caixa = QStringLiteral("tela-%1").arg(QCoreApplication::applicationPid());
        w_.ServidorPop3 = srv.host;
        w_.PortaPop = srv.port;
        w_.UsuarioEmail = srv.newBox(caixa);
        w_.SenhaEmail = senha.isEmpty() ? srv.password : senha;
        w_.PopReqSsl = 1; // not ticked: plain
        w_.TlsPop = 0;
        w_.PopReqAutenticacao = 1;
        // 0 is the ticked state, so messages are deleted from the server once stored.
        // ReceivesIntoTheInbox checks that the maildir ends up empty.
        w_.LimpaEmailServ = 0;
    }

    QTableView* grade = nullptr;
    TestPop3Server srv;
    QString caixa;
};

// The e-mail screens as the program registers them, with their services tied.
class RegistraTelasEmailTest : public TFEMailsTest {
protected:
    void SetUp() override { RegistraTelasEmail(w_); }
    // Undoes what RegistraTelasEmail tied before the base class clears the services.
    // AbreGerenciador is static and would otherwise outlive the window it belongs to.
    void TearDown() override {
        w_.registraCompositorEmail({});
        TFNovaMsgEmail::AbreGerenciador = {};
        TFEMailsTest::TearDown();
    }
    void escolhe(TFEMails* t, int linha) { grade->setCurrentIndex(grade->model()->index(linha, 1)); }
};

} // namespace

TEST_OF(RegistraTelasEmail, AlterOpensThePendingMessageWithItsAttachments) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("tabela.pdf");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    mensagem(1, "E", "P", "pendente", "corpo antigo", "S");
    // The full path stands in both columns, for the path and for the name shown.
    anexo(1, 1, arquivo, arquivo);
    TFEMails* t = tela();
    t->NavBarItem2Click();
    escolhe(t, 0);
    // The handler has to be set before the click: the dialog is modal, so mouseClick comes back
    // after it has closed. The handler makes its checks and then rejects, which ends the dialog.
    auto visto = aoAbrirModal<TFNovaMsgEmail>([&](TFNovaMsgEmail& d) {
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(d.CodMensagem, 1);
        // OpMsg 2 with a message code means editing a stored message.
        // OtherScreensWriteThroughTheDialogWithTheManagerOpen gets OpMsg 1 and code 0 for a new
        // one, with the same Tag.
        EXPECT_EQ(d.OpMsg, 2);
        EXPECT_EQ(d.EdPara->text(), "cliente@example.com");
        EXPECT_EQ(d.EdAssunto->text(), "pendente");
        EXPECT_EQ(d.EdCorpoMsg->toPlainText(), "corpo antigo");
        EXPECT_EQ(d.anexos(), QStringList{arquivo});
        EXPECT_EQ(d.tituloGrupo(), "NOVA MENSAGEM DE E-MAIL");
        d.reject();
    });
    QTest::mouseClick(filho<QPushButton>(t, "BtAlterar"), Qt::LeftButton);
    // Fails if the dialog did not open, in which case none of the checks inside the handler would
    // have run.
    EXPECT_TRUE(visto->completo());
}

TEST_OF(RegistraTelasEmail, ForwardOfAnHtmlMessageIsANewMessageShownAsAPage) {
    mensagem(2, "R", "P", "recebida", "<HTML><body><p>oi</p></body></HTML>");
    TFEMails* t = tela();
    t->NavBarItem1Click();
    escolhe(t, 0);
    auto visto = aoAbrirModal<TFNovaMsgEmail>([&](TFNovaMsgEmail& d) {
        EXPECT_EQ(d.Tag, 2);
        // Code 0 and an empty recipient: the forward starts from message 2 but is a message of its
        // own.
        EXPECT_EQ(d.CodMensagem, 0);
        EXPECT_TRUE(d.EdPara->text().isEmpty());
        EXPECT_EQ(d.EdAssunto->text(), "recebida");
        EXPECT_EQ(d.tituloGrupo(), "ENCAMINHAMENTO DE E-MAIL");
        // The tags are found in the plain text, so the editor holds the HTML source as it was
        // written and not the rendered page.
        EXPECT_TRUE(d.EdCorpoMsg->toPlainText().contains("<p>oi</p>"));
        d.reject();
    });
    QTest::mouseClick(filho<QPushButton>(t, "BtEncaminhar"), Qt::LeftButton);
    EXPECT_TRUE(visto->completo());
}

TEST_OF(RegistraTelasEmail, OtherScreensWriteThroughTheDialogWithTheManagerOpen) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("ficha.pdf");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-");
    f.close();
    auto visto = aoAbrirModal<TFNovaMsgEmail>([&](TFNovaMsgEmail& d) {
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(d.OpMsg, 1);
        EXPECT_EQ(d.CodMensagem, 0);
        EXPECT_EQ(d.EdPara->text(), "a@b.com.br");
        EXPECT_EQ(d.EdAssunto->text(), "Assunto");
        EXPECT_EQ(d.EdCorpoMsg->toPlainText(), "Uma linha");
        EXPECT_EQ(d.anexos(), QStringList{arquivo});
        d.reject();
    });
    EXPECT_TRUE(w_.CompoeEmail(nullptr, {"a@b.com.br", "Assunto", "Uma linha", {arquivo}}));
    EXPECT_TRUE(visto->completo());
    // The test does not call tela(), so a manager among the windows can have been opened only by
    // way of CompoeEmail.
    QPointer<TFEMails> gerenciador;
    for (QMdiSubWindow* sub : w_.areaFilhas()->subWindowList())
        if (auto* g = qobject_cast<TFEMails*>(sub->widget())) gerenciador = g;
    EXPECT_TRUE(gerenciador) << "the manager is open behind the dialog";
}

TEST_OF(RegistraTelasEmail, ASendThatFailsSaysWhyAndKeepsTheMessagePending) {
    mensagem(1, "E", "P", "pendente");
    w_.EmailEnvioAcbr = "escritorio@example.com";
    w_.SmtpAcbr = "127.0.0.1";
    w_.PortaEmailAcbr = 1; // nothing listens there
    TFEMails* t = tela();
    // Just the beginning is compared; what follows in the box is left open.
    msgs_->expectStartingWith(MessageKind::Error, "Problemas durante a tentativa de envio do e-mail.");
    t->Enviar();
    EXPECT_TRUE(msgs_->verifyAllShown());
    // With the status still P the message stays in the outbox and can be sent again later.
    EXPECT_EQ(linhasLocais("SELECT ORDEM, STATUS FROM TBEMAILS"), QStringList{"ORDEM=1|STATUS=P"});
}

TEST_OF(TFEMails, RegisteredForTheRibbon) {
    RegistraTelasEmail(w_);
    auto fabrica = w_.fabricaDaTela("TFEMails");
    ASSERT_TRUE(fabrica);
    // The factory hands over a widget without a parent here, so the test owns it and deletes it.
    std::unique_ptr<QWidget> t(fabrica());
    EXPECT_TRUE(qobject_cast<TFEMails*>(t.get()));
}

TEST_OF(TFEMails, ShowsEachFolderNewestFirstWithItsCount) {
    mensagem(1, "R", "P", "recebida 1");
    mensagem(2, "E", "P", "pendente");
    mensagem(3, "R", "P", "recebida 3");
    mensagem(4, "E", "E", "enviada 4");
    mensagem(5, "E", "E", "enviada 5");
    TFEMails* t = tela();
    auto* total = filho<QLabel>(t, "LblTotEmails");
    auto* grupo = filho<QLabel>(t, "GrpCaixa");
    struct Caso {
        const char* item;
        QString grupo, coluna;
        QStringList titulos;
        int caixa;
    };
    // The inbox comes last on purpose of the order: the window opens there, so a click on the
    // first entry already has to change the list. The check before the loop takes its titles from
    // casos[2], so reordering the table breaks it.
    const std::vector<Caso> casos = {
        {"NavBarItem2", "Caixa de saída", "Para:", {"pendente"}, 2},
        {"NavBarItem3", "E-mails Enviados", "Para:", {"enviada 5", "enviada 4"}, 3},
        {"NavBarItem1", "E-mails Recebidos", "De:", {"recebida 3", "recebida 1"}, 1},
    };
    // Opened on the inbox.
    EXPECT_EQ(titulos(), casos[2].titulos);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        QTest::mouseClick(filho<QToolButton>(t, c.item), Qt::LeftButton);
        EXPECT_EQ(titulos(), c.titulos);
        EXPECT_EQ(total->text(), QStringLiteral("Total  de E-mails: %1").arg(c.titulos.size()));
        EXPECT_EQ(grupo->text(), c.grupo);
        // EMAILDE holds the other party in every folder, the recipient for outgoing messages and
        // the sender for received ones. The heading of column 2 changes to say which.
        EXPECT_EQ(grade->model()->headerData(2, Qt::Horizontal).toString(), c.coluna);
        EXPECT_EQ(t->TpCaixaSelecionada, c.caixa);
    }
    // A received message: from the sender to this workstation's address.
    w_.EmailEnvioAcbr = "escritorio@example.com";
    // The row is changed after the address is set, so the labels are filled with the address
    // already there. Row 1 is "recebida 1", the older of the two.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    EXPECT_EQ(filho<QLabel>(t, "LblDe")->text(), "cliente@example.com");
    EXPECT_EQ(filho<QLabel>(t, "LblPara")->text(), "escritorio@example.com");
}

TEST_OF(TFEMails, ComingBackShowsWhatChangedOnTheSameMessage) {
    mensagem(1, "R", "P", "um");
    mensagem(2, "R", "P", "dois");
    TFEMails* t = tela();
    // Newest first, so row 1 is message 1, "um".
    grade->setCurrentIndex(grade->model()->index(1, 0));
    auto* sub = qobject_cast<QMdiSubWindow*>(t->parentWidget());
    ASSERT_TRUE(sub);
    // Another screen is used meanwhile and stores a message.
    QPointer<TFVisualizaEmail> outra;
    w_.OpcaoClick(outra);
    mensagem(3, "R", "P", "tres");
    w_.areaFilhas()->setActiveSubWindow(sub);
    EXPECT_EQ(titulos(), QStringList({"tres", "dois", "um"}));
    // The new message is put on top and moves "um" from row 1 to row 2. The selection has to
    // follow the message number; kept by row, it would now be on "dois".
    EXPECT_EQ(t->ordemAtual(), 1);
    EXPECT_EQ(filho<QLabel>(t, "LblTotEmails")->text(), "Total  de E-mails: 3");
}

TEST_OF(TFEMails, DeletesOnlyOnYes) {
    mensagem(1, "R", "P", "fica");
    mensagem(2, "R", "P", "sai", "corpo", "S");
    // Just the row is needed: the test looks at the table and not at the disk.
    anexo(2, 1, "/tmp/a.pdf", "a.pdf");
    TFEMails* t = tela();
    ASSERT_EQ(titulos(), QStringList({"sai", "fica"}));
    // The last argument is the answer given to the box. No comes first and must leave the list as
    // it was; Yes then removes the current message, which is the newest.
    msgs_->expect(MessageKind::Question, "Deseja mesmo exlcluir a mensagem?", false);
    QTest::mouseClick(filho<QPushButton>(t, "BtExcluir"), Qt::LeftButton);
    EXPECT_EQ(titulos(), QStringList({"sai", "fica"}));
    msgs_->expect(MessageKind::Question, "Deseja mesmo exlcluir a mensagem?", true);
    QTest::mouseClick(filho<QPushButton>(t, "BtExcluir"), Qt::LeftButton);
    EXPECT_EQ(titulos(), QStringList({"fica"}));
    EXPECT_EQ(filho<QLabel>(t, "LblTotEmails")->text(), "Total  de E-mails: 1");
    EXPECT_EQ(msgs_->shown().value(1).title, "Confirmação!");
    EXPECT_EQ(linhasLocais("SELECT ORDEM FROM TBEMAILS"), QStringList({"ORDEM=1"}));
    // The attachment row goes with its message and is not left behind without an owner.
    EXPECT_EQ(linhasLocais("SELECT COUNT(*) AS N FROM TBANEXOSEMAIL"), QStringList({"N=0"}));
}

TEST_OF(TFEMails, AFailedDeleteIsShownAndKeepsTheMessage) {
    mensagem(1, "R", "P", "presa");
    w_.FbLocal.executeImmediate("CREATE EXCEPTION EX_TESTE 'bloqueada'");
    // The trigger lets the message be stored and shown, and refuses just the delete, so the error
    // comes after the user has said yes.
    w_.FbLocal.executeImmediate("CREATE TRIGGER TR_TESTE FOR TBEMAILS BEFORE DELETE AS BEGIN "
                                "EXCEPTION EX_TESTE; END");
    TFEMails* t = tela();
    msgs_->expect(MessageKind::Question, "Deseja mesmo exlcluir a mensagem?", true);
    msgs_->expect(
        MessageKind::Error,
        "Erro na tentativa de exclusão da mensagem. Favor entrar em contato com seu suporte técnico!");
    QTest::mouseClick(filho<QPushButton>(t, "BtExcluir"), Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());
    // Entry 0 is the question, entry 1 the error box.
    EXPECT_EQ(msgs_->shown().value(1).title, "Erro!");
    EXPECT_EQ(titulos(), QStringList({"presa"}));
    EXPECT_EQ(linhasLocais("SELECT COUNT(*) AS N FROM TBEMAILS"), QStringList({"N=1"}));
}

TEST_OF(TFEMails, ShowsHtmlWithoutScriptsOrRemoteLoads) {
    // One script and two images, one from the network and one from the local disk. Nothing has to
    // listen on that port, since the request must not be made.
    const QString html =
        "<HTML><body><p>Olá cliente</p><script>document.write('roubado')</script>"
        "<img src=\"http://127.0.0.1:9/pixel.png\"><img src=\"file:///etc/hostname\"></body></html>";
    mensagem(1, "R", "P", "texto", "linha simples");
    mensagem(2, "R", "P", "html", html);
    TFEMails* t = tela();
    auto* web = filho<VisorHtml>(t, "WebCorpo");
    auto* texto = filho<QTextEdit>(t, "EdCorpo");
    // The newest, HTML, is current.
    ASSERT_EQ(titulos().value(0), "html");
    EXPECT_TRUE(web->isVisible());
    EXPECT_TRUE(web->toPlainText().contains("Olá cliente"));
    EXPECT_FALSE(web->toPlainText().contains("roubado"));
    // The script must be gone from the document as well as from the visible text, where it would
    // show up as a written word or as source.
    EXPECT_FALSE(web->toHtml().contains("document.write"));
    // recusados lists the addresses the viewer was asked to load and turned down, so finding the
    // image there shows that it was asked for and refused.
    EXPECT_TRUE(web->recusados.contains("http://127.0.0.1:9/pixel.png"))
        << web->recusados.join(' ').toStdString();
    EXPECT_TRUE(web->recusados.contains("file:///etc/hostname"));

    grade->setCurrentIndex(grade->model()->index(1, 0));
    EXPECT_TRUE(texto->isVisible());
    EXPECT_FALSE(web->isVisible());
    EXPECT_EQ(texto->toPlainText(), "linha simples");

    // The full-window viewer shows the HTML body the same way; Esc closes it.
    grade->setCurrentIndex(grade->model()->index(0, 0));
    // visualRect() uses the coordinates of the viewport, so the mouse events are sent there and
    // not to the grid. A plain click on the same point goes first, which makes the cell the
    // pressed one that the double click refers to.
    const QPoint ponto = grade->visualRect(grade->model()->index(0, 1)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    TFVisualizaEmail* visor = nullptr;
    for (QMdiSubWindow* sub : w_.areaFilhas()->subWindowList())
        if (auto* v = qobject_cast<TFVisualizaEmail*>(sub->widget())) visor = v;
    ASSERT_TRUE(visor);
    EXPECT_TRUE(visor->WebBrowser->toPlainText().contains("Olá cliente"));
    EXPECT_FALSE(visor->WebBrowser->toPlainText().contains("roubado"));
    EXPECT_TRUE(visor->WebBrowser->recusados.contains("http://127.0.0.1:9/pixel.png"));
    // A QPointer turns null when its object is deleted. That may come a little after the key,
    // hence the wait.
    QPointer<TFVisualizaEmail> vivo(visor);
    QTest::keyClick(visor, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return vivo.isNull(); }));
}

TEST_OF(TFEMails, ListsAndOpensAttachments) {
    mensagem(1, "R", "P", "com anexos", "corpo", "S");
    anexo(1, 1, "/tmp/vel/1nota.pdf", "nota.pdf");
    anexo(1, 2, "/tmp/vel/2VQATZ.TQK", "VQATZ.TQK");
    TFEMails* t = tela();
    auto* painel = filho<QWidget>(t, "PnlAnexos");
    EXPECT_FALSE(painel->isVisible());
    QTest::mouseClick(filho<QPushButton>(t, "BtAnexos"), Qt::LeftButton);
    EXPECT_TRUE(painel->isVisible());
    auto* anexos = filho<QTableWidget>(t, "GridAnexos");
    ASSERT_EQ(anexos->rowCount(), 2);
    EXPECT_EQ(anexos->item(0, 0)->text(), "nota.pdf");
    // Column 1 is the size, the 10 that anexo() stores.
    EXPECT_EQ(anexos->item(1, 1)->text(), "10");

    AbreUrl desktop;
    // What is opened is the stored path with its number, not the name in the grid.
    t->AbreAnexo(0);
    EXPECT_EQ(desktop.abertas, QList<QUrl>({QUrl::fromLocalFile("/tmp/vel/1nota.pdf")}));

    // Two clicks follow but one box is announced, for nota.pdf. A second box, for VQATZ.TQK, would
    // be one too many.
    msgs_->expect(MessageKind::Information,
                  "Arquivo não pode ser processado \rpois não contém dados do arquivo do VQx!");
    anexos->setCurrentCell(0, 0);
    QTest::mouseClick(filho<QPushButton>(t, "BtProcessar"), Qt::LeftButton);
    anexos->setCurrentCell(1, 0);
    QTest::mouseClick(filho<QPushButton>(t, "BtProcessar"), Qt::LeftButton);
    EXPECT_TRUE(msgs_->verifyAllShown());

    // Another message hides the panel.
    mensagem(2, "R", "P", "outra");
    // The message was inserted behind the screen's back, so the list has to be read again before
    // row 0 is the new one.
    t->Reabre();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    EXPECT_FALSE(painel->isVisible());
}

TEST_OF(TFEMails, ComposeAndSendGoThroughTheirServices) {
    mensagem(1, "E", "P", "pendente");
    mensagem(2, "R", "P", "recebida");
    TFEMails* t = tela();
    // No service is tied at this point, so both writing and sending answer with this box instead
    // of failing.
    msgs_->expect(MessageKind::Information, "Recurso não disponível nesta versão.");
    QTest::mouseClick(filho<QPushButton>(t, "BtNovaMsg"), Qt::LeftButton);
    msgs_->expect(MessageKind::Information, "Recurso não disponível nesta versão.");
    t->Enviar();

    QList<std::pair<int, int>> chamadas;
    TFEMails::servicos().compoe = [&](QWidget*, int tag, int cod) { chamadas << std::pair(tag, cod); };
    QTest::mouseClick(filho<QPushButton>(t, "BtNovaMsg"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>(t, "BtEncaminhar"), Qt::LeftButton);
    // Alter is for pending outgoing messages only, forward for received ones only.
    QTest::mouseClick(filho<QPushButton>(t, "BtAlterar"), Qt::LeftButton);
    t->NavBarItem2Click();
    QTest::mouseClick(filho<QPushButton>(t, "BtEncaminhar"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>(t, "BtAlterar"), Qt::LeftButton);
    // Pairs of kind and message code. In the inbox, new gives 0,0 and forward gives 2,2 for
    // message 2, while alter does nothing. In the outbox forward does nothing and alter gives 1,1
    // for message 1. Five clicks therefore make three calls.
    EXPECT_EQ(chamadas, (QList<std::pair<int, int>>{{0, 0}, {2, 2}, {1, 1}}));
}

TEST_OF(TFEMails, SendAndReceiveSendsFirstThenReceives) {
    contaDeTeste();
    TFEMails* t = tela();
    int envios = 0;
    bool enviou = true;
    // Takes the place of the real sending: it counts the calls and returns whatever enviou holds
    // at that moment, so the test can switch to failure later on.
    TFEMails::servicos().enviaPendentes = [&](QWidget*) {
        ++envios;
        return enviou;
    };
    auto* status = filho<QLabel>(t, "Panel7");
    t->EnviarReceber();
    // The receiving goes on after EnviarReceber() returns, and the status is final only when
    // trabalhando() turns false. The limit is 30 seconds.
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(status->text(),
              "Não foram encontradas novas mensagens no servidor.   -    Enviar/Receber finalizado!");

    ASSERT_TRUE(srv.deliver(caixa, monta(MensagemTeste{})));
    t->EnviarReceber();
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_EQ(status->text(), "Enviar/Receber finalizado!");
    EXPECT_EQ(titulos().size(), 1);

    // A send that failed (its own box said so) ends the run there.
    enviou = false;
    // Emptied first, so a text left by the run before cannot be taken for one of this run.
    status->clear();
    t->EnviarReceber();
    // Checked at once, without a wait: after a failed send no receiving may have been started at
    // all.
    EXPECT_FALSE(t->trabalhando());
    EXPECT_EQ(envios, 3);
    EXPECT_EQ(status->text(), "");

    enviou = true;
    // Starts from the sent folder so that the change to the inbox, folder 1, can be seen.
    t->NavBarItem3Click();
    t->Enviar();
    EXPECT_EQ(status->text(), "Envio finalizado com sucesso!");
    EXPECT_EQ(t->TpCaixaSelecionada, 1);
}

TEST_OF(TFEMails, TheReceivingAccountComesFromTheLocalSettings) {
    // The account's boxes store 0 when ticked.
    struct Caso {
        int popReqSsl, tlsPop, popMetodo, popReqAutenticacao, tipoAutenticacao;
        bool ssl;
        ModoTlsPop tls;
        MetodoSslPop metodo;
        bool requer;
        AutenticacaoPop autenticacao;
    };
    // Row by row: ticked boxes with known codes, unticked boxes, the other known codes, and codes
    // out of range. Code 9 falls back to no TLS, SslV23 and user with password. Authentication
    // type 0 gives Apop in the first row but UsuarioSenha in the second, where the authentication
    // box is not ticked.
    const std::vector<Caso> casos = {
        {0, 1, 3, 0, 0, true, ModoTlsPop::Implicito, MetodoSslPop::TlsV1, true, AutenticacaoPop::Apop},
        {1, 0, 1, 1, 0, false, ModoTlsPop::SemTls, MetodoSslPop::SslV23, false,
         AutenticacaoPop::UsuarioSenha},
        {0, 2, 0, 0, 1, true, ModoTlsPop::Exigido, MetodoSslPop::SslV2, true, AutenticacaoPop::Sasl},
        {0, 9, 9, 0, 9, true, ModoTlsPop::SemTls, MetodoSslPop::SslV23, true, AutenticacaoPop::UsuarioSenha},
    };
    // The spaces around the name are part of the test: the account must come out without them.
    w_.ServidorPop3 = "  pop.example.com ";
    w_.PortaPop = 995;
    w_.UsuarioEmail = "vendas";
    w_.SenhaEmail = "segredo";
    for (const Caso& c : casos) {
        // All five settings are written in every round, so no value is carried over from the row
        // before.
        w_.PopReqSsl = c.popReqSsl;
        w_.TlsPop = c.tlsPop;
        w_.PopMetodo = c.popMetodo;
        w_.PopReqAutenticacao = c.popReqAutenticacao;
        w_.TipoAutenticacaoPop = c.tipoAutenticacao;
        const ContaPop3 conta = TFEMails::ContaPop3DaEstacao(w_);
        EXPECT_EQ(conta.servidor, "pop.example.com");
        EXPECT_EQ(conta.porta, "995");
        EXPECT_EQ(conta.usuario, "vendas");
        EXPECT_EQ(conta.senha, "segredo");
        EXPECT_EQ(conta.ssl, c.ssl);
        EXPECT_EQ(conta.tls, c.tls);
        EXPECT_EQ(conta.metodo, c.metodo);
        EXPECT_EQ(conta.requerAutenticacao, c.requer);
        EXPECT_EQ(conta.autenticacao, c.autenticacao);
    }
}

TEST_OF(TFEMails, ReceivesIntoTheInbox) {
    contaDeTeste();
    MensagemTeste m;
    m.assunto = "chegou";
    ASSERT_TRUE(srv.deliver(caixa, monta(m)));
    TFEMails* t = tela();
    // Leaves the inbox before receiving, which makes the return to it at the end visible.
    t->NavBarItem3Click();
    t->Receber();
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_EQ(filho<QLabel>(t, "Panel7")->text(), "Recebimento finalizado com sucesso!");
    EXPECT_EQ(t->TpCaixaSelecionada, 1);
    EXPECT_EQ(titulos(), QStringList({"chegou"}));
    // The message may have been in either folder of the maildir, so both have to be empty to prove
    // that it was deleted.
    EXPECT_TRUE(QDir(srv.maildir(caixa) + "/new").isEmpty() && QDir(srv.maildir(caixa) + "/cur").isEmpty());

    // Nothing more on the server.
    t->Receber();
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_EQ(filho<QLabel>(t, "Panel7")->text(), "Não foram encontradas novas mensagens no servidor.");
}

TEST_OF(TFEMails, ExplainsAWrongPassword) {
    contaDeTeste("errada");
    // A message is waiting, so the empty list further down comes from the refused login and not
    // from an empty mailbox.
    ASSERT_TRUE(srv.deliver(caixa, monta(MensagemTeste{})));
    TFEMails* t = tela();
    // Announced before Receber(), because the box may come up at any time during the wait.
    msgs_->expect(MessageKind::Plain, "O servidor recusou o usuário ou a senha.");
    t->Receber();
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(titulos(), QStringList());

    // The connection test says the same.
    msgs_->expect(MessageKind::Plain, "O servidor recusou o usuário ou a senha.");
    QTest::mouseClick(filho<QToolButton>(t, "NavBarTestar"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_TRUE(msgs_->verifyAllShown());
}

TEST_OF(TFEMails, AReceivingThatHangsCanBeStopped) {
    // A server that takes the connection and never greets.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    w_.ServidorPop3 = "127.0.0.1";
    w_.PortaPop = mudo.serverPort();
    w_.UsuarioEmail = "ninguem";
    w_.SenhaEmail = "nada";
    // A plain connection. In POP3 the server speaks first, so the client then hangs waiting for
    // the greeting.
    w_.PopReqSsl = 1;
    w_.TlsPop = 0;
    TFEMails* t = tela();
    auto* parar = filho<QPushButton>(t, "BtInterromper");
    EXPECT_FALSE(parar->isVisible());
    t->Receber();
    // Waits for the connection to arrive, so the stop falls during the wait for the greeting and
    // not before the run has reached the network.
    ASSERT_TRUE(waitFor([&] { return mudo.hasPendingConnections(); }));
    EXPECT_TRUE(t->trabalhando());
    EXPECT_TRUE(parar->isVisible());
    EXPECT_FALSE(filho<QPushButton>(t, "BtEnviarReceber")->isEnabled());
    // Any box would fail the test: a stopped run reports nothing.
    QTest::mouseClick(parar, Qt::LeftButton);
    // No wait here: the click itself has to end the run, even though the server has still not
    // answered.
    EXPECT_FALSE(t->trabalhando());
    EXPECT_FALSE(parar->isVisible());
    EXPECT_EQ(filho<QLabel>(t, "Panel7")->text(), "Operação interrompida.");
    EXPECT_TRUE(filho<QPushButton>(t, "BtEnviarReceber")->isEnabled());
}

TEST_OF(TFEMails, TestsTheConnection) {
    contaDeTeste();
    TFEMails* t = tela();
    msgs_->expect(MessageKind::Plain, "CONECTADO> Teste de conexão \"POP\" realizado com sucesso!");
    QTest::mouseClick(filho<QToolButton>(t, "NavBarTestar"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// The keyboard without Enter in every folder: no two controls in view share an Alt
// letter and every one works, Tab goes round in reading order, and Space on
// "&Nova mensagem" composes.
TEST_OF(TFEMails, TabAltLettersAndSpaceInEveryFolder) {
    mensagem(1, "E", "P", "pendente");
    mensagem(2, "R", "P", "recebida");
    TFEMails* t = tela();
    // A widget can have the keyboard focus only in the active window; without this the wait for
    // hasFocus() below would run out.
    QApplication::setActiveWindow(t->window());
    QList<std::pair<int, int>> chamadas;
    TFEMails::servicos().compoe = [&](QWidget*, int tag, int cod) { chamadas << std::pair(tag, cod); };
    for (void (TFEMails::*pasta)() :
         {&TFEMails::NavBarItem1Click, &TFEMails::NavBarItem2Click, &TFEMails::NavBarItem3Click}) {
        (t->*pasta)();
        SCOPED_TRACE(t->findChild<QLabel*>("GrpCaixa")->text().toStdString());
        // The lists are joined and compared with an empty text, so a failure prints the controls
        // concerned.
        EXPECT_EQ(conflitosVisiveis(t).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(t).join('\n').toStdString(), "");
        // The round starts and ends at the grid, and its order is compared with the reading order
        // of the controls.
        const QList<QWidget*> volta = voltaCompleta(t, grade);
        EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    }
    auto* nova = filho<QPushButton>(t, "BtNovaMsg");
    nova->setFocus();
    ASSERT_TRUE(waitFor([&] { return nova->hasFocus(); }));
    QTest::keyClick(nova, Qt::Key_Space);
    EXPECT_EQ(chamadas, (QList<std::pair<int, int>>{{0, 0}}));
}

#include "TFEMailsTest.moc"

// Follows one message through the whole chain: written in the dialog, kept in the outbox, sent
// over SMTP, carried by the test into the POP3 mailbox, received and stored again. At the end its
// attachment has to be the same, byte for byte.
TEST_OF(RegistraTelasEmail, AComposedMessageGoesOutAndComesBackWithItsAttachment) {
    auto smtp = TestSmtpServer::find();
    ASSERT_TRUE(smtp) << "no SMTP test server: run scripts/test-services start";
    contaDeTeste();
    const QString caixaSmtp = QStringLiteral("percurso-%1").arg(QCoreApplication::applicationPid());
    w_.EmailEnvioAcbr = "escritorio@velmora.test";
    w_.RazaoSocEmp = QStringLiteral("Representações Araújo Ltda");
    w_.FantasiaEmp = QStringLiteral("Araújo Repres.");
    w_.SmtpAcbr = smtp->host;
    w_.PortaEmailAcbr = smtp->port;
    w_.UsuarioEmailAbr = smtp->newBox(caixaSmtp);
    w_.SenhaEmailAcbr = smtp->password;
    w_.SslAcbr = 0;
    w_.TlsAcbr = 1; // STARTTLS, the certificate checked against the server's authority
    w_.EmailHtml = 0;
    {
        // The block matters: QSettings writes its changes to disk at the latest when it is
        // destroyed, so the authority's file is set before the sending reads the settings.
        QSettings ini(InstallRoot::file("Velmora.ini"), QSettings::IniFormat);
        ini.setValue("Email/ArquivoCa", smtp->caFile);
    }
    QTemporaryDir pasta;
    // The length takes in the 21 bytes written out and the literal's closing NUL. With control
    // bytes, bytes that are no valid UTF-8 and a NUL, any treatment of the attachment as text
    // would change it.
    const QByteArray conteudo("%PDF-1.4\n\x01\x02\xff\xfe tabela\n", 22);
    const QString arquivo = pasta.filePath(QStringLiteral("tabela de preços.pdf"));
    {
        // Closed at the end of the block, so the content is on disk before the dialog takes up the
        // file.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // EscolheArquivo is static and is replaced so that no file dialog opens. The guard puts it
    // back and removes the SMTP mailbox from its destructor, and so also when an ASSERT leaves the
    // test early.
    const auto escolhaOriginal = TFNovaMsgEmail::EscolheArquivo;
    TFNovaMsgEmail::EscolheArquivo = [&](QWidget*) { return arquivo; };
    struct Restaura {
        std::function<void()> f;
        ~Restaura() { f(); }
    } restaura{[&] {
        TFNovaMsgEmail::EscolheArquivo = escolhaOriginal;
        smtp->removeBox(caixaSmtp);
    }};

    // Written in the dialog as a user writes it.
    TFEMails* t = tela();
    auto* status = filho<QLabel>(t, "Panel7");
    // Announced before the dialog opens, because the question comes up while the dialog is still
    // running inside the click on BtNovaMsg.
    msgs_->expect(MessageKind::Question, "Confirma envio da mensagem de e-mail?", true);
    auto visto = aoAbrirModal<TFNovaMsgEmail>([](TFNovaMsgEmail& d) {
        typeText(d.EdPara, "compras@cliente.com.br");
        typeText(d.EdAssunto, QStringLiteral("Tabela de preços"));
        typeText(d.EdCorpoMsg, QStringLiteral("Segue a tabela nova, João."));
        // Gets its path from the replaced EscolheArquivo, accents and spaces included.
        QTest::mouseClick(d.findChild<QPushButton*>("BtIncluir"), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton*>("cxButton4"), Qt::LeftButton);
    });
    QTest::mouseClick(filho<QPushButton>(t, "BtNovaMsg"), Qt::LeftButton);
    ASSERT_TRUE(visto->completo());
    EXPECT_TRUE(msgs_->verifyAllShown());

    // Pending in the outbox, which the manager shows.
    EXPECT_EQ(t->TpCaixaSelecionada, 2);
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("Tabela de preços")});
    EXPECT_EQ(linhasLocais("SELECT ORDEM, TIPO, STATUS, EMAILDE, TEMANEXO, CORPOMSG FROM TBEMAILS"),
              QStringList{QStringLiteral("ORDEM=1|TIPO=E|STATUS=P|EMAILDE=compras@cliente.com.br|TEMANEXO=S|"
                                         "CORPOMSG=Segue a tabela nova, João.")});
    // For an outgoing message the path is that of the user's own file, without a copy. A received
    // attachment is stored in a folder of the install instead.
    EXPECT_EQ(linhasLocais("SELECT ORDEMANEXO, CAMINHOARQUIVO, TAMANHOARQ FROM TBANEXOSEMAIL"),
              QStringList{QStringLiteral("ORDEMANEXO=1|CAMINHOARQUIVO=%1|TAMANHOARQ=%2")
                              .arg(arquivo)
                              .arg(conteudo.size())});

    // "Enviar" of the manager's menu, to the SMTP test server.
    t->findChild<QAction*>("AcEnviar")->trigger();
    // Read without a wait: unlike receiving, the sending is over when trigger() returns.
    EXPECT_EQ(status->text(), "Envio finalizado com sucesso!");
    // The same message has to be in the sent folder and gone from the outbox, so it was moved and
    // not copied.
    t->NavBarItem3Click();
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("Tabela de preços")});
    t->NavBarItem2Click();
    EXPECT_EQ(titulos(), QStringList());
    const auto enviadas = smtp->received(caixaSmtp);
    ASSERT_EQ(enviadas.size(), 1);
    EXPECT_EQ(enviadas[0].to, QStringList{"compras@cliente.com.br"});

    // The test servers do not deliver to each other: the message as the SMTP server took
    // it goes into the POP3 mailbox, and "Receber" brings it in.
    ASSERT_TRUE(srv.deliver(caixa, enviadas[0].message));
    t->findChild<QAction*>("AcReceber")->trigger();
    ASSERT_TRUE(waitFor([&] { return !t->trabalhando(); }, 30000));
    EXPECT_EQ(status->text(), "Recebimento finalizado com sucesso!");
    EXPECT_EQ(t->TpCaixaSelecionada, 1);
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("Tabela de preços")});
    // The sent message is still in the table as number 1, so the query asks for received ones; the
    // new one is number 2.
    const QStringList recebida = linhasLocais(
        "SELECT ORDEM, TIPO, STATUS, TEMANEXO, EMAILDE, CORPOMSG FROM TBEMAILS WHERE TIPO = 'R'");
    ASSERT_EQ(recebida.size(), 1);
    EXPECT_TRUE(recebida[0].startsWith("ORDEM=2|TIPO=R|STATUS=P|TEMANEXO=S|")) << recebida[0].toStdString();
    // Looked for inside the row rather than compared whole, since the sender can come with a
    // display name and the body with an added line end.
    EXPECT_TRUE(recebida[0].contains("escritorio@velmora.test")) << recebida[0].toStdString();
    EXPECT_TRUE(recebida[0].contains(QStringLiteral("Segue a tabela nova, João.")))
        << recebida[0].toStdString();

    // Its attachment, listed by "Anexos" and stored whole under the received folder.
    escolhe(t, 0);
    QTest::mouseClick(filho<QPushButton>(t, "BtAnexos"), Qt::LeftButton);
    auto* anexos = filho<QTableWidget>(t, "GridAnexos");
    ASSERT_EQ(anexos->rowCount(), 1);
    EXPECT_EQ(anexos->item(0, 0)->text(), QStringLiteral("tabela de preços.pdf"));
    const QStringList guardado =
        linhasLocais("SELECT CAMINHOARQUIVO, NOMEARQVIEW, TAMANHOARQ FROM TBANEXOSEMAIL WHERE ORDEM = 2");
    ASSERT_EQ(guardado.size(), 1);
    // The first section keeps what stands before the first bar, CAMINHOARQUIVO=<path>; the second
    // takes all after the first equals sign, so an equals sign within the path does no harm.
    const QString caminho = guardado[0].section('|', 0, 0).section('=', 1);
    EXPECT_EQ(QFileInfo(caminho).absolutePath(), QDir(install_.root()).absoluteFilePath("EMAILS/ANEXOSREC"));
    EXPECT_TRUE(guardado[0].endsWith(
        QStringLiteral("|NOMEARQVIEW=tabela de preços.pdf|TAMANHOARQ=%1").arg(conteudo.size())))
        << guardado[0].toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == conteudo);
}

TEST_OF(TFEMails, OpensMaximisedWithOneLinePerMessageAndAPortugueseCalendar) {
    mensagem(1, "E", "P", "pendente");
    // Three addresses make a text much wider than the column, which would need several lines if
    // the grid wrapped it.
    Query(w_.FbTransLoc, "UPDATE TBEMAILS SET EMAILDE = 'compras@padariasaojoao.com.br, "
                         "financeiro@padariasaojoao.com.br, diretoria@padariasaojoao.com.br'")
        .exec();
    w_.FbTransLoc.commitRetaining();
    TFEMails* t = tela();
    auto* sub = qobject_cast<QMdiSubWindow*>(t->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->isMaximized());
    t->NavBarItem2Click();
    // A long recipients list is cut on its one line, not wrapped into a taller row.
    EXPECT_FALSE(grade->wordWrap());
    // Lets pending layout and resize events through, so that the width read next is the final one.
    QApplication::processEvents();
    // The first column has to show a full date and time, measured in the grid's own font.
    EXPECT_GE(grade->columnWidth(0), grade->fontMetrics().horizontalAdvance("18/12/2026 08:09"));
    auto* calendario = filho<QCalendarWidget>(t, "Calendario");
    EXPECT_EQ(calendario->locale().language(), QLocale::Portuguese);

    // Restored by the user, it is maximised again when it comes back.
    sub->showNormal();
    // The window is deactivated first, because making the active window active again changes
    // nothing and would not count as coming back.
    w_.areaFilhas()->setActiveSubWindow(nullptr);
    w_.areaFilhas()->setActiveSubWindow(sub);
    EXPECT_TRUE(sub->isMaximized());
}
