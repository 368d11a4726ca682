// The office program as a real process: started over a temporary install root,
// ended by the signals of a logout, a shutdown and Ctrl+C, and started on a data disk
// with no room left.

#include "core/FirebirdEnv.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Generous: a first start builds both databases from the schema scripts, and other
// test programs may be loading the machine.
constexpr int kInicioMs = 90000;
constexpr int kFimMs = 20000;

// One copy of the program under a name of its own: copies started by tests running
// side by side (or by other users of the machine) must not count as a second copy of
// this one, which would stop at the "already running" box.
class ProgramaVelmora {
public:
    ProgramaVelmora() {
        EXPECT_TRUE(pasta_.isValid());
        programa_ = pasta_.filePath(QStringLiteral("VelmoraTeste%1").arg(QCoreApplication::applicationPid()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_PROGRAMA), programa_));
        QFile::setPermissions(programa_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        aviso_ = pasta_.filePath(QStringLiteral("pronto"));
    }

    // Starts the program over root and waits until its login is up (the databases
    // are attached and read by then). False when it ended or did not get there.
    bool inicia(const QString& root) {
        QFile::remove(aviso_);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The program chooses its own Firebird folders from its root; the test
        // program's would be another lock folder on the same files.
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        env.insert(QStringLiteral("VELMORA_HOME"), root);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELMORA_AVISO_PRONTO"), aviso_);
        processo_.setProcessEnvironment(env);
        processo_.setProcessChannelMode(QProcess::ForwardedChannels);
        processo_.start(programa_, {});
        if (!processo_.waitForStarted(10000)) return false;
        return waitFor([&] { return QFileInfo::exists(aviso_) || processo_.state() == QProcess::NotRunning; },
                       kInicioMs) &&
               QFileInfo::exists(aviso_) && processo_.state() == QProcess::Running;
    }

    void sinal(int s) { ::kill(static_cast<pid_t>(processo_.processId()), s); }
    bool terminou(int ms = kFimMs) {
        return processo_.state() == QProcess::NotRunning || processo_.waitForFinished(ms);
    }
    QProcess& processo() { return processo_; }

    ~ProgramaVelmora() {
        if (processo_.state() != QProcess::NotRunning) {
            processo_.kill();
            processo_.waitForFinished(10000);
        }
    }

private:
    QTemporaryDir pasta_;
    QString programa_;
    QString aviso_;
    QProcess processo_;
};

// Both databases open and readable from here: the program left them whole.
void confereBancos(const QString& root) {
    ensureFirebirdEnv();
    for (const QString& banco : {root + "/DADOS/VELMORA.FDB", root + "/LOCAL.FDB"}) {
        Database db = Database::attach(banco);
        Transaction tr(db);
        Query q(tr, "SELECT COUNT(*) FROM TBCONFIG");
        q.open();
        EXPECT_EQ(q.field(0).asInt(), 1) << banco.toStdString();
    }
}

void removeLock(const QString& root) {
    QDir(FirebirdEnv::lockDir(root)).removeRecursively();
}

struct Sinal {
    int numero;
    const char* nome;
};

void PrintTo(const Sinal& s, std::ostream* os) {
    *os << s.nome;
}

class ProgramaVelmoraSinal : public testing::TestWithParam<Sinal> {};

} // namespace

TEST_P(ProgramaVelmoraSinal, EndsCleanlyWithExitCodeZero) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    {
        ProgramaVelmora velmora;
        // The first start: the demo databases, then the login, which is modal.
        ASSERT_TRUE(velmora.inicia(root.path()));
        velmora.sinal(GetParam().numero);
        ASSERT_TRUE(velmora.terminou()) << "still running after the signal";
        EXPECT_EQ(velmora.processo().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(velmora.processo().exitCode(), 0);
    }
    confereBancos(root.path());
    removeLock(root.path());
}

