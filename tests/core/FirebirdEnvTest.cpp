/*
 * Checks the per-root Firebird folder: links into the installed engine, a firebird.conf of its
 * own, and a lock folder kept outside the root. The fixture gives each test a fresh temporary root
 * and clears FIREBIRD and FIREBIRD_LOCK, because prepare decides by them whether it may act. Tests
 * then call prepare, or prepareFolder for the files alone, and hand the result to expectPrepared,
 * which compares the folder with the installation. The last test runs two isql-fb processes with
 * the prepared environment.
 */
#include "core/FirebirdEnv.h"
#include "support/TestKit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// Names that may be linked from the installed Firebird. One that the installation lacks is
// skipped, and then must not appear in the prepared folder either.
const char* const kLinks[] = {"firebird.msg", "plugins", "intl",          "UDF",
                              "plugins.conf", "lib",     "databases.conf"};

// nullopt means the variable was not set, which is kept apart from set but empty so that
// restoreEnv can unset it again.
std::optional<QByteArray> saveEnv(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
}

void restoreEnv(const char* name, const std::optional<QByteArray>& value) {
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// A file that cannot be opened gives an empty array, so the callers' comparisons with expected
// text fail instead of passing unnoticed.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// lstat does not follow links, so for a symbolic link this is the inode of the link itself, not of
// its target. It gives 0 on failure, so two missing paths would compare equal; callers must check
// separately that the path exists.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// FIREBIRD and FIREBIRD_LOCK belong to the whole test program: put them back.
class FirebirdEnvTest : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs and puts the environment
    // back.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        dir = root + QStringLiteral("/firebird");
        installed = FirebirdEnv::installedDir();
        ASSERT_FALSE(installed.isEmpty()) << "Firebird 3 is not installed";
        qunsetenv("FIREBIRD");
        qunsetenv("FIREBIRD_LOCK");
    }
    // The lock folder lies outside tmp, so removing the temporary root would not take it along.
    // This runs before the members are destroyed, while the root still exists to be resolved by
    // lockDir.
    void TearDown() override {
        QDir(FirebirdEnv::lockDir(root)).removeRecursively();
        restoreEnv("FIREBIRD", savedFirebird);
        restoreEnv("FIREBIRD_LOCK", savedLock);
    }

    // Every check of a finished folder, with the failing one named.
    void expectPrepared(const QString& base) {
        const QString d = base + QStringLiteral("/firebird");
        EXPECT_TRUE(QFileInfo(d).isDir());
        EXPECT_TRUE(QFileInfo(FirebirdEnv::lockDir(base)).isDir());
        for (const char* name : kLinks) {
            const QString target = installed + u'/' + QLatin1String(name);
            // Installations differ in what they contain, so a link is demanded only where its
            // target exists.
            if (!QFileInfo::exists(target)) continue;
            const QString link = d + u'/' + QLatin1String(name);
            EXPECT_TRUE(QFileInfo(link).isSymLink()) << name;
            // isSymLink looks at the link and exists follows it, so the two together tell a good
            // link from one whose target is gone.
            EXPECT_TRUE(QFileInfo::exists(link)) << name << " dangles";
            // Comparing canonical paths accepts a target that is itself reached through links, and
            // still catches a link to the wrong entry.
            EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(target).canonicalFilePath()) << name;
        }
        const QString conf = d + QStringLiteral("/firebird.conf");
        // The configuration must be a file of this folder: written through a link, it would change
        // the installed Firebird's own settings.
        EXPECT_FALSE(QFileInfo(conf).isSymLink());
        const QString text = QString::fromUtf8(readAll(conf));
        // Whole lines are compared, so a commented-out setting or one with a longer value does not
        // count.
        for (const char* line :
             {"ServerMode = SuperClassic", "RemoteBindAddress = 127.0.0.1", "UdfAccess = None"})
            EXPECT_TRUE(text.split(u'\n').contains(QLatin1String(line))) << line;
        // Nothing else: no temporary file of a write or a link left behind.
        QStringList expected = {QStringLiteral("firebird.conf")};
        for (const char* name : kLinks)
            if (QFileInfo::exists(installed + u'/' + QLatin1String(name))) expected << QLatin1String(name);
        expected.sort();
        // Hidden and System also bring in dot files and dangling links, which a plain listing
        // leaves out. Both lists are sorted case-sensitively, so UDF comes before databases.conf
        // in each.
        EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                    QDir::Name),
                  expected);
    }

    // These initializers run when the fixture is constructed, before SetUp unsets the variables;
    // saving them any later would lose the original values.
    std::optional<QByteArray> savedFirebird = saveEnv("FIREBIRD");
    std::optional<QByteArray> savedLock = saveEnv("FIREBIRD_LOCK");
    QTemporaryDir tmp;
    QString root, dir, installed;
};

