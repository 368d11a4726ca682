#include "support/TestKit.h"

#include "core/FirebirdEnv.h"
#include "core/InstallRoot.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

void ensureFirebirdEnv() {
    // Every time: code under test (the first start) may have pointed the process at
    // a root that is gone by now.
    static QTemporaryDir fbRoot(QDir::tempPath() + "/velmora-fbenv-XXXXXX");
    FirebirdEnv::prepare(fbRoot.path());
}

TempInstall::TempInstall(int which) : dir_(QDir::tempPath() + "/velmora-test-XXXXXX") {
    ensureFirebirdEnv();
    InstallRoot::setPath(dir_.path());
    InstallRoot::ensureDir("DADOS");
    if (which & Main) SchemaRunner::createDatabase(mainPath(), SchemaKind::Main);
    if (which & Local) SchemaRunner::createDatabase(localPath(), SchemaKind::Local);
    if (which & Field) SchemaRunner::createDatabase(fieldPath(), SchemaKind::Field);
}

TempInstall::~TempInstall() {
    InstallRoot::setPath(QString());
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

std::optional<TestServer> TestServer::find() {
    TestServer s;
    s.host = qEnvironmentVariable("VELMORA_FB_HOST");
    s.port = qEnvironmentVariableIntValue("VELMORA_FB_PORT");
    s.dataDir = qEnvironmentVariable("VELMORA_FB_DATA");
    if (s.host.isEmpty()) {
        const QString work = qEnvironmentVariable("VELMORA_TEST_SERVICES", "/tmp/velmora-test-services");
        QFile f(work + "/env");
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const QString key = line.section('=', 0, 0), value = line.section('=', 1);
            if (key == "VELMORA_FB_HOST") s.host = value;
            if (key == "VELMORA_FB_PORT") s.port = value.toInt();
            if (key == "VELMORA_FB_DATA") s.dataDir = value;
        }
    }
    if (s.host.isEmpty() || s.port == 0 || s.dataDir.isEmpty()) return std::nullopt;
    ensureFirebirdEnv();
    return s;
}

QString TestServer::databaseName(const QString& fileName) const {
    return QStringLiteral("%1/%2:%3/%4").arg(host).arg(port).arg(dataDir, fileName);
}

void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

ModalAnswerer::ModalAnswerer(std::initializer_list<QMessageBox::StandardButton> script, int timeoutMs)
    : script_(script), timeoutMs_(timeoutMs) {
    clock_.start();
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != last_ && n_ < script_.size()) {
            last_ = box;
            texts_ << box->text();
            if (auto* btn = box->button(script_[n_]))
                QTest::mouseClick(btn, Qt::LeftButton);
            else
                box->reject();
            answered_ = ++n_ == script_.size();
            clock_.restart();
            if (answered_) timer_.stop();
        } else if (clock_.elapsed() > timeoutMs_) {
            if (auto* w = QApplication::activeModalWidget()) w->close();
            timer_.stop();
        }
    });
    timer_.start();
}

void aoAbrirModal(const char* classe, std::function<void(QWidget*)> acao, int timeoutMs) {
    auto* timer = new QTimer(qApp);
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    const QByteArray nome(classe);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && w->inherits(nome.constData())) {
            timer->stop();
            timer->deleteLater();
            acao(w);
        } else if (relogio->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the dialog " << nome.constData() << " never came up";
        }
    });
    timer->start(10);
}

QStringList dumpTable(Transaction& tr, const QString& table, const QString& orderBy) {
    // Table and order come from the test's own text, never from data.
    Query q(tr, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        QStringList cols;
        for (int i = 0; i < q.fieldCount(); ++i)
            cols << q.fieldName(i) + "=" +
                        (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asText());
        out << cols.join('|');
    }
    return out;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace velmora::test
