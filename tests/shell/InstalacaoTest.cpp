/*
 * Runs Instalacao::prepara inside the test process on an empty temporary folder and looks at what
 * it leaves there: databases, connection file, demo rows and version notes. Its result tells
 * whether databases were created, so a second call on the same folder must give false and keep
 * what was written in between. The install root is state shared by the process, so each test ends
 * by clearing it, setting up the Firebird environment again and removing the lock folder.
 */
#include "shell/Instalacao.h"
#include "core/ConnectCfg.h"
#include "core/Cp1252.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/ConfigRows.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "shell/TFAltVersao.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/CatalogoOpcoes.h"
#include "ui/PrincipalBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

TEST(Instalacao, FirstStartCreatesTheDemoDatabasesOnlyOnce) {
    ensureFirebirdEnv();
    QTemporaryDir root(QDir::tempPath() + "/velmora-inst-XXXXXX");
    ASSERT_TRUE(Instalacao::prepara(root.path()));
    EXPECT_TRUE(QFile::exists(root.path() + "/DADOS/VELMORA.FDB"));
    EXPECT_TRUE(QFile::exists(root.path() + "/LOCAL.FDB"));
    EXPECT_TRUE(QFile::exists(root.path() + "/firebird/firebird.conf"));
    {
        Database main = Database::attach(InstallRoot::mainDatabase());
        // The version has to be the newest one, so the next start finds no script pending.
        EXPECT_EQ(SchemaRunner::currentVersion(main), SchemaRunner::latestVersion(SchemaKind::Main));
        Transaction tr(main);
        const ConfigMain cfg = ConfigMain::load(tr);
        EXPECT_TRUE(cfg.exists);
        EXPECT_FALSE(cfg.RAZAOSOCEMP.isEmpty());
        // The demo administrator holds every option of both profiles.
        Query usu(
            tr,
            "SELECT NOMEUSU, SENHAUSU, (SELECT COUNT(*) FROM TBOPUSU WHERE CODUSU = 1 AND HABILITA = 'S'), "
            "(SELECT COUNT(*) FROM TBOPUSUVQX WHERE CODUSU = 1) FROM TBUSUARIO");
        // The query has no WHERE and only the first row is read, so the demo administrator must be
        // the first user in the new database.
        usu.open();
        EXPECT_EQ(usu.field(0).asText(), "ADMIN");
        EXPECT_TRUE(Secrets::verifyPassword("admin", usu.field(1).asText()));
        // Compared with the catalogue's size, not a fixed number, so an option added to the
        // program without its row for the administrator fails here.
        EXPECT_EQ(usu.field(2).asInt(), CatalogoOpcoes(Arvore::Escritorio).size());
        EXPECT_EQ(usu.field(3).asInt(), CatalogoOpcoes(Arvore::Campo).size());
        const auto cfgFile = ConnectCfg::read(InstallRoot::connectCfg());
        ASSERT_TRUE(cfgFile);
        EXPECT_TRUE(cfgFile->isLocal());
        // The connection file must point at the very database that was just created.
        EXPECT_EQ(cfgFile->databaseName(), InstallRoot::mainDatabase());
        // Something the office wrote survives the next start.
        Query(tr, "UPDATE TBCONFIG SET CODPEDIDO = 17").exec();
        // Without the commit the 17 would be rolled back with the transaction, and the check after
        // the second start would fail.
        tr.commit();
        Database local = Database::attach(InstallRoot::localDatabase());
        Transaction tl(local);
        EXPECT_EQ(ConfigLocal::load(tl).TERMINAL, 1);
    }
    // The block above has closed its attachments, so this start meets the files as a later run of
    // the program would.
    EXPECT_FALSE(Instalacao::prepara(root.path())) << "the second start creates nothing";
    Database main = Database::attach(InstallRoot::mainDatabase());
    Transaction tr(main);
    EXPECT_EQ(ConfigMain::load(tr).CODPEDIDO, 17);
    tr.commit();
    // The database is let go before its lock folder is removed below.
    main.detach();
    InstallRoot::setPath(QString());
    ensureFirebirdEnv();
    QDir(FirebirdEnv::lockDir(root.path())).removeRecursively();
}

