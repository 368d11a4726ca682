#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace velmora {

class Query;
class RowsModel;

// The client search's filter area ("Co&nteúdo:", "&Consultar por:", neighbourhood,
// city), its list of clients and the notes tab, shared by the modal client search
// and the client inquiry. Lists the clients whose name, trade name, document or
// registration begins with the content, optionally in one neighbourhood and one
// municipality, on the main window's main database.
class PainelPesqCli : public QWidget {
    Q_OBJECT
public:
    explicit PainelPesqCli(QWidget* parent = nullptr);
    ~PainelPesqCli() override;

    // The code of the client under the cursor; 0 with no list open or an empty one.
    int CODCLI() const;
    // Whether a list is open and has a client under the cursor.
    bool temCliente() const;

    // Lists the clients of the filters. False (after the box that says so, focus
    // back on the content) when none is found.
    bool Listar();
    // Closes the list (a change of the content, of "Consultar por", of the
    // neighbourhood and, when asked, of the city).
    void FechaLista();
    // Content emptied and focused, "Consultar por" back to the name, no list.
    void Limpa();
    // The neighbourhood and municipality lists read again, keeping the choice.
    void RecarregaListas();

    // A change of the city closes the list too.
    void setCidadeFechaLista(bool fecha) { cidadeFechaLista_ = fecha; }
    // A caption over the list of clients (empty: none).
    void setLegendaGrade(const QString& texto);

    RowsModel* dados() const { return dados_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* conteudo() const { return EdNomCli; }

private:
    void mostraObs();

    QTabWidget* PageControl;
    QLineEdit* EdNomCli;
    QComboBox* CbTpCons;
    QComboBox* CbBairro;
    QComboBox* CbCidade;
    QLabel* legenda_;
    QTableView* grid_;
    QPlainTextEdit* MemoObs;
    RowsModel* dados_;
    std::unique_ptr<Query> qry_;
    bool cidadeFechaLista_ = false;
};

} // namespace velmora
