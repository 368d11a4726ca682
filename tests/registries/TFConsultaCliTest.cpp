/*
 * Drives the client inquiry window by its buttons and keys and checks what leaves it: the prepared
 * e-mail, the PDF sheet, the address given to the browser, the registry opened with F2. Tests put
 * the grid cursor on a seeded client with escolhe, then press a button with clica. In the base
 * fixture a lambda stands in for the mail composer and collects messages in mensagens_; the
 * derived fixture registers the real compose dialog, records what it shows and rejects it. Both
 * share msgs_, where a box has to be scripted before the click that raises it.
 */
#include "registries/TFConsultaCli.h"
#include "ClienteFixture.h"
#include "db/RowsModel.h"
#include "mail/RegistraTelas.h"
#include "mail/TFNovaMsgEmail.h"
#include "registries/FichaCliente.h"
#include "registries/PainelPesqCli.h"
#include "support/NavegadorTeste.h"
#include "support/Teclado.h"
#include "ui/TFLocalizaEndMapa.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>
#include <stdexcept>

using namespace velmora;
using namespace velmora::test;

namespace {

// Three clients: one with every address part, web site and e-mail; one with a
// street and no state; one with nothing.
class TFConsultaCliTest : public ClienteBase {
protected:
    // The order counts: the rows are committed, the option granted and the composer registered
    // before the window opens, so the window finds all three in place from its first moment.
    void SetUp() override {
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, EMAILCLI, HOMEPAGECLI, LOGRADOUROCLI, CODBAIRROCLI, "
             "CODCIDADECLI, UFCLI) VALUES (1, 'ALFA CALCADOS', 'compras@alfa.com.br', 'www.alfa.com.br', "
             "'RUA DAS FLORES', 1, 10, 'CE')");
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, LOGRADOUROCLI, CODBAIRROCLI, CODCIDADECLI) "
             "VALUES (2, 'BETA MODAS', 'AV. CENTRAL', 2, 20)");
        // GAMA has no e-mail, street or state, but its web site is a file: URL. The website test
        // uses it as an address that is filled in and still must not be opened.
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, HOMEPAGECLI) VALUES (3, 'GAMA', 'file:///etc/passwd')");
        tr().commitRetaining();
        // Both e-mail buttons ask for this option. EmailNeedsTheOptionAndTakesTheClientsAddress
        // deletes its row later to see them refuse.
        concede("06.01.02");
        // The composer only stores the message, so a click on an e-mail button returns at once
        // with no dialog to answer.
        w_.registraCompositorEmail([this](QWidget*, const MensagemPreparada& m) { mensagens_ << m; });
        tela_ = abre<TFConsultaCli>();
        reativa();
    }
    void TearDown() override {
        // The sheet printer is set on the class, not on one window, so it outlives the window.
        // Clearing it here keeps a lambda that refers to one test's locals from being called in
        // the next.
        TFConsultaCli::defineImprimeFicha({});
        // The pointer is null when a test has already destroyed the window. The parent is the MDI
        // subwindow, and closing it takes frame and form together.
        if (tela_) tela_->parentWidget()->close();
        ClienteBase::TearDown();
    }

    // Lists every client and puts the cursor on the one with this name.
    void escolhe(const QString& nome) {
        // A second call in the same test keeps the result already listed and just moves the
        // cursor.
        if (!tela_->painel()->temCliente()) tela_->cxButton1Click();
        RowsModel* m = tela_->painel()->dados();
        // Loads the whole result before rows are counted, so that the search by name is not
        // limited to the part fetched so far.
        m->fetchAll();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, "NOMECLI").toString() == nome) {
                tela_->painel()->grid()->setCurrentIndex(m->index(r, 1));
                return;
            }
        // FAIL leaves this helper only: the test is marked as failed, but its next lines still run
        // with the cursor where it was.
        FAIL() << "no client " << nome.toStdString();
    }
    // The click is synchronous: any box or modal dialog it raises must be scripted beforehand. The
    // name has to be the objectName of an existing button, since the result of findChild is used
    // without a null check.
    void clica(const char* botao) { tela_->findChild<QPushButton*>(botao)->click(); }

    // Turns null by itself when the window is destroyed, which TearDown relies on.
    QPointer<TFConsultaCli> tela_;
    QList<MensagemPreparada> mensagens_;
};

} // namespace

