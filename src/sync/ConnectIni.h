#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace velmora::sync {

// The synchronisation service's settings file connect.ini in its program folder:
// [CONEXAO] the main database, [FTP] the FTP server, [TPATZ] the last run and the
// interval. Passwords are kept in the clear here and scrambled only in the file.
struct ConnectIni {
    QString tpConnect; // "L" local, anything else remote
    QString host;
    QString database;
    QString port;
    QString protocol;
    QString user;
    QString password;
    QString hostFtp;
    QString portaFtp;
    QString userFtp;
    QString senhaFtp;
    QString pathDirFtp;
    QString passivoFtp; // "S" passive
    // [TPATZ] HRULTATZGERADA as written, and read: invalid when missing, empty or not
    // "dd/mm/yyyy hh:mm:ss" (horaTexto then holds what the file had).
    QString horaTexto;
    QDateTime hora;
    QString tempoTexto; // TEMPOATZ as written; empty when missing

    static QString arquivo(const QString& pastaPrograma); // <pasta>/connect.ini
    static QString formatoHora();                         // dd/MM/yyyy hh:mm:ss
    static QDateTime leHora(const QString& texto);        // invalid when not in the form

    // Empty when the file does not exist. Throws std::runtime_error when unreadable.
    static std::optional<ConnectIni> read(const QString& arquivo);
    // Updates the 15 keys in place; keys no writer knows stay as they are.
    // Throws std::runtime_error.
    void write(const QString& arquivo) const;
};

} // namespace velmora::sync
