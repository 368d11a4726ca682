/*
 * Tests message boxes at two levels. Without a fake, Messages opens real QMessageBox dialogs, and
 * a helper started beforehand answers them while the call blocks. With a FakeMessages in scope the
 * calls go to it instead, and it compares them with a script of expected boxes. Helper and script
 * must both be set up before the call that opens the box. The last tests cover the helper itself:
 * the order of answers, the end of its wait, and the failure when a required dialog does not come.
 */
#include "ui/Messages.h"
#include "support/FakeMessages.h"
#include "support/TestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

using velmora::MessageKind;
using velmora::Messages;
using velmora::test::aoAbrirModal;
using velmora::test::FakeMessages;
using velmora::test::responde;

namespace {

// The look of one box, copied into plain values because the box is gone by the time the test
// compares them.
struct BoxLook {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // sorted captions
    QString defaultButton;
};

// Waits for the next modal message box, notes how it looks and answers it with a
// key, as a user at the keyboard would. A box that does not come is no hang: the
// wait ends after the timeout and look stays empty.
struct BoxProbe {
    // Build the probe before the call that opens the box: that call does not return until the box
    // is answered, so nothing after it could answer.
    explicit BoxProbe(int key, int timeoutMs = 5000) {
        // The callback holds its own shared_ptr to the result instead of a pointer to the probe,
        // so a box that comes late cannot write into a destroyed probe.
        velmora::test::aoAbrirModal<QMessageBox>(
            [seen = seen_, key](QMessageBox& box) {
                BoxLook l{box.windowTitle(), box.text(), box.icon(), {}, {}};
                for (QAbstractButton* b : box.buttons())
                    l.buttons << b->text();
                // The order of the buttons depends on the platform's style, so the captions are
                // sorted before they are compared.
                l.buttons.sort();
                if (box.defaultButton()) l.defaultButton = box.defaultButton()->text();
                *seen = l;
                // Comes last because the key closes the box; the look has to be stored by then.
                QTest::keyClick(&box, Qt::Key(key));
            },
            {.timeoutMs = timeoutMs, .exigido = false});
    }

private:
    // Must stay declared above look: members are initialised in order of declaration, and look
    // binds to the object this pointer owns. Both are ready before the constructor's body copies
    // the pointer into the callback.
    std::shared_ptr<std::optional<BoxLook>> seen_ = std::make_shared<std::optional<BoxLook>>();

public:
    // A reference, so the test sees what the callback stores later; a copy made here would stay
    // empty.
    const std::optional<BoxLook>& look = *seen_;
};

// Turns a row of the table into the matching call. Only a question has an answer to return; the
// other kinds give true, which is why the warning closed with Esc still expects true.
bool showBox(MessageKind kind, const QString& text, const QString& title, bool defaultYes) {
    switch (kind) {
    case MessageKind::Information:
        Messages::information(nullptr, text, title);
        return true;
    case MessageKind::Warning:
        Messages::warning(nullptr, text, title);
        return true;
    case MessageKind::Error:
        Messages::error(nullptr, text, title);
        return true;
    case MessageKind::Question:
        return Messages::question(nullptr, text, title, defaultYes);
    case MessageKind::Plain:
        Messages::plain(nullptr, text, title);
        return true;
    }
    return false;
}

} // namespace