TEST_OF(FirebirdEnv, FindsTheInstalledFirebird) {
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/firebird.msg")).isFile());
    EXPECT_TRUE(QFileInfo(installed + QStringLiteral("/plugins")).isDir());
}

// With FIREBIRD unset, prepare is free to act: it returns true, builds the folder and points both
// variables at this root.
TEST_OF(FirebirdEnv, PreparesFolderAndEnvironment) {
    EXPECT_TRUE(FirebirdEnv::prepare(root));
    expectPrepared(root);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), dir);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), FirebirdEnv::lockDir(root));
    EXPECT_EQ(FirebirdEnv::configDir(root), dir);
}

// The lock table is mapped from there: on a full data disk it would end the process
// with a bus error. Every program over one root, however it names the root, must
// reach the same folder.
TEST_OF(FirebirdEnv, TheLockFolderIsInMemoryAndTheSameForEveryNameOfTheRoot) {
    const QString lock = FirebirdEnv::lockDir(root);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^/dev/shm/velmora-fb-[0-9a-f]{16}$")).match(lock).hasMatch())
        << lock.toStdString();
    QTemporaryDir links;
    ASSERT_TRUE(links.isValid());
    const QString link = links.filePath(QStringLiteral("raiz"));
    ASSERT_TRUE(QFile::link(root, link));
    // Four spellings of one folder: a trailing slash, a "." step, a symbolic link, and a climb and
    // return such as /tmp/x/../x. All must give the same lock path, or programs started with
    // different spellings would not share locks.
    for (const QString& nome : {root + QStringLiteral("/"), root + QStringLiteral("/./"), link,
                                QDir(root).filePath(QStringLiteral("../")) + QFileInfo(root).fileName()})
        EXPECT_EQ(FirebirdEnv::lockDir(nome), lock) << nome.toStdString();
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    EXPECT_NE(FirebirdEnv::lockDir(outra.path()), lock);

    ASSERT_TRUE(FirebirdEnv::prepare(link));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), lock);
    EXPECT_TRUE(QFileInfo(lock).isDir());
    // Emptied at boot while the install stays: made again before the next attach.
    ASSERT_TRUE(QDir(lock).removeRecursively());
    // ensureLockDir takes no path: it has to find the folder from what the earlier prepare left in
    // the process.
    FirebirdEnv::ensureLockDir();
    EXPECT_TRUE(QFileInfo(lock).isDir());
}

TEST_OF(FirebirdEnv, SecondCallChangesNothing) {
    ASSERT_TRUE(FirebirdEnv::prepare(root));
    const QString conf = dir + QStringLiteral("/firebird.conf");
    // A file or link that is deleted and made again, or replaced by a rename, normally shows
    // another inode. Equal numbers before and after therefore mean that the second call left the
    // entry in place.
    const ino_t confInode = inodeOf(conf);
    const ino_t linkInode = inodeOf(dir + QStringLiteral("/plugins"));

    EXPECT_TRUE(FirebirdEnv::prepare(root));
    expectPrepared(root);
    EXPECT_EQ(inodeOf(conf), confInode);
    EXPECT_EQ(inodeOf(dir + QStringLiteral("/plugins")), linkInode);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), dir);
}

TEST_OF(FirebirdEnv, RepairsAStaleFolder) {
    // The folder is made by hand, with three kinds of leftover: an outdated configuration, a link
    // to nothing and a link to the wrong entry.
    ASSERT_TRUE(QDir().mkpath(dir));
    {
        QFile conf(dir + QStringLiteral("/firebird.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("ServerMode = Super\n");
    }
    // A link can be created although its target does not exist.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nao/existe"), dir + QStringLiteral("/plugins")));
    // If intl is installed this link resolves, so testing only for existence would keep it;
    // prepare has to compare the target.
    ASSERT_TRUE(QFile::link(installed + QStringLiteral("/intl"), dir + QStringLiteral("/firebird.msg")));

    EXPECT_TRUE(FirebirdEnv::prepare(root));
    expectPrepared(root);
    // expectPrepared looks for three lines only; this compares the whole file, so no old setting
    // can remain beside them.
    EXPECT_EQ(readAll(dir + QStringLiteral("/firebird.conf")), FirebirdEnv::confText());
}

TEST_OF(FirebirdEnv, LeavesTheCallersOwnFirebirdAlone) {
    qputenv("FIREBIRD", "/opt/outro-firebird");
    qputenv("FIREBIRD_LOCK", "/var/lock/outro");
    // A refusal is a false result, not an exception, and leaves nothing behind: both variables
    // keep their values and the folder is not created.
    EXPECT_FALSE(FirebirdEnv::prepare(root));
    EXPECT_EQ(qgetenv("FIREBIRD"), QByteArray("/opt/outro-firebird"));
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QByteArray("/var/lock/outro"));
    EXPECT_FALSE(QFileInfo::exists(dir));

    // Already pointing at this root's folder is not someone else's choice.
    qputenv("FIREBIRD", QFile::encodeName(dir));
    // FIREBIRD_LOCK still holds the foreign path from above. Once FIREBIRD names this root's
    // folder, prepare takes over and replaces the lock path as well.
    EXPECT_TRUE(FirebirdEnv::prepare(root));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), FirebirdEnv::lockDir(root));
}

