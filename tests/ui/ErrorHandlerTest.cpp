/*
 * Provokes errors in slots, events, timers and plain calls, and checks the two outcomes of
 * ErrorHandler: an error box and an eight-line block appended to the log. The log's place depends
 * on InstallRoot, which the fixture points at a temporary folder and resets afterwards along with
 * the user name source. Expected boxes are registered with FakeMessages before the error is
 * raised, and the log is then read back as bytes or decoded from cp1252. Events reach the handler
 * through Application::deliver, called by an event filter or by the test itself.
 */
#include "ui/ErrorHandler.h"
#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "db/DbError.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"
#include "ui/Application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>
#include <type_traits>

using velmora::Application;
using velmora::ErrorHandler;
using velmora::InstallRoot;
using velmora::MessageKind;
using velmora::test::FakeMessages;

// Application must bring its own notify(); inheriting QApplication's would leave
// errors from slots unhandled.
static_assert(!std::is_same_v<decltype(&Application::notify), decltype(&QApplication::notify)>);

namespace {

const QString kSeparator(64, '=');

// The test program's QApplication is a plain one; this filter sends the events of
// one object through Application::deliver the way Application::notify does, so
// QTest clicks meet the same handling as in the programs.
class ThroughApplication : public QObject {
public:
    // notify runs the object's filters again, so this method is entered a second time for the same
    // event. inside_ then lets the event through to the object; without it the calls would recurse
    // without end. Returning true on the outer pass stops Qt from delivering the event once more.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (inside_) return false;
        inside_ = true;
        Application::deliver(receiver, event,
                             [&] { return QCoreApplication::instance()->notify(receiver, event); });
        // Reached even when a slot throws, because deliver catches the exception; were the flag
        // left set, later clicks would bypass the handler.
        inside_ = false;
        return true;
    }

private:
    bool inside_ = false;
};

class ErrorHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        InstallRoot::setPath(root_.path());
    }
    void TearDown() override {
        InstallRoot::setPath(QString());
        ErrorHandler::setUserNameSource({});
    }
    // Raw bytes let the tests check line ends and encoding; a log not yet written reads as empty.
    QByteArray logBytes() const {
        QFile f(root_.path() + "/LogErros.Log");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root_;
};

} // namespace

TEST_OF(ErrorHandler, SlotErrorIsLoggedShownAndTheScreenGoesOn) {
    // Something already in the log stays: blocks are appended.
    {
        QFile f(root_.path() + "/LogErros.Log");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR\r\n");
    }
    ErrorHandler::setUserNameSource([] { return QString("JOÃO"); });

    QWidget form;
    form.setObjectName("TFCadCliente");
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("EdCodigo");
    auto* button = new QPushButton("Gravar", &form);
    button->setObjectName("BtnGrava");
    // Like a tool button, it takes no focus: the active control stays the edit, so
    // the log's control line is told apart from the sender.
    button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(button);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    ASSERT_TRUE(velmora::test::waitFor([&] { return QApplication::focusWidget() == edit; }));

    int clicks = 0;
    bool fail = true;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        if (fail) throw std::runtime_error("Falha na gravação: código já usado");
    });
    ThroughApplication through;
    button->installEventFilter(&through);

    const QString box = "Alerta de erro!\rDescrição: Falha na gravação: código já usado";
    {
        // One box is due per click; the second click shows that the button still works after the
        // first error.
        FakeMessages fake;
        fake.expect(MessageKind::Error, box).expect(MessageKind::Error, box);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(fake.verifyAllShown());
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(form.isVisible());
    fail = false;
    QTest::mouseClick(button, Qt::LeftButton); // no box: the fake is gone and none is due
    EXPECT_EQ(clicks, 3);

    const QByteArray bytes = logBytes();
    // One line was there before and two errors add eight lines each: 1 + 2 * 8 = 17.
    EXPECT_EQ(bytes.count("\r\n"), 17);
    EXPECT_EQ(bytes.count('\n'), 17) << "every line ends with CR LF";
    // The literal is split after \xf3 because the d of "digo" is a hex digit and would be taken
    // into the escape.
    EXPECT_TRUE(bytes.contains("Falha na grava\xe7\xe3o: c\xf3"
                               "digo j\xe1 usado"))
        << "written in cp1252";

    const QStringList lines = velmora::Cp1252::decodeLines(bytes);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], "ANTERIOR");
    const QRegularExpression date(R"(^DATA      : \d\d/\d\d/\d{4} (\d\d:\d\d:\d\d)$)");
    for (int block = 0; block < 2; ++block) {
        SCOPED_TRACE(block);
        const QStringList b = lines.mid(1 + 8 * block, 8);
        EXPECT_EQ(b[0], kSeparator);
        EXPECT_EQ(b[1], "USUARIO   : JOÃO");
        const auto m = date.match(b[2]);
        ASSERT_TRUE(m.hasMatch()) << b[2].toStdString();
        // The time is captured from the DATA line, so both lines must show the same instant.
        EXPECT_EQ(b[3], "HORARIO   : " + m.captured(1));
        // The form's object name, then the class of the object whose event failed; the next line
        // names the control that had the focus.
        EXPECT_EQ(b[4], "Formulario: TFCadCliente(QPushButton)");
        EXPECT_EQ(b[5], "Evento    : EdCodigo");
        EXPECT_EQ(b[6], "Erro      : Falha na gravação: código já usado");
        EXPECT_EQ(b[7], kSeparator);
    }
}