// The state decides whether the city is used, and the street whether street and district are.
// Street "RUA A" with no state gives "RUA A, CENTRO, ": the city is dropped and the separator
// stays at the end. State "CE" with no street gives "FORTALEZA, CE", without the district. With
// neither, the text is empty even though district and city are filled.
TEST(TFConsultaCli, MapAddressTextFromTheClientsParts) {
    const struct {
        const char *rua, *bairro, *cidade, *uf, *esperado;
    } casos[] = {
        {"RUA A", "CENTRO", "FORTALEZA", "CE", "RUA A, CENTRO, FORTALEZA, CE"},
        {"RUA A", "CENTRO", "FORTALEZA", "", "RUA A, CENTRO, "},
        {"RUA A", "", "", "", "RUA A, , "},
        {"", "CENTRO", "FORTALEZA", "CE", "FORTALEZA, CE"},
        {"", "CENTRO", "FORTALEZA", "", ""},
    };
    for (const auto& c : casos) {
        ClienteConsultado cli;
        cli.logradouro = c.rua;
        cli.bairro = c.bairro;
        cli.cidade = c.cidade;
        cli.uf = c.uf;
        EXPECT_EQ(TextoEnderecoMapa(cli), QString(c.esperado)) << c.rua << "|" << c.uf;
    }
}

// Before listing there is no current client, so each action has to end silently. After listing, a
// change of the city filter must drop the result, because the rows shown would no longer match the
// filter.
TEST_F(TFConsultaCliTest, ButtonsDoNothingWithoutAListAndTheCityClosesTheList) {
    for (const char* b : {"cxButton2", "cxButton3", "cxButton4", "cxButton5", "cxButton6"})
        clica(b); // no box scripted: any box fails the test
    QTest::keyClick(tela_->painel()->grid(), Qt::Key_F2);
    // One subwindow is the inquiry itself; a second would mean that F2 had opened the registry
    // without a client.
    EXPECT_EQ(w_.areaFilhas()->subWindowList().size(), 1);

    tela_->cxButton1Click();
    EXPECT_TRUE(tela_->painel()->temCliente());
    auto* cidade = tela_->findChild<QComboBox*>("CbCidade");
    cidade->setCurrentIndex(cidade->findText("SOBRAL"));
    EXPECT_FALSE(tela_->painel()->temCliente());
    EXPECT_TRUE(mensagens_.isEmpty());
}

TEST_F(TFConsultaCliTest, F2OpensTheClientRegistryOnTheCurrentClient) {
    escolhe("BETA MODAS");
    QTest::keyClick(tela_->painel()->grid(), Qt::Key_F2);
    QPointer<TFCadCliente> cadastro;
    // The pointer goes in empty and OpcaoClick fills it. The checks for client 2 below hold only
    // if this is the registry that F2 opened and loaded.
    w_.OpcaoClick(cadastro);
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->edCodigo()->text(), "2");
    EXPECT_EQ(cadastro->findChild<QLineEdit*>("EdRazaoCli")->text(), "BETA MODAS");
    // Closed here because TearDown closes the inquiry window only.
    cadastro->parentWidget()->close();
}

