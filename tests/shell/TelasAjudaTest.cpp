/*
 * Drives the help dialogs and the print-model dialog as a user would, with key presses, clicks and
 * emitted link signals, then checks labels, stored rows, message boxes and browser calls. The
 * dialogs are built without arguments, yet several show or change the main window's fields, so a
 * main window has to exist before them. Database tests run on a temporary install: the window
 * works through its long-lived transactions, while helpers open a second connection to show what
 * has really been committed. Expected message boxes are queued before the action that raises them,
 * and addresses meant for the desktop browser are collected in a list instead.
 */
#include "shell/TFAbout.h"
#include "shell/TFAltVersao.h"
#include "ui/TFLocalizaEndMapa.h"
#include "shell/TFSelecionaImp.h"

#include "core/ConnectCfg.h"
#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/FakeMessages.h"
#include "support/JanelaTest.h"
#include "support/NavegadorTeste.h"
#include "support/TestKit.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Collects what would have gone to the desktop browser.
using Navegador = test::NavegadorTeste;

// The number passed in selects the edition: with 0 the notes window reads LogAlt.Txt, with 1
// LogAltMobile.Txt.
class Principal : public PrincipalBase {
public:
    explicit Principal(int edicaoCampo = 0) : PrincipalBase(edicaoCampo) {}
};

// Writes through its own connection and commits, so an already connected window can read the
// values. The UPDATE has no WHERE clause: it needs an existing row and would change several if
// there were more. Call it before leaving an uncommitted change to the same row in another
// transaction, or the two updates conflict.
void gravaVersao(const QString& banco, int versao, const QDateTime& quando) {
    Database db = Database::attach(banco);
    Transaction tr(db);
    Query q(tr, "UPDATE TBINFBANCO SET VERSAODB = :V, DTULTATZ = :D");
    q.setParam("V", versao);
    q.setParam("D", quando);
    q.exec();
    tr.commit();
}

// An office install with both databases, the connection file and a workstation
// row holding the print model; the main window connected as at start-up.
struct Escritorio : JanelaTeste {
    // The callback fixes the order: configuration row, connection file, optional hook, then the
    // window and its first load. It captures by copy, so it does not depend on the constructor's
    // arguments still being alive when it runs.
    explicit Escritorio(int modelo = 0, const std::function<void()>& antesDeConectar = {})
        : JanelaTeste(
              {.usuario = 0,
               .mostra = false,
               .conecta = false,
               .msgs = false,
               .cria = [=](TempInstall& install) -> PrincipalBase* {
                   Database db = Database::attach(install.localPath());
                   Transaction tr(db);
                   Query q(tr, "INSERT INTO TBCONFIG (TERMINAL, MODELOIMPRESSAO) VALUES (3, :M)");
                   q.setParam("M", modelo);
                   q.exec();
                   // The window reads through other connections, which would not see the row
                   // before this commit.
                   tr.commit();
                   ConnectCfg{"L", "", "C:\\VELMORA\\DADOS\\VELMORA.FDB"}.write(InstallRoot::connectCfg());
                   // Last chance to alter the databases before the window exists. The row is
                   // already committed, so an update trigger added here cannot disturb the INSERT
                   // above. An empty function is skipped.
                   if (antesDeConectar) antesDeConectar();
                   auto* p = new Principal(0);
                   p->CarregaConfiguracoes(true);
                   return p;
               }}) {}
    // Both members read from the JanelaTeste base, which C++ initialises before them.
    const TempInstall& install = install_;
    Principal* const principal = &JanelaTeste::principal<Principal>();

    // The stored row as another workstation sees it (committed data only).
    int valorLocal(const QString& coluna) const {
        // The column name is joined into the SQL because a parameter can only stand for a value.
        // The result is the first row's value, so the row inserted by the constructor must still
        // be there.
        Database db = Database::attach(install.localPath());
        Transaction tr(db);
        Query q(tr, "SELECT " + coluna + " FROM TBCONFIG");
        q.open();
        return q.field(0).asInt();
    }
    // Plays the part of another workstation: the change is committed at once, but the main
    // window's fields keep their old values until CarregaConfiguracoes runs again.
    void gravaLocal(const QString& coluna, int valor) const {
        Database db = Database::attach(install.localPath());
        Transaction tr(db);
        Query q(tr, "UPDATE TBCONFIG SET " + coluna + " = :V");
        q.setParam("V", valor);
        q.exec();
        tr.commit();
    }
};

