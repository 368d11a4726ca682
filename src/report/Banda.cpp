/*
 * Describes what a report band contains and works out the text of each element for a given row and
 * page. The builder methods add elements to a band and return them for further styling; later,
 * textoPara and fontePara resolve an element against a Contexto, which supplies the source, the
 * current row and the range of rows to sum. Positions are only stored here. Detail bands can also
 * own sub-details, nested to any depth.
 */
#include "report/Banda.h"

#include "report/Mascara.h"
#include "report/SubDetalhe.h"

#include <stdexcept>

namespace velmora {

QVariant Contexto::valor(const QString& coluna) const {
    return fonte && linha >= 0 ? fonte->valor(linha, coluna) : QVariant();
}

// Both ends are included; the default range 0 to -1 adds nothing. Money values are added as they
// are, others through double, including text that reads as a number: Money 10, "2.5" and "abc"
// give 12.5.
Money Contexto::soma(const QString& coluna) const {
    Money total;
    if (!fonte) return total;
    for (int i = inicio; i <= fim; ++i) {
        const QVariant v = fonte->valor(i, coluna);
        if (v.metaType() == QMetaType::fromType<Money>()) {
            total += v.value<Money>();
            continue;
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok) total += Money(d);
    }
    return total;
}

// Bold and size are applied over the element's own font or the report's, so either can be changed
// alone while the rest is inherited.
QFont Elemento::fontePara(const QFont& padrao) const {
    QFont f = fonte.value_or(padrao);
    if (emNegrito) f.setBold(*emNegrito);
    if (tamanhoPontos) f.setPointSizeF(*tamanhoPontos);
    return f;
}

QString Elemento::textoPara(const Contexto& ctx) const {
    switch (tipo) {
    case TipoElemento::Texto:
        return texto;
    case TipoElemento::Campo:
        return FormataMascara(ctx.valor(coluna), mascara);
    case TipoElemento::Calculado:
        return calculo ? calculo(ctx) : QString();
    case TipoElemento::NumeroPagina:
        if (comTotal) {
            const QString pagina = QString::number(ctx.pagina);
            // A model without %2 gets one argument, since QString::arg warns about an argument
            // with no place marker.
            if (!texto.contains(QLatin1String("%2"))) return texto.arg(pagina);
            // Until the pages are counted the total is left blank: on page 3 "%1 de %2" gives "3
            // de ", and "3 de 12" once totalPaginas is 12.
            return texto.arg(pagina, ctx.totalPaginas > 0 ? QString::number(ctx.totalPaginas) : QString());
        }
        return texto + QString::number(ctx.pagina);
    case TipoElemento::Imagem:
        // For an image this is the file name, not text to print.
        return texto;
    case TipoElemento::Linha:
    case TipoElemento::Caixa:
        break;
    }
    return {};
}

Banda::Banda(TipoBanda tipo, double alturaMm) : tipo_(tipo), altura_(alturaMm) {}
// Defined here, where SubDetalhe is a complete type; the header only declares it, and destroying
// the unique_ptr list needs the full definition.
Banda::~Banda() = default;
Banda::Banda(Banda&&) noexcept = default;
Banda& Banda::operator=(Banda&&) noexcept = default;

// Levels count from the owner: a detail band (0) gets sub-details of level 1, and their detail
// bands get level 2. The returned reference survives later additions, because the list holds
// pointers and the objects do not move.
SubDetalhe& Banda::adicionaSubDetalhe(std::function<const FonteDados*(const Contexto& mestre)> abre,
                                      double alturaDetalheMm) {
    if (tipo_ != TipoBanda::Detalhe && tipo_ != TipoBanda::SubDetalhe)
        throw std::invalid_argument("sub-details belong to a detail band");
    subDetalhes_.push_back(std::make_unique<SubDetalhe>(std::move(abre), alturaDetalheMm, nivel_ + 1));
    return *subDetalhes_.back();
}

// Shared by all the builder methods, which then fill in the fields their type uses.
Elemento& Banda::adiciona(TipoElemento tipo, const QRectF& area, Qt::Alignment alinhamento) {
    Elemento& e = elementos_.emplace_back();
    e.tipo = tipo;
    e.area = area;
    // A text with no vertical alignment is centred in its box, as captions look best.
    if (!(alinhamento & Qt::AlignVertical_Mask)) alinhamento |= Qt::AlignVCenter;
    e.alinhamento = alinhamento;
    return e;
}

Elemento& Banda::texto(const QRectF& area, const QString& texto, Qt::Alignment alinhamento) {
    Elemento& e = adiciona(TipoElemento::Texto, area, alinhamento);
    e.texto = texto;
    return e;
}

Elemento& Banda::campo(const QRectF& area, const QString& coluna, const QString& mascara,
                       Qt::Alignment alinhamento) {
    Elemento& e = adiciona(TipoElemento::Campo, area, alinhamento);
    e.coluna = coluna;
    e.mascara = mascara;
    return e;
}

Elemento& Banda::calculado(const QRectF& area, std::function<QString(const Contexto&)> calculo,
                           Qt::Alignment alinhamento) {
    Elemento& e = adiciona(TipoElemento::Calculado, area, alinhamento);
    e.calculo = std::move(calculo);
    return e;
}

Elemento& Banda::numeroPagina(const QRectF& area, Qt::Alignment alinhamento, const QString& prefixo) {
    Elemento& e = adiciona(TipoElemento::NumeroPagina, area, alinhamento);
    e.texto = prefixo;
    return e;
}

Elemento& Banda::numeroPaginaComTotal(const QRectF& area, Qt::Alignment alinhamento, const QString& modelo) {
    Elemento& e = adiciona(TipoElemento::NumeroPagina, area, alinhamento);
    e.texto = modelo;
    e.comTotal = true;
    return e;
}

Elemento& Banda::linha(double x1, double y1, double x2, double y2, double espessura) {
    // The two points are kept as a rectangle that is not normalised: (10, 5) to (60, 5) gives
    // width 50 and height 0, and a line drawn upwards has a negative height. Code reading area
    // must not assume positive sizes.
    Elemento& e = adiciona(TipoElemento::Linha, QRectF(QPointF(x1, y1), QPointF(x2, y2)), Qt::AlignLeft);
    e.espessura = espessura;
    return e;
}

Elemento& Banda::caixa(const QRectF& area, double espessura) {
    Elemento& e = adiciona(TipoElemento::Caixa, area, Qt::AlignLeft);
    e.espessura = espessura;
    return e;
}

// Only the file name is stored, in texto; the image is not opened here, so a missing file goes
// unnoticed at this point.
Elemento& Banda::imagem(const QRectF& area, const QString& arquivo) {
    Elemento& e = adiciona(TipoElemento::Imagem, area, Qt::AlignCenter);
    e.texto = arquivo;
    return e;
}

} // namespace velmora
