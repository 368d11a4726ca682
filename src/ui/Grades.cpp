#include "ui/Grades.h"

#include <QHeaderView>
#include <QTableView>

namespace velmora {

namespace {

// Rows measured for the widths: enough for what a screen shows and a few pages
// more, without reading a whole large table at each batch.
constexpr int kLinhasMedidas = 300;
// A column is at most this many average letters wide (headers are far shorter);
// longer values are cut with an ellipsis.
constexpr int kLetrasMaximas = 60;

} // namespace

void AjustaGrade(QTableView* grade) {
    grade->setWordWrap(false);
    grade->setTextElideMode(Qt::ElideRight);
    QHeaderView* h = grade->horizontalHeader();
    h->setResizeContentsPrecision(kLinhasMedidas);
    h->setMaximumSectionSize(grade->fontMetrics().averageCharWidth() * kLetrasMaximas);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace velmora
