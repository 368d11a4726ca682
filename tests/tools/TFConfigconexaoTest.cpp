/*
 * Checks the dialog that edits Connect.cfg, the file telling the programs where the main database
 * is. Each test works in a temporary install root: it puts a known file there, builds the dialog,
 * which loads it, acts on the widgets and compares the file's exact bytes. Two buttons write the
 * file after the same question, one from the edit fields and one from the host list, while a third
 * just tries the connection.
 */
#include "tools/TFConfigconexao.h"

#include "core/ConnectCfg.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "support/ArquivosTeste.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace velmora::tools {
namespace {

using test::FakeMessages;

class VelmoraConnectTest : public testing::Test {
protected:
    // Presses one of the two saving buttons, named by botao, and answers yes. The expectation
    // comes first because the question opens inside the click.
    void confirma(TFConfigconexao& d, const char* botao) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma informações de configuração?", true);
        QTest::mouseClick(test::filho<QPushButton>(d, botao), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    // Has to stay above cfg: members are initialised in the order declared, and the path is taken
    // from the install root set here.
    test::TempInstall install{test::TempInstall::Main};
    QString cfg = InstallRoot::connectCfg();
};

using TFConfigconexaoTest = VelmoraConnectTest;

TEST_OF(TFConfigconexao, OneNameForWriterAndReaders) {
    EXPECT_EQ(QFileInfo(cfg).fileName(), QString::fromLatin1(kConnectCfgFile));
    // Pins the literal name too. The check before it would still pass if the constant and the path
    // changed together.
    EXPECT_EQ(QString::fromLatin1(kConnectCfgFile), "Connect.cfg");
}

TEST_OF(TFConfigconexao, RemoteFileThenLocalConfirmed) {
    // The blanks around SERVIDOR are dropped on loading, and the save below writes the name
    // without them.
    test::gravaArquivo(cfg, "TPCONNECT=R\r\nHOST= SERVIDOR \r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    TFConfigconexao d;
    d.show();
    EXPECT_TRUE(test::filho<QRadioButton>(d, "RgTpConnectRemota")->isChecked());
    EXPECT_TRUE(test::filho<QLineEdit>(d, "EdHost")->isEnabled());
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdHost")->text(), "SERVIDOR");
    EXPECT_FALSE(d.vistaCurta());
    test::filho<QRadioButton>(d, "RgTpConnectLocal")->click();
    EXPECT_FALSE(test::filho<QLineEdit>(d, "EdHost")->isEnabled());
    confirma(d, "BitBtn2");
    // Going local disables the host field but does not clear it, so the server name stays in the
    // file for a later return to remote.
    EXPECT_EQ(test::lerArquivo(cfg),
              "TPCONNECT=L\r\nHOST=SERVIDOR\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_OF(TFConfigconexao, NoAnswerKeepsTheDialogAndTheFile) {
    test::gravaArquivo(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=x\r\n");
    TFConfigconexao d;
    d.show();
    test::filho<QLineEdit>(d, "EdPath")->setText("outro");
    // Set up by hand because confirma always answers yes. After a no, the file still has PATH=x
    // although the field says "outro", and the dialog stays open.
    FakeMessages msgs;
    msgs.expect(MessageKind::Question, "Confirma informações de configuração?", false);
    QTest::mouseClick(test::filho<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(test::lerArquivo(cfg), "TPCONNECT=L\r\nHOST=\r\nPATH=x\r\n");
    EXPECT_TRUE(d.isVisible());
}

TEST_OF(TFConfigconexao, HostListShortViewAndCtrlE) {
    test::gravaArquivo(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    // Each line of this file becomes an entry of the combo box, in the same order.
    test::gravaArquivo(TFConfigconexao::hostList(), "servidor1\r\n192.168.0.10\r\n");
    TFConfigconexao d;
    d.show();
    auto* lista = test::filho<QComboBox>(d, "CbHostList");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->itemText(0), "servidor1");
    EXPECT_EQ(lista->itemText(1), "192.168.0.10");
    // A local configuration opens in the short view; the remote one in the test before opened in
    // the full view.
    EXPECT_TRUE(d.vistaCurta());
    // The shortcut is exactly Ctrl+E: with Shift held as well the view stays as it is.
    QTest::keyClick(lista, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(d.vistaCurta());
    QTest::keyClick(lista, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(d.vistaCurta());
    // Sent to another widget, to show that the shortcut works wherever the focus is and that a
    // second press returns to the short view.
    QTest::keyClick(test::filho<QLineEdit>(d, "EdPath"), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(d.vistaCurta());
    // Picking a host and pressing BitBtn5 turns the file from local to remote with that host, and
    // keeps the path.
    lista->setCurrentIndex(1);
    confirma(d, "BitBtn5");
    EXPECT_EQ(test::lerArquivo(cfg),
              "TPCONNECT=R\r\nHOST=192.168.0.10\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
}

TEST_OF(TFConfigconexao, AssignWithTheEmptyEntryWritesLocal) {
    test::gravaArquivo(cfg, "TPCONNECT=R\r\nHOST=SERVIDOR\r\nPATH=/srv/x.fdb\r\n");
    TFConfigconexao d;
    // Without a host list file the combo box still holds one entry, the empty one. Assigning it
    // writes TPCONNECT=L but leaves the old HOST in place.
    ASSERT_EQ(test::filho<QComboBox>(d, "CbHostList")->count(), 1);
    confirma(d, "BitBtn5");
    EXPECT_EQ(test::lerArquivo(cfg), "TPCONNECT=L\r\nHOST=SERVIDOR\r\nPATH=/srv/x.fdb\r\n");
}

TEST_OF(TFConfigconexao, MissingFileIsReportedAndAConfirmCreatesIt) {
    // QFile::remove just returns false when there is nothing to remove, so the test starts without
    // the file either way.
    QFile::remove(cfg);
    // A pointer lets the dialog outlive the inner FakeMessages, which is there for the error box
    // raised during construction.
    std::unique_ptr<TFConfigconexao> d;
    {
        FakeMessages msgs;
        msgs.expectStartingWith(MessageKind::Error, "Alerta de erro!");
        d = std::make_unique<TFConfigconexao>();
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    d->show();
    EXPECT_TRUE(test::filho<QRadioButton>(*d, "RgTpConnectLocal")->isChecked());
    EXPECT_EQ(test::filho<QLineEdit>(*d, "EdPath")->text(), "");
    test::filho<QLineEdit>(*d, "EdPath")->setText("C:\\VELMORA\\DADOS\\VELMORA.FDB");
    confirma(*d, "BitBtn2");
    EXPECT_EQ(test::lerArquivo(cfg), "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
}

TEST_OF(TFConfigconexao, ConnectionTests) {
    test::gravaArquivo(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    // Kept to prove at the end that none of the connection attempts touched the file.
    const QByteArray antes = test::lerArquivo(cfg);
    TFConfigconexao d;
    d.show();
    // One press of BitBtn1 must show the expected plain message. Each call has its own
    // FakeMessages, so the outcomes cannot mix.
    auto testa = [&](const char* esperado) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Plain, QString::fromUtf8(esperado));
        QTest::mouseClick(test::filho<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown()) << esperado;
    };
    testa("Conexão efetuada com sucesso.");
    // Differs from the path that just connected in the file name alone, so the failure comes from
    // the missing database.
    test::filho<QLineEdit>(d, "EdPath")->setText("C:\\VELMORA\\DADOS\\NAOEXISTE.FDB");
    testa("Impossível efetuar conexão com o banco de dados.");
    test::filho<QLineEdit>(d, "EdPath")->setText("  ");
    testa("Informe o caminho do banco de dados");

    auto server = test::TestServer::find();
    ASSERT_TRUE(server);
    const QString arquivo = "vconnect-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    Database::create(server->databaseName(arquivo)).detach();
    test::filho<QRadioButton>(d, "RgTpConnectRemota")->click();
    test::filho<QLineEdit>(d, "EdHost")->setText(QStringLiteral("%1/%2").arg(server->host).arg(server->port));
    test::filho<QLineEdit>(d, "EdPath")->setText(server->dataDir + "/" + arquivo);
    testa("Conexão efetuada com sucesso.");
    test::filho<QLineEdit>(d, "EdPath")->setText(server->dataDir + "/nao-existe.fdb");
    testa("Impossível efetuar conexão com o banco de dados.");
    EXPECT_EQ(test::lerArquivo(cfg), antes) << "a test writes nothing";
    // Attached again for the drop, since the connection that created the database was detached at
    // once.
    Database::attach(server->databaseName(arquivo)).drop();
}

} // namespace
} // namespace velmora::tools
