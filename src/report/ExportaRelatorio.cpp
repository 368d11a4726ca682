/*
 * Turns laid-out pages into a spreadsheet or a self-contained HTML file. For the spreadsheet,
 * celulas rebuilds a grid from the positions of the texts, valorMonetario decides which cells
 * become numbers, and salvaXlsx hands them to ModuloXlsx and copies the result to the destination.
 * For HTML, html keeps the millimetre positions as absolute CSS boxes and salvaHtml writes the
 * string. Both writers end in a QSaveFile, so the destination changes only on commit.
 */
#include "report/ExportaRelatorio.h"

#include "core/Money.h"
#include "report/ModuloXlsx.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace velmora {

namespace {

// These kinds carry what they show in texto; lines and boxes have only their geometry, and an
// image's texto is a file path.
bool ehTexto(const ItemPagina& i) {
    return i.tipo == TipoElemento::Texto || i.tipo == TipoElemento::Campo ||
           i.tipo == TipoElemento::Calculado || i.tipo == TipoElemento::NumeroPagina;
}

QString mensagem(const QString& caminho, const QString& motivo) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo);
}

// Writes the bytes through a save file, so a failure leaves the old file (or none).
bool grava(const QString& caminho, const QByteArray& dados, QString* erro) {
    QSaveFile arquivo(caminho);
    // The steps short-circuit: a short write skips commit, and the save file then discards its
    // data when destroyed.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(dados) != dados.size() || !arquivo.commit()) {
        if (erro) *erro = mensagem(caminho, arquivo.errorString());
        return false;
    }
    return true;
}

// QString::number writes a dot in any locale, as CSS and SVG need: 12.5 gives "12.50mm".
QString mm(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}
QString num(double v) {
    return QString::number(v, 'f', 2);
}

// Positions closer than this are the same line; bands are whole millimetres apart.
constexpr double ToleranciaLinhaMm = 0.5;

} // namespace

// A match needs exactly two decimals and, if there are dots, groups of three digits: "1.234,56"
// and "1234,56" pass, while "12,5", "1.23,45" and "150" give no value.
std::optional<double> ExportaRelatorio::valorMonetario(const QString& texto) {
    // Only what the amount mask prints: codes and plain counts stay text.
    static const QRegularExpression re(QStringLiteral(R"(^-?(\d{1,3}(\.\d{3})+|\d+),\d{2}$)"));
    const QString t = texto.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    const std::optional<Money> m = Money::parse(t);
    if (!m) return std::nullopt;
    return m->toDouble();
}

std::vector<ExportaRelatorio::Celula> ExportaRelatorio::celulas(const std::vector<Pagina>& paginas) {
    // Columns are collected from all pages before any cell is built, so the same x has the same
    // column throughout. Rounding to whole millimetres merges small offsets: 9.8 and 10.2 both
    // become 10.
    std::set<int> xs;
    for (const Pagina& p : paginas)
        for (const ItemPagina& i : p.itens)
            if (ehTexto(i) && !i.texto.isEmpty()) xs.insert(qRound(i.area.x()));
    // The set iterates in ascending order, so columns are numbered from the left: x 10, 55 and 120
    // become 0, 1 and 2.
    std::map<int, int> colunaDoX;
    for (int x : xs)
        colunaDoX.emplace(x, int(colunaDoX.size()));

    std::vector<Celula> saida;
    // Starts before the first line and is not reset per page, so each page continues below the
    // previous one.
    int linha = -1;
    for (const Pagina& p : paginas) {
        std::vector<const ItemPagina*> textos;
        for (const ItemPagina& i : p.itens)
            if (ehTexto(i) && !i.texto.isEmpty()) textos.push_back(&i);
        std::stable_sort(textos.begin(), textos.end(),
                         [](const ItemPagina* a, const ItemPagina* b) { return a->area.y() < b->area.y(); });
        // Far above any page, so the first text of each page opens a new line.
        double topoDaLinha = -1e9;
        std::vector<Celula> daLinha;
        auto fechaLinha = [&] {
            // Sorting by y can leave texts with slightly different tops out of left-to-right
            // order, so a finished line is sorted again by column.
            std::stable_sort(daLinha.begin(), daLinha.end(),
                             [](const Celula& a, const Celula& b) { return a.coluna < b.coluna; });
            saida.insert(saida.end(), daLinha.begin(), daLinha.end());
            daLinha.clear();
        };
        for (const ItemPagina* i : textos) {
            // The distance is measured from the text that opened the line, not from the previous
            // one, so small steps cannot chain: with tops 20.0, 20.3 and 20.6 the third goes on a
            // new line.
            if (i->area.y() - topoDaLinha > ToleranciaLinhaMm) {
                fechaLinha();
                topoDaLinha = i->area.y();
                ++linha;
            }
            daLinha.push_back({linha, colunaDoX.at(qRound(i->area.x())), i->texto, i->fonte.bold()});
        }
        // The loop closes a line only when the next one begins, so the page's last line is closed
        // here.
        fechaLinha();
    }
    return saida;
}

