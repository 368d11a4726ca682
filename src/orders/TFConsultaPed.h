#pragma once

#include "orders/ConsultaPedidos.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace velmora {

class Query;
class RowsModel;

// "Consulta de pedidos...": lists stored orders by filters, with the items, colour
// and size rows and observations of the order under the cursor; prints an order
// and sends a copy of it to its client. It is also the order picker of the other
// order screens: each sets the mode (and whether the print and e-mail buttons
// show) before showing it modally and reads CodPedidoAtual() after "&Ok". One
// instance lives for the program's life (FConsultaPed); closing it shows the
// buttons again and switches the sending's restriction off.
class TFConsultaPed : public QDialog {
    Q_OBJECT
public:
    explicit TFConsultaPed(QWidget* parent = nullptr);
    ~TFConsultaPed() override;

    // 0 open and sent orders, 1 every status, 2 sent orders only (pedidos::ModoConsulta).
    int TpConsultaMod = pedidos::ConsultaTodos;
    // 1: only open and sent orders, whatever the mode (the sending of orders).
    int Tag = 0;
    // Shows or hides "&Imprimir" and "Pedido" (the e-mail copy, only offered when
    // the program has the e-mail compose).
    void MostraBotoes(bool mostra);

    // The order under the cursor; empty with no list or an empty one.
    std::optional<QString> CodPedidoAtual() const;

    QLineEdit *EdNrPedido, *EdCliente;
    QComboBox *CbRep, *CbVendedor, *CbTransp, *CbFiltraPer, *CbPedProg, *CbOrdem, *CbStPedido;
    QDateEdit *EdDtIni, *EdDtFim;
    QLabel* LblPedProg;
    QPushButton *BtConsultar, *BtOk, *BtSair, *BtImprimir, *BtEmailPed;
    QTableView *GridPedidos, *GridItens, *GridGrade;
    QLabel *LblQuantItens, *LblItensPed;
    QTabWidget* Paginas;
    QPlainTextEdit *MObs, *MObsInterna;
    // The items of an order stored by an earlier form of the system (F2).
    QFrame* PlItensAntigos;
    QTableView *GridItensAntigos, *GridGradeAntiga;
    QLabel *LblQuantItensAntigos, *LblItensPedAntigos;

    RowsModel* pedidos() const { return pedidos_.get(); }
    RowsModel* itens() const { return itens_.get(); }
    RowsModel* grade() const { return grade_.get(); }

    // "&Consultar".
    void Consultar();
    // The filters as the screen holds them.
    pedidos::FiltroConsulta Filtro() const;
    // Closes the result and sets the item counters to "0" (a filter changed).
    void FechaConsulta();
    // F2: the older items of the order under the cursor.
    void MostraItensAntigos();
    void Imprimir();
    void EnviaCopia();

    int exec() override;
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void monta();
    void recarregaListas();
    void pedidoMudou();
    // The colour and size rows of the item under the cursor, of the older tables
    // when antiga.
    void abreGrade(bool antiga);
    void fechaItens();
    void centraPainel();
    void atualizaBotoes();

    std::unique_ptr<Query> qryPedidos_, qryItens_, qryGrade_, qryItensAntigos_, qryGradeAntiga_;
    std::unique_ptr<RowsModel> pedidos_, itens_, grade_, itensAntigos_, gradeAntiga_;
    bool mostraBotoes_ = true;
};

// The program's one inquiry, made on first use as a dialog of the main window.
TFConsultaPed* FConsultaPed();

// Shows the inquiry modally as a picker: mode, the sending's restriction and the
// buttons as the caller sets them. The order under the cursor after "&Ok"; empty
// when closed otherwise.
std::optional<QString> EscolhePedido(int modo, bool soAbertosEnviados, bool mostraBotoes);

} // namespace velmora