TEST(Messages, RealBoxesLookAndAnswer) {
    struct Case {
        const char* name;
        MessageKind kind;
        QString text;
        QString title;
        bool defaultYes;
        int key;
        bool answer;
        QString shownTitle;
        QString shownText;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
    };
    // In the sorted order that BoxProbe produces, not the order on screen.
    const QStringList simNao{"&Não", "&Sim"};
    const std::vector<Case> cases{
        {"question, Enter takes Sim",
         MessageKind::Question,
         "Confirma saída do sistema?",
         {},
         true,
         Qt::Key_Return,
         true,
         "Confirmação",
         "Confirma saída do sistema?",
         QMessageBox::Question,
         simNao,
         "&Sim"},
        {"question, Enter takes Não",
         MessageKind::Question,
         "Excluir o registro?",
         {},
         false,
         Qt::Key_Return,
         false,
         "Confirmação",
         "Excluir o registro?",
         QMessageBox::Question,
         simNao,
         "&Não"},
        {"question, Esc is Não", MessageKind::Question, "Gravar?", "Pedido", true, Qt::Key_Escape, false,
         "Pedido", "Gravar?", QMessageBox::Question, simNao, "&Sim"},
        {"information, \\r is a line break",
         MessageKind::Information,
         "VQx (Trovela) encontra-se em execução. \rFavor fechar e tentar novamente.",
         {},
         true,
         Qt::Key_Return,
         true,
         "Informação",
         "VQx (Trovela) encontra-se em execução. \nFavor fechar e tentar novamente.",
         QMessageBox::Information,
         {"OK"},
         "OK"},
        {"warning, CR LF is one break",
         MessageKind::Warning,
         "Linha 1\r\nLinha 2\r\rLinha 4",
         {},
         true,
         Qt::Key_Escape,
         true,
         "Atenção",
         "Linha 1\nLinha 2\n\nLinha 4",
         QMessageBox::Warning,
         {"OK"},
         "OK"},
        {"error, own title",
         MessageKind::Error,
         "Falha <b>grave</b>",
         "Velmora",
         true,
         Qt::Key_Return,
         true,
         "Velmora",
         "Falha <b>grave</b>",
         QMessageBox::Critical,
         {"OK"},
         "OK"},
        {"plain, no icon",
         MessageKind::Plain,
         "Problemas na atualização dos dados.",
         {},
         true,
         Qt::Key_Return,
         true,
         "Velmora",
         "Problemas na atualização dos dados.",
         QMessageBox::NoIcon,
         {"OK"},
         "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxProbe probe(c.key);
        const bool answer = showBox(c.kind, c.text, c.title, c.defaultYes);
        // Stops the test if no box was seen, since the lines below dereference look.
        ASSERT_TRUE(probe.look.has_value());
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(probe.look->title, c.shownTitle);
        EXPECT_EQ(probe.look->text, c.shownText);
        EXPECT_EQ(probe.look->icon, c.icon);
        EXPECT_EQ(probe.look->buttons, c.buttons);
        EXPECT_EQ(probe.look->defaultButton, c.defaultButton);
    }
}

TEST(Messages, QuestionAnswersTheButtonPressed) {
    // The captions are the box's own, so an English default locale changes nothing.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each default is tried with both buttons, so an answer taken from the default instead of the
    // button pressed would fail.
    for (bool defaultYes : {true, false}) {
        auto no = aoAbrirModal<QMessageBox>(responde(QMessageBox::No));
        EXPECT_FALSE(Messages::question(nullptr, "Confirma?", {}, defaultYes));
        // A false answer alone does not prove that a button was pressed; this confirms that the
        // helper did its part.
        EXPECT_TRUE(no->completo());
        auto yes = aoAbrirModal<QMessageBox>(responde(QMessageBox::Yes));
        EXPECT_TRUE(Messages::question(nullptr, "Confirma?", {}, defaultYes));
        EXPECT_TRUE(yes->completo());
        EXPECT_EQ(yes->textos, QStringList{"Confirma?"});
    }
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(before);
}

TEST(FakeMessages, ScriptedBoxesGetTheirAnswers) {
    FakeMessages fake;
    // Boxes must come in this order. For a question, the last argument is the answer the fake
    // returns.
    fake.expect(MessageKind::Question, "Confirma saída do sistema?", false)
        .expect(MessageKind::Information, "Linha 1\rLinha 2")
        .expect(MessageKind::Question, "Gravar?", true)
        .expect(MessageKind::Error, "Alerta de erro!\nDescrição: x");

    EXPECT_FALSE(Messages::question(nullptr, "Confirma saída do sistema?", {}, false));
    Messages::information(nullptr, "Linha 1\rLinha 2");
    // Two of the four scripted boxes have been used up.
    EXPECT_EQ(fake.pending(), 2);
    EXPECT_TRUE(Messages::question(nullptr, "Gravar?", "Pedido"));
    // The call breaks the line with \r and the script with \n; they must count as the same text.
    Messages::error(nullptr, "Alerta de erro!\rDescrição: x");
    EXPECT_TRUE(fake.verifyAllShown());

    ASSERT_EQ(fake.shown().size(), 4);
    EXPECT_EQ(fake.shown()[0].kind, MessageKind::Question);
    EXPECT_FALSE(fake.shown()[0].defaultYes);
    EXPECT_EQ(fake.shown()[0].title, "Confirmação");
    EXPECT_EQ(fake.shown()[1].kind, MessageKind::Information);
    EXPECT_EQ(fake.shown()[2].title, "Pedido");
    // The call left defaultYes out, so this pins its default value.
    EXPECT_TRUE(fake.shown()[2].defaultYes);
    EXPECT_EQ(fake.shown()[3].kind, MessageKind::Error);
    EXPECT_EQ(fake.texts(), (QStringList{"Confirma saída do sistema?", "Linha 1\nLinha 2", "Gravar?",
                                         "Alerta de erro!\nDescrição: x"}));
}

namespace {
// The statements of EXPECT_NONFATAL_FAILURE cannot see locals; the cases reach them here.
int failureCase = 0;
// Set to true before each run, so the false checked afterwards must come from the case itself.
bool unexpectedAnswer = true;

// Each case must raise exactly one nonfatal failure, as EXPECT_NONFATAL_FAILURE demands. The fake
// is local so that its destructor, which also reports boxes still expected, runs within the
// macro's reach.
void runFailureCase() {
    FakeMessages fake;
    switch (failureCase) {
    case 0: // nothing expected
        unexpectedAnswer = Messages::question(nullptr, "Excluir?");
        break;
    case 1: // right text, wrong kind; the expected box still comes afterwards
        // The wrong question must leave this entry in the script. If it used the entry up, the
        // information box after it would be a second failure.
        fake.expect(MessageKind::Information, "Gravado.");
        unexpectedAnswer = Messages::question(nullptr, "Gravado.");
        Messages::information(nullptr, "Gravado.");
        break;
    case 2: // right kind, other text
        fake.expect(MessageKind::Warning, "Informe o código.");
        unexpectedAnswer = Messages::question(nullptr, "Informe o nome.");
        Messages::warning(nullptr, "Informe o código.");
        break;
    case 3: // an expected box never comes: reported once, by verify or destructor
        fake.expect(MessageKind::Warning, "Informe o código.");
        // No question is asked here, so the flag is cleared by hand; the failure comes from the
        // fake's destructor.
        unexpectedAnswer = false;
        break;
    case 4:
        fake.expect(MessageKind::Warning, "Informe o código.");
        // verifyAllShown() reports the missing box and returns false. The destructor must then
        // keep quiet, or the case would raise two failures.
        unexpectedAnswer = fake.verifyAllShown();
        break;
    }
}
} // namespace

TEST(FakeMessages, UnexpectedOrMissingBoxFailsTheTest) {
    // The macro looks for each text as a part of the failure message, so the message may hold more
    // than this.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "unexpected message box: question \"Excluir?\"; no more boxes expected"},
        {1, "unexpected message box: question \"Gravado.\"; expected information \"Gravado.\""},
        {2, "unexpected message box: question \"Informe o nome.\"; expected warning \"Informe o código.\""},
        {3, "expected message box never shown: warning \"Informe o código.\""},
        {4, "expected message box never shown: warning \"Informe o código.\""},
    };
    for (const auto& [n, message] : cases) {
        SCOPED_TRACE(n);
        failureCase = n;
        unexpectedAnswer = true;
        EXPECT_NONFATAL_FAILURE(runFailureCase(), message);
        EXPECT_FALSE(unexpectedAnswer);
    }
}

