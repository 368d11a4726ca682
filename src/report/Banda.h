#pragma once

#include "core/Money.h"
#include "report/FonteDados.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace velmora {

enum class TipoBanda {
    Titulo,           // once, on the first page under the page header
    CabecalhoPagina,  // top of every page
    CabecalhoColunas, // under the page header (and the title) on every page
    CabecalhoGrupo,   // when a group's key changes
    Detalhe,          // once per row
    RodapeGrupo,      // after a group's last row
    Sumario,          // once, after the last row
    RodapePagina,     // bottom of every page
};

// What a band's callbacks see when it is about to print. The rows [inicio, fim]
// are the band's scope: the whole report for title and summary, the group for group
// bands, the rows printed so far for a detail band (so contagem() numbers the rows)
// and the rows printed on the page for a page footer.
struct Contexto {
    const FonteDados* fonte = nullptr;
    int linha = -1; // the current row; -1 when the report has no rows
    int pagina = 1;
    int inicio = 0;
    int fim = -1;
    int nivelGrupo = -1; // 0 for the outermost group, for group bands only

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
    // The font it prints with, over the report's font.
    QFont fontePara(const QFont& padrao) const;

    // What the element prints in this context (empty for lines and boxes).
    QString textoPara(const Contexto& ctx) const;
};

class Banda {
public:
    Banda(TipoBanda tipo, double alturaMm) : tipo_(tipo), altura_(alturaMm) {}

    TipoBanda tipo() const { return tipo_; }
    double altura() const { return altura_; }
    void setAltura(double alturaMm) { altura_ = alturaMm; }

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
    // From (x1, y1) to (x2, y2).
    Elemento& linha(double x1, double y1, double x2, double y2, double espessura = 0.2);
    Elemento& caixa(const QRectF& area, double espessura = 0.2);
    Elemento& imagem(const QRectF& area, const QString& arquivo);

    const std::deque<Elemento>& elementos() const { return elementos_; }

private:
    Elemento& adiciona(TipoElemento tipo, const QRectF& area, Qt::Alignment alinhamento);

    TipoBanda tipo_;
    double altura_;
    std::function<bool(const Contexto&)> visivel_;
    std::function<double(const Contexto&)> alturaPorLinha_;
    std::deque<Elemento> elementos_; // a deque keeps returned references valid
};

} // namespace velmora
