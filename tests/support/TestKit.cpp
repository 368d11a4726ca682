/*
 * Supplies what the tests stand on: throwaway installs, optional database and mail servers,
 * simulated typing, watchers for modal dialogs, and dumps of tables and schemas as comparable
 * lines. An install first prepares the Firebird environment, then gets ready-made template
 * databases, points the process-wide InstallRoot at its own folder and copies the files in. A
 * server is described by settings from the environment or a file, and its find() gives nothing
 * when a needed one is absent.
 */
#include "support/TestKit.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace velmora::test {

void ensureFirebirdEnv() {
    // Every time: code under test (the first start) may have pointed the process at
    // a root that is gone by now.
    static QTemporaryDir fbRoot(QDir::tempPath() + "/velmora-fbenv-XXXXXX");
    // The lock folder is in memory, outside the temporary root: it goes with it.
    static struct LimpaLock {
        // Statics are destroyed in reverse order of construction, so this runs while fbRoot still
        // has its path, from which the lock folder is worked out.
        ~LimpaLock() { QDir(FirebirdEnv::lockDir(fbRoot.path())).removeRecursively(); }
    } limpaLock;
    FirebirdEnv::prepare(fbRoot.path());
}

namespace {

const SchemaKind kKinds[] = {SchemaKind::Main, SchemaKind::Local, SchemaKind::Field};

QString templateFile(const QString& folder, SchemaKind kind) {
    return folder + "/" + SchemaRunner::kindName(kind) + ".fdb";
}

// The three databases built once by the schema runner (forced writes off) and
// copied for each test: a copy costs a fraction of running the scripts. ctest runs
// every test in a process of its own, so the templates live in the build tree, named
// after the scripts they were built from; a process builds them in a folder of its
// own and renames it into place, and when another process won that race it uses
// theirs.
QString templateFolder() {
    static const QString folder = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Changing this text renames the folder and forces a rebuild, which is needed when the way
        // of building changes while the scripts stay the same.
        hash.addData(QByteArrayLiteral("velmora-test-templates-1"));
        for (SchemaKind kind : kKinds)
            for (const SchemaScript& s : SchemaRunner::scripts(kind)) {
                hash.addData(s.name.toUtf8());
                hash.addData(s.text.toUtf8());
            }
        const QString base = QStringLiteral(VELMORA_TEMPLATE_DIR);
        QDir().mkpath(base);
        const QString ready = base + "/" + QString::fromLatin1(hash.result().toHex().left(16));
        // A folder under this name is complete, because it gets the name only after all three
        // databases are built.
        if (QFileInfo::exists(ready)) return ready;
        // Built under the same base so that the rename stays within one file system and happens in
        // one step: other processes see either no folder or a full one.
        QTemporaryDir building(base + "/building-XXXXXX");
        building.setAutoRemove(false);
        for (SchemaKind kind : kKinds)
            SchemaRunner::buildFile(templateFile(building.path(), kind), kind, {}, false);
        // The rename fails when another process has already put its full folder there, since a
        // directory cannot replace one that is not empty.
        if (::rename(QFile::encodeName(building.path()).constData(), QFile::encodeName(ready).constData()) !=
            0)
            QDir(building.path()).removeRecursively();
        return ready;
    }();
    return folder;
}

} // namespace

TempInstall::TempInstall(int which) : dir_(QDir::tempPath() + "/velmora-test-XXXXXX") {
    ensureFirebirdEnv();
    const QString templates = templateFolder();
    // The path getters ask InstallRoot, so the root must be set before files is filled. It is
    // shared by the whole process: a second install alive at the same time would redirect the
    // paths of the first.
    InstallRoot::setPath(dir_.path());
    InstallRoot::ensureDir("DADOS");
    const struct {
        Db db;
        SchemaKind kind;
        QString path;
    } files[] = {{Main, SchemaKind::Main, mainPath()},
                 {Local, SchemaKind::Local, localPath()},
                 {Field, SchemaKind::Field, fieldPath()}};
    for (const auto& f : files) {
        // The parameter is a set of bits: Main | Local copies those two databases and leaves the
        // field one absent.
        if (!(which & f.db)) continue;
        if (!QFile::copy(templateFile(templates, f.kind), f.path))
            throw std::runtime_error("cannot copy the template database to " + f.path.toStdString());
    }
}

