/*
 * Loads connect.ini into a plain structure and writes it back. Values travel as text, with the
 * last run's time also parsed into hora; passwords pass through LeSenha on the way in and
 * GuardaSenha on the way out. Both directions use the same sections and keys, so a key renamed in
 * one must be renamed in the other.
 */
#include "sync/ConnectIni.h"

#include "core/Crypt.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::sync {

namespace {
const QString kConexao = QStringLiteral("CONEXAO");
const QString kFtp = QStringLiteral("FTP");
const QString kTpAtz = QStringLiteral("TPATZ");
} // namespace

QString ConnectIni::arquivo(const QString& pastaPrograma) {
    return QDir(pastaPrograma).filePath(QStringLiteral("connect.ini"));
}

QString ConnectIni::formatoHora() {
    return QStringLiteral("dd/MM/yyyy hh:mm:ss");
}

// Parsing is strict: text without seconds, or with other separators, gives an invalid QDateTime,
// which setTimeSpec does not make valid.
QDateTime ConnectIni::leHora(const QString& texto) {
    QDateTime h = QDateTime::fromString(texto, formatoHora());
    h.setTimeSpec(Qt::LocalTime);
    return h;
}

std::optional<ConnectIni> ConnectIni::read(const QString& arquivo) {
    if (!QFileInfo::exists(arquivo)) return std::nullopt;
    const IniFile ini = IniFile::read(arquivo);
    ConnectIni c;
    c.tpConnect = ini.value(kConexao, "TPCONNECT");
    c.host = ini.value(kConexao, "HOST");
    c.database = ini.value(kConexao, "DATABASE");
    c.port = ini.value(kConexao, "PORT");
    c.protocol = ini.value(kConexao, "PROTOCOL");
    c.user = ini.value(kConexao, "USER");
    c.password = LeSenha(ini.value(kConexao, "PASSWORD"));
    c.hostFtp = ini.value(kFtp, "HOST_FTP");
    c.portaFtp = ini.value(kFtp, "PORTA_FTP");
    c.userFtp = ini.value(kFtp, "USER_FTP");
    c.senhaFtp = LeSenha(ini.value(kFtp, "SENHA_FTP"));
    c.pathDirFtp = ini.value(kFtp, "PATH_DIR_FTP");
    c.passivoFtp = ini.value(kFtp, "PASSIVO_FTP");
    c.horaTexto = ini.value(kTpAtz, "HRULTATZGERADA");
    // Text and parsed value are both kept, so a caller can tell a missing time (empty text) from a
    // malformed one (text present, hora invalid).
    c.hora = leHora(c.horaTexto);
    c.tempoTexto = ini.value(kTpAtz, "TEMPOATZ");
    return c;
}

void ConnectIni::write(const QString& arquivo) const {
    IniFile ini = IniFile::read(arquivo);
    ini.setValue(kConexao, "TPCONNECT", tpConnect);
    ini.setValue(kConexao, "HOST", host);
    ini.setValue(kConexao, "DATABASE", database);
    ini.setValue(kConexao, "PORT", port);
    ini.setValue(kConexao, "PROTOCOL", protocol);
    ini.setValue(kConexao, "USER", user);
    ini.setValue(kConexao, "PASSWORD", GuardaSenha(password));
    ini.setValue(kFtp, "HOST_FTP", hostFtp);
    ini.setValue(kFtp, "PORTA_FTP", portaFtp);
    ini.setValue(kFtp, "USER_FTP", userFtp);
    ini.setValue(kFtp, "SENHA_FTP", GuardaSenha(senhaFtp));
    ini.setValue(kFtp, "PATH_DIR_FTP", pathDirFtp);
    ini.setValue(kFtp, "PASSIVO_FTP", passivoFtp);
    // The text is what gets saved; a caller that changes hora alone changes nothing in the file.
    ini.setValue(kTpAtz, "HRULTATZGERADA", horaTexto);
    ini.setValue(kTpAtz, "TEMPOATZ", tempoTexto);
    ini.write(arquivo);
}

} // namespace velmora::sync
