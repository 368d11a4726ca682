#pragma once

#include "report/Banda.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace velmora {

// One element as laid out: its text already resolved for its row and page, its
// box in millimetres from the page's top-left corner. A multi-line text lays out as
// one item per line.
struct ItemPagina {
    TipoBanda banda = TipoBanda::Detalhe;
    int nivelGrupo = -1;
    int nivelSubDetalhe = 0; // the band's depth below the report's detail bands
    TipoElemento tipo = TipoElemento::Texto;
    QRectF area;
    QString texto;
    Qt::Alignment alinhamento;
    QFont fonte;
    double espessura = 0.2;
};

// A laid-out page, ready to paint on any device or to dump as text.
struct Pagina {
    int numero = 1;
    QSizeF tamanho; // millimetres, as the page prints (wide for landscape)
    std::vector<ItemPagina> itens;
};

} // namespace velmora
