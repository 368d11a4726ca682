#pragma once

#include <QDialog>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class Query;
class RowsModel;

// The open titles that carry a cheque number ("Consulta de títulos por número de
// cheque..."): shown modally; after "&OK" the caller reads the chosen row's client
// and cheque number.
class TFConsultaTitPorNrCheque : public QDialog {
    Q_OBJECT
public:
    explicit TFConsultaTitPorNrCheque(QWidget* parent = nullptr);
    ~TFConsultaTitPorNrCheque() override;

    QLineEdit* EdNumeroCh;
    QPushButton *BitBtn1, *BtOk, *BtCancela;
    QTableView* DBGrid1;

    // "&Localizar".
    void Localiza();
    // The chosen row's CODCLI and NUMCHEQUE; nothing without a current row.
    std::optional<std::pair<int, QString>> Escolhido() const;
    RowsModel* resultado() const { return dados_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
};

TFConsultaTitPorNrCheque* FConsultaTitPorNrCheque();

} // namespace velmora
