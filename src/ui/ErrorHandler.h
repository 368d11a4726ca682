#pragma once

#include "db/DbError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace velmora {

// A database error the screen has already explained to the user in Portuguese and
// written to the error log: it still ends the operation that met it, but the handler
// lets it pass without a second box.
class ErroInformado : public DbError {
public:
    explicit ErroInformado(const DbError& e) : DbError(e) {}
};

// The program's last line against errors nobody caught: each one is appended to the
// error log as a block of eight lines and shown as "Alerta de erro!". Reached from
// the notify() of Application and from ErrorHandler::run at the edges where code
// runs outside event delivery (start-up, before the event loop).
class ErrorHandler {
public:
    // Logs and shows one error. className names the sender's class; when empty it is
    // taken from the sender, if there is one. A log that cannot be written is passed
    // over silently: the box is shown all the same.
    static void report(const QString& message, const QString& className = {}, QObject* sender = nullptr);

    // Only the log block, no box: something the user need not stop for but whoever
    // looks after the installation should find.
    static void log(const QString& message, const QString& className = {}, QObject* sender = nullptr);

    // Runs work; an exception that escapes it is reported (sender as for report).
    // True when work ended without one.
    static bool run(const std::function<void()>& work, QObject* sender = nullptr);

    // Where the log's user line comes from (the logged-in user's name, set by the
    // main window); without a source, or with an empty one, the line stays blank.
    static void setUserNameSource(std::function<QString()> source);

    // The eight lines of the log block, without line ends. The active form and
    // control are taken from the application (the sender's window when no window is
    // active); now is the moment of the error.
    static QStringList logBlock(const QString& message, const QString& className, QObject* sender,
                                const QDateTime& now);
};

} // namespace velmora
