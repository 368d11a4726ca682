#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class CampoCodigo;
class Query;
class RowsModel;

// The open and partly paid titles of one client ("Consulta de títulos a receber..."):
// shown modally; after "&OK" the caller reads the chosen row's client and code.
class TFPesquisaTituloR : public QDialog {
    Q_OBJECT
public:
    explicit TFPesquisaTituloR(QWidget* parent = nullptr);
    ~TFPesquisaTituloR() override;

    CampoCodigo* EdCliente;
    QLineEdit* EdTitulo;
    QPushButton *BtPesquisar, *BtOk, *BtCancelar;
    QTableView* DBGrid1;
    QLabel* PlAguarde;

    // "&Pesquisar".
    void Pesquisa();
    // The chosen title: the row under the cursor; 0 and empty with none.
    int QryPesqTitRCODCLI() const;
    QString QryPesqTitRCODTIT() const;
    RowsModel* resultado() const { return dados_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void fechaConsulta();
    int linhaAtual() const;

    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
};

// The program's one title picker, made on first use as a dialog of the main window
// and kept for the program's life.
TFPesquisaTituloR* FPesquisaTituloR();

} // namespace velmora
