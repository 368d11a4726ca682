#pragma once

#include <QDialog>

class QTableView;

namespace velmora {

class PainelPesqCli;
class RowsModel;

// The client search ("Consulta de Clientes...") that every screen with a client
// field shows modally: lists the clients whose name, trade name, document or
// registration number begins with the content, optionally in one neighbourhood
// and one municipality; after "&Ok" the caller reads QryPesqCliCODCLI. It works
// on the main window's main database, which in the field edition is the field
// database.
class TFPesCliGen : public QDialog {
    Q_OBJECT
public:
    explicit TFPesCliGen(QWidget* parent = nullptr);
    ~TFPesCliGen() override;

    // The code of the client under the cursor; 0 with no list open or an empty one.
    int QryPesqCliCODCLI() const;
    // The same as text; empty with no client.
    QString QryPesqCliCODCLITexto() const;

    // "&Listar clientes".
    void cxButton1Click();
    // On show: content emptied and focused, "Consultar por" back to the name, no list.
    void FormShow();
    // On activation: the neighbourhood and municipality lists read again.
    void FormActivate();
    // Closes the list (a change of the content, of "Consultar por" or of the
    // neighbourhood).
    void EdNomCliPropertiesChange();

    RowsModel* dados() const;
    QTableView* grid() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    PainelPesqCli* painel_;
};

// The program's one client search, made on first use as a dialog of the main
// window and kept for the program's life.
TFPesCliGen* FPesCliGen();

} // namespace velmora
