#include "orders/RegistraTelas.h"

#include "db/Query.h"
#include "db/Transaction.h"
#include "orders/CabecalhoPedido.h"
#include "orders/TFAlertaMeta.h"
#include "orders/TFConsultaPed.h"
#include "orders/TFImpPedRep.h"
#include "orders/TFManuPed.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QFileInfo>
#include <QPointer>
#include <stdexcept>

namespace velmora {

namespace {

void EnviaCopiaPedido(PrincipalBase& janela, QWidget* tela, const QString& codPedido) {
    Transaction& tr = janela.FbTrans;
    tr.ensureStarted();
    Query q(tr, QStringLiteral("SELECT C.EMAILCLI, R.FANTASIA, V.NOMEVEND, P.DTEMIPED FROM TBPEDIDO P "
                               "LEFT JOIN TBCLIENTE C ON C.CODCLI = P.CODCLI "
                               "LEFT JOIN TBREPRESENTADAS R ON R.CODREP = P.CODREP "
                               "LEFT JOIN TBVENDEDOR V ON V.CODVEND = P.CODVEND WHERE P.CODPEDIDO = :CODPEDIDO"));
    q.setParam(QStringLiteral("CODPEDIDO"), codPedido);
    q.open();
    if (q.eof()) return;
    MensagemPreparada m;
    m.para = q.field(0).asText();
    const QString representada = q.field(1).asText();
    m.corpo = QStringLiteral("SEGUE EM ANEXO COPIA DO PEDIDO DA REPRESENTADA ") + representada +
              QStringLiteral(" REALIZADO PELO VENDEDOR: ") + q.field(2).asText() + QStringLiteral(" NO DIA: ") +
              q.field(3).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    m.assunto = QStringLiteral("COPIA DO PEDIDO: ") + codPedido + QStringLiteral(",") +
                QStringLiteral(" DA REPRESENTADA ") + representada;
    q.close();
    // The PDF is written now (an older one is removed first): a failure never sends
    // a stale copy.
    TFImpPedRep impressao(tr, janela.NomeUsuario, tela);
    if (!impressao.ImprimePedido(codPedido, true)) return;
    const QString pdf = pedidos::ArquivoPdfPedido(codPedido);
    if (!QFileInfo::exists(pdf))
        throw std::runtime_error(QStringLiteral("O PDF do pedido %1 não foi gerado.").arg(codPedido).toStdString());
    m.anexos = {pdf};
    janela.CompoeEmail(tela, m);
}

} // namespace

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
    // A copy of an order to its client: the portrait print written now as a PDF and
    // checked, then the compose dialog with it attached.
    pedidos::DialogosPedido::instancia().enviaCopiaPedido = [janela](QWidget* tela, const QString& codPedido) {
        if (!janela) return;
        ErrorHandler::run([&] { EnviaCopiaPedido(*janela, tela, codPedido); }, tela);
    };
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
