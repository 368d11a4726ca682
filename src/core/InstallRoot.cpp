/*
 * Turns names written for Windows into absolute paths under one root folder. The work is in
 * file(): it unifies the separators, drops a drive and VELMORA prefix or recognises a path already
 * under the root, and lets joinInside build the result part by part. The fixed names and ensureDir
 * go through it too, so a changed root takes effect at their next call. The override path is the
 * shared state, guarded by a mutex.
 */
#include "core/InstallRoot.h"

#include "core/ConnectCfg.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <stdexcept>

namespace velmora {

namespace {

QMutex overrideMutex;
QString overridePath;

// Both texts go into one arg() call, so a "%1" inside the refused name is shown as it stands and
// not filled in.
[[noreturn]] void refuse(const QString& name, const char* why) {
    throw std::invalid_argument(QStringLiteral("Nome fora da pasta de instalação (%1): %2")
                                    .arg(QLatin1String(why), name)
                                    .toStdString());
}

bool isDriveLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Joins the parts below the root, refusing any part that would climb out of it.
QString joinInside(const QString& root, const QString& rest, const QString& original) {
    // "DADOS//./X" becomes root/DADOS/X. A part is refused when it is exactly "..", so "a..b"
    // passes.
    QStringList kept;
    for (const QString& part : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) refuse(original, "\"..\"");
        kept.append(part);
    }
    return kept.isEmpty() ? root : root + u'/' + kept.join(u'/');
}

// "VELMORA" or "VELMORA/..." at the start of text, without regard to case.
bool stripVelmora(QString& text) {
    static const QLatin1String kName("VELMORA");
    if (!text.startsWith(kName, Qt::CaseInsensitive)) return false;
    // "VELMORA2/X" is another folder and must not match. After a match the text still begins with
    // "/", which joinInside drops as an empty part.
    if (text.size() > kName.size() && text.at(kName.size()) != u'/') return false;
    text = text.mid(kName.size());
    return true;
}

} // namespace

QString InstallRoot::path() {
    QString root;
    {
        // The lock covers just the copy; the environment and path work runs outside it.
        QMutexLocker lock(&overrideMutex);
        root = overridePath;
    }
    if (root.isEmpty()) root = qEnvironmentVariable("VELMORA_HOME");
    if (root.isEmpty()) root = QDir::homePath() + QStringLiteral("/VELMORA");
    return QDir::cleanPath(QDir(root).absolutePath());
}

void InstallRoot::setPath(const QString& root) {
    QMutexLocker lock(&overrideMutex);
    overridePath = root;
}

QString InstallRoot::file(const QString& windowsName) {
    // C file calls stop at a null character, so the name opened would be shorter than the one
    // checked here.
    if (windowsName.contains(QChar(0))) refuse(windowsName, "caractere nulo");
    const QString root = path();
    QString name = windowsName;
    // Must come before the tests below, which look for "/" alone: "\\server\x" is caught as
    // "//server/x".
    name.replace(u'\\', u'/');

    if (name.size() >= 2 && isDriveLetter(name.at(0)) && name.at(1) == u':') {
        // "C:\VELMORA\..."; "C:DADOS" (relative to a drive's current folder) has no meaning here.
        QString rest = name.mid(2);
        if (!rest.startsWith(u'/')) refuse(windowsName, "unidade sem pasta");
        rest = rest.mid(1);
        if (!stripVelmora(rest)) refuse(windowsName, "outra pasta");
        return joinInside(root, rest, windowsName);
    }
    if (name.startsWith(QLatin1String("//"))) refuse(windowsName, "nome de rede");
    if (name.startsWith(u'/')) {
        // A Linux path already inside the root is taken as it is.
        const QString clean = QDir::cleanPath(name);
        // The added "/" keeps a sibling folder, such as the root's name followed by "2", from
        // passing as inside.
        if (clean == root || clean.startsWith(root + u'/')) {
            // cleanPath has already resolved the ".." parts, so the name as given is searched:
            // "<root>/A/../B" is refused although it ends inside.
            if (name.split(u'/').contains(QLatin1String(".."))) refuse(windowsName, "\"..\"");
            return clean;
        }
        QString rest = name.mid(1);
        if (!stripVelmora(rest)) refuse(windowsName, "outra pasta");
        return joinInside(root, rest, windowsName);
    }
    // A relative name loses no prefix: "VELMORA\X" becomes root/VELMORA/X.
    return joinInside(root, name, windowsName);
}

QString InstallRoot::mainDatabase() {
    return file(QStringLiteral("DADOS/VELMORA.FDB"));
}

QString InstallRoot::localDatabase() {
    return file(QStringLiteral("LOCAL.FDB"));
}

QString InstallRoot::fieldDatabase() {
    return file(QStringLiteral("DADOS/TROVELA.FDB"));
}

QString InstallRoot::connectCfg() {
    return file(QString::fromLatin1(kConnectCfgFile));
}

QString InstallRoot::errorLog() {
    return file(QStringLiteral("LogErros.Log"));
}

QString InstallRoot::ensureDir(const QString& relative) {
    const QString dir = file(relative);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(dir).toStdString());
    return dir;
}

} // namespace velmora
