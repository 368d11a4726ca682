#include "core/InstallRoot.h"
#include "shell/Instalacao.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    try {
        velmora::Instalacao::prepara(velmora::InstallRoot::path());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Erro", QString::fromUtf8(e.what()));
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle("Velmora");
    auto* label = new QLabel(QString::fromUtf8("Velmora"), &w);
    label->setAlignment(Qt::AlignCenter);
    w.setCentralWidget(label);
    w.statusBar()->showMessage(QString::fromUtf8("Conectado: LOCALMENTE"));
    w.resize(1024, 700);
    w.show();
    return QApplication::exec();
}
