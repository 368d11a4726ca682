#include "orders/RegistraTelas.h"

#include "orders/CabecalhoPedido.h"
#include "orders/TFAlertaMeta.h"
#include "orders/TFConsultaPed.h"
#include "orders/TFImpPedRep.h"
#include "orders/TFManuPed.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QPointer>

namespace velmora {

void RegistraTelasPedidos(PrincipalBase& principal) {
    principal.registraTela("TFManuPed", [] { return new TFManuPed; });
    // The ribbon's inquiry: every status, with the print and e-mail buttons. It is
    // the program's one instance, shown here; nothing is left for the ribbon to free.
    principal.registraTela("TFConsultaPed", [] {
        EscolhePedido(pedidos::ConsultaTodos, false, true);
        return nullptr;
    });
    // The order entry's alteration, deletion and clone pick among open and sent orders.
    pedidos::DialogosPedido::instancia().escolhePedido = [](QWidget*) {
        return EscolhePedido(pedidos::ConsultaAbertosEnviados, false, false);
    };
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
