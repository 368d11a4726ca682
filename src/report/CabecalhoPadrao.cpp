/*
 * Lays out the standard header as three rows of text above a closing rule: adicionaA creates the
 * band in the report and passes it to monta, which places the texts in millimetres across the
 * usable width.
 */
#include "report/CabecalhoPadrao.h"

#include "report/Relatorio.h"

namespace velmora {

QString CabecalhoPadrao::textoEmissao() const {
    return QStringLiteral("EM: ") + emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

QString CabecalhoPadrao::textoPeriodo() const {
    // One date is enough for the line to print; the empty side is just left blank.
    if (periodoInicio.isEmpty() && periodoFim.isEmpty()) return {};
    return QStringLiteral("PERÍODO: ") + periodoInicio + QStringLiteral(" À ") + periodoFim;
}

void CabecalhoPadrao::monta(Banda& banda, double larguraMm) const {
    banda.setAltura(Altura);
    const double w = larguraMm;
    const double lateral = 45; // room for the page number and the issue date on the right
    banda.texto(QRectF(0, 0, w - lateral, 5), empresa).negrito().tamanho(10);
    banda.numeroPagina(QRectF(w - lateral, 0, lateral, 5));
    banda.texto(QRectF(0, 5, w, 6), titulo, Qt::AlignHCenter).negrito().tamanho(12);
    banda.texto(QRectF(0, 11, w / 3, 5), QStringLiteral("USUÁRIO: ") + usuario);
    const QString periodo = textoPeriodo();
    if (!periodo.isEmpty()) banda.texto(QRectF(w / 3, 11, w / 3, 5), periodo, Qt::AlignHCenter);
    banda.texto(QRectF(w - lateral, 11, lateral, 5), textoEmissao(), Qt::AlignRight);
    // The last row of text ends at 16 mm, so the rule at 16.5 still fits inside the 17 mm of
    // Altura.
    banda.linha(0, 16.5, w, 16.5, 0.3);
}

Banda& CabecalhoPadrao::adicionaA(Relatorio& relatorio, TipoBanda tipo) const {
    Banda& banda = relatorio.adicionaBanda(tipo, Altura);
    monta(banda, relatorio.larguraUtil());
    return banda;
}

} // namespace velmora
