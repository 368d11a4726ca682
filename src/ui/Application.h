#pragma once

#include <QApplication>
#include <functional>

namespace velmora {

// The programs' application object: an exception that escapes a slot, an event
// handler or a timer is reported by ErrorHandler and the event counts as not
// handled, so the program and its open screens carry on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The body of notify: runs dispatch (the normal delivery of event to receiver)
    // and reports what escapes it, with receiver as the sender. Returns dispatch's
    // result, or false after an error.
    static bool deliver(QObject* receiver, QEvent* event, const std::function<bool()>& dispatch);
};

} // namespace velmora