bool ExportaRelatorio::salvaXlsx(const std::vector<Pagina>& paginas, const QString& caminho, QString* erro) {
    // Fail on the destination before building anything.
    QSaveFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly)) {
        if (erro) *erro = mensagem(caminho, destino.errorString());
        return false;
    }
    auto falha = [&](const QString& motivo) {
        destino.cancelWriting();
        if (erro) *erro = mensagem(caminho, motivo);
        return false;
    };

    // The library writes to a path of its own; the bytes then go through the save file.
    QTemporaryFile temporario;
    if (!temporario.open()) return falha(temporario.errorString());
    // Closed so the library can write to the path; the object must stay alive until the bytes are
    // read back, because it deletes the file when destroyed.
    temporario.close();
    const QByteArray nomeTemporario = QFile::encodeName(temporario.fileName());

    const std::vector<Celula> lidas = celulas(paginas);
    // Must outlive the call to grava, since the cells hold bare pointers into these arrays.
    std::vector<QByteArray> textos; // the UTF-8 the cells point at
    textos.reserve(lidas.size());
    std::vector<VelmoraCelulaXlsx> escritas;
    escritas.reserve(lidas.size());
    std::map<int, int> largura; // characters, per column
    for (const Celula& c : lidas) {
        int& l = largura[c.coluna];
        l = std::max<int>(l, c.texto.size());
        const auto v = valorMonetario(c.texto);
        // Amounts push an empty entry so that textos.back() is still this cell's own.
        textos.push_back(v ? QByteArray() : c.texto.toUtf8());
        escritas.push_back(
            {c.linha, c.coluna, textos.back().constData(), v.has_value(), v.value_or(0), c.negrito});
    }
    std::vector<VelmoraColunaXlsx> colunas;
    // Two characters of padding, capped at 60: a longest text of 9 characters gives 11, one of 80
    // gives 60.
    for (const auto& [coluna, caracteres] : largura)
        colunas.push_back({coluna, double(std::min(caracteres + 2, 60))});

    const char* motivo = nullptr;
    try {
        motivo = ModuloXlsx().grava(nomeTemporario.constData(), "Relatório", "#,##0.00", escritas.data(),
                                    int(escritas.size()), colunas.data(), int(colunas.size()));
    } catch (const std::runtime_error& e) {
        return falha(QString::fromUtf8(e.what()));
    }
    if (motivo) return falha(QString::fromUtf8(motivo));

    QFile gerado(temporario.fileName());
    if (!gerado.open(QIODevice::ReadOnly)) return falha(gerado.errorString());
    const QByteArray dados = gerado.readAll();
    if (destino.write(dados) != dados.size()) return falha(destino.errorString());
    if (!destino.commit()) {
        if (erro) *erro = mensagem(caminho, destino.errorString());
        return false;
    }
    return true;
}

