#include "report/Relatorio.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace velmora {

namespace {

constexpr double Folga = 1e-6; // mm; keeps rounding from pushing an exact fit to the next page

QString nomeBanda(TipoBanda tipo, int nivel) {
    const QString sufixo = nivel >= 0 ? QString::number(nivel + 1) : QString();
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

// Walks the rows once and lays the bands out on pages.
class Paginador {
public:
    explicit Paginador(const Relatorio& r) : r_(r) {}

    std::vector<Pagina> gera() {
        const FonteDados* dados = r_.dados_;
        const int n = dados ? dados->linhas() : 0;
        const int niveis = static_cast<int>(r_.grupos_.size());

        double reserva = 0;
        for (const Banda& b : r_.bandas_)
            if (b.tipo() == TipoBanda::RodapePagina) reserva += b.altura();
        limite_ = r_.tamanho_.height() - r_.margens_.bottom() - reserva;

        abrePagina(n > 0 ? 0 : -1, n);

        auto mesmaChave = [&](int a, int b, int nivel) {
            const QString& coluna = r_.grupos_[static_cast<size_t>(nivel)].coluna();
            return dados->valor(a, coluna) == dados->valor(b, coluna);
        };
        // A group ends where its key or the key of a group around it changes.
        auto fimDoGrupo = [&](int inicio, int nivel) {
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
            int muda = niveis;
            if (i == 0) {
                muda = 0;
            } else {
                for (int l = 0; l < niveis; ++l)
                    if (!mesmaChave(i - 1, i, l)) {
                        muda = l;
                        break;
                    }
                for (int l = niveis - 1; l >= muda; --l)
                    rodapeGrupo(l, inicioGrupo[static_cast<size_t>(l)], i - 1);
            }
            for (int l = muda; l < niveis; ++l) {
                inicioGrupo[static_cast<size_t>(l)] = i;
                const Grupo& g = r_.grupos_[static_cast<size_t>(l)];
                imprime(g.cabecalho(), contexto(i, i, fimDoGrupo(i, l), l));
            }
            for (const Banda& b : r_.bandas_)
                if (b.tipo() == TipoBanda::Detalhe) imprime(b, contexto(i, 0, i, -1), true);
        }
        if (n > 0)
            for (int l = niveis - 1; l >= 0; --l)
                rodapeGrupo(l, inicioGrupo[static_cast<size_t>(l)], n - 1);

        for (const Banda& b : r_.bandas_)
            if (b.tipo() == TipoBanda::Sumario) imprime(b, contexto(n - 1, 0, n - 1, -1));
        fechaPagina();
        return std::move(paginas_);
    }

private:
    Contexto contexto(int linha, int inicio, int fim, int nivel) const {
        Contexto c;
        c.fonte = r_.dados_;
        c.linha = linha;
        c.pagina = static_cast<int>(paginas_.size());
        c.inicio = inicio;
        c.fim = fim;
        c.nivelGrupo = nivel;
        return c;
    }

    void rodapeGrupo(int nivel, int inicio, int fim) {
        imprime(r_.grupos_[static_cast<size_t>(nivel)].rodape(), contexto(fim, inicio, fim, nivel));
    }

    void abrePagina(int linhaSeguinte, int linhas) {
        Pagina p;
        p.numero = static_cast<int>(paginas_.size()) + 1;
        p.tamanho = r_.tamanho_;
        paginas_.push_back(std::move(p));
        y_ = r_.margens_.top();
        primeiraDaPagina_ = -1;
        ultimaDaPagina_ = -1;

        const Contexto todas = contexto(linhaSeguinte, 0, linhas - 1, -1);
        empilha(TipoBanda::CabecalhoPagina, todas);
        if (paginas_.size() == 1) empilha(TipoBanda::Titulo, todas);
        empilha(TipoBanda::CabecalhoColunas, todas);
        inicioCorpo_ = y_;
    }

    // Bands printed at the top of a page: no page break can help them.
    void empilha(TipoBanda tipo, const Contexto& ctx) {
        for (const Banda& b : r_.bandas_) {
            if (b.tipo() != tipo || !b.visivelPara(ctx)) continue;
            coloca(b, ctx, y_);
            y_ += b.alturaPara(ctx);
        }
    }

    void fechaPagina() {
        double y = limite_;
        const Contexto ctx =
            contexto(ultimaDaPagina_, primeiraDaPagina_ < 0 ? 0 : primeiraDaPagina_, ultimaDaPagina_, -1);
        for (const Banda& b : r_.bandas_) {
            if (b.tipo() != TipoBanda::RodapePagina || !b.visivelPara(ctx)) continue;
            coloca(b, ctx, y);
            y += b.altura();
        }
    }

    void imprime(const Banda& b, Contexto ctx, bool detalhe = false) {
        if (!b.visivelPara(ctx)) return;
        const double h = b.alturaPara(ctx);
        // A band taller than an empty page prints anyway instead of opening pages forever.
        if (y_ + h > limite_ + Folga && y_ > inicioCorpo_ + Folga) {
            fechaPagina();
            abrePagina(ctx.linha, r_.dados_ ? r_.dados_->linhas() : 0);
            ctx.pagina = static_cast<int>(paginas_.size());
        }
        if (detalhe) {
            if (primeiraDaPagina_ < 0) primeiraDaPagina_ = ctx.linha;
            ultimaDaPagina_ = ctx.linha;
        }
        coloca(b, ctx, y_);
        y_ += h;
    }

    void coloca(const Banda& b, const Contexto& ctx, double topo) {
        Pagina& p = paginas_.back();
        const QPointF origem(r_.margens_.left(), topo);
        for (const Elemento& e : b.elementos()) {
            ItemPagina item;
            item.banda = b.tipo();
            item.nivelGrupo = ctx.nivelGrupo;
            item.tipo = e.tipo;
            item.area = e.area.translated(origem);
            item.texto = e.textoPara(ctx);
            item.alinhamento = e.alinhamento;
            item.fonte = e.fontePara(r_.fontePadrao_);
            item.espessura = e.espessura;
            p.itens.push_back(std::move(item));
        }
    }

    const Relatorio& r_;
    std::vector<Pagina> paginas_;
    double y_ = 0;
    double limite_ = 0;
    double inicioCorpo_ = 0;
    int primeiraDaPagina_ = -1;
    int ultimaDaPagina_ = -1;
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
    if (tipo == TipoBanda::CabecalhoGrupo || tipo == TipoBanda::RodapeGrupo)
        throw std::invalid_argument("group bands belong to a group");
    return bandas_.emplace_back(tipo, alturaMm);
}

Grupo& Relatorio::adicionaGrupo(const QString& coluna, double alturaCabecalho, double alturaRodape) {
    return grupos_.emplace_back(coluna, alturaCabecalho, alturaRodape);
}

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
                                .arg(nomeBanda(i.banda, i.nivelGrupo))
                                .arg(qRound(i.area.x()))
                                .arg(qRound(i.area.y()))
                                .arg(qRound(i.area.width()))
                                .arg(qRound(i.area.height()))
                                .arg(nomeElemento(i.tipo));
            if (i.tipo != TipoElemento::Linha && i.tipo != TipoElemento::Caixa)
                linha += QStringLiteral(": ") + i.texto;
            linhas << linha;
        }
        saida << linhas.join(QLatin1Char('\n'));
    }
    return saida;
}

