#include "ui/Application.h"

#include "ui/ErrorHandler.h"
#include "ui/Icones.h"

#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace velmora {

namespace {

int descritorSinais = -1;
bool pedidoDeTermino = false;

sigset_t sinaisDeTermino() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, s);
    return set;
}

} // namespace

void Application::preparaProcesso() {
    // Without TZ every conversion of a date to local time reads /etc/localtime again.
    ::setenv("TZ", ":/etc/localtime", 0);
    if (descritorSinais >= 0) return;
    const sigset_t set = sinaisDeTermino();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    descritorSinais = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    AplicaIconePrograma();
    if (descritorSinais < 0) return;
    auto* aviso = new QSocketNotifier(descritorSinais, QSocketNotifier::Read, this);
    connect(aviso, &QSocketNotifier::activated, this, [] {
        signalfd_siginfo info;
        while (::read(descritorSinais, &info, sizeof info) == sizeof info) {
        }
        pedidoDeTermino = true;
        // Not quit(): a window that refuses its close event (the question before
        // the end) would cancel it. exit() also ends every nested loop of a modal
        // dialog or box, and loops started after it return at once.
        QCoreApplication::exit(0);
    });
}

bool Application::terminoPedido() {
    return pedidoDeTermino;
}

void Application::avisaPronto() {
    static bool avisado = false;
    const QString arquivo = qEnvironmentVariable("VELMORA_AVISO_PRONTO");
    if (avisado || arquivo.isEmpty()) return;
    avisado = true;
    QSaveFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("pronto\n");
        f.commit();
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    return deliver(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

bool Application::deliver(QObject* receiver, QEvent* event, const std::function<bool()>& dispatch) {
    bool handled = false;
    ErrorHandler::run([&] { handled = dispatch(); }, receiver);
    return handled;
}

} // namespace velmora
