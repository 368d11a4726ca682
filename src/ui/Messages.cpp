/*
 * Sends each message through one private funnel, which normalises the line breaks, fills in a
 * missing title and calls the sink in use. That sink is the installed one, or a file-wide
 * QMessageBox implementation when none is installed. The installed pointer is shared by all
 * callers without a lock, so a replacement must stay alive until another call to setSink takes it
 * out.
 */
#include "ui/Messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace velmora {

namespace {

// Keeps no state between calls: each show builds its own box on the stack, so one static instance
// serves every caller.
class BoxSink : public MessageSink {
public:
    bool show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
              bool defaultYes) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        // Plain text always: error messages may hold '<' and would otherwise be
        // taken for markup.
        box.setTextFormat(Qt::PlainText);
        switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        // The captions are set here, not left to the translator, so that they read
        // the same on a machine without the Portuguese Qt translations.
        if (kind == MessageKind::Question) {
            // The standard buttons must exist before their captions are set: button() returns null
            // for one the box doesn't have.
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
            box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
            box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
            // Escape or closing the box counts as Não, even when defaultYes puts Enter on Sim.
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
        return true;
    }
};

BoxSink boxSink;
// Null stands for boxSink; sink() makes that choice on each call.
MessageSink* currentSink = nullptr;

} // namespace

void Messages::information(QWidget* parent, const QString& text, const QString& title) {
    show(MessageKind::Information, parent, text, title, true);
}

void Messages::warning(QWidget* parent, const QString& text, const QString& title) {
    show(MessageKind::Warning, parent, text, title, true);
}

void Messages::error(QWidget* parent, const QString& text, const QString& title) {
    show(MessageKind::Error, parent, text, title, true);
}

void Messages::plain(QWidget* parent, const QString& text, const QString& title) {
    show(MessageKind::Plain, parent, text, title, true);
}

bool Messages::question(QWidget* parent, const QString& text, const QString& title, bool defaultYes) {
    return show(MessageKind::Question, parent, text, title, defaultYes);
}

MessageSink* Messages::setSink(MessageSink* sink) {
    // The raw pointer is returned rather than sink(), so null comes back as null and restoring it
    // selects the real boxes again.
    MessageSink* before = currentSink;
    currentSink = sink;
    return before;
}

MessageSink* Messages::sink() {
    return currentSink ? currentSink : &boxSink;
}

QString Messages::lineBreaks(const QString& text) {
    QString s = text;
    // The pair goes first: replacing lone "\r" before it would turn "a\r\nb" into "a\n\nb", adding
    // an empty line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString Messages::defaultTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Atenção");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Question:
        return QStringLiteral("Confirmação");
    case MessageKind::Plain:
        return QStringLiteral("Velmora");
    }
    // Reached only by a value outside the enumerators, which gets an empty title.
    return {};
}

void Messages::notice(MessageKind kind, QWidget* parent, const QString& text, const QString& title) {
    show(kind, parent, text, title, true);
}

bool Messages::show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
                    bool defaultYes) {
    // An empty title counts as none given, so a caller can't ask for a blank caption this way.
    return sink()->show(kind, parent, lineBreaks(text), title.isEmpty() ? defaultTitle(kind) : title,
                        defaultYes);
}

} // namespace velmora
