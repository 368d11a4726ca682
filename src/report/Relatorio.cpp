/*
 * Lays a report's rows out as pages of positioned items, then dumps those pages as text or paints
 * them into a PDF. Paginador does the layout: for each band arranja builds the items relative to
 * the band's corner, imprime or empilha decides where the band goes, and assenta moves the items
 * onto the current page. The cursor y_, the lower bound limite_ and the last entry of paginas_ are
 * the state these steps share, so a page must be open before a band is placed. Texts that need the
 * page count are filled in after the last page is closed.
 */
#include "report/Relatorio.h"

#include "report/QuebraTexto.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace velmora {

namespace {

constexpr double Folga = 1e-6; // mm; keeps rounding from pushing an exact fit to the next page

// Group levels count from 0 and are shown from 1, so level 0 gives "cabecalho-grupo1"; sub-detail
// depths are shown as they come. A negative group level adds no suffix.
QString nomeBanda(TipoBanda tipo, int nivel, int nivelSubDetalhe) {
    const QString sufixo = nivel >= 0 ? QString::number(nivel + 1) : QString();
    const QString sub = QString::number(nivelSubDetalhe);
    switch (tipo) {
    case TipoBanda::Titulo:
        return QStringLiteral("titulo");
    case TipoBanda::CabecalhoPagina:
        return QStringLiteral("cabecalho-pagina");
    case TipoBanda::CabecalhoColunas:
        return QStringLiteral("cabecalho-colunas");
    case TipoBanda::CabecalhoGrupo:
        return QStringLiteral("cabecalho-grupo") + sufixo;
    case TipoBanda::Detalhe:
        return QStringLiteral("detalhe");
    case TipoBanda::RodapeGrupo:
        return QStringLiteral("rodape-grupo") + sufixo;
    case TipoBanda::Sumario:
        return QStringLiteral("sumario");
    case TipoBanda::RodapePagina:
        return QStringLiteral("rodape-pagina");
    case TipoBanda::CabecalhoSubDetalhe:
        return QStringLiteral("cabecalho-subdetalhe") + sub;
    case TipoBanda::SubDetalhe:
        return QStringLiteral("subdetalhe") + sub;
    case TipoBanda::RodapeSubDetalhe:
        return QStringLiteral("rodape-subdetalhe") + sub;
    }
    return {};
}

QString nomeElemento(TipoElemento tipo) {
    switch (tipo) {
    case TipoElemento::Texto:
        return QStringLiteral("texto");
    case TipoElemento::Campo:
        return QStringLiteral("campo");
    case TipoElemento::Calculado:
        return QStringLiteral("calculado");
    case TipoElemento::NumeroPagina:
        return QStringLiteral("pagina");
    case TipoElemento::Linha:
        return QStringLiteral("linha");
    case TipoElemento::Caixa:
        return QStringLiteral("caixa");
    case TipoElemento::Imagem:
        return QStringLiteral("imagem");
    }
    return {};
}

} // namespace

// A band laid out for one row before it is placed: its items from the band's
// top-left corner and the room it takes.
struct Arranjo {
    std::vector<ItemPagina> itens;
    // Each pair is an index into itens and its element, so that the text can be resolved again
    // once the page or the page count is known.
    std::vector<std::pair<size_t, const Elemento*>> paginas; // the page-number items
    double altura = 0;
};

// Walks the rows once and lays the bands out on pages.
class Paginador {
public:
    // Good for one layout: gera moves the pages out and leaves the other state as the walk ended.
    // The report is held by reference and must outlive this object.
    explicit Paginador(const Relatorio& r) : r_(r) {}