// A copied database and one built by scripts have the same schema, so schema alone cannot tell
// which way was taken. The creation date inside the file can: a copy keeps the date of its source.
TEST(Instalacao, TheFirstStartCopiesTheEmptyDatabasesBuiltWithTheProgram) {
    // Files the schema runner builds, to compare with.
    TempInstall referencia(TempInstall::Main | TempInstall::Local);
    QStringList esquemaMain, esquemaLocal;
    {
        Database main = Database::attach(referencia.mainPath());
        Database local = Database::attach(referencia.localPath());
        esquemaMain = dumpSchema(main);
        esquemaLocal = dumpSchema(local);
    }
    ASSERT_FALSE(esquemaMain.isEmpty());
    // Taken before prepara runs, so a database built during this test would carry a later date.
    const QDateTime inicio = QDateTime::currentDateTime();
    QTemporaryDir root(QDir::tempPath() + "/velmora-inst-XXXXXX");
    ASSERT_TRUE(Instalacao::prepara(root.path()));
    const struct {
        QString arquivo;
        QStringList esquema;
    } casos[] = {{InstallRoot::mainDatabase(), esquemaMain}, {InstallRoot::localDatabase(), esquemaLocal}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        Database db = Database::attach(c.arquivo);
        EXPECT_EQ(dumpSchema(db), c.esquema);
        Transaction tr(db);
        Query q(tr, "SELECT MON$CREATION_DATE, MON$FORCED_WRITES FROM MON$DATABASE");
        q.open();
        // Created before this test began: a copy of the one built with the program.
        const QDateTime criado = q.field(0).asDateTime();
        // The clock reading is relabelled as UTC, not converted: 14:30 in a zone three hours
        // behind stays 14:30 and does not become 17:30, so the zone adds no shift to the
        // comparison.
        EXPECT_LT(criado, QDateTime(inicio.date(), inicio.time(), Qt::UTC));
        // The setting is stored in the database file, so a plain copy would carry over whatever
        // its source had.
        EXPECT_EQ(q.field(1).asInt(), 1) << "forced writes on in the office's file";
        tr.commit();
    }
    InstallRoot::setPath(QString());
    ensureFirebirdEnv();
    QDir(FirebirdEnv::lockDir(root.path())).removeRecursively();
}

TEST(Instalacao, AStartPutsTheVersionNotesInPlaceAndKeepsNewerOnes) {
    ensureFirebirdEnv();
    QTemporaryDir root(QDir::tempPath() + "/velmora-inst-XXXXXX");
    ASSERT_TRUE(Instalacao::prepara(root.path()));
    {
        // The notes dialog of a fresh install shows the shipped notes, no error.
        PrincipalBase principal(0);
        FakeMessages caixas;
        TFAltVersao notas;
        notas.show();
        EXPECT_TRUE(notas.isVisible());
        EXPECT_TRUE(notas.MemoAlteracoes->toPlainText().contains("Versão 3.0"));
        notas.close();
    }
    QFile mobile(root.path() + "/LogAltMobile.Txt");
    ASSERT_TRUE(mobile.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so Qt leaves the line ends alone and the CR LF is
    // really in the file.
    EXPECT_TRUE(Cp1252::decode(mobile.readAll()).contains("alterações da versão\r\n"))
        << "cp1252 with CR LF, as the updater ships them";
    mobile.close();

    // Notes the updater put there later are newer: the next start keeps them.
    const QString escritorio = root.path() + "/LogAlt.Txt";
    ASSERT_TRUE(QFile::remove(escritorio)) << "the shipped copy can be replaced";
    Cp1252::writeLines(escritorio, {"3.1 - nota nova"});
    // False because both databases exist already; putting notes in place does not count as
    // creating.
    EXPECT_FALSE(Instalacao::prepara(root.path()));
    QFile nova(escritorio);
    ASSERT_TRUE(nova.open(QIODevice::ReadOnly));
    // The whole content is compared, so notes appended to the newer ones would fail as well as
    // notes written over them.
    EXPECT_EQ(Cp1252::decode(nova.readAll()), "3.1 - nota nova\r\n");

    InstallRoot::setPath(QString());
    ensureFirebirdEnv();
    QDir(FirebirdEnv::lockDir(root.path())).removeRecursively();
}