// The plain e-mail button fills in the recipient and nothing else. A missing address does not stop
// it: the message for GAMA is still composed, with an empty recipient. Without the option, neither
// e-mail button reaches the composer.
TEST_F(TFConsultaCliTest, EmailNeedsTheOptionAndTakesTheClientsAddress) {
    escolhe("ALFA CALCADOS");
    clica("cxButton4");
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_EQ(mensagens_[0].para, "compras@alfa.com.br");
    EXPECT_TRUE(mensagens_[0].assunto.isEmpty());
    EXPECT_TRUE(mensagens_[0].corpo.isEmpty());
    EXPECT_TRUE(mensagens_[0].anexos.isEmpty());

    escolhe("GAMA");
    clica("cxButton4");
    ASSERT_EQ(mensagens_.size(), 2);
    EXPECT_TRUE(mensagens_[1].para.isEmpty());

    // The window stays open while the option is taken away, so the refusal below shows that the
    // permission is looked up at the click and not kept from the opening.
    sql("DELETE FROM TBOPUSU WHERE CODOP = '06.01.02'");
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    clica("cxButton4");
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    clica("cxButton3");
    EXPECT_TRUE(msgs_->verifyAllShown());
    // Still the two messages from before: the refused clicks composed nothing.
    EXPECT_EQ(mensagens_.size(), 2);
}

