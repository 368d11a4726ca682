#pragma once

#include <QApplication>
#include <functional>

namespace velmora {

// The programs' application object: an exception that escapes a slot, an event
// handler or a timer is reported by ErrorHandler and the event counts as not
// handled, so the program and its open screens carry on.
//
// Every program's main starts with preparaProcesso(), before anything else: the
// engine of embedded Firebird takes over SIGTERM and SIGINT after the first attach
// and, once any signal has run a handler, the next detach never returns. So the
// signals that ask a program to end (SIGTERM, SIGINT, SIGHUP at logout or shutdown)
// are blocked in every thread and read from a descriptor by the event loop: they
// end the loop with exit code 0, without a question or a box, and the program then
// closes its screens, rolls back what is open and detaches as at any other end.
// Programs started through QProcess begin with no signal blocked (Qt clears the
// mask in the child), so they still end by these signals.
class Application : public QApplication {
public:
    // Before the object is built and before any thread starts (threads inherit the
    // signal mask of the thread that creates them).
    static void preparaProcesso();

    // Also installs Qt's own Portuguese texts (instalaTraducaoQt).
    Application(int& argc, char** argv);

    // Qt's pt_BR translation, so that the standard dialogs and buttons every program
    // may show (file dialogs, message-box buttons, context menus) read in Portuguese.
    // Once per process; false when the translation files are not installed.
    static bool instalaTraducaoQt();

    bool notify(QObject* receiver, QEvent* event) override;

    // The body of notify: runs dispatch (the normal delivery of event to receiver)
    // and reports what escapes it, with receiver as the sender. Returns dispatch's
    // result, or false after an error.
    static bool deliver(QObject* receiver, QEvent* event, const std::function<bool()>& dispatch);

    // True once a signal asked the program to end. A start that is still on its way
    // to the event loop looks here before it enters it.
    static bool terminoPedido();

    // For the tests that run the real program: when VELMORA_AVISO_PRONTO names a
    // file, writes "pronto" there once (the program is up and its databases are
    // read). Nothing happens without the variable.
    static void avisaPronto();
};

} // namespace velmora