TEST_OF(ErrorHandler, ErrorsFromEventsTimersAndAnyThrow) {
    // An object whose own event handler throws.
    struct Thrower : QObject {
        std::function<void()> what;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) what();
            return QObject::event(e);
        }
    };
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString message;
    };
    // The last case throws an int, which carries no text, so a fixed message is shown. The two
    // numbers given to DbError appear in neither the box nor the log's error line.
    const std::vector<Case> cases{
        {"std::exception", [] { throw std::logic_error("Índice inválido"); }, "Índice inválido"},
        {"database error", [] { throw velmora::DbError("Violação de chave primária", -803, 335544665); },
         "Violação de chave primária"},
        {"anything else", [] { throw 42; }, "Erro desconhecido."},
    };
    int blocks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMessages fake;
        const QString box = "Alerta de erro!\rDescrição: " + c.message;
        fake.expect(MessageKind::Error, box).expect(MessageKind::Error, box);

        Thrower thrower;
        thrower.what = c.raise;
        QEvent user(QEvent::User);
        // An event whose handler threw counts as not handled: deliver returns false.
        EXPECT_FALSE(Application::deliver(&thrower, &user, [&] { return qApp->notify(&thrower, &user); }));

        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, c.raise);
        // The timer must be running to have a valid id, which QTimer compares with the event's id
        // before it emits timeout.
        timer.start(3600 * 1000); // never fires by itself: the test delivers its tick
        QTimerEvent tick(timer.timerId());
        EXPECT_FALSE(Application::deliver(&timer, &tick, [&] { return qApp->notify(&timer, &tick); }));
        EXPECT_TRUE(fake.verifyAllShown());

        const QStringList lines = velmora::Cp1252::decodeLines(logBytes());
        // The log grows over the cases and the newest block ends it. After the first case, with 16
        // lines, the indexes below are 6 for the older block's error line, 12 for the newer
        // block's form line and 14 for its error line.
        blocks += 2;
        ASSERT_EQ(lines.size(), 8 * blocks);
        EXPECT_EQ(lines[8 * blocks - 10], "Erro      : " + c.message);
        EXPECT_TRUE(lines[8 * blocks - 4].endsWith("(QTimer)")) << lines[8 * blocks - 4].toStdString();
        EXPECT_EQ(lines[8 * blocks - 2], "Erro      : " + c.message);
    }

    // A delivery that goes well keeps its result.
    QObject plain;
    QEvent user(QEvent::User);
    EXPECT_TRUE(Application::deliver(&plain, &user, [] { return true; }));
    EXPECT_FALSE(Application::deliver(&plain, &user, [] { return false; }));
}

TEST_OF(ErrorHandler, BlockLinesWithoutUserFormOrControl) {
    const QDateTime when(QDate(2015, 2, 2), QTime(14, 3, 7));
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QObject timer;
    // The sender is no widget and no window is active, so there is no form to name and only the
    // sender's class is left.
    const QStringList block = ErrorHandler::logBlock("x", {}, &timer, when);
    EXPECT_EQ(block, (QStringList{kSeparator, "USUARIO   : ", "DATA      : 02/02/2015 14:03:07",
                                  "HORARIO   : 14:03:07", "Formulario: (QObject)",
                                  "Evento    : ", "Erro      : x", kSeparator}));

    // A given class name wins over the sender's; a form without a name shows its
    // class; an empty user name leaves the line blank.
    ErrorHandler::setUserNameSource([] { return QString(); });
    QWidget form;
    auto* button = new QPushButton(&form);
    const QStringList other = ErrorHandler::logBlock("y", "TFPrincipal", button, when);
    EXPECT_EQ(other[1], "USUARIO   : ");
    EXPECT_EQ(other[4], "Formulario: QWidget(TFPrincipal)");
}

TEST_OF(ErrorHandler, LogThatCannotBeWrittenStillShowsTheBox) {
    struct Case {
        const char* name;
        // Called inside the loop, after SetUp has set a valid root, so the blocking folder is made
        // only when its own case starts.
        std::function<QString()> root; // prepares and returns the install root
    };
    const std::vector<Case> cases{
        {"root folder missing", [&] { return root_.path() + "/naoexiste"; }},
        {"log name taken by a folder",
         [&] {
             QDir(root_.path()).mkdir("LogErros.Log");
             return root_.path();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallRoot::setPath(c.root());
        FakeMessages fake;
        fake.expect(MessageKind::Error, "Alerta de erro!\rDescrição: Arquivo não encontrado");
        ErrorHandler::report("Arquivo não encontrado");
        EXPECT_TRUE(fake.verifyAllShown());
        // exists() would not do here: in the second case a folder has the log's name.
        EXPECT_FALSE(QFileInfo(InstallRoot::errorLog()).isFile());
    }
    EXPECT_FALSE(QDir(root_.path() + "/naoexiste").exists()) << "the handler creates no folders";
}

// Only one box and one block of eight lines are expected, so the run that ends normally must leave
// no trace. done reaches 2 because the increment before the throw stands.
TEST_OF(ErrorHandler, RunReportsWhatEscapesAndTellsWhetherWorkEnded) {
    FakeMessages fake;
    fake.expect(MessageKind::Error, "Alerta de erro!\rDescrição: sem conexão");
    int done = 0;
    EXPECT_TRUE(ErrorHandler::run([&] { ++done; }));
    EXPECT_FALSE(ErrorHandler::run([&] {
        ++done;
        throw std::runtime_error("sem conexão");
    }));
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(fake.verifyAllShown());
    EXPECT_EQ(velmora::Cp1252::decodeLines(logBytes()).size(), 8);
}