    std::vector<Pagina> gera() {
        const FonteDados* dados = r_.dados_;
        const int n = dados ? dados->linhas() : 0;
        linhas_ = n;
        const int niveis = static_cast<int>(r_.grupos_.size());

        // Body bands must stop above the page footers. A 297 mm page with a 10 mm bottom margin
        // and 8 mm of footers gives a limite_ of 279.
        double reserva = 0;
        for (const Banda& b : r_.bandas_)
            if (b.tipo() == TipoBanda::RodapePagina) reserva += b.altura();
        limite_ = r_.tamanho_.height() - r_.margens_.bottom() - reserva;

        // The first page opens before the row loop, so its headings see row 0, or -1 when there
        // are no rows.
        linhaPrincipal_ = n > 0 ? 0 : -1;
        abrePagina(linhaPrincipal_);

        // Compares two rows at one level only; callers check the outer levels themselves. Rows are
        // never sorted here, so a key that comes back later starts a new group.
        auto mesmaChave = [&](int a, int b, int nivel) {
            const QString& coluna = r_.grupos_[static_cast<size_t>(nivel)].coluna();
            return dados->valor(a, coluna) == dados->valor(b, coluna);
        };
        // A group ends where its key or the key of a group around it changes.
        auto fimDoGrupo = [&](int inicio, int nivel) {
            // Looks ahead from the group's first row, so that a header knows the group's last row
            // before its details are printed.
            int j = inicio + 1;
            for (; j < n; ++j) {
                bool igual = true;
                for (int l = 0; l <= nivel && igual; ++l)
                    igual = mesmaChave(inicio, j, l);
                if (!igual) break;
            }
            return j - 1;
        };

        std::vector<int> inicioGrupo(static_cast<size_t>(niveis), 0);
        for (int i = 0; i < n; ++i) {
            linhaPrincipal_ = i;
            // muda is the outermost level whose key changed; the levels from it inwards close and
            // reopen. With two levels, a change at level 0 prints footers 1 and 0, then headers 0
            // and 1. niveis means that nothing changed.
            int muda = niveis;
            // The first row opens every group, and there is no earlier group to close.
            if (i == 0) {
                muda = 0;
            } else {
                for (int l = 0; l < niveis; ++l)
                    if (!mesmaChave(i - 1, i, l)) {
                        muda = l;
                        break;
                    }
                // Footers go from the innermost level outwards and still belong to the previous
                // row, i - 1.
                for (int l = niveis - 1; l >= muda; --l)
                    rodapeGrupo(l, inicioGrupo[static_cast<size_t>(l)], i - 1);
            }
            for (int l = muda; l < niveis; ++l) {
                // Kept for the footer, which needs the first row of its group.
                inicioGrupo[static_cast<size_t>(l)] = i;
                const Grupo& g = r_.grupos_[static_cast<size_t>(l)];
                Contexto ctx = contexto(i, i, fimDoGrupo(i, l), l);
                imprime(g.cabecalho(), ctx);
            }
            for (const Banda& b : r_.bandas_) {
                if (b.tipo() != TipoBanda::Detalhe) continue;
                // A detail's range runs from the first row to its own, while a group header's
                // covers the whole group.
                Contexto ctx = contexto(i, 0, i, -1);
                // imprime may move the band to a new page and then updates ctx.pagina; the
                // sub-details below receive that same context as their master.
                imprime(b, ctx, true);
                for (const auto& sub : b.subDetalhes())
                    imprimeSubDetalhe(*sub, ctx);
            }
        }
        // The loop closes a group only when a later row changes its key, so the groups still open
        // after the last row end here.
        if (n > 0)
            for (int l = niveis - 1; l >= 0; --l)
                rodapeGrupo(l, inicioGrupo[static_cast<size_t>(l)], n - 1);

        for (const Banda& b : r_.bandas_) {
            if (b.tipo() != TipoBanda::Sumario) continue;
            // With no rows the summary still prints, on row -1 with the empty range 0 to -1.
            Contexto ctx = contexto(n - 1, 0, n - 1, -1);
            imprime(b, ctx);
        }
        // The last page's footers must be placed before the totals are filled, as they may hold
        // page numbers with a total themselves.
        fechaPagina();
        preencheTotais();
        return std::move(paginas_);
    }

private:
    // A sub-detail under way: its captions repeat at the top of each new page.
    struct Ativo {
        const SubDetalhe* sub = nullptr;
        const FonteDados* fonte = nullptr;
        // Points to a context in the caller's frame, which stays alive while the sub-detail
        // prints.
        const Contexto* mestre = nullptr;
        int linhas = 0;
        // Follows the row being printed, so captions repeated on a new page are resolved for it;
        // -1 before the first row.
        int linha = -1;
    };
    // Where the page stood before a sub-detail's captions, to take them back when
    // its first row does not fit under them.
    struct Marca {
        // Index of the page in paginas_, counted from 0, unlike Pagina::numero.
        size_t pagina = 0;
        size_t itens = 0;
        double y = 0;
    };
    // Refers to an item by indexes, as pointers would dangle when the page and item vectors grow.
    struct Pendente {
        size_t pagina;
        size_t item;
        const Elemento* elemento;
    };

