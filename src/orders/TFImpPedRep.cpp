/*
 * Turns one stored order into a modal preview or a PDF file. The public print methods differ just
 * in the layout they pass to imprime, which reads the order, builds the report and then either
 * shows it or saves it. ImprimePedidoConforme picks class and method from the workstation's
 * settings and uses the preview.
 */
#include "orders/TFImpPedRep.h"

#include "core/InstallRoot.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/Messages.h"

#include <QFile>

namespace velmora {

using pedidos::LayoutPedido;

TFImpPedRep::TFImpPedRep(Transaction& tr, const QString& nomeUsuario, QWidget* pai)
    : tr_(tr), nomeUsuario_(nomeUsuario), pai_(pai) {}

bool TFImpPedRep::ImprimePedido(const QString& codPedido, bool geraArqPdf) {
    return imprime(LayoutPedido::Retrato, codPedido, geraArqPdf);
}

bool TFImpPedRep::ImprimePedidoMobile(const QString& codPedidoMob, bool geraArqPdf) {
    return imprime(LayoutPedido::Estreito, codPedidoMob, geraArqPdf);
}

bool TFImpPedRepPaisagem::ImprimePedido(const QString& codPedido, bool geraArqPdf) {
    // The base ImprimePedido is not virtual, so this one hides it: a call through a TFImpPedRep
    // reference still prints portrait.
    return imprime(LayoutPedido::Paisagem, codPedido, geraArqPdf);
}

bool TFImpPedRep::imprime(LayoutPedido layout, const QString& codPedido, bool geraArqPdf) {
    auto dados = pedidos::DadosImpressaoPedido::le(tr_, codPedido);
    if (!dados) {
        const QString texto = QStringLiteral("Número do pedido não encontrado no sistema!");
        if (layout == LayoutPedido::Retrato)
            Messages::information(pai_, texto);
        else
            Messages::warning(pai_, texto, QStringLiteral("Atenção!"));
        return false;
    }
    // The discount flag and the order number are taken now because dados is moved into the report
    // two lines below and is empty afterwards.
    temDesconto_ = dados->TemDesconto();
    const QString numero = dados->texto(QStringLiteral("CODPEDIDO"));
    const pedidos::RelatorioPedido pedido(std::move(dados), layout, nomeUsuario_, codPedido);
    if (!geraArqPdf) {
        TFVisualizaRelatorio previa(pedido.relatorio(), pai_);
        previa.exec();
        return true;
    }
    // The file takes the number stored in CODPEDIDO, not the text the caller passed.
    const QString arquivo = pedidos::ArquivoPdfPedido(numero);
    InstallRoot::ensureDir(QStringLiteral("PEDREP"));
    // A caller that attaches the file must never find the one of an earlier print.
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw pedidos::ErroImpressao(
            QStringLiteral("Não foi possível substituir o arquivo %1.").arg(arquivo).toStdString());
    QString erro;
    if (!pedido.relatorio().salvaPdf(arquivo, &erro)) throw pedidos::ErroImpressao(erro.toStdString());
    return true;
}

bool ImprimePedidoConforme(Transaction& tr, const QString& nomeUsuario, int modeloImpressao, int layoutImpPed,
                           QWidget* tela, const QString& codPedido) {
    switch (pedidos::EscolheLayout(modeloImpressao, layoutImpPed)) {
    case LayoutPedido::Estreito:
        return TFImpPedRep(tr, nomeUsuario, tela).ImprimePedidoMobile(codPedido, false);
    case LayoutPedido::Paisagem:
        return TFImpPedRepPaisagem(tr, nomeUsuario, tela).ImprimePedido(codPedido, false);
    case LayoutPedido::Retrato:
        break;
    }
    // Portrait leaves the switch and ends here, so a layout value without a case would print
    // portrait too.
    return TFImpPedRep(tr, nomeUsuario, tela).ImprimePedido(codPedido, false);
}

} // namespace velmora
