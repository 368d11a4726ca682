#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class Query;
class RowsModel;

// Lists the carriers whose trade name or legal name begins with the text typed,
// whatever the case; F2 opens the chosen carrier in the carrier registry to be
// altered.
class TFConsultaTransp : public QWidget {
    Q_OBJECT
public:
    explicit TFConsultaTransp(QWidget* parent = nullptr);
    ~TFConsultaTransp() override;

    QLineEdit* EdConteudo;
    QComboBox* CbConsultaPor; // 0 "Fantasia", 1 "Nome/Razão Social"
    QTableView* DBGrid1;
    QPushButton* BtSair;
    QLabel* LblDica;

    // The search, run when the kind list is left.
    void Consulta();
    // F2: the carrier under the cursor in the carrier registry, to be altered.
    void AlteraCadastro();
    // Closes the result (the text or the kind changed).
    void FechaConsulta();

    RowsModel* resultado() const { return dados_.get(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Shown: an empty text with the focus, ready to be typed into.
    void showEvent(QShowEvent* evento) override;

private:
    // Runs the search of the text and kind into the grid.
    void abreConsulta();
    // Activated again with a result open: the rows are read again (a carrier may
    // have been altered or deleted meanwhile), the cursor kept on its carrier.
    void atualizaConsulta();

    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
    bool fechando_ = false;
};

} // namespace velmora