    Contexto contexto(int linha, int inicio, int fim, int nivel) const {
        Contexto c;
        c.fonte = r_.dados_;
        c.linha = linha;
        // The current page is already in paginas_, so the size is its number counted from 1.
        c.pagina = static_cast<int>(paginas_.size());
        c.inicio = inicio;
        c.fim = fim;
        c.nivelGrupo = nivel;
        return c;
    }

    // Rows here index the sub-detail's own source, not the report's; the master context gives
    // access to the row around it.
    Contexto contexto(const Ativo& a, int linha, int inicio, int fim) const {
        Contexto c;
        c.fonte = a.fonte;
        c.linha = linha;
        c.pagina = static_cast<int>(paginas_.size());
        c.inicio = inicio;
        c.fim = fim;
        c.nivelSubDetalhe = a.sub->nivel();
        c.mestre = a.mestre;
        return c;
    }

    void rodapeGrupo(int nivel, int inicio, int fim) {
        // A footer is resolved on its group's last row, with the whole group as its range.
        Contexto ctx = contexto(fim, inicio, fim, nivel);
        imprime(r_.grupos_[static_cast<size_t>(nivel)].rodape(), ctx);
    }

    // Runs once for each master row and calls itself for sub-details nested in the detail band, so
    // ativos_ holds the chain from the outermost to the innermost.
    void imprimeSubDetalhe(const SubDetalhe& sub, const Contexto& mestre) {
        Ativo a;
        a.sub = &sub;
        a.mestre = &mestre;
        a.fonte = sub.abre(mestre);
        // A null source counts as one without rows.
        a.linhas = a.fonte ? a.fonte->linhas() : 0;
        if (a.linhas == 0 && !sub.imprimeSeVazio()) return;

        // Taken before the captions print, as retira cuts the page back to this point.
        Marca antes{paginas_.size() - 1, paginas_.back().itens.size(), y_};
        for (const Banda& b : sub.cabecalhos()) {
            Contexto ctx = contexto(a, a.linhas > 0 ? 0 : -1, 0, a.linhas - 1);
            imprime(b, ctx);
        }
        // A caption that opened a new page may leave fewer items there than the old page had, so
        // the page index is compared too.
        const bool temCabecalho =
            paginas_.back().itens.size() > antes.itens || paginas_.size() - 1 > antes.pagina;

        // Added only after the captions have printed: a page opened by one of them would otherwise
        // show it twice.
        ativos_.push_back(&a);
        for (int j = 0; j < a.linhas; ++j) {
            // Set before printing, because a page break inside imprime reads it for the repeated
            // captions.
            a.linha = j;
            Contexto ctx = contexto(a, j, 0, j);
            // Only the first row may pull the captions along to the next page. The mark is cleared
            // right after it, so that nested sub-details and later rows leave them in place.
            soltaCabecalho_ = j == 0 && temCabecalho ? &antes : nullptr;
            imprime(sub.detalhe(), ctx);
            soltaCabecalho_ = nullptr;
            for (const auto& filho : sub.detalhe().subDetalhes())
                imprimeSubDetalhe(*filho, ctx);
        }
        // Removed before the footers, so a page that a footer opens does not repeat the captions
        // above it.
        ativos_.pop_back();

        for (const Banda& b : sub.rodapes()) {
            Contexto ctx = contexto(a, a.linhas - 1, 0, a.linhas - 1);
            imprime(b, ctx);
        }
    }

