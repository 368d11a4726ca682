#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QKeyEvent;
class QPushButton;

namespace velmora {

class Transaction;

// The about box: the program's version, the workstation's memory and the version
// rows of the databases the main window is connected to. It reads through the main
// window's own transactions and leaves its connections as they are.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    // VERSAODB + " - " + DTULTATZ (dd/mm/yyyy) of the first version row. Throws
    // std::runtime_error when the database holds no version row.
    static QString VersaoBanco(Transaction& tr);
    // The workstation's total physical memory in bytes.
    static qint64 MemoriaTotal();

    // The addresses of the two link boxes.
    static QString SiteVelmora();
    static QString SiteSuporte();

    QLabel* LblVersao;
    QLabel* LblVersaoSistema;
    QLabel* LblMemoria;
    QLabel* LblVersaoBdRep;
    QLabel* LblVersaoBdLocal;
    QLabel* LblVersaoBdMob;
    QLabel* LinkSite;
    QLabel* LinkSuporte;
    QPushButton* BtOk;
};

} // namespace velmora