// After the first call FIREBIRD names the other root's folder, which by value alone looks like a
// foreign choice. The second call must still recognise it as set by this process.
TEST_OF(FirebirdEnv, AnEarlierPrepareOfThisProcessMayBeRepointed) {
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(FirebirdEnv::prepare(other.path()));
    // TearDown removes the lock folder of root only, so this one is removed here, while the other
    // root still exists.
    QDir(FirebirdEnv::lockDir(other.path())).removeRecursively();
    EXPECT_TRUE(FirebirdEnv::prepare(root));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), dir);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), FirebirdEnv::lockDir(root));
}

// Eight threads make 20 calls each, 160 in all, on a folder that does not exist at first. Early
// rounds race to create the entries and later ones meet finished entries.
TEST_OF(FirebirdEnv, ManyAtOnceEndWithOneGoodFolder) {
    constexpr int kThreads = 8;
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            // The threads wait at this gate so that they start together; otherwise the first could
            // finish its rounds before the last is created.
            while (!go.load())
                std::this_thread::yield();
            for (int round = 0; round < 20; ++round) {
                try {
                    FirebirdEnv::prepareFolder(root);
                } catch (const std::exception&) {
                    // An exception leaving a thread function would end the whole test program, so
                    // it is counted and reported after the join.
                    ++failures;
                }
            }
        });
    go = true;
    // The threads use failures and go by reference, so they must end before the count is read and
    // before those locals go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    expectPrepared(root);
}

TEST_OF(FirebirdEnv, FailsClearlyWithoutARoot) {
    try {
        FirebirdEnv::prepareFolder(QString());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Firebird"), std::string::npos) << e.what();
    }
}

// The point of the folder: two processes open one database file in-process at once,
// which the engine's default mode refuses.
TEST_OF(FirebirdEnv, TwoProcessesOpenOneDatabaseAtOnce) {
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) GTEST_SKIP() << "isql-fb not installed";
    ASSERT_TRUE(FirebirdEnv::prepare(root));
    const QString db = root + QStringLiteral("/T.FDB");
    // This snapshot must be taken after prepare, so that the child processes receive the new
    // FIREBIRD and FIREBIRD_LOCK.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    QProcess create;
    create.setProcessEnvironment(env);
    create.start(isql, {QStringLiteral("-q")});
    ASSERT_TRUE(create.waitForStarted());
    create.write(
        QStringLiteral("SET SQL DIALECT 1;\n"
                       "CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n"
                       "CREATE TABLE T (N INTEGER);\nCOMMIT;\n")
            .arg(db)
            .toUtf8());
    // End of input is what makes isql leave; with the channel open it would wait for more and the
    // call below would time out.
    create.closeWriteChannel();
    ASSERT_TRUE(create.waitForFinished(30000));
    ASSERT_EQ(create.exitCode(), 0) << create.readAll().toStdString();

    const QStringList attach = {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), db};
    QProcess holder;
    holder.setProcessEnvironment(env);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(isql, attach);
    ASSERT_TRUE(holder.waitForStarted());
    // The row is committed so that another connection can see it, and the marker is selected last,
    // so its arrival shows that the insert is done. The input stays open, which keeps this process
    // attached while the second one works.
    holder.write("INSERT INTO T VALUES (7); COMMIT; SELECT 'PRONTO' FROM RDB$DATABASE;\n");
    QByteArray held;
    QDeadlineTimer deadline(30000);
    // Output may arrive in pieces, so it is collected until the marker is complete. The loop also
    // ends when the 30 seconds are over or the process has exited.
    while (!held.contains("PRONTO") && !deadline.hasExpired() && holder.state() == QProcess::Running) {
        holder.waitForReadyRead(int(deadline.remainingTime()));
        held += holder.readAll();
    }
    ASSERT_TRUE(held.contains("PRONTO")) << held.toStdString();

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(isql, attach);
    ASSERT_TRUE(second.waitForStarted());
    // ACHOU is printed once for each matching row, so it appears only if this process attached and
    // sees the holder's committed 7.
    second.write("SELECT 'ACHOU' FROM T WHERE N = 7;\n");
    second.closeWriteChannel();
    ASSERT_TRUE(second.waitForFinished(30000));
    const QByteArray out = second.readAll();
    EXPECT_EQ(second.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("ACHOU")) << out.toStdString();

    // The holder is let go only after the second process has finished, which guarantees that the
    // two attachments overlapped.
    holder.write("QUIT;\n");
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
    EXPECT_FALSE(QDir(FirebirdEnv::lockDir(root)).isEmpty()); // the engine used our lock folder
}

} // namespace
} // namespace velmora
