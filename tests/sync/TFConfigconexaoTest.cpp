/*
 * Drives the connection settings dialog through its named widgets and compares the ini file it
 * leaves behind. The dialog loads the ini of the folder it is given while it is being constructed,
 * so each test that needs a file writes it first and then builds the dialog. Edits go into the
 * widgets, the save button is pressed through one shared helper, and the result is checked as raw
 * bytes or by reading the ini back. Message boxes are answered by a FakeMessages object that has
 * to be alive, with its expectations set, before the action that raises them.
 */
#include "sync/TFConfigconexao.h"
#include "sync/ConnectIni.h"

#include "core/Crypt.h"
#include "db/Database.h"
#include "support/ArquivosTeste.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

namespace velmora::sync {
namespace {

using test::FakeMessages;

// Gives a password in the form a save stores it, as bytes ready to be joined into an expected
// file. Whole-file comparisons depend on GuardaSenha giving the same text each time for the same
// password.
QByteArray hx(const QString& senha) {
    return GuardaSenha(senha).toLatin1();
}

// Gives each test a folder of its own. TEST_OF appends Test to the class name it is given, so the
// alias after this class is what ties the fixture to the tests.
class BrevontaTest : public testing::Test {
protected:
    void SetUp() override {
        test::ensureFirebirdEnv();
        // A fatal failure in SetUp keeps the test body from running, so no dialog is built on a
        // folder that could not be made.
        ASSERT_TRUE(tmp.isValid());
        // This is just the path. The file does not exist until a test writes it or the dialog
        // saves.
        ini = ConnectIni::arquivo(tmp.path());
    }
    // Presses save, answers yes to the question and expects the success notice after it. Both
    // boxes open inside the click, so they are announced beforehand; a save that stops after the
    // question fails at verifyAllShown.
    void aplica(TFConfigconexao& d) {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Deseja salvar as alterações?", true)
            .expect(MessageKind::Information, "Configurações salvas com sucesso.");
        QTest::mouseClick(test::filho<QPushButton>(d, "cxButton2"), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    // The error log of the reports goes into a temporary install root.
    test::TempInstall install{0};
    // The folder handed to the dialog, apart from the install root above, so a test can check that
    // no ini appeared in it.
    QTemporaryDir tmp;
    QString ini;
};

using TFConfigconexaoTest = BrevontaTest;

TEST_OF(TFConfigconexao, NoFileShowsDefaultsAndTheFirstSaveWritesEveryKey) {
    TFConfigconexao d(tmp.path());
    // "N" marks settings that did not come from a usable file. The same value returns below for a
    // file whose time is unreadable, while a good file gives "S".
    EXPECT_EQ(d.AtzAqruivoINI, "N");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdHost")->text(), "127.0.0.1");
    EXPECT_FALSE(test::filho<QLineEdit>(d, "EdHost")->isEnabled());
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdPort")->text(), "3050");
    EXPECT_EQ(test::filho<QComboBox>(d, "EdProtocol")->currentText(), "FB");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdUser")->text(), "SYSDBA");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenha")->text(), databasePassword());
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdDatabase")->text(), "C:\\VELMORA\\DADOS\\VELMORA.FDB");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdPorta")->text(), "21");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenhaFtp")->text(), TFConfigconexao::senhaPadraoFtp());
    EXPECT_TRUE(test::filho<QRadioButton>(d, "RgTpConnectLocal")->isChecked());
    test::filho<QLineEdit>(d, "EdHostFtp")->setText("ftp.exemplo.com.br");
    test::filho<QLineEdit>(d, "EdUsuario")->setText("vendas");
    test::filho<QLineEdit>(d, "EdPathDiretorio")->setText("/troca");
    test::filho<QCheckBox>(d, "CbPassivo")->setChecked(true);
    aplica(d);
    QByteArray bytes = test::lerArquivo(ini);
    // The save writes the current time, which no fixed text can match. The pattern captures it and
    // also requires two-digit day, month and time parts and the closing CRLF.
    const QRegularExpression hora("HRULTATZGERADA=(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)\r\n");
    const auto m = hora.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    // Allows a minute either way between the saved time and the check, so a slow run does not
    // fail.
    EXPECT_LE(qAbs(ConnectIni::leHora(m.captured(1)).secsTo(QDateTime::currentDateTime())), 60);
    // Has to come before the comparison: with the time replaced by a marker, the rest of the file
    // can be compared byte for byte.
    bytes.replace(m.captured(1).toLatin1(), "<agora>");
    // Fixes the order of sections and keys, the CRLF endings and the values of fields left
    // untouched, such as TEMPOATZ=1.
    EXPECT_EQ(
        bytes,
        "[CONEXAO]\r\nTPCONNECT=L\r\nHOST=127.0.0.1\r\nDATABASE=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n"
        "PORT=3050\r\nPROTOCOL=FB\r\nUSER=SYSDBA\r\nPASSWORD=" +
            hx(databasePassword()) +
            "\r\n[FTP]\r\nHOST_FTP=ftp.exemplo.com.br\r\nPORTA_FTP=21\r\nUSER_FTP=vendas\r\nSENHA_FTP=" +
            hx(TFConfigconexao::senhaPadraoFtp()) +
            "\r\nPATH_DIR_FTP=/troca\r\nPASSIVO_FTP=S\r\n[TPATZ]\r\nHRULTATZGERADA=<agora>\r\n"
            "TEMPOATZ=1\r\n");
}

