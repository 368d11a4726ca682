#include "ui/ErrorHandler.h"

#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "db/DbError.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QWidget>
#include <exception>

namespace velmora {

namespace {

std::function<QString()>& userNameSource() {
    static std::function<QString()> source;
    return source;
}

// Widgets built in code may carry no object name; their class then says more than
// an empty text would.
QString nameOf(const QObject* o) {
    if (!o) return {};
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

const QString separator(64, QLatin1Char('='));

// Appends the block; any failure (no folder, no permission, full disk) is swallowed
// because the error box must come up whatever happens to the log.
void appendToLog(const QStringList& lines) {
    try {
        QFile file(InstallRoot::errorLog());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        file.write(Cp1252::encodeLines(lines));
        file.close();
    } catch (...) {
    }
}

} // namespace

QStringList ErrorHandler::logBlock(const QString& message, const QString& className, QObject* sender,
                                   const QDateTime& now) {
    QString user;
    if (userNameSource()) user = userNameSource()();

    QWidget* form = QApplication::activeWindow();
    if (!form)
        if (auto* w = qobject_cast<QWidget*>(sender)) form = w->window();
    QString senderClass = className;
    if (senderClass.isEmpty() && sender) senderClass = QString::fromLatin1(sender->metaObject()->className());

    // Short date and long time as a pt-BR workstation writes them.
    const QString time = now.toString(QStringLiteral("HH:mm:ss"));
    return {separator,
            QStringLiteral("USUARIO   : ") + user,
            QStringLiteral("DATA      : ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                time,
            QStringLiteral("HORARIO   : ") + time,
            QStringLiteral("Formulario: ") + nameOf(form) + QLatin1Char('(') + senderClass + QLatin1Char(')'),
            QStringLiteral("Evento    : ") + nameOf(QApplication::focusWidget()),
            QStringLiteral("Erro      : ") + message,
            separator};
}

void ErrorHandler::log(const QString& message, const QString& className, QObject* sender) {
    appendToLog(logBlock(message, className, sender, QDateTime::currentDateTime()));
}

void ErrorHandler::report(const QString& message, const QString& className, QObject* sender) {
    appendToLog(logBlock(message, className, sender, QDateTime::currentDateTime()));
    Messages::error(nullptr, QStringLiteral("Alerta de erro!\rDescrição: ") + message);
}

bool ErrorHandler::run(const std::function<void()>& work, QObject* sender) {
    QString message;
    try {
        work();
        return true;
    } catch (const ErroInformado&) {
        return false;
    } catch (const DbError& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erro desconhecido.");
    }
    // Reported outside the handlers so that an error inside the report (or a box
    // that runs a nested event loop) does not happen while the exception is live.
    report(message, {}, sender);
    return false;
}

void ErrorHandler::setUserNameSource(std::function<QString()> source) {
    userNameSource() = std::move(source);
}

} // namespace velmora
