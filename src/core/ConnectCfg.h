#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The connection file's name in the install root: the writer and every reader use this
// one name, since on Linux names that differ by case are different files.
inline constexpr char kConnectCfgFile[] = "Connect.cfg";

// The connection file Connect.cfg: cp1252 lines "NAME=VALUE" telling where the main
// database is. Only TPCONNECT, HOST and PATH are read; names match without regard to
// case, the first line of a name counts, a missing name reads as empty text, and the
// value is everything after the first "=", as it stands.
struct ConnectCfg {
    QString tpConnect; // "L": database on this machine; anything else: on a server
    QString host;
    QString path;

    bool isLocal() const { return tpConnect == QLatin1String("L"); }

    // PATH for "L" (exactly, upper case), else HOST + ":" + PATH. A local PATH
    // written the Windows way ("C:\VELMORA\DADOS\VELMORA.FDB") is mapped into the
    // install root; a server path goes to the server as it stands.
    // Throws std::invalid_argument for a local Windows path outside the install root.
    QString databaseName() const;

    // std::nullopt when the file does not exist; throws std::runtime_error when it
    // exists but cannot be read.
    static std::optional<ConnectCfg> read(const QString& file);
    // Writes the three lines TPCONNECT, HOST, PATH, values as they stand, cp1252 with
    // CR LF. Throws std::runtime_error.
    void write(const QString& file) const;
};

} // namespace velmora
