#pragma once

#include "report/Banda.h"
#include "report/FonteDados.h"
#include "report/Pagina.h"
#include "report/SubDetalhe.h"

#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QStringList>

#include <deque>
#include <vector>

class QPainter;

namespace velmora {

enum class Orientacao { Retrato, Paisagem };

// A group: the rows that share the key column's value in a row run. Its header
// prints before the run and its footer after it.
class Grupo {
public:
    Grupo(const QString& coluna, double alturaCabecalho, double alturaRodape)
        : coluna_(coluna), cabecalho_(TipoBanda::CabecalhoGrupo, alturaCabecalho),
          rodape_(TipoBanda::RodapeGrupo, alturaRodape) {}

    const QString& coluna() const { return coluna_; }
    Banda& cabecalho() { return cabecalho_; }
    Banda& rodape() { return rodape_; }
    const Banda& cabecalho() const { return cabecalho_; }
    const Banda& rodape() const { return rodape_; }

private:
    QString coluna_;
    Banda cabecalho_;
    Banda rodape_;
};

// A banded report: page setup, bands and the rows they print. The rows are walked
// once per layout; every output (PDF, dump, printer) paints the same laid-out pages.
class Relatorio {
public:
    Relatorio(); // A4 portrait, 10 mm margins

    void setA4(Orientacao orientacao);
    // Any page size, as it prints: a width larger than the height prints landscape.
    void setTamanhoPagina(double larguraMm, double alturaMm);
    void setMargens(double esquerda, double superior, double direita, double inferior);
    QSizeF tamanhoPagina() const { return tamanho_; }
    QMarginsF margens() const { return margens_; }
    double larguraUtil() const { return tamanho_.width() - margens_.left() - margens_.right(); }

    void setFontePadrao(const QFont& fonte) { fontePadrao_ = fonte; }
    const QFont& fontePadrao() const { return fontePadrao_; }

    // Not owned; must outlive the layouts. No source means a report with no rows.
    void setDados(const FonteDados* dados) { dados_ = dados; }

    // Bands of one kind print in the order they were added. Group bands come from
    // adicionaGrupo, sub-detail bands from Banda::adicionaSubDetalhe.
    Banda& adicionaBanda(TipoBanda tipo, double alturaMm);
    // Groups nest in the order they are added: the first is the outermost.
    Grupo& adicionaGrupo(const QString& coluna, double alturaCabecalho, double alturaRodape);

    std::vector<Pagina> gera() const;

    // One text per page: a "PAGINA n" line, then one line per element (per printed
    // line of a multi-line text), "<band> <x>,<y> <w>x<h> <element>: <text>" with
    // millimetres rounded; sub-detail bands are named with their depth
    // ("cabecalho-subdetalhe1", "subdetalhe2", "rodape-subdetalhe1").
    QStringList dumpPaginas() const;
    static QStringList dumpPaginas(const std::vector<Pagina>& paginas);

    // Writes the report as a PDF. On failure returns false, leaves no partial file
    // and says why in *erro (when given).
    bool salvaPdf(const QString& caminho, QString* erro) const;

    // Paints a laid-out page on a painter whose device has pontosPorMm device pixels per millimetre.
    static void desenhaPagina(QPainter& painter, const Pagina& pagina, double pontosPorMm);

private:
    friend class Paginador;

    QSizeF tamanho_;
    QMarginsF margens_;
    QFont fontePadrao_;
    const FonteDados* dados_ = nullptr;
    std::deque<Banda> bandas_; // a deque keeps returned references valid
    std::deque<Grupo> grupos_;
};

} // namespace velmora
