/*
 * Sets up a printer for laid-out pages and paints them; preparaImpressora must run before
 * imprimePaginas, which takes its scale from the printer's resolution and leaves the drawing to
 * Relatorio::desenhaPagina.
 */
#include "report/ImpressaoRelatorio.h"

#include "report/Relatorio.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace velmora {

void preparaImpressora(QPrinter& impressora, const std::vector<Pagina>& paginas) {
    if (paginas.empty()) return;
    const double w = paginas.front().tamanho.width(), h = paginas.front().tamanho.height();
    // The size is given upright and the orientation apart: a 297 x 210 page becomes 210 x 297 with
    // Landscape.
    const QPageSize tamanho(QSizeF(qMin(w, h), qMax(w, h)), QPageSize::Millimeter, QString(),
                            QPageSize::FuzzyMatch);
    impressora.setFullPage(true);
    impressora.setPageLayout(
        QPageLayout(tamanho, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

bool imprimePaginas(QPrinter& impressora, const std::vector<Pagina>& paginas) {
    int primeira = 1, ultima = int(paginas.size());
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        primeira = std::max(primeira, impressora.fromPage());
        // Asking for pages 3 to 99 of five prints 3 to 5; a zero end means the last page.
        ultima = std::min(ultima, impressora.toPage() > 0 ? impressora.toPage() : ultima);
    }
    QPainter painter;
    if (!painter.begin(&impressora)) return false;
    const double pontosPorMm = impressora.resolution() / 25.4;
    for (int p = primeira; p <= ultima; ++p) {
        // begin already opened the first page.
        if (p > primeira) impressora.newPage();
        Relatorio::desenhaPagina(painter, paginas[p - 1], pontosPorMm);
    }
    return painter.end();
}

} // namespace velmora