TEST_OF(TFConfigconexao, SavingUnchangedSettingsChangesNothing) {
    // Mixes in what a plain rewrite would lose: a comment line, the extra key TIMEOUT, the section
    // EXTRA, an accented password and one with blanks at both ends.
    const QByteArray arquivo =
        "; ajustado a mao\r\n[CONEXAO]\r\nTPCONNECT=L\r\nHOST=SERVIDOR\r\n"
        "DATABASE=C:\\VELMORA\\DADOS\\OUTRO.FDB\r\nPORT=3051\r\nPROTOCOL=FB\r\nUSER=SYSDBA\r\n"
        "PASSWORD=" +
        hx("s3nh@ é") +
        "\r\nTIMEOUT=30\r\n[FTP]\r\nHOST_FTP=ftp.x\r\nPORTA_FTP=2121\r\nUSER_FTP=u\r\n"
        "SENHA_FTP=" +
        hx(" com brancos ") +
        "\r\nPATH_DIR_FTP=dir\r\nPASSIVO_FTP=S\r\n[TPATZ]\r\n"
        "HRULTATZGERADA=05/02/2024 13:04:05\r\nTEMPOATZ=3\r\n[EXTRA]\r\nCHAVE=valor\r\n";
    test::gravaArquivo(ini, arquivo);
    TFConfigconexao d(tmp.path());
    EXPECT_EQ(d.AtzAqruivoINI, "S");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdDatabase")->text(), "C:\\VELMORA\\DADOS\\OUTRO.FDB");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdPort")->text(), "3051");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenha")->text(), QString::fromUtf8("s3nh@ é"));
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenhaFtp")->text(), " com brancos ");
    // The status follows TPCONNECT=L, even though HOST names a server.
    EXPECT_EQ(test::filho<QLabel>(d, "dxStatusBar1")->text(), "Conectado: LOCALMENTE");
    aplica(d);
    // The saved time is part of this comparison. A file that loaded well keeps 05/02/2024 13:04:05
    // and TEMPOATZ=3 instead of getting the current time and 1.
    EXPECT_EQ(test::lerArquivo(ini), arquivo);
}