QString ExportaRelatorio::html(const std::vector<Pagina>& paginas) {
    QString h;
    h += QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Relatório</title>\n<style>\n"
        "body { background: #808080; margin: 0; padding: 8px; }\n"
        ".pagina { position: relative; background: #fff; margin: 0 auto 8px auto; overflow: hidden; "
        "page-break-after: always; }\n"
        ".pagina > div { position: absolute; display: flex; white-space: pre; overflow: hidden; "
        "color: #000; }\n"
        ".pagina > svg, .pagina > img { position: absolute; }\n"
        "</style>\n</head>\n<body>\n");
    for (const Pagina& p : paginas) {
        const double w = p.tamanho.width(), a = p.tamanho.height();
        h += QStringLiteral("<div class=\"pagina\" id=\"pagina%1\" style=\"width: %2; height: %3;\">\n")
                 .arg(p.numero)
                 .arg(mm(w), mm(a));
        // Lines and boxes share one drawing the size of the page, in millimetres.
        QString desenho;
        for (const ItemPagina& i : p.itens) {
            const QRectF r = i.area;
            if (i.tipo == TipoElemento::Linha)
                desenho +=
                    QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke-width=\"%5\"/>")
                        .arg(num(r.left()), num(r.top()), num(r.right()), num(r.bottom()), num(i.espessura));
            else if (i.tipo == TipoElemento::Caixa)
                desenho +=
                    QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke-width=\"%5\"/>")
                        .arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()), num(i.espessura));
        }
        // One viewBox unit equals one millimetre, so coordinates need no conversion. The drawing
        // comes before the texts and images, so they paint over it.
        if (!desenho.isEmpty())
            h += QStringLiteral("<svg style=\"left: 0; top: 0;\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 "
                                "%4\" stroke=\"#000\" fill=\"none\">%5</svg>\n")
                     .arg(mm(w), mm(a), num(w), num(a), desenho);

        for (const ItemPagina& i : p.itens) {
            const QString caixa =
                QStringLiteral("left: %1; top: %2; width: %3; height: %4;")
                    .arg(mm(i.area.x()), mm(i.area.y()), mm(i.area.width()), mm(i.area.height()));
            if (i.tipo == TipoElemento::Imagem) {
                // Embedded, so the file stands alone; a missing logo leaves a blank, as in print.
                QFile imagem(i.texto);
                if (!imagem.open(QIODevice::ReadOnly)) continue;
                const QString tipo = QMimeDatabase().mimeTypeForFile(i.texto).name();
                h += QStringLiteral("<img style=\"%1 object-fit: contain;\" src=\"data:%2;base64,%3\">\n")
                         .arg(caixa, tipo, QString::fromLatin1(imagem.readAll().toBase64()));
                continue;
            }
            if (!ehTexto(i) || i.texto.isEmpty()) continue;
            // With no matching flag set, a text falls back to left horizontally and to the centre
            // vertically.
            const Qt::Alignment al = i.alinhamento;
            const QString horizontal = al & Qt::AlignRight     ? QStringLiteral("flex-end")
                                       : al & Qt::AlignHCenter ? QStringLiteral("center")
                                                               : QStringLiteral("flex-start");
            const QString vertical = al & Qt::AlignBottom ? QStringLiteral("flex-end")
                                     : al & Qt::AlignTop  ? QStringLiteral("flex-start")
                                                          : QStringLiteral("center");
            // The name goes inside single quotes within a double-quoted attribute, so a quote of
            // either kind would end it early.
            QString familia = i.fonte.family();
            familia.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
            // pointSizeF is -1 for a font sized in pixels; such a font is written as 9 pt.
            const double pontos = i.fonte.pointSizeF() > 0 ? i.fonte.pointSizeF() : 9;
            // All values go in one arg call, which does not rescan inserted text, so a "%2" in a
            // report text is printed as it is.
            h += QStringLiteral("<div style=\"%1 justify-content: %2; align-items: %3; font-family: '%4'; "
                                "font-size: %5pt;%6%7\">%8</div>\n")
                     .arg(caixa, horizontal, vertical, familia.toHtmlEscaped(), num(pontos),
                          i.fonte.bold() ? QStringLiteral(" font-weight: bold;") : QString(),
                          i.fonte.italic() ? QStringLiteral(" font-style: italic;") : QString(),
                          i.texto.toHtmlEscaped());
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h;
}

bool ExportaRelatorio::salvaHtml(const std::vector<Pagina>& paginas, const QString& caminho, QString* erro) {
    return grava(caminho, html(paginas).toUtf8(), erro);
}

} // namespace velmora
