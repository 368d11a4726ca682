#pragma once

#include "orders/ImpressaoPedido.h"

#include <QString>

class QWidget;

namespace velmora {

class Transaction;

// The order print: the portrait A4 and the narrow 75 x 100 mm layouts, shown in the
// preview or written as PEDREP/<number>.PDF under the install root. Each print reads
// the order and the settings afresh, so nothing of one print carries into the next.
// Failures (database, folder, PDF) reach the caller as exceptions; an order number
// that does not exist is answered with a message box and a false result.
class TFImpPedRep {
public:
    // tr: the main window's main transaction. pai: where the boxes and the preview open.
    TFImpPedRep(Transaction& tr, const QString& nomeUsuario, QWidget* pai = nullptr);

    // Portrait A4. geraArqPdf false: the modal preview; true: the PDF, written now (an
    // older file of the order is removed first), with no preview and no message.
    bool ImprimePedido(const QString& codPedido, bool geraArqPdf);
    // The narrow layout; it prints codPedidoMob after "NR.PED:" as given.
    bool ImprimePedidoMobile(const QString& codPedidoMob, bool geraArqPdf);
    // Whether the order printed last has any discount percentage above 0.
    bool TemDesconto() const { return temDesconto_; }

protected:
    bool imprime(pedidos::LayoutPedido layout, const QString& codPedido, bool geraArqPdf);

private:
    Transaction& tr_;
    QString nomeUsuario_;
    QWidget* pai_;
    bool temDesconto_ = false;
};

// The landscape A4 layout of the same order: every item column always shown.
class TFImpPedRepPaisagem : public TFImpPedRep {
public:
    using TFImpPedRep::TFImpPedRep;
    bool ImprimePedido(const QString& codPedido, bool geraArqPdf);

private:
    using TFImpPedRep::ImprimePedidoMobile;
};

// Prints a stored order in the layout the workstation's settings choose (narrow when
// modeloImpressao is not 0, else landscape when layoutImpPed is not 0, else portrait),
// in the preview, without a PDF. False when the order does not exist; failures throw.
bool ImprimePedidoConforme(Transaction& tr, const QString& nomeUsuario, int modeloImpressao, int layoutImpPed,
                           QWidget* tela, const QString& codPedido);

} // namespace velmora