TEST_OF(TFConfigconexao, OlderPlainScrambledPasswordsAndSmallS) {
    // Here the passwords go through Crypt directly instead of GuardaSenha, and many keys are
    // absent. Loading has to accept that form too.
    test::gravaArquivo(ini, "[CONEXAO]\r\nTPCONNECT=R\r\nHOST=servidor\r\nPASSWORD=" +
                                Crypt("antiga", ChaveCrypt()).toLatin1() + "\r\n[FTP]\r\nSENHA_FTP=" +
                                Crypt("ftp1", ChaveCrypt()).toLatin1() + "\r\nPASSIVO_FTP=s\r\n");
    TFConfigconexao d(tmp.path());
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenha")->text(), "antiga");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenhaFtp")->text(), "ftp1");
    EXPECT_TRUE(test::filho<QRadioButton>(d, "RgTpConnectRemota")->isChecked());
    EXPECT_TRUE(test::filho<QLineEdit>(d, "EdHost")->isEnabled());
    EXPECT_EQ(test::filho<QLabel>(d, "dxStatusBar1")->text(), QString::fromUtf8("Conexão com VM : servidor"));
    // The flag is case sensitive: "s" leaves the box unchecked, and the save below turns it into
    // "N".
    EXPECT_FALSE(test::filho<QCheckBox>(d, "CbPassivo")->isChecked());
    aplica(d);
    const auto lido = ConnectIni::read(ini);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->password, "antiga");
    EXPECT_EQ(lido->senhaFtp, "ftp1");
    EXPECT_EQ(lido->passivoFtp, "N");
    // Reading back would accept either form, so the bytes are checked as well: saving moves the
    // password to the GuardaSenha form.
    EXPECT_TRUE(test::lerArquivo(ini).contains("PASSWORD=" + hx("antiga") + "\r\n"));
}

TEST_OF(TFConfigconexao, ABadLastRunTimeIsReportedAndSavedAsForANewFile) {
    // The value cannot be a time: February has no 31st and no hour is 25. TEMPOATZ=5 is valid by
    // itself, which shows below what happens to the good values beside a bad one.
    test::gravaArquivo(
        ini, "[CONEXAO]\r\nTPCONNECT=L\r\n[TPATZ]\r\nHRULTATZGERADA=31/02/2024 25:00\r\nTEMPOATZ=5\r\n");
    // Held by pointer so that it can be built while the inner FakeMessages catches the error box
    // and still live on after that object is gone.
    std::unique_ptr<TFConfigconexao> d;
    {
        FakeMessages msgs;
        msgs.expectStartingWith(MessageKind::Error, "Alerta de erro!");
        d = std::make_unique<TFConfigconexao>(tmp.path());
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    EXPECT_EQ(d->AtzAqruivoINI, "N");
    aplica(*d);
    const auto lido = ConnectIni::read(ini);
    ASSERT_TRUE(lido);
    // The 5 in the file is not kept. Once the time fails to load, the save writes the interval and
    // time of a new file.
    EXPECT_EQ(lido->tempoTexto, "1");
    EXPECT_LE(qAbs(lido->hora.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_OF(TFConfigconexao, FieldChecksComeInOrder) {
    TFConfigconexao d(tmp.path());
    // Only the password is missing at this point, so the earlier checks pass and its message is
    // the one shown.
    test::filho<QLineEdit>(d, "EdSenha")->clear();
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Senha de acesso ao banco \rde dados deve ser informada!");
        EXPECT_FALSE(d.TestaConnexao());
    }
    // Now database, user and password are all unfilled, yet one message comes, about the database.
    // The checks stop at the first failure, and a name made of blanks counts as empty.
    test::filho<QLineEdit>(d, "EdDatabase")->setText("  ");
    test::filho<QLineEdit>(d, "EdUser")->clear();
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Nome do Banco de dados deve ser informado!");
        QTest::mouseClick(test::filho<QPushButton>(d, "cxButton2"), Qt::LeftButton);
    }
    EXPECT_FALSE(QFile::exists(ini));
}

TEST_OF(TFConfigconexao, ConnectionTestAgainstTheServerAndAWrongPath) {
    auto server = test::TestServer::find();
    ASSERT_TRUE(server);
    // A random name keeps runs that share the server from meeting in the same file.
    const QString arquivo = "brevonta-" + QUuid::createUuid().toString(QUuid::Id128) + ".fdb";
    // Detached at once, leaving the database on the server for the dialog to reach through a
    // connection of its own.
    Database::create(server->databaseName(arquivo)).detach();
    TFConfigconexao d(tmp.path());
    test::filho<QRadioButton>(d, "RgTpConnectRemota")->click();
    EXPECT_TRUE(test::filho<QLineEdit>(d, "EdHost")->isEnabled());
    test::filho<QLineEdit>(d, "EdHost")->setText(server->host);
    test::filho<QLineEdit>(d, "EdPort")->setText(QString::number(server->port));
    test::filho<QLineEdit>(d, "EdDatabase")->setText(server->dataDir + "/" + arquivo);
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Information, "Conexão efetuada com sucesso.");
        QTest::mouseClick(test::filho<QPushButton>(d, "cxButton4"), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown());
    }
    test::filho<QLineEdit>(d, "EdDatabase")->setText(server->dataDir + "/nao-existe.fdb");
    {
        FakeMessages msgs;
        // A failed connection raises two boxes in this order: the general message, then the
        // detailed one, whose text must name the missing file.
        msgs.expect(MessageKind::Error, "Impossível efetuar conexão com o banco de dados.")
            .expectStartingWith(MessageKind::Error, "Alerta de erro!");
        QTest::mouseClick(test::filho<QPushButton>(d, "cxButton4"), Qt::LeftButton);
        EXPECT_TRUE(msgs.verifyAllShown());
        EXPECT_TRUE(msgs.texts().last().contains("nao-existe.fdb")) << msgs.texts().last().toStdString();
    }
    EXPECT_FALSE(QFile::exists(ini)) << "a test writes nothing";
    // The creating connection was given up above, so the database is attached again to be dropped
    // from the server.
    Database::attach(server->databaseName(arquivo)).drop();
}

