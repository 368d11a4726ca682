#pragma once

// The test kit: temporary install roots with fresh databases, the Firebird test
// server, typing of any text into widgets, the answerer of modal message boxes and
// table dumps for comparisons.

#include "db/Database.h"
#include "db/SchemaRunner.h"

#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QWidget;

#include <gtest/gtest.h>

// A fixture test filed under the name of what it tests, with the fixture <classe>Test:
// TEST_OF(TFCadCliente, Name) is TEST_F(TFCadClienteTest, Name) named TFCadCliente.Name,
// so that ctest -R TFCadCliente finds it. (TEST_F would have to take the fixture's
// name, and a fixture cannot bear the name of the class it tests.)
#define TEST_OF(classe, teste)                                                                               \
    GTEST_TEST_(classe, teste, classe##Test, ::testing::internal::GetTypeId<classe##Test>())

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
// What the test services' env file says of one mail server: where it listens, its
// one user and the certificate to trust.
struct TestMailServer {
    QString host;
    int port = 0;    // plain, with STLS/STARTTLS offered
    int portSsl = 0; // TLS from the first byte (POP3S, smtps)
    QString user;
    QString password;
    QString caFile;   // the server's certificate, to be trusted by the client
    QString mailRoot; // POP3: one home folder per login name with its Maildir; SMTP: one folder per box
    // The values under the prefix ("VELMORA_POP3", "VELMORA_SMTP"); false when the
    // server was not started (TLS port optional when portSslOpcional).
    bool le(const QString& prefixo, const QString& variavelSsl, bool portSslOpcional);
};

struct TestPop3Server : TestMailServer {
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

// The aiosmtpd server that scripts/test-services starts on 127.0.0.1: one port plain
// with STARTTLS offered, one with TLS from the first byte (smtps), AUTH required, a
// self-signed certificate and one user. A recipient "recusa@..." is refused with 550.
// portSsl (smtps) is 0 when the running services predate it (restart them).
struct TestSmtpServer : TestMailServer {
    // Empty when no server was started (the tests then fail, not skip).
    static std::optional<TestSmtpServer> find();
    // The login that files messages into a box of their own ("<user>@<box>"), the box
    // emptied first. box: letters, digits and '-'.
    QString newBox(const QString& box) const;
    struct Received {
        QString from;
        QStringList to;
        QByteArray message; // as received
    };
    // The messages received in a box, in the order they came.
    QList<Received> received(const QString& box) const;
    void removeBox(const QString& box) const;
};

// Types any text, accented letters included, into a widget as key events.
void typeText(QWidget* w, const QString& text);

// The one helper for real modal dialogs. acao runs on the next modal dialog of the
// class (or a subclass) once it is up, polled, so it works whatever opens the dialog
// and however the opener runs its loop. Started before the action that opens it.
//   aoAbrirModal<TFPesquisa>([](TFPesquisa& d) { d.reject(); });
//   auto caixas = aoAbrirModal<QMessageBox>(responde(QMessageBox::Ok), {.vezes = 2, .exigido = false});
//   ... caixas->textos == QStringList{"..."}
// Options: how many dialogs in a row get the action, whether one that never comes
// fails the test, the wait for each. At the end of the wait a dialog still up that
// is not the awaited one is closed, so the test goes on instead of hanging.
struct OpcoesModal {
    int timeoutMs = 5000; // for each dialog, counted from the start or the previous one
    int vezes = 1;
    bool exigido = true;
};
// What came up, in order: one entry per dialog handled.
struct ModaisVistos {
    QStringList classes;
    QStringList textos; // a message box's text; empty for other dialogs
    int vezes = 0;      // the number asked for
    bool completo() const { return classes.size() == vezes; }
};
std::shared_ptr<const ModaisVistos> aoAbrirModal(const char* classe, std::function<void(QWidget*)> acao,
                                                 OpcoesModal opcoes = {});
template <class T>
std::shared_ptr<const ModaisVistos> aoAbrirModal(std::function<void(T&)> acao, OpcoesModal opcoes = {}) {
    return aoAbrirModal(
        T::staticMetaObject.className(), [acao](QWidget* w) { acao(*static_cast<T*>(w)); }, opcoes);
}
// The action of pressing a message box's button (a box without it is rejected).
std::function<void(QMessageBox&)> responde(QMessageBox::StandardButton botao);

// Every row of a table as text lines "COL=value|COL=value", in the given order.
QStringList dumpTable(Transaction& tr, const QString& table, const QString& orderBy);
// The rows of a query the same way.
QStringList dumpQuery(Transaction& tr, const QString& select);
// The same through a connection of its own to the database file: what another
// workstation sees (only what was committed).
QStringList dumpQuery(const QString& banco, const QString& select);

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
