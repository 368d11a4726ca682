#include "core/ConnectCfg.h"

#include "core/Cp1252.h"
#include "core/InstallRoot.h"

#include <QFileInfo>
#include <QStringList>

namespace velmora {

namespace {

// A path with a drive letter or a backslash was written for Windows and names a
// place under C:\VELMORA; a Linux path is used as it is.
bool isWindowsPath(const QString& p) {
    return p.contains(u'\\') || (p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter());
}

} // namespace

QString ConnectCfg::databaseName() const {
    if (!isLocal()) return host + u':' + path;
    return isWindowsPath(path) ? InstallRoot::file(path) : path;
}

std::optional<ConnectCfg> ConnectCfg::read(const QString& file) {
    if (!QFileInfo::exists(file)) return std::nullopt;
    ConnectCfg cfg;
    bool seenType = false, seenHost = false, seenPath = false;
    for (const QString& line : Cp1252::readLines(file)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        auto take = [&](const char* key, bool& seen, QString& field) {
            if (seen || name.compare(QLatin1String(key), Qt::CaseInsensitive) != 0) return;
            field = value;
            seen = true;
        };
        take("TPCONNECT", seenType, cfg.tpConnect);
        take("HOST", seenHost, cfg.host);
        take("PATH", seenPath, cfg.path);
    }
    return cfg;
}

void ConnectCfg::write(const QString& file) const {
    Cp1252::writeLines(file, {QStringLiteral("TPCONNECT=") + tpConnect, QStringLiteral("HOST=") + host,
                              QStringLiteral("PATH=") + path});
}

} // namespace velmora