TempInstall::~TempInstall() {
    InstallRoot::setPath(QString());
    // Made by code under test that prepared this root (the first start); it lives in
    // memory, outside the root.
    QDir(FirebirdEnv::lockDir(root())).removeRecursively();
}

QString TempInstall::mainPath() const {
    return InstallRoot::mainDatabase();
}
QString TempInstall::localPath() const {
    return InstallRoot::localDatabase();
}
QString TempInstall::fieldPath() const {
    return InstallRoot::fieldDatabase();
}

namespace {

// What a service offers: from this process's environment when hostKey is set there
// (a server started by hand), otherwise from the env file of scripts/test-services.
QHash<QString, QString> serviceValues(const QString& hostKey, const QStringList& keys) {
    QHash<QString, QString> values;
    // The two sources are not mixed: once the host is set in the environment, a key missing there
    // comes back empty and the file is not read.
    if (qEnvironmentVariableIsSet(hostKey.toLatin1().constData())) {
        for (const QString& key : keys)
            values[key] = qEnvironmentVariable(key.toLatin1().constData());
        return values;
    }
    const QString work = qEnvironmentVariable("VELMORA_TEST_SERVICES", "/tmp/velmora-test-services");
    QFile f(work + "/env");
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return values;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QString key = line.section('=', 0, 0);
        // Everything after the first equals sign is the value, so KEY=a=b gives a=b. A later line
        // with the same key wins.
        if (keys.contains(key)) values[key] = line.section('=', 1);
    }
    return values;
}

} // namespace

std::optional<TestServer> TestServer::find() {
    const auto v =
        serviceValues("VELMORA_FB_HOST", {"VELMORA_FB_HOST", "VELMORA_FB_PORT", "VELMORA_FB_DATA"});
    TestServer s;
    s.host = v.value("VELMORA_FB_HOST");
    s.port = v.value("VELMORA_FB_PORT").toInt();
    s.dataDir = v.value("VELMORA_FB_DATA");
    if (s.host.isEmpty() || s.port == 0 || s.dataDir.isEmpty()) return std::nullopt;
    ensureFirebirdEnv();
    return s;
}

bool TestMailServer::le(const QString& prefixo, const QString& variavelSsl, bool portSslOpcional) {
    const QStringList nomes{prefixo + "_HOST",     prefixo + "_PORT", variavelSsl,        prefixo + "_USER",
                            prefixo + "_PASSWORD", prefixo + "_CA",   prefixo + "_MAIL"};
    const auto v = serviceValues(nomes[0], nomes);
    host = v.value(nomes[0]);
    port = v.value(nomes[1]).toInt();
    portSsl = v.value(nomes[2]).toInt();
    user = v.value(nomes[3]);
    password = v.value(nomes[4]);
    caFile = v.value(nomes[5]);
    mailRoot = v.value(nomes[6]);
    // The password may be empty, as it is not part of this check. The TLS port may be absent only
    // where the caller allows it: SMTP does, POP3 does not.
    return !host.isEmpty() && port != 0 && (portSsl != 0 || portSslOpcional) && !user.isEmpty() &&
           !caFile.isEmpty() && !mailRoot.isEmpty();
}

std::optional<TestPop3Server> TestPop3Server::find() {
    TestPop3Server s;
    if (!s.le("VELMORA_POP3", "VELMORA_POP3S_PORT", false)) return std::nullopt;
    return s;
}

QString TestPop3Server::maildir(const QString& box) const {
    return QStringLiteral("%1/%2@%3/Maildir").arg(mailRoot, user, box);
}

QString TestPop3Server::newBox(const QString& box) const {
    removeBox(box);
    // The server works in the box as another user: everything open to all, with equal
    // group and other bits so that it keeps its own group on what it creates.
    const auto all = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup |
                     QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                     QFile::ExeOther;
    const QString dir = maildir(box);
    for (const QString& sub : {QString("cur"), QString("new"), QString("tmp")})
        QDir().mkpath(dir + "/" + sub);
    // Set explicitly because the process's umask cuts the rights of folders that mkpath makes. The
    // first path cleans up to the box's own folder, the parent of Maildir.
    for (const QString& path : {dir + "/..", dir, dir + "/cur", dir + "/new", dir + "/tmp"})
        QFile::setPermissions(QDir::cleanPath(path), all);
    return user + "@" + box;
}

