// Reference of the start-up bench: a bare Qt main window and nothing else. Reports
// "pronto" when the window is shown.
#include "AvisaPronto.h"
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    AvisaPronto filtro;
    w.installEventFilter(&filtro);
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
