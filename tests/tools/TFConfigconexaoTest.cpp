#include "tools/TFConfigconexao.h"

#include "core/ConnectCfg.h"
#include "core/InstallRoot.h"
#include "db/Database.h"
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

QByteArray lerTudo(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

void grava(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

template <class T> T* w(QWidget& d, const char* nome) {
    T* c = d.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

class VelmoraConnectTest : public testing::Test {
protected:
    void confirma(TFConfigconexao& d, const char* botao) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Confirma informações de configuração?", true);
        QTest::mouseClick(w<QPushButton>(d, botao), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    test::TempInstall install{test::TempInstall::Main};
    QString cfg = InstallRoot::connectCfg();
};

TEST_F(VelmoraConnectTest, OneNameForWriterAndReaders) {
    EXPECT_EQ(QFileInfo(cfg).fileName(), QString::fromLatin1(kConnectCfgFile));
    EXPECT_EQ(QString::fromLatin1(kConnectCfgFile), "Connect.cfg");
}

TEST_F(VelmoraConnectTest, RemoteFileThenLocalConfirmed) {
    grava(cfg, "TPCONNECT=R\r\nHOST= SERVIDOR \r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    TFConfigconexao d;
    d.show();
    EXPECT_TRUE(w<QRadioButton>(d, "RgTpConnectRemota")->isChecked());
    EXPECT_TRUE(w<QLineEdit>(d, "EdHost")->isEnabled());
    EXPECT_EQ(w<QLineEdit>(d, "EdHost")->text(), "SERVIDOR");
    EXPECT_FALSE(d.vistaCurta());
    w<QRadioButton>(d, "RgTpConnectLocal")->click();
    EXPECT_FALSE(w<QLineEdit>(d, "EdHost")->isEnabled());
    confirma(d, "BitBtn2");
    EXPECT_EQ(lerTudo(cfg), "TPCONNECT=L\r\nHOST=SERVIDOR\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(VelmoraConnectTest, NoAnswerKeepsTheDialogAndTheFile) {
    grava(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=x\r\n");
    TFConfigconexao d;
    d.show();
    w<QLineEdit>(d, "EdPath")->setText("outro");
    FakeMessages msgs;
    msgs.expect(MessageKind::Question, "Confirma informações de configuração?", false);
    QTest::mouseClick(w<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    EXPECT_EQ(lerTudo(cfg), "TPCONNECT=L\r\nHOST=\r\nPATH=x\r\n");
    EXPECT_TRUE(d.isVisible());
}

TEST_F(VelmoraConnectTest, HostListShortViewAndCtrlE) {
    grava(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    grava(TFConfigconexao::hostList(), "servidor1\r\n192.168.0.10\r\n");
    TFConfigconexao d;
    d.show();
    auto* lista = w<QComboBox>(d, "CbHostList");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->itemText(0), "servidor1");
    EXPECT_EQ(lista->itemText(1), "192.168.0.10");
    EXPECT_TRUE(d.vistaCurta());
    QTest::keyClick(lista, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(d.vistaCurta());
    QTest::keyClick(lista, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(d.vistaCurta());
    QTest::keyClick(w<QLineEdit>(d, "EdPath"), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(d.vistaCurta());
    lista->setCurrentIndex(1);
    confirma(d, "BitBtn5");
    EXPECT_EQ(lerTudo(cfg), "TPCONNECT=R\r\nHOST=192.168.0.10\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
}

TEST_F(VelmoraConnectTest, AssignWithTheEmptyEntryWritesLocal) {
    grava(cfg, "TPCONNECT=R\r\nHOST=SERVIDOR\r\nPATH=/srv/x.fdb\r\n");
    TFConfigconexao d;
    ASSERT_EQ(w<QComboBox>(d, "CbHostList")->count(), 1);
    confirma(d, "BitBtn5");
    EXPECT_EQ(lerTudo(cfg), "TPCONNECT=L\r\nHOST=SERVIDOR\r\nPATH=/srv/x.fdb\r\n");
}

TEST_F(VelmoraConnectTest, MissingFileIsReportedAndAConfirmCreatesIt) {
    QFile::remove(cfg);
    std::unique_ptr<TFConfigconexao> d;
    {
        FakeMessages msgs;
        msgs.expectStartingWith(MessageKind::Error, "Alerta de erro!");
        d = std::make_unique<TFConfigconexao>();
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    d->show();
    EXPECT_TRUE(w<QRadioButton>(*d, "RgTpConnectLocal")->isChecked());
    EXPECT_EQ(w<QLineEdit>(*d, "EdPath")->text(), "");
    w<QLineEdit>(*d, "EdPath")->setText("C:\\VELMORA\\DADOS\\VELMORA.FDB");
    confirma(*d, "BitBtn2");
    EXPECT_EQ(lerTudo(cfg), "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
}

TEST_F(VelmoraConnectTest, ConnectionTests) {
    grava(cfg, "TPCONNECT=L\r\nHOST=\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n");
    const QByteArray antes = lerTudo(cfg);
    TFConfigconexao d;
    d.show();
    auto testa = [&](const char* esperado) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Plain, QString::fromUtf8(esperado));
        QTest::mouseClick(w<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown()) << esperado;
    };
    testa("Conexão efetuada com sucesso.");
    w<QLineEdit>(d, "EdPath")->setText("C:\\VELMORA\\DADOS\\NAOEXISTE.FDB");
    testa("Impossível efetuar conexão com o banco de dados.");
    w<QLineEdit>(d, "EdPath")->setText("  ");
    testa("Informe o caminho do banco de dados");

    auto server = test::TestServer::find();
    ASSERT_TRUE(server);
    const QString arquivo = "vconnect-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    Database::create(server->databaseName(arquivo)).detach();
    w<QRadioButton>(d, "RgTpConnectRemota")->click();
    w<QLineEdit>(d, "EdHost")->setText(QStringLiteral("%1/%2").arg(server->host).arg(server->port));
    w<QLineEdit>(d, "EdPath")->setText(server->dataDir + "/" + arquivo);
    testa("Conexão efetuada com sucesso.");
    w<QLineEdit>(d, "EdPath")->setText(server->dataDir + "/nao-existe.fdb");
    testa("Impossível efetuar conexão com o banco de dados.");
    EXPECT_EQ(lerTudo(cfg), antes) << "a test writes nothing";
    Database::attach(server->databaseName(arquivo)).drop();
}

} // namespace
} // namespace velmora::tools
