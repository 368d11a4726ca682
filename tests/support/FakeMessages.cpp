/*
 * Replaces the message sink for the object's lifetime and plays a script in order. The expect
 * calls append entries, show compares each box with the entry at next_ and moves on only when it
 * matches, and verifyAllShown reports what is left. Script entries must therefore be added before
 * the code that raises the boxes runs.
 */
#include "support/FakeMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora::test {

namespace {
// gtest prints bytes; its output is UTF-8.
std::string utf8(const QString& s) {
    return s.toStdString();
}
} // namespace

// previous_ is declared last, so the script and counters are ready before this object becomes the
// sink.
FakeMessages::FakeMessages() : previous_(Messages::setSink(this)) {}

FakeMessages::~FakeMessages() {
    Messages::setSink(previous_);
    verifyAllShown();
}

FakeMessages& FakeMessages::expect(MessageKind kind, const QString& text, bool answer) {
    // Line breaks are converted here because show compares the text exactly, character by
    // character.
    script_.append({kind, Messages::lineBreaks(text), answer, false});
    return *this;
}

FakeMessages& FakeMessages::expectStartingWith(MessageKind kind, const QString& start, bool answer) {
    script_.append({kind, Messages::lineBreaks(start), answer, true});
    return *this;
}

bool FakeMessages::verifyAllShown() {
    // Starts after both the shown and the already reported entries. With three scripted and one
    // shown, the first call reports entries 1 and 2 and sets reported_ to 3, so the destructor's
    // call reports nothing again.
    for (int i = std::max(next_, reported_); i < script_.size(); ++i)
        ADD_FAILURE() << "expected message box never shown: " << utf8(kindName(script_[i].kind)) << " \""
                      << utf8(script_[i].text) << "\"";
    reported_ = std::max<int>(reported_, script_.size());
    return next_ == script_.size();
}

QStringList FakeMessages::texts() const {
    QStringList out;
    for (const Shown& s : shown_)
        out << s.text;
    return out;
}

bool FakeMessages::show(MessageKind kind, QWidget*, const QString& text, const QString& title,
                        bool defaultYes) {
    shown_.append({kind, text, title, defaultYes});
    // A mismatch leaves next_ where it is, so the expected box can still arrive after an
    // unexpected one.
    if (next_ < script_.size() && script_[next_].kind == kind &&
        (script_[next_].prefix ? text.startsWith(script_[next_].text) : script_[next_].text == text))
        return script_[next_++].answer;
    if (next_ < script_.size())
        ADD_FAILURE() << "unexpected message box: " << utf8(kindName(kind)) << " \"" << utf8(text)
                      << "\"; expected " << utf8(kindName(script_[next_].kind)) << " \""
                      << utf8(script_[next_].text) << "\"";
    else
        ADD_FAILURE() << "unexpected message box: " << utf8(kindName(kind)) << " \"" << utf8(text)
                      << "\"; no more boxes expected";
    return false;
}

QString FakeMessages::kindName(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Question:
        return QStringLiteral("question");
    case MessageKind::Plain:
        return QStringLiteral("plain");
    }
    return {};
}

} // namespace velmora::test
