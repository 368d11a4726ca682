#pragma once

#include "report/Banda.h"

#include <QDateTime>
#include <QString>

namespace velmora {

class Relatorio;

// The header every office report opens with: company name, title, page number,
// date and time of issue, user and, for period reports, the period.
struct CabecalhoPadrao {
    QString empresa;
    QString titulo;
    QString usuario;
    QDateTime emissao = QDateTime::currentDateTime();
    // The period's dates as the user typed them; no period line when both are empty.
    QString periodoInicio;
    QString periodoFim;

    static constexpr double Altura = 17; // mm

    QString textoEmissao() const;
    QString textoPeriodo() const; // empty when there is no period

    // Fills a band, Altura mm high, as wide as larguraMm.
    void monta(Banda& banda, double larguraMm) const;
    // Adds the header to the report as a band of that kind (every page by default).
    Banda& adicionaA(Relatorio& relatorio, TipoBanda tipo = TipoBanda::CabecalhoPagina) const;
};

} // namespace velmora