void Relatorio::desenhaPagina(QPainter& painter, const Pagina& pagina, double pontosPorMm) {
    auto px = [&](const QRectF& mm) {
        return QRectF(mm.x() * pontosPorMm, mm.y() * pontosPorMm, mm.width() * pontosPorMm,
                      mm.height() * pontosPorMm);
    };
    painter.save();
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
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
            break;
        }
        default:
            painter.setPen(Qt::black);
            painter.setFont(i.fonte);
            painter.drawText(r, static_cast<int>(i.alinhamento) | Qt::TextSingleLine, i.texto);
            break;
        }
    }
    painter.restore();
}

bool Relatorio::salvaPdf(const QString& caminho, QString* erro) const {
    auto falha = [&](const QString& motivo) {
        if (erro) *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, motivo);
        return false;
    };
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) return falha(arquivo.errorString());

    const std::vector<Pagina> paginas = gera();
    constexpr int Resolucao = 300;
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(Resolucao);
        pdf.setCreator(QStringLiteral("Velmora"));
        const double w = tamanho_.width(), h = tamanho_.height();
        const QPageSize tamanho(QSizeF(qMin(w, h), qMax(w, h)), QPageSize::Millimeter, QString(),
                                QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(tamanho, w > h ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            arquivo.cancelWriting();
            return falha(QStringLiteral("falha ao iniciar o PDF"));
        }
        for (size_t i = 0; i < paginas.size(); ++i) {
            if (i > 0) pdf.newPage();
            desenhaPagina(painter, paginas[i], Resolucao / 25.4);
        }
        painter.end();
    }
    if (!arquivo.commit()) return falha(arquivo.errorString());
    return true;
}

} // namespace velmora
