/*
 * Checks how Windows-style names are mapped to Linux paths below one install root, and which names
 * are refused. The fixture sets a temporary root with setPath, so file, ensureDir and the named
 * paths resolve inside it. The override is state of the whole process, as is VELMORA_HOME, so both
 * are undone after each test.
 */
#include "core/InstallRoot.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace velmora {
namespace {

// Keeps VELMORA_HOME and the override of the process as the test found them.
class InstallRootTest : public testing::Test {
protected:
    void SetUp() override {
        // The value is copied before any test changes it; an empty optional records that the
        // variable was not set at all.
        if (qEnvironmentVariableIsSet("VELMORA_HOME")) savedHome = qgetenv("VELMORA_HOME");
        ASSERT_TRUE(tmp.isValid());
        // The canonical path has no links or "." steps, so the expected strings can be built by
        // plain concatenation.
        root = QDir(tmp.path()).canonicalPath();
        InstallRoot::setPath(root);
    }
    void TearDown() override {
        // A null path removes the override, after which the root comes from the environment or the
        // home folder again.
        InstallRoot::setPath(QString());
        if (savedHome)
            qputenv("VELMORA_HOME", *savedHome);
        else
            qunsetenv("VELMORA_HOME");
    }
    std::optional<QByteArray> savedHome;
    QTemporaryDir tmp;
    QString root;
};

TEST_OF(InstallRoot, PathComesFromOverrideThenEnvironmentThenHome) {
    InstallRoot::setPath(QString());
    qunsetenv("VELMORA_HOME");
    EXPECT_EQ(InstallRoot::path(), QDir::homePath() + QStringLiteral("/VELMORA"));

    // A trailing slash is dropped. The folder does not exist, so path cannot depend on finding it
    // on disk.
    qputenv("VELMORA_HOME", QFile::encodeName(root + QStringLiteral("/casa/")));
    EXPECT_EQ(InstallRoot::path(), root + QStringLiteral("/casa"));

    // A variable that is set but empty counts as unset; taken literally it would give an empty
    // root.
    qputenv("VELMORA_HOME", "");
    EXPECT_EQ(InstallRoot::path(), QDir::homePath() + QStringLiteral("/VELMORA"));

    qputenv("VELMORA_HOME", QFile::encodeName(root + QStringLiteral("/casa")));
    // The override wins although VELMORA_HOME is still set, and its "." step and trailing slash
    // are cleaned away.
    InstallRoot::setPath(root + QStringLiteral("/outra/./raiz/"));
    EXPECT_EQ(InstallRoot::path(), root + QStringLiteral("/outra/raiz"));
}

TEST_OF(InstallRoot, MapsDocumentedWindowsNames) {
    struct Case {
        const char* name;
        const char* below; // expected path below the root, "" for the root itself
    };
    // The drive letter and the case of the leading VELMORA do not matter, while the part below
    // keeps its case: dados stays dados. Only one leading VELMORA is removed, and only from an
    // absolute name, so C:\VELMORA\VELMORA\x gives VELMORA/x. Doubled separators and "." steps
    // vanish: DADOS\\Sub\.\A.txt gives DADOS/Sub/A.txt.
    const Case cases[] = {
        {"C:\\VELMORA\\DADOS\\VELMORA.FDB", "DADOS/VELMORA.FDB"},
        {"c:\\VELMORA\\Connect.cfg", "Connect.cfg"},
        {"C:\\VELMORA\\CONNECT.CFG", "CONNECT.CFG"},
        {"c:\\velmora\\dados\\x.fdb", "dados/x.fdb"},
        {"D:\\Velmora\\PEDREP", "PEDREP"},
        {"C:\\VELMORA\\PEDREP\\", "PEDREP"},
        {"C:/VELMORA/DADOS/TROVELA.FDB", "DADOS/TROVELA.FDB"},
        {"C:\\VELMORA\\", ""},
        {"C:\\VELMORA", ""},
        {"\\VELMORA\\LogErros.Log", "LogErros.Log"},
        {"LogErros.Log", "LogErros.Log"},
        {"DADOS\\TROVELA.FDB", "DADOS/TROVELA.FDB"},
        {"DADOS\\\\Sub\\.\\A.txt", "DADOS/Sub/A.txt"},
        {"VELMORA\\x.txt", "VELMORA/x.txt"}, // relative: a folder of that name inside the root
        {"C:\\VELMORA\\VELMORA\\x", "VELMORA/x"},
        {"C:\\VELMORA\\Ação Nº1.txt", "Ação Nº1.txt"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString below = QString::fromUtf8(c.below);
        // The root itself is expected without a trailing slash, so nothing is joined when below is
        // empty.
        EXPECT_EQ(InstallRoot::file(QString::fromUtf8(c.name)), below.isEmpty() ? root : root + u'/' + below)
            << c.name;
    }
    // A Linux path already inside the root stays as it is.
    EXPECT_EQ(InstallRoot::file(root + QStringLiteral("/DADOS/VELMORA.FDB")),
              root + QStringLiteral("/DADOS/VELMORA.FDB"));
    EXPECT_EQ(InstallRoot::file(root), root);
}

TEST_OF(InstallRoot, RefusesNamesThatLeaveTheRoot) {
    // Besides climbing names, the list has other folders, a name that merely begins like the root
    // (VELMORAX), a path relative to a drive's current folder (C:DADOS), and network paths with
    // either kind of slash.
    const char* const refused[] = {
        "..",
        "..\\segredo.txt",
        "DADOS\\..\\..\\etc\\passwd",
        "DADOS\\..\\X.FDB", // would stay inside, but no documented name climbs
        "C:\\VELMORA\\..\\Windows\\win.ini",
        "C:\\Windows\\win.ini",
        "C:\\VELMORAX\\a.txt",
        "C:\\",
        "C:DADOS\\X.FDB",
        "D:\\dados\\velmora.fdb",
        "\\\\servidor\\VELMORA\\x.fdb",
        "//servidor/VELMORA/x.fdb",
        "\\Windows\\x",
        "/etc/passwd",
        "/VELMORAS/x",
    };
    for (const char* name : refused)
        EXPECT_THROW(InstallRoot::file(QString::fromUtf8(name)), std::invalid_argument) << name;
    EXPECT_THROW(InstallRoot::file(root + QStringLiteral("/../fora")), std::invalid_argument);
    EXPECT_THROW(InstallRoot::file(root + QStringLiteral("/DADOS/../X.FDB")), std::invalid_argument);
    // No slash follows the root here, so the name is a sibling such as /tmp/abirmao/x for a root
    // /tmp/ab. Comparing text prefixes alone would let it in.
    EXPECT_THROW(InstallRoot::file(root + QStringLiteral("irmao/x")), std::invalid_argument);
    // System calls end a path at the first NUL, so this name would reach the disk as just "a".
    EXPECT_THROW(InstallRoot::file(QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
                 std::invalid_argument);
}

TEST_OF(InstallRoot, NamedFilesAndFolders) {
    EXPECT_EQ(InstallRoot::mainDatabase(), root + QStringLiteral("/DADOS/VELMORA.FDB"));
    EXPECT_EQ(InstallRoot::localDatabase(), root + QStringLiteral("/LOCAL.FDB"));
    EXPECT_EQ(InstallRoot::fieldDatabase(), root + QStringLiteral("/DADOS/TROVELA.FDB"));
    EXPECT_EQ(InstallRoot::connectCfg(), root + QStringLiteral("/Connect.cfg"));
    EXPECT_EQ(InstallRoot::errorLog(), root + QStringLiteral("/LogErros.Log"));

    // ensureDir maps the name as file does, creates the missing parents as well, and returns the
    // Linux path.
    const QString made = InstallRoot::ensureDir(QStringLiteral("C:\\VELMORA\\PEDREP\\Enviados"));
    EXPECT_EQ(made, root + QStringLiteral("/PEDREP/Enviados"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(InstallRoot::ensureDir(QStringLiteral("PEDREP\\Enviados")), made); // already there

    // The root itself is created too when it is missing.
    InstallRoot::setPath(root + QStringLiteral("/nova"));
    EXPECT_EQ(InstallRoot::ensureDir(QStringLiteral("DADOS")), root + QStringLiteral("/nova/DADOS"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/nova/DADOS")).isDir());

    // A plain file where a folder is needed makes creation fail. That is a runtime_error, while a
    // name that leaves the root is an invalid_argument, so callers can tell a disk problem from a
    // bad name.
    QFile blocker(root + QStringLiteral("/arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The override still points at nova, but the blocking file lies in root.
    InstallRoot::setPath(root);
    EXPECT_THROW(InstallRoot::ensureDir(QStringLiteral("arquivo\\sub")), std::runtime_error);
    EXPECT_THROW(InstallRoot::ensureDir(QStringLiteral("..\\fora")), std::invalid_argument);
}

} // namespace
} // namespace velmora
