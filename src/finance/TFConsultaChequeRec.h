#pragma once

#include "db/AuxiliarDb.h"
#include "finance/ListagemCheques.h"

#include <QDialog>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace velmora {

class CampoCodigo;
class Query;
class RowsModel;

// The received cheques due in a period ("Consulta de cheques(Contas a receber)..."),
// by client, situation and number: shown modally; F2 changes the situation of the
// cheque under the cursor, "&Imprimir" previews the listing, and after "&OK" the
// caller reads the chosen cheque.
class TFConsultaChequeRec : public QDialog {
    Q_OBJECT
public:
    explicit TFConsultaChequeRec(QWidget* parent = nullptr);
    ~TFConsultaChequeRec() override;

    CampoCodigo *EdCliente, *EdStChPesq, *EdSitCh;
    QLineEdit *EdDtIni, *EdDtFim, *EdNrCheque;
    QPushButton *BitBtn1, *BitBtn2, *BtOk, *BtCancela, *Button1;
    QTableView* DBGrid1;
    QWidget* PlStCheque;

    void Pesquisa();
    // F2 or a double click: the situation panel for the cheque under the cursor.
    void EditaSituacao();
    // "Con&firmar" of the panel.
    void AlteraSituacao();
    // "&Imprimir": the listing of the result in the preview.
    void Imprime();
    // The listing of the result as it stands.
    std::unique_ptr<ListagemCheques> montaListagem() const;

    // The cheque chosen: every column of the row under the cursor; nothing when the
    // result is closed or has no current row.
    std::optional<Linha> ChequeEscolhido() const;
    // The charge type of the chosen cheque; 0 with none.
    int QryFormaChCODCOB() const;
    RowsModel* resultado() const { return dados_.get(); }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void fechaConsulta();
    int linhaAtual() const;

    std::unique_ptr<Query> qry_;
    std::unique_ptr<RowsModel> dados_;
};

// The program's one cheque inquiry, made on first use and kept for its life.
TFConsultaChequeRec* FConsultaChequeRec();

} // namespace velmora
