#pragma once

// The test kit: temporary install roots with fresh databases, the Firebird test
// server, typing of any text into widgets, the answerer of modal message boxes and
// table dumps for comparisons.

#include "db/Database.h"
#include "db/SchemaRunner.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

namespace velmora {
class Transaction;
}

namespace velmora::test {

// Points this process's Firebird client at the kit's private config (SuperClassic,
// own lock folder). Called by everything below; safe to call again, and needed
// again after code under test pointed the process at another install root.
void ensureFirebirdEnv();

// A temporary install root (VELMORA_HOME for this process) holding fresh main,
// local and field databases: copies of templates the schema runner built once, with
// forced writes off. Removed when destroyed.
class TempInstall {
public:
    enum Db { Main = 1, Local = 2, Field = 4, All = 7 };
    explicit TempInstall(int which = All);
    ~TempInstall();

    QString root() const { return dir_.path(); }
    QString mainPath() const;
    QString localPath() const;
    QString fieldPath() const;

private:
    QTemporaryDir dir_;
};

// The Firebird server that scripts/test-services starts on 127.0.0.1.
struct TestServer {
    QString host;
    int port = 0;
    QString dataDir;
    // Empty when no server was started (the remote tests then fail, not skip:
    // make test always starts it).
    static std::optional<TestServer> find();
    // "127.0.0.1/3055:/path/file.fdb"
    QString databaseName(const QString& fileName) const;
};

// The dovecot POP3 server that scripts/test-services starts on 127.0.0.1: one port for
// plain and STLS, one for POP3S, a self-signed certificate and one user.
struct TestPop3Server {
    QString host;
    int port = 0;    // plain, and STLS
    int portSsl = 0; // POP3S
    QString user;
    QString password;
    QString caFile;   // the server's certificate, to be trusted by the client
    QString mailRoot; // one home folder per login name, with its Maildir
    // Empty when no server was started (the tests then fail, not skip).
    static std::optional<TestPop3Server> find();
    // A fresh, empty mailbox for one test, so that tests changing mailboxes can run
    // side by side: returns the login name "<user>@<box>" (same password). box: letters,
    // digits and '-'; put the process id in it when runs may overlap.
    QString newBox(const QString& box) const;
    QString maildir(const QString& box) const;
    // Drops a message into the box as a delivery would (write in tmp, move to new).
    bool deliver(const QString& box, const QByteArray& message) const;
    void removeBox(const QString& box) const;
};

// Types any text, accented letters included, into a widget as key events.
void typeText(QWidget* w, const QString& text);

// Presses the scripted buttons of the modal message boxes that come up, in order.
// Started before the action that opens them; an unexpected box, or one that does
// not come within the timeout, is closed and shows in texts()/answered().
class ModalAnswerer : public QObject {
public:
    ModalAnswerer(std::initializer_list<QMessageBox::StandardButton> script, int timeoutMs = 5000);
    bool answered() const { return answered_; }
    QStringList texts() const { return texts_; }

private:
    QList<QMessageBox::StandardButton> script_;
    QStringList texts_;
    int n_ = 0;
    bool answered_ = false;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QMessageBox> last_;
    int timeoutMs_;
};

// Runs acao on the next modal dialog of class T once it is up (polling, so it works
// whatever opens the dialog and however the opener runs its loop). When none comes
// within the timeout the test fails instead of hanging.
void aoAbrirModal(const char* classe, std::function<void(QWidget*)> acao, int timeoutMs = 5000);
template <class T> void aoAbrirModal(std::function<void(T&)> acao, int timeoutMs = 5000) {
    aoAbrirModal(
        T::staticMetaObject.className(), [acao](QWidget* w) { acao(*static_cast<T*>(w)); }, timeoutMs);
}

// Every row of a table as text lines "COL=value|COL=value", in the given order.
QStringList dumpTable(Transaction& tr, const QString& table, const QString& orderBy);

// The schema of a database as sorted text lines: each column of each table and view
// with its type, each index with its fields, each constraint, trigger, procedure and
// generator with its source, and the version row's VERSAODB. Two databases built
// alike give equal lists.
QStringList dumpSchema(Database& db);

// True when this process has loaded a shared library whose file name contains nome.
bool bibliotecaCarregada(const QString& nome);

// Waits, processing events, until the condition holds or the timeout passes.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace velmora::test
