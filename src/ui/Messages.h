#pragma once

#include <QString>

class QWidget;

namespace velmora {

enum class MessageKind { Information, Warning, Error, Question, Plain };

// Where message boxes go. The real boxes by default; tests put a scripted fake in
// their place so screens can be driven without modal dialogs.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows one box and returns the answer: true for Sim (and for the OK of a
    // non-question box), false for Não. The text has its line breaks as "\n".
    virtual bool show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
                      bool defaultYes) = 0;
};

// The suite's message boxes, with Portuguese captions whatever the machine's
// language. A "\r" in a text is a line break.
class Messages {
public:
    static void information(QWidget* parent, const QString& text, const QString& title = {});
    static void warning(QWidget* parent, const QString& text, const QString& title = {});
    static void error(QWidget* parent, const QString& text, const QString& title = {});
    // A box without icon.
    static void plain(QWidget* parent, const QString& text, const QString& title = {});
    // Buttons Sim and Não; true for Sim. defaultYes picks the button that Enter presses.
    static bool question(QWidget* parent, const QString& text, const QString& title = {},
                         bool defaultYes = true);

    // The box of the given kind (a question's answer is dropped), for callers that
    // keep the kind of a failure as data.
    static void notice(MessageKind kind, QWidget* parent, const QString& text, const QString& title = {});

    // nullptr goes back to the real boxes. The sink is not owned. Returns the sink
    // installed before (nullptr for the real boxes), so a caller can put it back.
    static MessageSink* setSink(MessageSink* sink);
    // The sink in use: the installed one, else the real boxes.
    static MessageSink* sink();

    // "\r\n" and a lone "\r" become "\n".
    static QString lineBreaks(const QString& text);
    // The caption a box of that kind gets when the caller gives none.
    static QString defaultTitle(MessageKind kind);

private:
    static bool show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
                     bool defaultYes);
};

} // namespace velmora