    // linhaSeguinte is the report row about to print, which the page's headings are resolved for.
    // The page is added first because contexto takes the page number from the size of paginas_.
    void abrePagina(int linhaSeguinte) {
        Pagina p;
        p.numero = static_cast<int>(paginas_.size()) + 1;
        p.tamanho = r_.tamanho_;
        paginas_.push_back(std::move(p));
        y_ = r_.margens_.top();
        // No detail row has been placed on this page yet.
        primeiraDaPagina_ = -1;
        ultimaDaPagina_ = -1;

        // Headings get all the report's rows as their range, whatever page they are on.
        const Contexto todas = contexto(linhaSeguinte, 0, linhas_ - 1, -1);
        empilha(TipoBanda::CabecalhoPagina, todas);
        if (paginas_.size() == 1) empilha(TipoBanda::Titulo, todas);
        empilha(TipoBanda::CabecalhoColunas, todas);
        // Captions come back from the outermost sub-detail to the innermost, each on its current
        // row.
        for (const Ativo* a : ativos_)
            for (const Banda& b : a->sub->cabecalhos())
                empilha(b, contexto(*a, a->linha, 0, a->linhas - 1));
        // A cursor still at this height means that the body of the page is empty, which imprime
        // and retira test for.
        inicioCorpo_ = y_;
    }

    // Bands printed at the top of a page: no page break can help them.
    void empilha(TipoBanda tipo, const Contexto& ctx) {
        for (const Banda& b : r_.bandas_)
            if (b.tipo() == tipo) empilha(b, ctx);
    }

    void empilha(const Banda& b, const Contexto& ctx) {
        if (!b.visivelPara(ctx)) return;
        Arranjo a = arranja(b, ctx, b.alturaPara(ctx), b.estica());
        const double h = a.altura;
        assenta(std::move(a), y_);
        y_ += h;
    }

    // Footers start at limite_ and not at the cursor, so they sit at the same height however full
    // the page is. Their range is the detail rows that landed on this page; a page with none gets
    // row -1 and the empty range 0 to -1.
    void fechaPagina() {
        double y = limite_;
        const Contexto ctx =
            contexto(ultimaDaPagina_, primeiraDaPagina_ < 0 ? 0 : primeiraDaPagina_, ultimaDaPagina_, -1);
        for (const Banda& b : r_.bandas_) {
            // A hidden footer takes no room, so the ones after it move up, although its height was
            // still set aside.
            if (b.tipo() != TipoBanda::RodapePagina || !b.visivelPara(ctx)) continue;
            // The room of the footers was set aside up front: they cannot grow.
            assenta(arranja(b, ctx, b.altura(), false), y);
            y += b.altura();
        }
    }

    // Places a body band at the cursor, breaking the page first if it does not fit. detalhe is
    // true just for the report's own detail bands, whose rows define the range of the page
    // footers.
    void imprime(const Banda& b, Contexto& ctx, bool detalhe = false) {
        if (!b.visivelPara(ctx)) return;
        const double base = b.alturaPara(ctx);
        // A stretching band is measured, texts and all, before it is placed; any other
        // band asks for its texts only once it knows its page.
        std::optional<Arranjo> arranjo;
        if (b.estica()) arranjo = arranja(b, ctx, base, true);
        const double h = arranjo ? arranjo->altura : base;
        // A band taller than an empty page prints anyway instead of opening pages forever.
        if (y_ + h > limite_ + Folga && y_ > inicioCorpo_ + Folga) {
            // Captions must go before the old page is closed, as afterwards its footers would lie
            // behind them in the item list.
            if (soltaCabecalho_) retira(*soltaCabecalho_);
            fechaPagina();
            // A sub-detail's row number means nothing in the report's source, so the headings get
            // the report row being printed instead.
            abrePagina(ctx.nivelSubDetalhe > 0 ? linhaPrincipal_ : ctx.linha);
            // The context was made for the old page; texts already resolved with it are stale, so
            // page numbers are resolved again.
            ctx.pagina = static_cast<int>(paginas_.size());
            if (arranjo)
                for (const auto& [i, e] : arranjo->paginas)
                    arranjo->itens[i].texto = e->textoPara(ctx);
        }
        // A fixed-height band is laid out only here, after a possible break has corrected
        // ctx.pagina.
        if (!arranjo) arranjo = arranja(b, ctx, base, false);
        if (detalhe) {
            // Recorded after the break, so that the row counts for the page it is printed on.
            if (primeiraDaPagina_ < 0) primeiraDaPagina_ = ctx.linha;
            ultimaDaPagina_ = ctx.linha;
        }
        assenta(std::move(*arranjo), y_);
        y_ += h;
    }