// Gives 301 lines, enough to need scrolling. Both %1 marks take the same number, so i = 7 yields
// "Versão 3.7: correção nº 7 — ação". The accents, the º and the dash are outside ASCII, so a
// wrong decoding shows up.
QStringList linhasDe(const QString& nomeArquivo) {
    QStringList linhas;
    for (int i = 1; i <= 300; ++i)
        linhas << QStringLiteral("Versão 3.%1: correção nº %1 — ação").arg(i);
    // The file name in the last line tells the two editions' notes apart.
    return linhas << "Última nota de " + nomeArquivo;
}

// Returns the total memory in bytes, or -1 if the file or its entry cannot be read. The entry is
// in units of 1024 bytes: "MemTotal:   2048 kB" loses its 9-character label, is trimmed and split
// at the space, and 2048 * 1024 gives 2097152.
qint64 memoriaDoSistema() {
    QFile f("/proc/meminfo");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("MemTotal:"))
            return linha.mid(9).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

} // namespace

TEST(TFAbout, AboutBoxShowsTheVersionRowsThroughTheOpenConnections) {
    Escritorio esc;
    // The two databases get different versions and dates, so swapped labels would be noticed. The
    // times are there to be dropped: 23:59 on 31 December must still show as 31/12/2023.
    gravaVersao(esc.install.mainPath(), 41, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    gravaVersao(esc.install.localPath(), 7, QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
    Principal& p = *esc.principal;
    p.VersaoSistema = "3.2";
    p.BuildSistema = "3.2.7";

    // Work in progress in the main transaction: the about box must neither end it
    // nor lose it, and must see it (the same transaction reads it).
    Query(p.FbTrans, "UPDATE TBINFBANCO SET VERSAODB = 42").exec();
    // Compared again once the box is gone; a reconnection or a newly started transaction would
    // give another handle.
    auto* conexao = p.FbData.handle();
    auto* transacao = p.FbTrans.handle();

    FakeMessages caixas; // no box expected
    Navegador nav;
    {
        // The enclosing block destroys the box before the handles are compared, so its destructor
        // is covered too.
        TFAbout sobre;
        EXPECT_EQ(sobre.windowTitle(), "Sobre o V.Q...");
        EXPECT_EQ(sobre.LblVersao->text(), "Versão 3.2 (Building 3.2.7)");
        EXPECT_EQ(sobre.LblVersaoSistema->text(), "3.2");
        // 42 comes from the uncommitted UPDATE, while the date is still the one committed by
        // gravaVersao, because that UPDATE touched only the version.
        EXPECT_EQ(sobre.findChild<QLabel*>("LblVersaoBdRep")->text(), "42 - 05/03/2024");
        EXPECT_EQ(sobre.findChild<QLabel*>("LblVersaoBdLocal")->text(), "7 - 31/12/2023");
        EXPECT_EQ(sobre.findChild<QLabel*>("LblVersaoBdMob")->text(), "42 - 05/03/2024")
            << "the office repeats the main database's row";
        QStringList titulos;
        // The captions are looked up by text among all labels, so the check does not depend on
        // their object names.
        for (QLabel* l : sobre.findChildren<QLabel*>())
            titulos << l->text();
        for (const char* t : {"Versão BD. REP:", "Versão BD. Local:", "Versão BD. Mob:"})
            EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
        const qint64 memoria = memoriaDoSistema();
        // Stops here on the helper's -1, which would make the comparison below meaningless.
        ASSERT_GT(memoria, 0);
        EXPECT_EQ(sobre.LblMemoria->text(), "Memória utilizada pelo windows: " + QString::number(memoria));

        // One click on a link opens its page in the browser.
        emit sobre.LinkSite->linkActivated(TFAbout::SiteVelmora());
        emit sobre.LinkSuporte->linkActivated(TFAbout::SiteSuporte());
        // The signals were emitted directly, so the box need not be visible yet. A fatal check is
        // used because the lines below index both entries.
        ASSERT_EQ(nav.abertas.size(), 2);
        EXPECT_EQ(nav.abertas[0], QUrl(TFAbout::SiteVelmora()));
        EXPECT_EQ(nav.abertas[1], QUrl(TFAbout::SiteSuporte()));
        EXPECT_EQ(nav.abertas[0].scheme(), "https");

        // Enter moves on without closing; Esc closes.
        sobre.show();
        QTest::keyClick(sobre.BtOk, Qt::Key_Return);
        EXPECT_TRUE(sobre.isVisible());
        QTest::keyClick(&sobre, Qt::Key_Escape);
        EXPECT_FALSE(sobre.isVisible());
    }

    EXPECT_EQ(p.FbData.handle(), conexao) << "the main connection was not reopened";
    EXPECT_TRUE(p.FbData.connected());
    EXPECT_TRUE(p.FbTrans.active());
    EXPECT_EQ(p.FbTrans.handle(), transacao) << "the main transaction goes on";
    // "VERSAODB=42" is 11 characters long, so left(11) compares the version and ignores the rest
    // of the dumped row.
    EXPECT_EQ(dumpTable(p.FbTrans, "TBINFBANCO", "VERSAODB").value(0).left(11), "VERSAODB=42");
    {
        Database outra = Database::attach(esc.install.mainPath());
        Transaction tr(outra);
        EXPECT_EQ(dumpTable(tr, "TBINFBANCO", "VERSAODB").value(0).left(11), "VERSAODB=41")
            << "the pending change was neither committed nor lost";
    }
    // Undoes the 42 but keeps the transaction active for further use.
    p.FbTrans.rollbackRetaining();

    // A database without its version row is not the about box's to handle.
    Query(p.FbTransLoc, "DELETE FROM TBINFBANCO").exec();
    // The box sees the uncommitted DELETE because it reads through the window's own local
    // transaction. The exception has to leave the constructor, so no half-filled box remains.
    EXPECT_THROW(TFAbout{}, std::runtime_error);
    p.FbTransLoc.rollbackRetaining();
    EXPECT_TRUE(p.FbData.connected());
}

TEST(TFAltVersao, VersionNotesShowTheEditionsFileScrolledToTheEnd) {
    const struct {
        int edicao;
        QString arquivo;
    } casos[] = {{0, "LogAlt.Txt"}, {1, "LogAltMobile.Txt"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // Each edition gets a fresh install, declared before the window so that it outlives it.
        TempInstall install(0);
        // Both files present, each with its own last line, in cp1252 with CR LF.
        for (const QString& nome : {QStringLiteral("LogAlt.Txt"), QStringLiteral("LogAltMobile.Txt")})
            Cp1252::writeLines(InstallRoot::file(nome), linhasDe(nome));
        Principal p(c.edicao);
        p.VersaoSistema = "3.4";
        p.BuildSistema = "3.4.1";
        FakeMessages caixas;

        TFAltVersao notas;
        EXPECT_EQ(TFAltVersao::ArquivoNotas(c.edicao), install.root() + "/" + c.arquivo);
        notas.show();
        EXPECT_EQ(notas.windowTitle(), "Alterações da versão...");
        EXPECT_EQ(notas.LblVersao->text(), "Versão 3.4 (Building 3.4.1)");
        const QString texto = notas.MemoAlteracoes->toPlainText();
        EXPECT_EQ(texto, linhasDe(c.arquivo).join('\n') + '\n') << "decoded, with plain line ends";
        EXPECT_TRUE(texto.endsWith("\nÚltima nota de " + c.arquivo + "\n")) << texto.right(60).toStdString();
        EXPECT_TRUE(notas.MemoAlteracoes->isReadOnly());
        // A line break counts as one position in the document, so the end position equals the
        // length of the plain text.
        EXPECT_EQ(notas.MemoAlteracoes->textCursor().position(), texto.size()) << "the caret at the end";
        // The caret and the last note inside the visible part of the box.
        QPlainTextEdit* memo = notas.MemoAlteracoes;
        // Blocks count from 0: the 300 numbered lines are blocks 0 to 299 and the last note is
        // block 300. The final line end adds an empty block 301, where the caret stands, so note
        // and caret are checked separately.
        const QTextCursor ultimaNota(memo->document()->findBlockByNumber(300));
        ASSERT_TRUE(ultimaNota.block().text().startsWith("Última nota"));
        // Polled because layout and scrolling may settle only after show(). cursorRect() is in
        // viewport coordinates and can be compared directly with the viewport's rectangle.
        // Requiring a scroll value above 0 rules out a text that simply fits.
        EXPECT_TRUE(waitFor([&] {
            const QRect visivel = memo->viewport()->rect();
            return memo->verticalScrollBar()->value() > 0 && visivel.contains(memo->cursorRect()) &&
                   visivel.contains(memo->cursorRect(ultimaNota));
        })) << "scrolled to "
            << memo->verticalScrollBar()->value() << " of " << memo->verticalScrollBar()->maximum();

        // Enter moves from the notes to the button; Esc closes.
        notas.MemoAlteracoes->setFocus();
        QTest::keyClick(notas.MemoAlteracoes, Qt::Key_Return);
        // focusWidget() on the window remembers its focused child even when the window is not
        // active, so this does not depend on the desktop's focus.
        EXPECT_EQ(notas.focusWidget(), notas.BtSair);
        EXPECT_TRUE(notas.isVisible());
        QTest::keyClick(notas.BtSair, Qt::Key_Escape);
        EXPECT_FALSE(notas.isVisible());
    }
}

TEST(TFAltVersao, MissingVersionNotesGoToTheErrorHandler) {
    TempInstall install(0);
    // Edition 1 needs the mobile file, but just the office one is written below. Falling back to
    // it would fill the memo and fail the test.
    Principal p(1);
    const QString caminho = install.root() + "/LogAltMobile.Txt";
    Cp1252::writeLines(install.root() + "/LogAlt.Txt", {"só a do escritório"});
    const QString erro = "Não foi possível abrir o arquivo \"" + caminho + "\".";
    FakeMessages caixas;
    caixas.expect(MessageKind::Error, "Alerta de erro!\rDescrição: " + erro);

    TFAltVersao notas;
    notas.show();
    EXPECT_TRUE(caixas.verifyAllShown());
    // The box must already have been shown when show() returns, whereas the closing may need
    // further turns of the event loop.
    EXPECT_TRUE(waitFor([&] { return !notas.isVisible(); })) << "the notes are not left open";
    EXPECT_EQ(notas.MemoAlteracoes->toPlainText(), "");
    QFile log(InstallRoot::errorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Cp1252::decode(log.readAll()).contains("Erro      : " + erro));
}

TEST(TFSelecionaImp, PrintModelIsWrittenCommittedAndReloaded) {
    // In the third case the window holds 1 and the user picks 1, but another workstation has
    // stored 0 meanwhile. Skipping the write because the choice looks unchanged would leave 0 in
    // the row, where 1 is expected.
    const struct {
        const char* nome;
        int armazenado;      // in the row and in the main window at start
        int armazenadoAntes; // changed by another workstation after start
        int escolha;
        bool confirma;
        int esperado; // stored and in the main window afterwards
    } casos[] = {
        {"0 to 1", 0, 0, 1, true, 1},
        {"1 to 0", 1, 1, 0, true, 0},
        {"same model is written again", 1, 0, 1, true, 1},
        {"answer No changes nothing", 0, 0, 1, false, 0},
    };
    Escritorio esc;
    Principal& p = *esc.principal;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        esc.gravaLocal("MODELOIMPRESSAO", c.armazenado);
        esc.gravaLocal("TERMINAL", 3);
        // Brings the window to the case's starting state, since the window is shared by the cases.
        // It must come before the later writes of the row, which the window is not supposed to
        // know about yet.
        p.CarregaConfiguracoes(false);
        ASSERT_EQ(p.ModeloImpressao, c.armazenado);
        if (c.armazenadoAntes != c.armazenado) esc.gravaLocal("MODELOIMPRESSAO", c.armazenadoAntes);
        esc.gravaLocal("TERMINAL", 9); // only a reload brings it in
        // Set after the load above, so the later check shows that confirming and reloading does
        // not log the user out.
        p.Logado = true;

        FakeMessages caixas;
        caixas.expect(MessageKind::Question, "Confirma seleção do tipo de impressão?", c.confirma);
        TFSelecionaImp sel;
        sel.show();
        EXPECT_EQ(sel.windowTitle(), "Seleção de tipo de impressão...");
        EXPECT_EQ(sel.RgTipoImpressao->title(), "Selecione o tipo de impressão:");
        EXPECT_EQ(sel.RbGrafica->text(), "Gráfica");
        EXPECT_EQ(sel.RbGraficaMobile->text(), "Gráfica Mobile");
        EXPECT_EQ(sel.ItemIndex(), c.armazenado) << "starts on the main window's model";
        EXPECT_EQ(sel.focusWidget(), c.armazenado == 0 ? sel.RbGrafica : sel.RbGraficaMobile);

        QTest::mouseClick(c.escolha == 0 ? sel.RbGrafica : sel.RbGraficaMobile, Qt::LeftButton);
        EXPECT_EQ(sel.ItemIndex(), c.escolha);
        QTest::mouseClick(sel.BtConfirmar, Qt::LeftButton);
        ASSERT_TRUE(caixas.verifyAllShown());
        EXPECT_EQ(caixas.shown().value(0).title, "Confirmação");

        // After a No the row keeps the other workstation's value, not necessarily the one the
        // window started with.
        EXPECT_EQ(esc.valorLocal("MODELOIMPRESSAO"), c.confirma ? c.esperado : c.armazenadoAntes)
            << "committed: another connection sees it";
        EXPECT_EQ(p.ModeloImpressao, c.esperado);
        EXPECT_TRUE(p.Logado);
        if (c.confirma) {
            EXPECT_FALSE(sel.isVisible());
            EXPECT_EQ(sel.result(), QDialog::Accepted);
            EXPECT_EQ(p.Terminal, 9) << "both rows reloaded";
            EXPECT_EQ(p.QryConfigLoc.MODELOIMPRESSAO, c.esperado);
            EXPECT_TRUE(p.FbTransLoc.active());
        } else {
            EXPECT_TRUE(sel.isVisible());
            // The button is fixed because the one refused case picks 1; a refused case that picks
            // 0 would need the other button here.
            EXPECT_EQ(sel.focusWidget(), sel.RbGraficaMobile) << "back on the choice";
            EXPECT_EQ(p.Terminal, 3) << "no reload";
        }
    }
}

TEST(TFSelecionaImp, PrintModelKeysAndAFailedWrite) {
    // Every write of the row fails, as a lost or locked database would.
    Escritorio esc(0, [] {
        Database db = Database::attach(InstallRoot::localDatabase());
        // The exception has to exist before the trigger that raises it. Its text is what the test
        // later looks for in the error log. With the trigger in place gravaLocal would fail as
        // well, so this test only reads the row.
        db.executeImmediate("CREATE EXCEPTION E_TESTE_BLOQUEIO 'bloqueado'");
        db.executeImmediate("CREATE TRIGGER TBCONFIG_TESTE_BU FOR TBCONFIG BEFORE UPDATE AS "
                            "BEGIN EXCEPTION E_TESTE_BLOQUEIO; END");
    });
    Principal& p = *esc.principal;
    p.Logado = true;
    FakeMessages caixas;
    TFSelecionaImp sel;
    sel.show();

    // Enter moves on, never confirms; the boxes would fail the test otherwise.
    QTest::keyClick(sel.RbGrafica, Qt::Key_Return);
    EXPECT_NE(sel.focusWidget(), sel.RbGrafica);
    QTest::keyClick(sel.BtConfirmar, Qt::Key_Return);
    EXPECT_TRUE(sel.isVisible());

    // The boxes are queued in the order they must appear. The last one is matched by its beginning
    // only; the cause itself is checked in the log.
    caixas.expect(MessageKind::Question, "Confirma seleção do tipo de impressão?", true)
        .expect(MessageKind::Error, "Problemas na atualização dos dados.")
        .expectStartingWith(MessageKind::Error, "Alerta de erro!");
    sel.RbGraficaMobile->setChecked(true);
    // Clears earlier entries, so a match below can come only from this failed write.
    QFile::remove(InstallRoot::errorLog());
    QTest::mouseClick(sel.BtConfirmar, Qt::LeftButton);
    EXPECT_TRUE(caixas.verifyAllShown());
    {
        // The failure is in the error log with its cause.
        QFile log(InstallRoot::errorLog());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The word searched for is plain ASCII, so the choice of decoding does not affect the
        // match.
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("bloqueado"));
    }
    EXPECT_TRUE(sel.isVisible()) << "stays open after the failure";
    // Read through a separate connection: nothing was committed.
    EXPECT_EQ(esc.valorLocal("MODELOIMPRESSAO"), 0);
    EXPECT_EQ(p.ModeloImpressao, 0);
    EXPECT_TRUE(p.Logado);
    EXPECT_TRUE(p.FbTransLoc.active()) << "the local transaction is still usable";
    // Read through the window's own transaction: it still answers queries, and no half-done change
    // is pending in it.
    EXPECT_EQ(dumpTable(p.FbTransLoc, "TBCONFIG", "TERMINAL").value(0).contains("MODELOIMPRESSAO=0"), true);

    // Esc closes without a change.
    QTest::keyClick(&sel, Qt::Key_Escape);
    EXPECT_FALSE(sel.isVisible());
    EXPECT_EQ(sel.result(), QDialog::Rejected);
}

TEST(TFLocalizaEndMapa, MapAddressIsEncodedIntoAWebAddress) {
    // The samples hold characters with a meaning of their own in a web address: & separates
    // parameters, # starts a fragment, % starts an escape and + is often read as a space. Trailing
    // ", " and the empty text must survive as well.
    const QString enderecos[] = {
        "Rua São João, Centro, Três Lagoas, MS",
        "Av. Brasil & Cia, 100% #3 + fundos, Jardim América, ",
        "Travessa a=b?c/d, Ação, Itaú, ",
        "",
    };
    TempInstall install(0);
    Principal p(0);
    Navegador nav;
    for (const QString& texto : enderecos) {
        SCOPED_TRACE(texto.toStdString());
        const QUrl url = TFLocalizaEndMapa::EnderecoMapa(texto);
        EXPECT_TRUE(url.isValid());
        EXPECT_TRUE(url.scheme() == "https" || url.scheme() == "http");
        EXPECT_FALSE(url.host().isEmpty());
        EXPECT_EQ(url.path(), "/maps");
        const QByteArray codificada = url.toEncoded();
        // The two bounds catch an unencoded accented byte whether char is signed or not: it is
        // either negative, failing the first, or above 0x7f, failing the second.
        for (char ch : codificada)
            EXPECT_TRUE(ch > ' ' && ch < 0x7f) << "raw character in " << codificada.constData();
        // With a single parameter there is no separator, so any & here would be a piece of the
        // address cutting it short.
        EXPECT_EQ(url.query(QUrl::FullyEncoded).count('&'), 0) << codificada.constData();
        EXPECT_EQ(url.query(QUrl::FullyEncoded).count('+'), 0) << codificada.constData();
        EXPECT_EQ(url.fragment(), "");
        const QUrlQuery consulta(url);
        // The empty address must still give one item, q with an empty value.
        ASSERT_EQ(consulta.queryItems().size(), 1);
        EXPECT_EQ(consulta.queryItemValue("q", QUrl::FullyDecoded), texto);
    }
    // Traced by hand: a space becomes %20, ã becomes its two UTF-8 bytes %C3%A3, and & becomes
    // %26.
    EXPECT_TRUE(TFLocalizaEndMapa::EnderecoMapa("Rua São & Cia")
                    .toEncoded()
                    .endsWith("?q=Rua%20S%C3%A3o%20%26%20Cia"));

    // The caller's steps: caption, navigation, modal window; "&Sair" closes it.
    TFLocalizaEndMapa mapa;
    EXPECT_EQ(mapa.windowTitle(), "Localizar endereço...");
    EXPECT_EQ(mapa.BtSair->text(), "&Sair");
    // Registered beforehand because MostraEndereco does not return until the modal window closes;
    // the click that closes it has to come from this callback.
    const auto visto = aoAbrirModal<TFLocalizaEndMapa>(
        [](TFLocalizaEndMapa& m) { QTest::mouseClick(m.BtSair, Qt::LeftButton); });
    const QString texto = enderecos[1];
    EXPECT_EQ(mapa.MostraEndereco(texto), QDialog::Rejected);
    EXPECT_TRUE(visto->completo());
    EXPECT_TRUE(mapa.windowState() & Qt::WindowMaximized);
    // Exactly one entry also shows that the EnderecoMapa calls above merely build addresses and
    // open nothing.
    ASSERT_EQ(nav.abertas.size(), 1);
    EXPECT_EQ(nav.abertas[0], TFLocalizaEndMapa::EnderecoMapa(texto));
    EXPECT_EQ(QUrlQuery(nav.abertas[0]).queryItemValue("q", QUrl::FullyDecoded), texto)
        << "the browser gets the address intact";
    EXPECT_EQ(mapa.windowTitle(), nav.abertas[0].toDisplayString());
    EXPECT_EQ(mapa.Pagina(), nav.abertas[0]);

    // The link left in the window opens the page again; nothing is loaded inside.
    emit mapa.WebBrowser1->anchorClicked(QUrl(mapa.Pagina().toString(QUrl::FullyEncoded)));
    ASSERT_EQ(nav.abertas.size(), 2);
    EXPECT_EQ(QUrlQuery(nav.abertas[1]).queryItemValue("q", QUrl::FullyDecoded), texto);
    EXPECT_FALSE(mapa.WebBrowser1->openLinks());
    // toHtml() returns markup, so the address is escaped the same way before searching for it.
    EXPECT_TRUE(
        mapa.WebBrowser1->toHtml().contains(mapa.Pagina().toString(QUrl::FullyEncoded).toHtmlEscaped()));

    // Only web addresses reach the browser.
    EXPECT_FALSE(mapa.Navigate(QUrl("file:///etc/passwd")));
    EXPECT_EQ(nav.abertas.size(), 2);
}

