#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace velmora {

class Query;
class Transaction;

namespace pedidos {

// Which stored orders the inquiry may list, as its caller sets it before showing it.
enum ModoConsulta {
    ConsultaAbertosEnviados = 0, // the order entry: open and sent orders
    ConsultaTodos = 1,           // the ribbon's inquiry, programmed orders: every status
    ConsultaEnviados = 2,        // billing and cancelling: sent orders only
};

// "Ordem:" of the inquiry.
enum OrdemConsulta { OrdemPedido = 0, OrdemCliente, OrdemEmissao, OrdemValor, OrdemRepresentada };

// "Ped. Prog.:" of the inquiry.
enum FiltroProgramado { ProgramadoNao = 0, ProgramadoSim = 1, ProgramadoTodos = 2 };

// The filters of the inquiry as the screen holds them; a code of 0 filters nothing.
struct FiltroConsulta {
    QString codPedido; // exact number; empty: any
    QString cliente;   // beginning of the client's name, whatever the case
    int codRep = 0;
    int codVend = 0;
    int codTransp = 0;
    bool filtraPeriodo = true;
    QDate de, ate; // issue dates, both included
    int pedProg = ProgramadoTodos;
    int ordem = OrdemPedido;
    int status = 0; // index into EscolhasStatus(modo)
};

// The order inquiry's query, apart from its screen: which rows the filters, the
// mode and the sending's restriction select, and the texts shown for them.
class ConsultaPedidos {
public:
    // The status choices of a mode, in the order the list shows them; the last is
    // the default.
    static QStringList EscolhasStatus(int modo);

    // The SELECT of the filters. Every order column, and beside them the
    // manufacturer's trade name (NOMEREPRESENTADA), the client's e-mail (EMAILCLIENTE)
    // and the seller's name (NOMEVENDEDOR). soAbertosEnviados: the sending's
    // restriction; edicaoCampo: the field edition knows no programmed orders.
    static QString Sql(const FiltroConsulta& filtro, int modo, bool soAbertosEnviados, bool edicaoCampo);
    // The query above with its parameters bound, open on its first row.
    static std::unique_ptr<Query> Abre(Transaction& tr, const FiltroConsulta& filtro, int modo,
                                       bool soAbertosEnviados, bool edicaoCampo);

    // The items, the colour and size rows of one item, and the same of the older tables.
    static std::unique_ptr<Query> AbreItens(Transaction& tr, const QString& codPedido);
    static std::unique_ptr<Query> AbreGrade(Transaction& tr, const QString& codPedido, const QString& codPro);
    static std::unique_ptr<Query> AbreItensAntigos(Transaction& tr, const QString& codPedido);
    static std::unique_ptr<Query> AbreGradeAntiga(Transaction& tr, const QString& codPedido,
                                                  const QString& codPro);

    // "Aberto", "Enviado", "Faturado", "Cancelado"; empty for any other letter.
    static QString TextoStatus(const QString& sit);
    // "Pedido programado" or "Pedido normal".
    static QString TextoProgramado(const QString& pedProg);
};

} // namespace pedidos
} // namespace velmora