bool TestPop3Server::deliver(const QString& box, const QByteArray& message) const {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("%1.P%2Q%3.velmora-test")
                             .arg(QDateTime::currentMSecsSinceEpoch())
                             .arg(QCoreApplication::applicationPid())
                             .arg(++counter);
    const QString tmp = maildir(box) + "/tmp/" + name;
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly) || f.write(message) != message.size()) return false;
    f.close();
    f.setPermissions(QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup |
                     QFile::ReadOther | QFile::WriteOther);
    // The message is written in tmp and moved to new when whole, as Maildir requires, so the
    // server does not pick up half a message.
    return QFile::rename(tmp, maildir(box) + "/new/" + name);
}

void TestPop3Server::removeBox(const QString& box) const {
    if (box.isEmpty() || mailRoot.isEmpty()) return;
    QDir(QStringLiteral("%1/%2@%3").arg(mailRoot, user, box)).removeRecursively();
}

std::optional<TestSmtpServer> TestSmtpServer::find() {
    TestSmtpServer s;
    if (!s.le("VELMORA_SMTP", "VELMORA_SMTPS_PORT", true)) return std::nullopt;
    return s;
}

QString TestSmtpServer::newBox(const QString& box) const {
    removeBox(box);
    return user + "@" + box;
}

QList<TestSmtpServer::Received> TestSmtpServer::received(const QString& box) const {
    QList<Received> out;
    const QDir dir(mailRoot + "/" + box);
    for (const QString& eml : dir.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
        Received r;
        QFile m(dir.filePath(eml));
        if (m.open(QIODevice::ReadOnly)) r.message = m.readAll();
        // The envelope has the same name with another ending: 0001.eml goes with 0001.env. Its
        // first line is the sender and the rest are recipients; without it the message is still
        // listed, with both left empty.
        QFile e(dir.filePath(eml.chopped(4) + ".env"));
        if (e.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QStringList lines = QString::fromUtf8(e.readAll()).split('\n', Qt::SkipEmptyParts);
            if (!lines.isEmpty()) r.from = lines.takeFirst();
            r.to = lines;
        }
        out << r;
    }
    return out;
}

void TestSmtpServer::removeBox(const QString& box) const {
    // An empty box would make the path the mail root itself and remove every box.
    if (box.isEmpty() || mailRoot.isEmpty()) return;
    QDir(mailRoot + "/" + box).removeRecursively();
}

QString TestServer::databaseName(const QString& fileName) const {
    return QStringLiteral("%1/%2:%3/%4").arg(host).arg(port).arg(dataDir, fileName);
}

void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // The char form of keyClick is for ASCII, so a letter such as ç goes as a key event that
        // carries its text without a known key code.
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Call it before the code that opens the dialog. A modal dialog blocks that code in an event loop
// of its own, where this timer still fires: it looks for a new visible dialog of the class,
// records it and runs the action on it. The caller and the timer share ownership of the result.
std::shared_ptr<const ModaisVistos> aoAbrirModal(const char* classe, std::function<void(QWidget*)> acao,
                                                 OpcoesModal opcoes) {
    auto vistos = std::make_shared<ModaisVistos>();
    vistos->vezes = opcoes.vezes;
    auto* timer = new QTimer(qApp);
    auto relogio = std::make_shared<QElapsedTimer>();
    // A QPointer goes null when its dialog is destroyed, so a new dialog that happens to get the
    // same address still counts as new.
    auto ultimo = std::make_shared<QPointer<QWidget>>();
    relogio->start();
    const QByteArray nome(classe);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* w = QApplication::activeModalWidget();
        // The same dialog still up after its action is not the next one.
        if (w && w != ultimo->data() && w->isVisible() && w->inherits(nome.constData())) {
            *ultimo = w;
            vistos->classes << QString::fromLatin1(w->metaObject()->className());
            auto* caixa = qobject_cast<QMessageBox*>(w);
            vistos->textos << (caixa ? caixa->text() : QString());
            // The time limit starts again with each dialog, so it bounds the wait for the next one
            // and not the whole series.
            relogio->restart();
            if (vistos->completo()) {
                timer->stop();
                timer->deleteLater();
            }
            // The action comes last, as it may close and destroy the dialog; w is not used after
            // it.
            acao(w);
        } else if (relogio->elapsed() > opcoes.timeoutMs) {
            // The wait is over. Another modal dialog still up is closed, so that a test blocked
            // behind it can go on; the one already acted upon is left alone.
            timer->stop();
            timer->deleteLater();
            if (opcoes.exigido) ADD_FAILURE() << "the dialog " << nome.constData() << " never came up";
            if (w && w != ultimo->data()) w->close();
        }
    });
    timer->start(10);
    return vistos;
}

