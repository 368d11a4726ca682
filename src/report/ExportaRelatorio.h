#pragma once

#include "report/Pagina.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

// Exports of laid-out pages besides the PDF: a spreadsheet and an HTML file. Both
// read the same pages the preview and the printer paint.
class ExportaRelatorio {
public:
    // One text cell of the spreadsheet: its line and its column (columns follow the
    // distinct x positions of the texts, so captions sit over their values).
    struct Celula {
        int linha = 0;
        int coluna = 0;
        QString texto;
        bool negrito = false;
    };

    // The texts of the pages as spreadsheet cells: one line per laid-out line of
    // text (texts whose tops lie within a fraction of a millimetre), pages in order.
    static std::vector<Celula> celulas(const std::vector<Pagina>& paginas);

    // One sheet; amounts written as pt-BR ("1.234,56") become numbers shown with
    // "#,##0.00". On failure returns false, leaves no partial file and says why in
    // *erro (when given).
    static bool salvaXlsx(const std::vector<Pagina>& paginas, const QString& caminho, QString* erro);

    // One HTML file: each page a block of its size, every element placed where it
    // prints. Same failure contract as salvaXlsx.
    static bool salvaHtml(const std::vector<Pagina>& paginas, const QString& caminho, QString* erro);

    // The HTML text salvaHtml writes.
    static QString html(const std::vector<Pagina>& paginas);

    // The value of a text that reads as a pt-BR amount with two decimals, else empty.
    static std::optional<double> valorMonetario(const QString& texto);
};

} // namespace velmora