    // Takes a sub-detail's captions back off the page, so that the new page's copy
    // is the only one. Not when they head the page's body: the page would be empty.
    void retira(const Marca& m) {
        // When the captions themselves crossed to another page, the mark no longer describes the
        // current one and nothing is removed. y_ is not restored, since the page is about to be
        // closed and abrePagina resets it.
        if (m.pagina + 1 != paginas_.size() || m.y <= inicioCorpo_ + Folga) return;
        std::vector<ItemPagina>& itens = paginas_.back().itens;
        itens.erase(itens.begin() + static_cast<std::ptrdiff_t>(m.itens), itens.end());
        // Entries for the erased items must go too, or preencheTotais would write into whatever
        // item now has that index, or past the end.
        std::erase_if(pendentes_,
                      [&](const Pendente& p) { return p.pagina == m.pagina && p.item >= m.itens; });
    }

    // The group level comes from the context and the sub-detail depth from the band; the style
    // comes from the element, with the report's default font passed on to fontePara.
    ItemPagina item(const Banda& b, const Contexto& ctx, const Elemento& e, const QRectF& area,
                    QString texto) const {
        ItemPagina item;
        item.banda = b.tipo();
        item.nivelGrupo = ctx.nivelGrupo;
        item.nivelSubDetalhe = b.nivel();
        item.tipo = e.tipo;
        item.area = area;
        item.texto = std::move(texto);
        item.alinhamento = e.alinhamento;
        item.fonte = e.fontePara(r_.fontePadrao_);
        item.espessura = e.espessura;
        return item;
    }

