#pragma once

#include "core/Money.h"
#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velmora {

class RowsModel;

// The cheque listing ("LISTAGEM DE CHEQUES"): one block per cheque of a search, in
// its order, two lines each when the search was for one client (the client is in
// the filter line) and three otherwise, with the count and the total at the end. It
// keeps its own copy of the rows.
class ListagemCheques {
public:
    struct Cabecalho {
        QString empresa;
        QString usuario;
        QDateTime emissao = QDateTime::currentDateTime();
        QString inicio, fim; // the period's dates as shown
        bool filtroCliente = false;
        QString nomeCliente;
        QString descSituacao;
    };

    // The rows of the cheque search (its column names).
    ListagemCheques(const RowsModel& cheques, const Cabecalho& cab);
    ListagemCheques(const ListagemCheques&) = delete;
    ListagemCheques& operator=(const ListagemCheques&) = delete;

    const Relatorio& relatorio() const { return relatorio_; }
    int quantidade() const { return linhas_.linhas(); }
    Money total() const { return total_; }

    static QString textoPeriodo(const QString& inicio, const QString& fim);
    static QString textoFiltro(const QString& nomeCliente, const QString& descSituacao);
    static QString textoQuantidade(int n);

private:
    FonteMemoria linhas_;
    Relatorio relatorio_;
    Money total_;
};

} // namespace velmora