std::function<void(QMessageBox&)> responde(QMessageBox::StandardButton botao) {
    return [botao](QMessageBox& caixa) {
        if (auto* b = caixa.button(botao))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            caixa.reject();
    };
}

namespace {

// The rows of an open query as lines "value|value", or "COL=value|..." with names.
QStringList linhasDe(Query& q, bool comNomes) {
    QStringList out;
    // Starts at the current row and uses the query up, so the query must be open and its rows can
    // be taken only once.
    for (; !q.eof(); q.next()) {
        QStringList cols;
        for (int i = 0; i < q.fieldCount(); ++i)
            cols << (comNomes ? q.fieldName(i) + "=" : QString()) +
                        (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asText());
        out << cols.join('|');
    }
    return out;
}

} // namespace

QStringList dumpTable(Transaction& tr, const QString& table, const QString& orderBy) {
    // Table and order come from the test's own text, never from data.
    return dumpQuery(tr, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
}

QStringList dumpQuery(Transaction& tr, const QString& select) {
    Query q(tr, select);
    q.open();
    return linhasDe(q, true);
}

QStringList dumpQuery(const QString& banco, const QString& select) {
    Database outro = Database::attach(banco);
    Transaction t(outro);
    return dumpQuery(t, select);
}

QStringList dumpSchema(Database& db) {
    // Each query starts with a fixed tag, so lines from different system tables stay apart after
    // the sort. System names are CHAR columns padded with spaces, hence the TRIM.
    static const char* const consultas[] = {
        "SELECT 'COLUNA', TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, "
        "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, "
        "F.RDB$FIELD_PRECISION, "
        "F.RDB$CHARACTER_SET_ID, RF.RDB$COLLATION_ID, RF.RDB$NULL_FLAG, "
        "CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(2000)), CAST(F.RDB$COMPUTED_SOURCE AS VARCHAR(2000)) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE "
        "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'INDICE', TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), I.RDB$UNIQUE_FLAG, "
        "I.RDB$INDEX_TYPE, "
        "I.RDB$INDEX_INACTIVE, TRIM(I.RDB$FOREIGN_KEY), TRIM(S.RDB$FIELD_NAME), S.RDB$FIELD_POSITION "
        "FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'RESTRICAO', TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), "
        "TRIM(C.RDB$RELATION_NAME), "
        "TRIM(C.RDB$INDEX_NAME) FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$RELATIONS R "
        "ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'GATILHO', TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
        "RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_INACTIVE, CAST(RDB$TRIGGER_SOURCE AS VARCHAR(8000)) "
        "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'PROCEDIMENTO', TRIM(RDB$PROCEDURE_NAME), CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) "
        "FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
        "SELECT 'GERADOR', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = "
        "0",
        "SELECT 'VERSAO', VERSAODB FROM TBINFBANCO",
    };
    Transaction tr(db);
    QStringList out;
    for (const char* sql : consultas) {
        Query q(tr, QString::fromLatin1(sql));
        q.open();
        out << linhasDe(q, false);
    }
    tr.commit();
    // The queries ask for no order, so sorting here lets two databases be compared whatever order
    // their objects were created in.
    out.sort();
    return out;
}

bool bibliotecaCarregada(const QString& nome) {
    // Linux lists the files mapped into the process here; nome matches any part of that text, and
    // a list that cannot be opened counts as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(nome);
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The condition is asked before any event is processed, so one already true returns at once,
    // even with a limit of 0. Events run between checks, so a condition may depend on timers or
    // focus changes.
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace velmora::test
