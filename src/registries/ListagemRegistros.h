#pragma once

#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace velmora {

// The printed listing of a grid registry: a title line with the issue date and
// time, the headings "Cód.:" and "Descrição:" (and "Tipo:" for collection types)
// twice, two records side by side on every line and the count of records at the
// end. It keeps its own copy of the rows, so the screen's grid may change while
// the preview is up.
class ListagemRegistros {
public:
    struct Registro {
        QString codigo; // as shown, already formatted
        QString descricao;
        QString tipo; // collection types only
    };

    ListagemRegistros(const QString& titulo, const std::vector<Registro>& registros, bool comTipo,
                      const QDateTime& emissao = QDateTime::currentDateTime());
    ListagemRegistros(const ListagemRegistros&) = delete;
    ListagemRegistros& operator=(const ListagemRegistros&) = delete;

    // The report reads the rows held here: it lives as long as this object.
    const Relatorio& relatorio() const { return relatorio_; }
    int registros() const { return total_; }

    // The summary line, "REGISTROS LISTADOS: " and the count.
    static QString textoRegistros(int total);

private:
    FonteMemoria pares_;
    Relatorio relatorio_;
    int total_;
};

} // namespace velmora
