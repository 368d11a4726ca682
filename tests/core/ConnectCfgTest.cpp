/*
 * Checks how a database connection file is read, turned into a database name and written back.
 * Each test works on one Connect.cfg inside its own temporary folder, which the fixture also
 * installs as the installation root. That root is shared static state: it decides how local
 * Windows paths are mapped, so it must be set before databaseName() is called and cleared
 * afterwards.
 */
#include "core/ConnectCfg.h"
#include "support/TestKit.h"

#include "core/InstallRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

class ConnectCfgTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // Expected names are built from this text, so links in the temporary path are resolved
        // first to keep both sides comparable.
        root = QDir(tmp.path()).canonicalPath();
        InstallRoot::setPath(root);
        file = root + QStringLiteral("/Connect.cfg");
    }
    // Runs before the temporary folder is removed, so no later test inherits a root that has
    // ceased to exist.
    void TearDown() override { InstallRoot::setPath(QString()); }

    // Opening for writing truncates, so each row starts from its own bytes alone. A failed
    // assertion leaves just this helper, not the calling test.
    void writeBytes(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Owns the folder and deletes it with its contents when the fixture is destroyed.
    QTemporaryDir tmp;
    QString root, file;
};

TEST_OF(ConnectCfg, ReadsTheThreeNames) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString tpConnect, host, path, databaseName;
    };
    const QString mainDb = QStringLiteral("/DADOS/VELMORA.FDB");
    // For a local connection, C:\VELMORA stands for the installation root and the rest is appended
    // with forward slashes; @ROOT@ marks that root in the expected column. Any other type, even a
    // lower-case l or none, is a server and yields host, colon and path, which for an empty file
    // leaves a lone colon.
    const Case cases[] = {
        {"remote", "TPCONNECT=R\r\nHOST=servidor\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n", "R",
         "servidor", "C:\\VELMORA\\DADOS\\VELMORA.FDB", "servidor:C:\\VELMORA\\DADOS\\VELMORA.FDB"},
        {"local, windows path mapped into the root",
         "TPCONNECT=L\r\nHOST=127.0.0.1\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n", "L", "127.0.0.1",
         "C:\\VELMORA\\DADOS\\VELMORA.FDB", "@ROOT@" + mainDb},
        {"local, linux path as it stands", "TPCONNECT=L\nPATH=/srv/bancos/x.fdb\n", "L", "",
         "/srv/bancos/x.fdb", "/srv/bancos/x.fdb"},
        {"local, relative windows path", "TPCONNECT=L\r\nPATH=DADOS\\VELMORA.FDB", "L", "",
         "DADOS\\VELMORA.FDB", "@ROOT@" + mainDb},
        {"names without case, any order, other lines ignored",
         "; comentario\r\npath=/dados/v.fdb\r\n\r\nHost=srv\r\nlixo\r\nPORTA=3050\r\ntpconnect=R\r\n", "R",
         "srv", "/dados/v.fdb", "srv:/dados/v.fdb"},
        {"lower-case l is a server", "TPCONNECT=l\r\nHOST=srv\r\nPATH=/d/v.fdb\r\n", "l", "srv", "/d/v.fdb",
         "srv:/d/v.fdb"},
        {"no HOST with R", "TPCONNECT=R\r\nPATH=/d/v.fdb\r\n", "R", "", "/d/v.fdb", ":/d/v.fdb"},
        {"empty file: all empty, a server", "", "", "", "", ":"},
        {"value keeps later '=' and blanks", "TPCONNECT=R\r\nHOST= srv=2 \r\nPATH=a=b\r\n", "R", " srv=2 ",
         "a=b", " srv=2 :a=b"},
        {"first line of a name counts", "HOST=um\r\nHOST=dois\r\nTPCONNECT=R\r\nPATH=p\r\n", "R", "um", "p",
         "um:p"},
        {"blank around the name is not the name", "HOST =x\r\n TPCONNECT=L\r\nPATH=p\r\n", "", "", "p", ":p"},
        {"cp1252 value", "TPCONNECT=R\r\nHOST=s\r\nPATH=/d/Jo\xE3o.fdb\r\n", "R", "s",
         QStringLiteral("/d/João.fdb"), QStringLiteral("s:/d/João.fdb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.bytes);
        const auto cfg = ConnectCfg::read(file);
        // Stops the row here, because the lines below dereference the result.
        ASSERT_TRUE(cfg.has_value());
        EXPECT_EQ(cfg->tpConnect, c.tpConnect);
        EXPECT_EQ(cfg->host, c.host);
        EXPECT_EQ(cfg->path, c.path);
        EXPECT_EQ(cfg->isLocal(), c.tpConnect == QLatin1String("L"));
        QString want = c.databaseName;
        want.replace(QStringLiteral("@ROOT@"), root);
        EXPECT_EQ(cfg->databaseName(), want);
    }
}

TEST_OF(ConnectCfg, MissingAndUnreadableFiles) {
    EXPECT_FALSE(ConnectCfg::read(file).has_value());
    // A folder with the file's name separates the two outcomes: a missing file is an empty result,
    // an unreadable one an exception.
    ASSERT_TRUE(QDir().mkpath(file)); // exists, but is no file
    EXPECT_THROW(ConnectCfg::read(file), std::runtime_error);
}

TEST_OF(ConnectCfg, LocalWindowsPathOutsideTheRootIsRefused) {
    const ConnectCfg cfg{QStringLiteral("L"), QString(), QStringLiteral("D:\\BANCOS\\VELMORA.FDB")};
    // The path is judged when the name is built, not when the object is created, so the exception
    // belongs to databaseName().
    EXPECT_THROW(cfg.databaseName(), std::invalid_argument);
    // On a server the path is the server's business.
    const ConnectCfg remote{QStringLiteral("R"), QStringLiteral("srv"),
                            QStringLiteral("D:\\BANCOS\\VELMORA.FDB")};
    EXPECT_EQ(remote.databaseName(), QStringLiteral("srv:D:\\BANCOS\\VELMORA.FDB"));
}

TEST_OF(ConnectCfg, WritesThreeCp1252LinesAndReadsThemBack) {
    writeBytes(QByteArray(300, 'x')); // an older, longer file is replaced whole
    const ConnectCfg cfg{QStringLiteral("R"), QStringLiteral("servidor-ação"),
                         QStringLiteral("C:\\VELMORA\\DADOS\\VELMORA.FDB")};
    cfg.write(file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are compared first, because a write and a read with the same mistake would
    // still agree with each other.
    EXPECT_EQ(
        f.readAll(),
        QByteArray("TPCONNECT=R\r\nHOST=servidor-a\xE7\xE3o\r\nPATH=C:\\VELMORA\\DADOS\\VELMORA.FDB\r\n"));

    const auto back = ConnectCfg::read(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->tpConnect, cfg.tpConnect);
    EXPECT_EQ(back->host, cfg.host);
    EXPECT_EQ(back->path, cfg.path);

    // The missing folder is not created; writing into it fails with an exception.
    EXPECT_THROW(cfg.write(root + QStringLiteral("/falta/Connect.cfg")), std::runtime_error);
}

} // namespace
} // namespace velmora
