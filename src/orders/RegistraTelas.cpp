#include "orders/RegistraTelas.h"

#include "orders/CabecalhoPedido.h"
#include "orders/TFAlertaMeta.h"
#include "orders/TFImpPedRep.h"
#include "orders/TFManuPed.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QPointer>

namespace velmora {

void RegistraTelasPedidos(PrincipalBase& principal) {
    principal.registraTela("TFManuPed", [] { return new TFManuPed; });
    auto* alerta = new TFAlertaMeta(&principal, &principal);
    principal.registraJanelaMeta(alerta, alerta);
    // A failed print is told to the user and logged; the screen that asked goes on.
    QPointer<PrincipalBase> janela(&principal);
    pedidos::DialogosPedido::instancia().imprimePedido = [janela](QWidget* tela, const QString& codPedido) {
        if (!janela) return;
        ErrorHandler::run(
            [&] {
                ImprimePedidoConforme(janela->FbTrans, janela->NomeUsuario, janela->ModeloImpressao,
                                      janela->LayoutImpPed, tela, codPedido);
            },
            tela);
    };
}

} // namespace velmora