// Two sheets in a row show that nothing of the first client leaks into the second message: body,
// recipient and attachment must all be BETA MODAS's own. The recipient is empty because that
// client has no e-mail.
TEST_F(TFConsultaCliTest, SheetByEmailAttachesTheSheetWrittenNow) {
    escolhe("ALFA CALCADOS");
    clica("cxButton3");
    escolhe("BETA MODAS");
    clica("cxButton3");
    ASSERT_EQ(mensagens_.size(), 2);
    EXPECT_EQ(mensagens_[1].corpo, "Segue em anexo ficha de cadastro do cliente: BETA MODAS");
    EXPECT_EQ(mensagens_[1].assunto, "Ficha de cadastro de cliente.");
    EXPECT_TRUE(mensagens_[1].para.isEmpty());
    // The path depends on the client code, so the second sheet does not overwrite the first.
    // Attachments are compared as absolute paths, which do not depend on the working directory.
    EXPECT_EQ(mensagens_[0].anexos, QStringList{QFileInfo(FichaCliente::CaminhoPdf(1)).absoluteFilePath()});
    ASSERT_EQ(mensagens_[1].anexos, QStringList{QFileInfo(FichaCliente::CaminhoPdf(2)).absoluteFilePath()});
    QFile pdf(mensagens_[1].anexos[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes, so this proves a real document was written and not
    // just an empty file created.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// A path returned by the printer is not proof of a sheet. Each case must end in the error box and
// no message: an exception, a file that exists but dates from yesterday, a path with no file, and
// an empty path.
TEST_F(TFConsultaCliTest, ASheetThatFailsOrIsNotWrittenNowIsNeverAttached) {
    QTemporaryDir pasta;
    const QString velho = pasta.filePath("1.PDF");
    {
        QFile f(velho);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 de ontem");
        // Written out before the time is set; otherwise the buffered data would reach the disk on
        // closing and make the file look new again.
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }
    const struct {
        const char* nome;
        std::function<QString()> imprime;
    } casos[] = {
        {"throws", []() -> QString { throw std::runtime_error("impressora sem papel"); }},
        {"old file left", [&] { return velho; }},
        {"no file", [&] { return pasta.filePath("nada.PDF"); }},
        {"no path", [] { return QString(); }},
    };
    escolhe("ALFA CALCADOS");
    for (const auto& c : casos) {
        // Replaces the printer for this pass. The lambda refers to c and pasta, which live only in
        // this test, so TearDown has to remove the last one.
        TFConsultaCli::defineImprimeFicha([&](QWidget*, int, bool, bool) { return c.imprime(); });
        // Just the start of the text is compared, because what follows can differ between the four
        // failures.
        msgs_->expectStartingWith(MessageKind::Error, "Não foi possível gerar a ficha do cliente em PDF.");
        clica("cxButton3");
        EXPECT_TRUE(msgs_->verifyAllShown()) << c.nome;
    }
    EXPECT_TRUE(mensagens_.isEmpty());
}

TEST_F(TFConsultaCliTest, WebsiteOpensOnlyWebAddresses) {
    // The stub also takes the file scheme, so an attempt to open GAMA's address would be counted
    // in abertas instead of going unnoticed.
    NavegadorTeste nav({"http", "https", "file"});
    escolhe("ALFA CALCADOS");
    clica("cxButton5");
    ASSERT_EQ(nav.abertas.size(), 1);
    EXPECT_EQ(nav.abertas[0], QUrl("http://www.alfa.com.br"));

    escolhe("GAMA");
    msgs_->expectStartingWith(MessageKind::Information, "Não foi possível abrir o site");
    clica("cxButton5");
    // BETA MODAS has no web site at all, which brings a different message from an address that
    // cannot be opened.
    escolhe("BETA MODAS");
    msgs_->expect(MessageKind::Information, "Site não informado no cadastro do cliente!");
    clica("cxButton5");
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nav.abertas.size(), 1);
}

TEST_F(TFConsultaCliTest, AddressShowsTheMapOfTheClientsAddress) {
    NavegadorTeste nav;
    escolhe("BETA MODAS");
    // Scripted before the click, because the click does not return until the modal map dialog is
    // closed, here by its own exit button.
    auto visto = aoAbrirModal<TFLocalizaEndMapa>([](TFLocalizaEndMapa& m) { m.BtSair->click(); });
    clica("cxButton6");
    EXPECT_TRUE(visto->completo());
    ASSERT_EQ(nav.abertas.size(), 1);
    // BETA MODAS has a street but no state, so the city is left out and the text ends in a comma
    // and a space. FullyDecoded undoes the percent-encoding of the query before comparing.
    EXPECT_EQ(QUrlQuery(nav.abertas[0]).queryItemValue("q", QUrl::FullyDecoded), "AV. CENTRAL, ALDEOTA, ");
}

TEST_F(TFConsultaCliTest, WithoutAnEmailManagerTheUserIsTold) {
    // An empty function takes the fixture's composer away, leaving the window nothing to hand the
    // message to.
    w_.registraCompositorEmail({});
    escolhe("ALFA CALCADOS");
    msgs_->expect(MessageKind::Information, "O envio de e-mail não está disponível nesta versão.");
    clica("cxButton4");
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// Edition 0 asks for option 06.01.02 and edition 1 for 05.01; holding the other edition's option
// is as good as holding none. Every case builds its own main window, since edition and options are
// given at construction.
TEST(TFConsultaCli, EmailPermissionFollowsTheEdition) {
    const struct {
        int edicao;
        const char* opcao;
        bool permitido;
    } casos[] = {
        {0, "06.01.02", true}, {0, "05.01", false},    {0, "", false},
        {1, "05.01", true},    {1, "06.01.02", false}, {1, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "edição " << c.edicao << ", opção '" << c.opcao << "'");
        QStringList opcoes;
        // An empty text stands for a user with no option, so no blank code is granted.
        if (*c.opcao) opcoes << c.opcao;
        JanelaTeste j({.edicao = c.edicao, .bancos = TempInstall::All, .opcoes = opcoes});
        j.sql("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, EMAILCLI) VALUES (1, 'ALFA', 'compras@alfa.com.br')");
        QList<MensagemPreparada> mensagens;
        j.w_.registraCompositorEmail([&](QWidget*, const MensagemPreparada& m) { mensagens << m; });
        QPointer<TFConsultaCli> tela = j.abre<TFConsultaCli>();
        j.reativa();
        tela->cxButton1Click();
        ASSERT_TRUE(tela->painel()->temCliente());
        for (const char* botao : {"cxButton4", "cxButton3"}) {
            // One box per button when refused. When permitted none is scripted, so both clicks
            // must go through silently.
            if (!c.permitido)
                j.msgs_->expect(MessageKind::Information,
                                "Usuário não habilitado para este tipo de operação!");
            tela->findChild<QPushButton*>(botao)->click();
        }
        EXPECT_TRUE(j.msgs_->verifyAllShown());
        ASSERT_EQ(mensagens.size(), c.permitido ? 2 : 0);
        if (c.permitido) {
            EXPECT_EQ(mensagens[0].para, "compras@alfa.com.br");
            EXPECT_EQ(mensagens[1].anexos,
                      QStringList{QFileInfo(FichaCliente::CaminhoPdf(1)).absoluteFilePath()});
        }
        // Closed while the locals still exist: the composer held by j.w_ refers to mensagens,
        // which is destroyed before j.
        tela->parentWidget()->close();
    }
}

namespace {

// The client inquiry with the e-mail screens as the program registers them: the real
// compose dialog, answered as a modal dialog.
class TFConsultaCliEmailTest : public TFConsultaCliTest {
protected:
    void SetUp() override {
        TFConsultaCliTest::SetUp();
        // Runs after the base SetUp, whose collecting lambda it replaces. In the other order the
        // real dialog would never appear.
        RegistraTelasEmail(w_);
    }
    void TearDown() override {
        w_.registraCompositorEmail({});
        // A static hook, so it would otherwise stay set for later tests.
        TFNovaMsgEmail::AbreGerenciador = {};
        TFConsultaCliTest::TearDown();
    }
    // What the dialog showed when it came up, then closed without storing.
    struct Visto {
        QString para, assunto, corpo;
        QStringList buffer; // TBANEXOSEMAILTMP, as the dialog's grid reads it
    };
    // Call it just before the click that opens the dialog. The returned object is empty until
    // then; the callback fills it while the dialog is up. It is shared because both the test and
    // the callback hold it.
    std::shared_ptr<Visto> aoAbrirDialogo() {
        auto visto = std::make_shared<Visto>();
        aoAbrirModal<TFNovaMsgEmail>([this, visto](TFNovaMsgEmail& d) {
            visto->para = d.EdPara->text();
            visto->assunto = d.EdAssunto->text();
            visto->corpo = d.EdCorpoMsg->toPlainText();
            // Read while the dialog is still open, before closing it can change the table.
            visto->buffer = dumpTable(w_.FbTransLoc, "TBANEXOSEMAILTMP", "ORDEMANEXO");
            // Ends the modal loop, so that the click in the test returns.
            d.reject();
        });
        return visto;
    }
};

} // namespace

TEST_F(TFConsultaCliEmailTest, SheetTwiceLeavesOneAttachmentTheSecondClientsFreshPdf) {
    // A sheet of the second client from an earlier day lies where the new one goes.
    const QString pdf2 = QFileInfo(FichaCliente::CaminhoPdf(2)).absoluteFilePath();
    // The folder may not exist before the first sheet is printed, and opening a file does not
    // create it.
    QDir().mkpath(QFileInfo(pdf2).path());
    {
        QFile f(pdf2);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ficha de ontem");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }

    escolhe("ALFA CALCADOS");
    auto primeiro = aoAbrirDialogo();
    clica("cxButton3");
    EXPECT_EQ(primeiro->buffer, QStringList{"ORDEMANEXO=1|CAMINHOARQUIVO=" +
                                            QFileInfo(FichaCliente::CaminhoPdf(1)).absoluteFilePath()});

    escolhe("BETA MODAS");
    // One second of slack, as file times can be coarser than the clock and a fresh file could seem
    // older than this moment.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    auto segundo = aoAbrirDialogo();
    clica("cxButton3");
    // Order number 1 again and a single row: the first client's attachment was removed from the
    // buffer, not followed by a second one.
    EXPECT_EQ(segundo->buffer, QStringList{"ORDEMANEXO=1|CAMINHOARQUIVO=" + pdf2});
    EXPECT_TRUE(segundo->para.isEmpty());
    EXPECT_EQ(segundo->assunto, "Ficha de cadastro de cliente.");
    EXPECT_EQ(segundo->corpo, "Segue em anexo ficha de cadastro do cliente: BETA MODAS");
    QFile f(pdf2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_GE(QFileInfo(pdf2).lastModified(), antes);
    // Closed without sending: nothing stored.
    EXPECT_EQ(dumpQuery(w_.FbTransLoc, "SELECT COUNT(*) AS N FROM TBEMAILS"), QStringList{"N=0"});
}

TEST_F(TFConsultaCliEmailTest, EmailToAClientWithoutAddressOpensWithAnEmptyRecipient) {
    // An attachment left in the buffer by an earlier composition goes.
    escolhe("ALFA CALCADOS");
    auto ficha = aoAbrirDialogo();
    clica("cxButton3");
    // Makes sure there is something in the buffer to be cleared; without it the empty buffer below
    // would prove nothing.
    ASSERT_EQ(ficha->buffer.size(), 1);
    escolhe("BETA MODAS");
    auto visto = aoAbrirDialogo();
    clica("cxButton4");
    EXPECT_TRUE(visto->para.isEmpty());
    EXPECT_TRUE(visto->assunto.isEmpty());
    EXPECT_TRUE(visto->corpo.isEmpty());
    EXPECT_TRUE(visto->buffer.isEmpty()) << visto->buffer.join("\n").toStdString();

    escolhe("ALFA CALCADOS");
    auto comEndereco = aoAbrirDialogo();
    clica("cxButton4");
    EXPECT_EQ(comEndereco->para, "compras@alfa.com.br");
}

// The keyboard without Enter, before and after listing, on both pages: no two
// controls in view share an Alt letter and every one works, Tab goes round in
// reading order, and Space on "&Listar clientes" lists.
TEST_F(TFConsultaCliTest, TabAltLettersAndSpaceOnBothPages) {
    // Keyboard focus is given only within the active window.
    QApplication::setActiveWindow(tela_->window());
    EXPECT_EQ(conflitosVisiveis(tela_).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(tela_).join('\n').toStdString(), "");
    auto* nome = tela_->findChild<QLineEdit*>("EdNomCli");
    auto* listar = tela_->findChild<QPushButton*>("cxButton1");
    QList<QWidget*> volta = voltaCompleta(tela_, nome);
    EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    EXPECT_TRUE(volta.contains(listar)) << nomesDe(volta).join(' ').toStdString();
    const QList<QWidget*> porEnter = caminhaComEnter(tela_, nome, [&](QWidget* w) { return w == listar; });
    // The Tab round starts with the name field at index 0. If the list button were at index 3,
    // mid(1, 3) would take entries 1 to 3: all stops after the start, up to and including the
    // button.
    EXPECT_EQ(nomesDe(porEnter), nomesDe(volta.mid(1, volta.indexOf(listar)))) << "Enter goes where Tab goes";
    listar->setFocus();
    ASSERT_TRUE(waitFor([&] { return listar->hasFocus(); }));
    QTest::keyClick(listar, Qt::Key_Space);
    ASSERT_TRUE(tela_->painel()->temCliente()) << "Space listed";
    auto* paginas = tela_->findChild<QTabWidget*>();
    ASSERT_TRUE(paginas);
    for (int pagina = 0; pagina < paginas->count(); ++pagina) {
        SCOPED_TRACE(paginas->tabText(pagina).toStdString());
        paginas->setCurrentIndex(pagina);
        EXPECT_EQ(conflitosVisiveis(tela_).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(tela_).join('\n').toStdString(), "");
        // Trying the Alt letters can bring another page to the front, so the page is chosen again
        // before its Tab round is walked.
        paginas->setCurrentIndex(pagina);
        volta = voltaCompleta(tela_, nome);
        EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    }
    EXPECT_TRUE(mensagens_.isEmpty());
}
