// Reference of the start-up bench: a bare Qt main window and nothing else. Reports
// "pronto" when the window is shown.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

namespace {
class AoMostrar : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            std::printf("pronto\n");
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    AoMostrar filtro;
    w.installEventFilter(&filtro);
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
