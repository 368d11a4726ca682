#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

namespace velmora {

class Transaction;

namespace pedidos {

// How far a seller is from the month's sales goal for one manufacturer: the goal,
// what was billed against it in the month and what is left.
struct FigurasMeta {
    enum Status { NaoEstabelecida, NaoCumprida, Cumprida };

    QString nomeVend; // "7 - JOAO"
    QString mesMeta;  // "META DO MÊS DE MAIO:"
    Money meta;       // 0 without a goal for the month
    Money faturado;   // billed orders of the month
    Money restante;   // goal less billed (negative past the goal)
    Status status = NaoEstabelecida;

    QString textoStatus() const;
};

// The figures for the seller and manufacturer in the month of hoje, read in the
// main transaction. Database errors reach the caller.
FigurasMeta CalculaMeta(Transaction& tr, int codVend, int codRep, const QDate& hoje);

} // namespace pedidos
} // namespace velmora
