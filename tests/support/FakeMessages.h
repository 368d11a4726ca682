#pragma once

#include "ui/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::test {

// Stands in for the message boxes while it lives: every box must be the next one
// scripted with expect(), and gets the scripted answer. A box that is not the next
// expected one fails the test and answers false (Não); expected boxes that never
// came fail it at verifyAllShown() or at the latest when the fake goes away.
class FakeMessages : public MessageSink {
public:
    struct Shown {
        MessageKind kind;
        QString text; // line breaks as "\n"
        QString title;
        bool defaultYes;
    };

    FakeMessages();
    ~FakeMessages() override;
    FakeMessages(const FakeMessages&) = delete;
    FakeMessages& operator=(const FakeMessages&) = delete;

    // The text may be written with "\r" as line break, as the screens write it.
    FakeMessages& expect(MessageKind kind, const QString& text, bool answer = true);
    // For texts that end in something the test cannot know (a database's message).
    FakeMessages& expectStartingWith(MessageKind kind, const QString& start, bool answer = true);

    // Fails the test for every expected box that has not come yet (each reported
    // once); true when all came.
    bool verifyAllShown();

    // Every box shown, expected or not, in order.
    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    int pending() const { return int(script_.size()) - next_; }

    bool show(MessageKind kind, QWidget* parent, const QString& text, const QString& title,
              bool defaultYes) override;

    static QString kindName(MessageKind kind);

private:
    struct Expected {
        MessageKind kind;
        QString text;
        bool answer;
        bool prefix;
    };
    QList<Expected> script_;
    QList<Shown> shown_;
    int next_ = 0;
    int reported_ = 0; // expectations already reported as missing
    MessageSink* previous_;
};

} // namespace velmora::test