TEST_OF(TFConfigconexao, KindAndDefaults) {
    test::gravaArquivo(
        ini, "[CONEXAO]\r\nTPCONNECT=R\r\nHOST=srv\r\nDATABASE=/d/x.fdb\r\nUSER=SYSDBA\r\nPASSWORD=" +
                 hx("p") + "\r\n");
    TFConfigconexao d(tmp.path());
    // Switching to local shows the default host and path, but the loaded remote values are
    // remembered: switching back brings "srv" and "/d/x.fdb" again.
    test::filho<QRadioButton>(d, "RgTpConnectLocal")->click();
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdHost")->text(), "127.0.0.1");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdDatabase")->text(), "C:\\VELMORA\\DADOS\\VELMORA.FDB");
    test::filho<QRadioButton>(d, "RgTpConnectRemota")->click();
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdHost")->text(), "srv");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdDatabase")->text(), "/d/x.fdb");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdSenha")->text(), "p");
    // Key events are needed here, because the field turns typed capitals into small letters: "ABC"
    // after "srv" gives "srvabc".
    test::typeText(test::filho<QLineEdit>(d, "EdHost"), "ABC");
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdHost")->text(), "srvabc");
    {
        FakeMessages msgs;
        msgs.expect(MessageKind::Question, "Deseja restaurar as configurações como padrão?", true);
        QTest::mouseClick(test::filho<QPushButton>(d, "cxButton3"), Qt::LeftButton);
    }
    // Restoring the defaults also changes the kind of connection, from remote back to local.
    EXPECT_TRUE(test::filho<QRadioButton>(d, "RgTpConnectLocal")->isChecked());
    EXPECT_EQ(test::filho<QLineEdit>(d, "EdDatabase")->text(), "C:\\VELMORA\\DADOS\\VELMORA.FDB");
}

} // namespace
} // namespace velmora::sync
