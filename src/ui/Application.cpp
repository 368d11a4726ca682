#include "ui/Application.h"

#include "ui/ErrorHandler.h"
#include "ui/Icones.h"

#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTranslator>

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

// Texts of the standard dialogs that Debian's pt_BR translation of Qt 6 lacks: the
// kinds the file dialog shows for folders and links (its detail view said "Folder").
class TraducaoQtComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
        static const QHash<QByteArray, QString> textos = {
            {"Drive", QStringLiteral("Unidade")},     {"Folder", QStringLiteral("Pasta")},
            {"File Folder", QStringLiteral("Pasta")}, {"Shortcut", QStringLiteral("Atalho")},
            {"Alias", QStringLiteral("Atalho")},      {"Unknown", QStringLiteral("Desconhecido")},
        };
        return textos.value(QByteArray(texto));
    }
    bool isEmpty() const override { return false; }
};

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
    // Month and day names of calendars and date fields in Brazilian Portuguese, as
    // the standard dialogs' texts.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    instalaTraducaoQt();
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

bool Application::instalaTraducaoQt() {
    static QTranslator* instalada = nullptr;
    if (instalada) return true;
    auto* qt = new QTranslator(QCoreApplication::instance());
    // qtbase holds the texts of the widgets and dialogs; the package
    // qt6-translations-l10n installs it.
    if (!qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                  QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(qt)) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(new TraducaoQtComplementar(QCoreApplication::instance()));
    instalada = qt;
    return true;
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