    // Builds a band's items without touching the page. Without wrapped texts each element keeps
    // its own area and the height stays at base; otherwise texts are measured, growth is pushed
    // down to the elements under them, and the items are made last, from the final positions.
    Arranjo arranja(const Banda& b, const Contexto& ctx, double base, bool esticar) const {
        Arranjo a;
        a.altura = base;
        const std::deque<Elemento>& elementos = b.elementos();
        a.itens.reserve(elementos.size());
        const bool multilinha = std::any_of(elementos.begin(), elementos.end(),
                                            [](const Elemento& e) { return ehMultilinha(e); });
        if (!multilinha) {
            for (const Elemento& e : elementos) {
                if (e.tipo == TipoElemento::NumeroPagina) a.paginas.emplace_back(a.itens.size(), &e);
                a.itens.push_back(item(b, ctx, e, e.area, e.textoPara(ctx)));
            }
            return a;
        }

        struct Medida {
            QStringList linhas;
            double alturaLinha = 0;
            double altura = 0; // of the element as it prints
            // Millimetres the text needs beyond the element's designed height.
            double cresce = 0;
            // Millimetres the element moves down because of growth above it.
            double desce = 0;
            // Lines that are printed, which can be fewer than linhas holds.
            int mostradas = 0;
        };
        const size_t n = elementos.size();
        std::vector<Medida> m(n);
        std::vector<QString> textos(n);
        for (size_t i = 0; i < n; ++i) {
            const Elemento& e = elementos[i];
            textos[i] = e.textoPara(ctx);
            if (!ehMultilinha(e)) continue;
            const QFont fonte = e.fontePara(r_.fontePadrao_);
            Medida& mi = m[i];
            mi.linhas = QuebraLinhas(textos[i], fonte, e.area.width());
            mi.alturaLinha = AlturaLinhaMm(fonte);
            const double precisa = mi.linhas.size() * mi.alturaLinha;
            const int total = static_cast<int>(mi.linhas.size());
            // Three lines of 4 mm in an 8 mm element need 12 mm, so it grows by 4.
            if (esticar && precisa > e.area.height()) {
                mi.altura = precisa;
                mi.cresce = precisa - e.area.height();
                mi.mostradas = total;
            } else {
                mi.altura = e.area.height();
                // Only whole lines that fit are printed: an 8.5 mm element with 4 mm lines shows
                // two. One line is shown even if the element is lower than that. QuebraLinhas
                // returns at least one line, which keeps the bounds of clamp in order.
                mi.mostradas =
                    std::clamp(static_cast<int>((e.area.height() + Folga) / mi.alturaLinha), 1, total);
            }
        }

        // What lies under a grown element (below it, sharing some of its width) moves down
        // with it, from the top down so that growth carries through elements stacked one
        // under another.
        double extra = 0;
        if (esticar) {
            // Sorting by top edge means that whatever lies above an element has its final shift
            // before the element is reached. Rectangles are normalized because a line may be drawn
            // with a negative width or height.
            std::vector<size_t> ordem(n);
            std::iota(ordem.begin(), ordem.end(), size_t(0));
            std::stable_sort(ordem.begin(), ordem.end(), [&](size_t x, size_t y) {
                const QRectF rx = elementos[x].area.normalized(), ry = elementos[y].area.normalized();
                return rx.top() != ry.top() ? rx.top() < ry.top() : rx.bottom() < ry.bottom();
            });
            for (size_t k = 0; k < n; ++k) {
                const size_t i = ordem[k];
                const QRectF ri = elementos[i].area.normalized();
                for (size_t j = 0; j < k; ++j) {
                    const size_t s = ordem[j];
                    const QRectF rs = elementos[s].area.normalized();
                    if (rs.bottom() <= ri.top() + Folga && rs.left() < ri.right() && ri.left() < rs.right())
                        m[i].desce = std::max(m[i].desce, m[s].desce + m[s].cresce);
                }
                // The band grows by the largest shift plus growth, so the blank room designed
                // below its elements is kept.
                extra = std::max(extra, m[i].desce + m[i].cresce);
            }
            a.altura = base + extra;
        }

        for (size_t i = 0; i < n; ++i) {
            const Elemento& e = elementos[i];
            const Medida& mi = m[i];
            if (ehMultilinha(e)) {
                // Room left over in the element: 10 mm with two lines of 4 mm leaves 2, which
                // moves the lines by 0 at the top, 2 at the bottom and 1 otherwise.
                const double livre = mi.altura - mi.mostradas * mi.alturaLinha;
                const double deslocamento = e.alinhamento & Qt::AlignTop      ? 0
                                            : e.alinhamento & Qt::AlignBottom ? livre
                                                                              : livre / 2;
                const double topo = e.area.top() + mi.desce + deslocamento;
                // The vertical alignment is already spent in topo; inside its own one-line area
                // each line is centred.
                const Qt::Alignment alinhamento =
                    (e.alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
                for (int l = 0; l < mi.mostradas; ++l) {
                    ItemPagina it =
                        item(b, ctx, e,
                             QRectF(e.area.left(), topo + l * mi.alturaLinha, e.area.width(), mi.alturaLinha),
                             mi.linhas[l]);
                    it.alinhamento = alinhamento;
                    a.itens.push_back(std::move(it));
                }
                continue;
            }
            QRectF area = e.area.translated(0, mi.desce);
            // Boxes and lines that reach the band's bottom follow it as it grows.
            if (extra > 0 && (e.tipo == TipoElemento::Caixa || e.tipo == TipoElemento::Linha)) {
                // An edge at the band's designed bottom moves by the full growth, any other edge
                // by the element's own shift. In a 20 mm band growing by 4, a frame from 0 to 20
                // becomes 0 to 24 and a rule at 20 moves to 24.
                auto segue = [&](double y) { return y >= base - Folga ? y + extra : y + mi.desce; };
                area = QRectF(QPointF(e.area.left(), segue(e.area.top())),
                              QPointF(e.area.right(), segue(e.area.bottom())));
            }
            // The index is taken before the item is added. Wrapped elements can yield several
            // items, so it may differ from i.
            if (e.tipo == TipoElemento::NumeroPagina) a.paginas.emplace_back(a.itens.size(), &e);
            a.itens.push_back(item(b, ctx, e, area, std::move(textos[i])));
        }
        return a;
    }

    // The wrap flag counts for text-like elements only; on page numbers, images, lines and boxes
    // it has no effect.
    static bool ehMultilinha(const Elemento& e) {
        return e.comQuebra && (e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Campo ||
                               e.tipo == TipoElemento::Calculado);
    }

    // Turns band positions into page positions by adding the left margin and topo. It does not
    // advance y_; that is left to the caller.
    void assenta(Arranjo&& a, double topo) {
        Pagina& p = paginas_.back();
        const QPointF origem(r_.margens_.left(), topo);
        // Converts band indexes to page indexes: with 12 items on the page, item 2 of the band
        // becomes item 14.
        const size_t primeiro = p.itens.size();
        for (ItemPagina& i : a.itens) {
            i.area.translate(origem);
            p.itens.push_back(std::move(i));
        }
        for (const auto& [i, e] : a.paginas)
            if (e->comTotal) pendentes_.push_back({paginas_.size() - 1, primeiro + i, e});
    }

    // The total of pages is known only now.
    void preencheTotais() {
        const int total = static_cast<int>(paginas_.size());
        for (const Pendente& p : pendentes_) {
            // Page number and total are enough here, as only page-number elements are ever put in
            // pendentes_.
            Contexto ctx;
            ctx.pagina = static_cast<int>(p.pagina) + 1;
            ctx.totalPaginas = total;
            paginas_[p.pagina].itens[p.item].texto = p.elemento->textoPara(ctx);
        }
    }

    const Relatorio& r_;
    std::vector<Pagina> paginas_;
    int linhas_ = 0;
    int linhaPrincipal_ = -1; // the report row being printed, for pages a sub-detail opens
    // Where the next body band goes, in millimetres from the page's top edge.
    double y_ = 0;
    // Where the body ends and the page footers begin; the same for all pages of a layout.
    double limite_ = 0;
    double inicioCorpo_ = 0;
    int primeiraDaPagina_ = -1;
    int ultimaDaPagina_ = -1;
    // Points to locals of the running imprimeSubDetalhe calls, so each one must be removed before
    // its call returns.
    std::vector<Ativo*> ativos_;
    // Set only while a sub-detail's first row prints under its captions; null otherwise.
    const Marca* soltaCabecalho_ = nullptr;
    std::vector<Pendente> pendentes_;
};

Relatorio::Relatorio() : margens_(10, 10, 10, 10), fontePadrao_(QStringLiteral("DejaVu Sans"), 8) {
    setA4(Orientacao::Retrato);
}

void Relatorio::setA4(Orientacao orientacao) {
    tamanho_ = orientacao == Orientacao::Retrato ? QSizeF(210, 297) : QSizeF(297, 210);
}

void Relatorio::setTamanhoPagina(double larguraMm, double alturaMm) {
    tamanho_ = QSizeF(larguraMm, alturaMm);
}

void Relatorio::setMargens(double esquerda, double superior, double direita, double inferior) {
    margens_ = QMarginsF(esquerda, superior, direita, inferior);
}

Banda& Relatorio::adicionaBanda(TipoBanda tipo, double alturaMm) {
    // gera never looks for these kinds among bandas_, so such a band would silently not print.
    if (tipo == TipoBanda::CabecalhoGrupo || tipo == TipoBanda::RodapeGrupo)
        throw std::invalid_argument("group bands belong to a group");
    if (tipo == TipoBanda::CabecalhoSubDetalhe || tipo == TipoBanda::SubDetalhe ||
        tipo == TipoBanda::RodapeSubDetalhe)
        throw std::invalid_argument("sub-detail bands belong to a sub-detail");
    return bandas_.emplace_back(tipo, alturaMm);
}

Grupo& Relatorio::adicionaGrupo(const QString& coluna, double alturaCabecalho, double alturaRodape) {
    return grupos_.emplace_back(coluna, alturaCabecalho, alturaRodape);
}

// A fresh Paginador for each call keeps the report unchanged and lets it be laid out again.
std::vector<Pagina> Relatorio::gera() const {
    return Paginador(*this).gera();
}

QStringList Relatorio::dumpPaginas() const {
    return dumpPaginas(gera());
}

QStringList Relatorio::dumpPaginas(const std::vector<Pagina>& paginas) {
    QStringList saida;
    for (const Pagina& p : paginas) {
        QStringList linhas{QStringLiteral("PAGINA %1").arg(p.numero)};
        for (const ItemPagina& i : p.itens) {
            QString linha = QStringLiteral("%1 %2,%3 %4x%5 %6")
                                .arg(nomeBanda(i.banda, i.nivelGrupo, i.nivelSubDetalhe))
                                .arg(qRound(i.area.x()))
                                .arg(qRound(i.area.y()))
                                .arg(qRound(i.area.width()))
                                .arg(qRound(i.area.height()))
                                .arg(nomeElemento(i.tipo));
            // Lines and boxes carry no text to show; for an image the text is the file it is
            // loaded from.
            if (i.tipo != TipoElemento::Linha && i.tipo != TipoElemento::Caixa)
                linha += QStringLiteral(": ") + i.texto;
            linhas << linha;
        }
        saida << linhas.join(QLatin1Char('\n'));
    }
    return saida;
}

// Scales millimetres to device units and leaves the painter's own state as it was. Items are
// painted in list order, so later ones cover earlier ones.
void Relatorio::desenhaPagina(QPainter& painter, const Pagina& pagina, double pontosPorMm) {
    auto px = [&](const QRectF& mm) {
        return QRectF(mm.x() * pontosPorMm, mm.y() * pontosPorMm, mm.width() * pontosPorMm,
                      mm.height() * pontosPorMm);
    };
    painter.save();
    // Boxes are outlines only; a brush left by the caller would fill them over the texts.
    painter.setBrush(Qt::NoBrush);
    for (const ItemPagina& i : pagina.itens) {
        const QRectF r = px(i.area);
        switch (i.tipo) {
        case TipoElemento::Linha:
            painter.setPen(QPen(Qt::black, i.espessura * pontosPorMm));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case TipoElemento::Caixa:
            painter.setPen(QPen(Qt::black, i.espessura * pontosPorMm));
            painter.drawRect(r);
            break;
        case TipoElemento::Imagem: {
            // A missing logo leaves its place blank, as the office may not have one.
            const QImage img(i.texto);
            if (img.isNull()) break;
            // The image keeps its proportions and is centred: 200 x 100 pixels in a 40 x 40 area
            // come out as 40 x 20, 10 below the top.
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
            break;
        }
        default:
            painter.setPen(Qt::black);
            painter.setFont(i.fonte);
            // Wrapping was settled during layout, so the text is drawn as a single line.
            painter.drawText(r, static_cast<int>(i.alinhamento) | Qt::TextSingleLine, i.texto);
            break;
        }
    }
    painter.restore();
}

bool Relatorio::salvaPdf(const QString& caminho, QString* erro) const {
    auto falha = [&](const QString& motivo) {
        // Both values go in with one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo);
        return false;
    };
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // report survives a failure.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return falha(arquivo.errorString());

    const std::vector<Pagina> paginas = gera();
    constexpr int Resolucao = 300;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(Resolucao);
        pdf.setCreator(QStringLiteral("Velmora"));
        const double w = tamanho_.width(), h = tamanho_.height();
        // QPageSize gets the short side first and the orientation turns it: 297 x 210 becomes 210
        // x 297 in landscape. ExactMatch keeps a custom size from being swapped for a close
        // standard one.
        const QPageSize tamanho(QSizeF(qMin(w, h), qMax(w, h)), QPageSize::Millimeter, QString(),
                                QPageSize::ExactMatch);
        // The items' positions already include the report's margins, so the PDF page must add
        // none.
        pdf.setPageLayout(QPageLayout(tamanho, w > h ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            arquivo.cancelWriting();
            return falha(QStringLiteral("falha ao iniciar o PDF"));
        }
        for (size_t i = 0; i < paginas.size(); ++i) {
            // The writer starts with a page open, so a new one is needed only between pages.
            if (i > 0) pdf.newPage();
            desenhaPagina(painter, paginas[i], Resolucao / 25.4);
        }
        // The PDF is completed here, before commit puts the file in place.
        painter.end();
    }
    if (!arquivo.commit()) return falha(arquivo.errorString());
    return true;
}

} // namespace velmora