TEST(FakeMessages, InstallsAndRestoresTheSink) {
    velmora::MessageSink* real = Messages::sink();
    {
        FakeMessages outer;
        EXPECT_EQ(Messages::sink(), &outer);
        {
            // Fakes nest: the inner one takes the boxes while it lives, and its destructor puts
            // back the sink it found. The outer one must not record "dentro".
            FakeMessages inner;
            inner.expect(MessageKind::Information, "dentro");
            EXPECT_EQ(Messages::sink(), &inner);
            Messages::information(nullptr, "dentro");
        }
        EXPECT_EQ(Messages::sink(), &outer);
        EXPECT_TRUE(outer.shown().isEmpty());
    }
    EXPECT_EQ(Messages::sink(), real);
}

// The kit's modal helper: tests lean on it to answer real dialogs, so it must
// answer them in order, say what came, and never leave a test hanging.
TEST(AoAbrirModal, AnswersARunOfBoxesInOrderAndTellsWhatCame) {
    // One call serves both boxes; completo() must stay false until the second is answered.
    auto vistos = aoAbrirModal<QMessageBox>(responde(QMessageBox::No), {.vezes = 2});
    EXPECT_FALSE(Messages::question(nullptr, "Primeira?", {}, true));
    EXPECT_FALSE(vistos->completo());
    EXPECT_FALSE(Messages::question(nullptr, "Segunda?", {}, true));
    EXPECT_TRUE(vistos->completo());
    EXPECT_EQ(vistos->textos, (QStringList{"Primeira?", "Segunda?"}));
    EXPECT_EQ(vistos->classes, (QStringList{"QMessageBox", "QMessageBox"}));
}

TEST(AoAbrirModal, ADialogOfAnotherClassIsClosedAtTheEndOfTheWait) {
    // A message box is not a QFileDialog, so the callback does not run and nothing else would
    // close the box. With exigido false, the missing dialog does not fail the test.
    auto vistos = aoAbrirModal("QFileDialog", [](QWidget*) {}, {.timeoutMs = 200, .exigido = false});
    // Returns only once the box is closed: the helper closes it when its wait ends.
    Messages::information(nullptr, "Outra");
    EXPECT_TRUE(vistos->classes.isEmpty());
}

void esperaDialogoQueNaoVem() {
    // exigido is left out here, and the dialog then counts as required.
    aoAbrirModal("QFileDialog", [](QWidget*) {}, {.timeoutMs = 50});
    // The condition never holds, so this waits the full 500 ms, well past the helper's 50 ms. The
    // failure must be raised before this function returns, or the macro would not catch it.
    velmora::test::waitFor([] { return false; }, 500);
}

TEST(AoAbrirModal, ARequiredDialogThatNeverComesFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(esperaDialogoQueNaoVem(), "the dialog QFileDialog never came up");
}
