#include "core/FirebirdEnv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace velmora {

namespace {

// Files of the installed Firebird the engine looks for under FIREBIRD.
const char* const kLinked[] = {"firebird.msg", "plugins", "intl",          "UDF",
                               "plugins.conf", "lib",     "databases.conf"};
// Without these the engine cannot start at all; the rest is linked when present.
const char* const kRequired[] = {"firebird.msg", "plugins"};

QMutex envMutex;
QString lastSetByUs; // FIREBIRD as an earlier prepare() of this process left it

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(
        QStringLiteral("Não foi possível preparar a configuração do Firebird: %1").arg(what).toStdString());
}

bool looksInstalled(const QString& dir) {
    return QFileInfo(dir + QStringLiteral("/firebird.msg")).isFile() &&
           QFileInfo(dir + QStringLiteral("/plugins")).isDir();
}

QByteArray readLink(const QByteArray& link) {
    QByteArray buf(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), buf.data(), buf.size());
    return n < 0 ? QByteArray() : buf.left(n);
}

// Points link at target; a link that is already right is left alone, a wrong one is
// replaced by a rename, which is atomic, so a process racing us never finds no link.
void ensureLink(const QString& link, const QString& target) {
    static std::atomic<unsigned> counter{0};
    const QByteArray l = QFile::encodeName(link);
    const QByteArray t = QFile::encodeName(target);
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (readLink(l) == t) return;
    } else if (info.exists()) {
        // A real file or folder put there by hand stays: someone meant it.
        return;
    }
    const QByteArray tmp = l + ".tmp." + QByteArray::number(::getpid()) + '.' + QByteArray::number(++counter);
    ::unlink(tmp.constData());
    if (::symlink(t.constData(), tmp.constData()) != 0)
        fail(QStringLiteral("link %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno))));
    if (::rename(tmp.constData(), l.constData()) != 0) {
        const int err = errno;
        ::unlink(tmp.constData());
        // A real folder put there meanwhile: as above, it stays.
        if (err == EISDIR || err == ENOTEMPTY || err == EEXIST) return;
        fail(QStringLiteral("link %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(err))));
    }
}

void ensureConf(const QString& path) {
    const QByteArray want = FirebirdEnv::confText();
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == want) return;
    current.close();
    // Written beside and renamed over, so a process starting now reads the old or the
    // new file, never half of one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(want) != want.size() || !file.commit())
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

} // namespace

QString FirebirdEnv::configDir(const QString& root) {
    return QDir::cleanPath(QDir(root).absolutePath()) + QStringLiteral("/firebird");
}

QString FirebirdEnv::lockDir(const QString& root) {
    // The engine maps its lock table from this folder: on a full data disk a mapped
    // page that cannot be backed ends the process with a bus error, so it lives in
    // memory. Every program of one install root must reach the same folder (two lock
    // folders on one database let two processes write it without seeing each other),
    // hence the name from the root's canonical path, links resolved.
    const QFileInfo info(root);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty()) canonical = QDir::cleanPath(QDir(root).absolutePath());
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha256).left(8);
    const QString shm = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/velmora-fb-") + QString::fromLatin1(digest.toHex());
}

void FirebirdEnv::ensureLockDir() {
    // /dev/shm is emptied at boot and may be cleaned while programs are down: made
    // again before each first attach.
    const QString dir = qEnvironmentVariable("FIREBIRD_LOCK");
    if (!dir.isEmpty() && !QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        fail(QStringLiteral("pasta %1").arg(dir));
}

QString FirebirdEnv::installedDir() {
    const QString debian = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
    if (looksInstalled(debian)) return debian;
    // Other architectures' multiarch folders, then the plain layouts.
    const QStringList arches = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& arch : arches) {
        const QString dir = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
        if (looksInstalled(dir)) return dir;
    }
    for (const char* dir : {"/usr/lib/firebird/3.0", "/usr/lib64/firebird/3.0", "/opt/firebird"})
        if (looksInstalled(QString::fromLatin1(dir))) return QString::fromLatin1(dir);
    return {};
}

QByteArray FirebirdEnv::confText() {
    return QByteArrayLiteral("# Written by Velmora: several programs open the same databases at once.\n"
                             "ServerMode = SuperClassic\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "UdfAccess = None\n");
}

QString FirebirdEnv::prepareFolder(const QString& root) {
    if (root.isEmpty()) fail(QStringLiteral("pasta de instalação não informada"));
    const QString installed = installedDir();
    if (installed.isEmpty()) fail(QStringLiteral("Firebird 3 não encontrado em /usr/lib/*/firebird/3.0"));
    for (const char* name : kRequired)
        if (!QFileInfo::exists(installed + u'/' + QLatin1String(name)))
            fail(QStringLiteral("falta %1/%2").arg(installed, QLatin1String(name)));

    const QString dir = configDir(root);
    if (!QDir().mkpath(dir)) fail(QStringLiteral("pasta %1").arg(dir));
    if (!QDir().mkpath(lockDir(root))) fail(QStringLiteral("pasta %1").arg(lockDir(root)));
    for (const char* name : kLinked) {
        const QString target = installed + u'/' + QLatin1String(name);
        if (QFileInfo::exists(target)) ensureLink(dir + u'/' + QLatin1String(name), target);
    }
    ensureConf(dir + QStringLiteral("/firebird.conf"));
    return dir;
}

bool FirebirdEnv::prepare(const QString& root) {
    const QString dir = configDir(root);
    QMutexLocker lock(&envMutex);
    const QString current = qEnvironmentVariable("FIREBIRD");
    if (!current.isEmpty() && current != dir && current != lastSetByUs) return false;
    prepareFolder(root);
    // Set already (an earlier call): left alone, since a thread may be reading it.
    if (current == dir && qEnvironmentVariable("FIREBIRD_LOCK") == lockDir(root)) {
        lastSetByUs = dir;
        return true;
    }
    if (!qputenv("FIREBIRD", QFile::encodeName(dir)) ||
        !qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir(root))))
        fail(QStringLiteral("variáveis de ambiente"));
    lastSetByUs = dir;
    return true;
}

} // namespace velmora
