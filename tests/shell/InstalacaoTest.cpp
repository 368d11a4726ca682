#include "shell/Instalacao.h"
#include "core/ConnectCfg.h"
#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "core/Secrets.h"
#include "db/ConfigRows.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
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
        usu.open();
        EXPECT_EQ(usu.field(0).asText(), "ADMIN");
        EXPECT_TRUE(Secrets::verifyPassword("admin", usu.field(1).asText()));
        EXPECT_EQ(usu.field(2).asInt(), 202);
        EXPECT_EQ(usu.field(3).asInt(), 37);
        const auto cfgFile = ConnectCfg::read(InstallRoot::connectCfg());
        ASSERT_TRUE(cfgFile);
        EXPECT_TRUE(cfgFile->isLocal());
        EXPECT_EQ(cfgFile->databaseName(), InstallRoot::mainDatabase());
        // Something the office wrote survives the next start.
        Query(tr, "UPDATE TBCONFIG SET CODPEDIDO = 17").exec();
        tr.commit();
        Database local = Database::attach(InstallRoot::localDatabase());
        Transaction tl(local);
        EXPECT_EQ(ConfigLocal::load(tl).TERMINAL, 1);
    }
    EXPECT_FALSE(Instalacao::prepara(root.path())) << "the second start creates nothing";
    Database main = Database::attach(InstallRoot::mainDatabase());
    Transaction tr(main);
    EXPECT_EQ(ConfigMain::load(tr).CODPEDIDO, 17);
    tr.commit();
    main.detach();
    InstallRoot::setPath(QString());
    ensureFirebirdEnv();
    QDir(FirebirdEnv::lockDir(root.path())).removeRecursively();
}
