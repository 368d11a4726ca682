#pragma once

#include "core/Money.h"
#include "report/FonteDados.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class SubDetalhe;

enum class TipoBanda {
    Titulo,           // once, on the first page under the page header
    CabecalhoPagina,  // top of every page
    CabecalhoColunas, // under the page header (and the title) on every page
    CabecalhoGrupo,   // when a group's key changes
    Detalhe,          // once per row
    RodapeGrupo,      // after a group's last row
    Sumario,          // once, after the last row
    RodapePagina,     // bottom of every page
    // Bands of a sub-detail (see SubDetalhe), printed for each row of its master.
    CabecalhoSubDetalhe, // before the sub-detail's first row, again on each page it continues on
    SubDetalhe,          // once per row of the sub-detail's source
    RodapeSubDetalhe,    // after the sub-detail's last row
};

// What a band's callbacks see when it is about to print. The rows [inicio, fim]
// are the band's scope: the whole report for title and summary, the group for group
// bands, the rows printed so far for a detail band (so contagem() numbers the rows)
// and the rows printed on the page for a page footer. Sub-detail bands read their
// own source: the header and footer see all its rows, the detail band the rows
// printed so far, and mestre is the row of the band that owns the sub-detail.
struct Contexto {
    const FonteDados* fonte = nullptr;
    int linha = -1; // the current row; -1 when the report has no rows
    int pagina = 1;
    int inicio = 0;
    int fim = -1;
    int nivelGrupo = -1;              // 0 for the outermost group, for group bands only
    int nivelSubDetalhe = 0;          // 1 for a sub-detail of a detail band, 2 for one below it...
    const Contexto* mestre = nullptr; // sub-detail bands only; valid while the band prints
    int totalPaginas = 0;             // for page-number elements, filled in once the pages are counted

    int contagem() const { return fim >= inicio ? fim - inicio + 1 : 0; }
    QVariant valor(const QString& coluna) const;
    // The column summed over the band's scope; values that are not numbers count as zero.
    Money soma(const QString& coluna) const;
};

enum class TipoElemento { Texto, Campo, Calculado, NumeroPagina, Linha, Caixa, Imagem };

// One thing printed in a band. Positions and sizes are in millimetres from the
// band's top-left corner, which sits on the page's left margin.
struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    QRectF area;
    QString texto;   // the fixed text, the page number's prefix, or the image file
    QString coluna;  // fields: the row's column
    QString mascara; // fields: see FormataMascara
    std::function<QString(const Contexto&)> calculo;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> fonte; // the report's font when empty
    std::optional<bool> emNegrito;
    std::optional<double> tamanhoPontos;
    double espessura = 0.2; // lines and boxes, in millimetres
    // Texts, fields and computed values: wrap at the element's width and break at the
    // line breaks of the text ("\n", "\r\n" or "\r"). A band that stretches grows to show
    // every line; in any other band the lines that do not fit the element's height are cut.
    bool comQuebra = false;
    // Page numbers: texto is a model where %1 is the page and %2 the total of pages.
    bool comTotal = false;

    Elemento& comFonte(const QFont& f) {
        fonte = f;
        return *this;
    }
    Elemento& negrito(bool sim = true) {
        emNegrito = sim;
        return *this;
    }
    Elemento& tamanho(double pontos) {
        tamanhoPontos = pontos;
        return *this;
    }
    Elemento& quebraLinhas(bool sim = true) {
        comQuebra = sim;
        return *this;
    }
    // The font it prints with, over the report's font.
    QFont fontePara(const QFont& padrao) const;

    // What the element prints in this context (empty for lines and boxes).
    QString textoPara(const Contexto& ctx) const;
};

class Banda {
public:
    Banda(TipoBanda tipo, double alturaMm);
    ~Banda();
    Banda(Banda&&) noexcept;
    Banda& operator=(Banda&&) noexcept;

    TipoBanda tipo() const { return tipo_; }
    double altura() const { return altura_; }
    void setAltura(double alturaMm) { altura_ = alturaMm; }

    // A stretching band grows by as much as its tallest multi-line element needs to
    // show all its lines; what lies under a grown element moves down with it, and
    // boxes and lines that reach the band's bottom lengthen with the band. A band
    // still never splits across pages. Page footers keep their height. Its texts are
    // asked for before it is placed, so a computed text of a band that then moves to
    // a new page sees the page it was measured on (page-number elements are redone).
    void setEstica(bool sim) { estica_ = sim; }
    bool estica() const { return estica_; }

    // A hidden band takes no room. Both callbacks are asked once per printing.
    void setVisivel(std::function<bool(const Contexto&)> visivel) { visivel_ = std::move(visivel); }
    void setAlturaPorLinha(std::function<double(const Contexto&)> altura) {
        alturaPorLinha_ = std::move(altura);
    }
    bool visivelPara(const Contexto& ctx) const { return !visivel_ || visivel_(ctx); }
    double alturaPara(const Contexto& ctx) const { return alturaPorLinha_ ? alturaPorLinha_(ctx) : altura_; }

    Elemento& texto(const QRectF& area, const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft);
    Elemento& campo(const QRectF& area, const QString& coluna, const QString& mascara = {},
                    Qt::Alignment alinhamento = Qt::AlignLeft);
    Elemento& calculado(const QRectF& area, std::function<QString(const Contexto&)> calculo,
                        Qt::Alignment alinhamento = Qt::AlignLeft);
    Elemento& numeroPagina(const QRectF& area, Qt::Alignment alinhamento = Qt::AlignRight,
                           const QString& prefixo = QStringLiteral("PAG.: "));
    // The page number with the total of pages: in the model %1 is the page and %2 the
    // total ("PAG.: %1/%2", "Página %1 de %2").
    Elemento& numeroPaginaComTotal(const QRectF& area, Qt::Alignment alinhamento = Qt::AlignRight,
                                   const QString& modelo = QStringLiteral("%1 de %2"));
    // From (x1, y1) to (x2, y2).
    Elemento& linha(double x1, double y1, double x2, double y2, double espessura = 0.2);
    Elemento& caixa(const QRectF& area, double espessura = 0.2);
    Elemento& imagem(const QRectF& area, const QString& arquivo);

    const std::deque<Elemento>& elementos() const { return elementos_; }

    // Detail and sub-detail bands only: a sub-detail printed after each row of this
    // band, over the source abre returns for that row (see SubDetalhe). Sub-details
    // print in the order they were added, also for rows where this band is hidden.
    SubDetalhe& adicionaSubDetalhe(std::function<const FonteDados*(const Contexto& mestre)> abre,
                                   double alturaDetalheMm);
    const std::vector<std::unique_ptr<SubDetalhe>>& subDetalhes() const { return subDetalhes_; }

    // How deep the band sits: 0 for the report's bands, n for the bands of a
    // sub-detail n levels below a detail band.
    int nivel() const { return nivel_; }

private:
    friend class SubDetalhe;
    Elemento& adiciona(TipoElemento tipo, const QRectF& area, Qt::Alignment alinhamento);

    TipoBanda tipo_;
    double altura_;
    bool estica_ = false;
    int nivel_ = 0;
    std::vector<std::unique_ptr<SubDetalhe>> subDetalhes_;
    std::function<bool(const Contexto&)> visivel_;
    std::function<double(const Contexto&)> alturaPorLinha_;
    std::deque<Elemento> elementos_; // a deque keeps returned references valid
};

} // namespace velmora