INSTANTIATE_TEST_SUITE_P(Sinais, ProgramaVelmoraSinal,
                         testing::Values(Sinal{SIGTERM, "SIGTERM"}, Sinal{SIGINT, "SIGINT"},
                                         Sinal{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<Sinal>& i) { return std::string(i.param.nome); });

// The libraries of the network, mail, stored passwords and spreadsheets are loaded when
// first used: the login comes up without them. A first start hashes the demo
// administrator's password, so the login of the start after it is the one looked at.
TEST(ProgramaVelmoraInicio, TheLoginComesUpWithoutTheLibrariesLoadedOnFirstUse) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ProgramaVelmora velmora;
    ASSERT_TRUE(velmora.inicia(root.path()));
    velmora.sinal(SIGTERM);
    ASSERT_TRUE(velmora.terminou());
    ASSERT_TRUE(velmora.inicia(root.path()));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(velmora.processo().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray carregadas = maps.readAll();
    EXPECT_TRUE(carregadas.contains("libfbclient")) << "the maps are the program's";
    for (const char* biblioteca : {"libcurl", "libgmime", "libvelmora_mime", "libcrypto", "libxlsxwriter",
                                   "libvelmora_cripto", "libvelmora_xlsx"})
        EXPECT_FALSE(carregadas.contains(biblioteca)) << biblioteca;
    velmora.sinal(SIGTERM);
    ASSERT_TRUE(velmora.terminou());
    EXPECT_EQ(velmora.processo().exitCode(), 0);
    removeLock(root.path());
}

// The engine keeps its lock table in a mapped file: in a folder of the full disk, the
// first page it touches ends the process with a bus error.
TEST(ProgramaVelmoraDiscoCheio, StartsAndEndsWithoutACrash) {
    QTemporaryDir ponto;
    ASSERT_TRUE(ponto.isValid());
    const QByteArray alvo = QFile::encodeName(ponto.path());
    if (::mount("tmpfs", alvo.constData(), "tmpfs", 0, "size=64m") != 0)
        GTEST_SKIP() << "a small disk needs the right to mount one: " << std::strerror(errno);
    struct Desmonta {
        QByteArray alvo;
        ~Desmonta() { ::umount2(alvo.constData(), MNT_DETACH); }
    } desmonta{alvo};
    const QString root = ponto.path() + "/VELMORA";

    ProgramaVelmora velmora;
    ASSERT_TRUE(velmora.inicia(root));
    velmora.sinal(SIGTERM);
    ASSERT_TRUE(velmora.terminou());
    ASSERT_EQ(velmora.processo().exitCode(), 0);

    // The engine's lock files gone, as after a restart; then every block of the disk
    // taken.
    ASSERT_TRUE(QDir(FirebirdEnv::lockDir(root)).removeRecursively());
    {
        QFile enche(ponto.path() + "/enche");
        ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
        const QByteArray bloco(1 << 20, 'x');
        while (enche.write(bloco) == bloco.size() && enche.flush()) {
        }
        QByteArray pouco(4096, 'x');
        while (enche.write(pouco) > 0 && enche.flush()) {
        }
    }

    ASSERT_TRUE(velmora.inicia(root))
        << "exit status " << velmora.processo().exitStatus() << ", code " << velmora.processo().exitCode();
    velmora.sinal(SIGTERM);
    ASSERT_TRUE(velmora.terminou());
    EXPECT_EQ(velmora.processo().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(velmora.processo().exitCode(), 0);

    // A write that needs room fails with the engine's message, and the database stays usable.
    ensureFirebirdEnv();
    {
        Database db = Database::attach(root + "/DADOS/VELMORA.FDB");
        Transaction tr(db);
        QString erro;
        try {
            Query q(tr, "INSERT INTO TBMARCA (CODMARCA, DESCMARCA) VALUES (:C, :D)");
            for (int i = 0; i < 200000; ++i) {
                q.setParam("C", 100000 + i);
                q.setParam("D", QString(50, QChar('A' + i % 26)));
                q.exec();
            }
            tr.commit();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        EXPECT_TRUE(erro.contains("No space left on device")) << erro.toStdString();
    }
    removeLock(root);
}
