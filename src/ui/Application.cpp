#include "ui/Application.h"

#include "ui/ErrorHandler.h"

namespace velmora {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    return deliver(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

bool Application::deliver(QObject* receiver, QEvent* event, const std::function<bool()>& dispatch) {
    bool handled = false;
    ErrorHandler::run([&] { handled = dispatch(); }, receiver);
    return handled;
}

} // namespace velmora
