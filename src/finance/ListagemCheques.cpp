/*
 * Builds the printed cheque listing from the rows a screen already holds, without querying the
 * database. The constructor does it all in order: it copies the needed columns and adds up the
 * values, then lays out the page header, the detail band printed for each cheque and the closing
 * total. The static text functions compose the period, filter and count captions from values the
 * caller has already formatted.
 */
#include "finance/ListagemCheques.h"

#include "db/Query.h"
#include "db/RowsModel.h"

namespace velmora {

namespace {

// This list names the columns of the report's data and also drives the copying of each row, so
// names and values stay in step. A column used by the detail band must be listed here.
const QStringList kColunas{"NUMCHEQUE", "DESCBANCO", "AGENCIA",   "CONTA",  "VLTIT",  "EMITENTE",
                           "CNPJCPF",   "DESCSTCH",  "CODPEDIDO", "CODCLI", "NOMECLI"};
// Height of one text line in the detail band; the band's height and the positions in it are
// multiples of it.
constexpr double Linha = 4.5;

} // namespace

QString ListagemCheques::textoPeriodo(const QString& inicio, const QString& fim) {
    return QStringLiteral("PERÍODO: ") + inicio + QStringLiteral(" À ") + fim;
}

QString ListagemCheques::textoFiltro(const QString& nomeCliente, const QString& descSituacao) {
    return QStringLiteral("CLIENTE: ") + nomeCliente + QStringLiteral(" / ST. CH: ") + descSituacao;
}

QString ListagemCheques::textoQuantidade(int n) {
    return QStringLiteral("Total de cheque(") + QString::number(n) + QStringLiteral("):");
}

ListagemCheques::ListagemCheques(const RowsModel& cheques, const Cabecalho& cab) : linhas_(kColunas) {
    for (int i = 0; i < cheques.rowCount(); ++i) {
        std::vector<QVariant> linha;
        for (const QString& c : kColunas)
            linha.push_back(cheques.value(i, c));
        // The total is added up as Money while the rows are copied, so it covers exactly the rows
        // listed.
        total_ += Field(cheques.value(i, QStringLiteral("VLTIT"))).asMoney();
        linhas_.adiciona(std::move(linha));
    }

    relatorio_.setA4(Orientacao::Retrato);
    // The report is given the address of linhas_, a member like the report itself and not a local
    // that would end with this constructor.
    relatorio_.setDados(&linhas_);
    // Read after the page is set, since paper and orientation determine it; the right-hand
    // positions below are measured back from w.
    const double w = relatorio_.larguraUtil();

    Banda& topo = relatorio_.adicionaBanda(TipoBanda::CabecalhoPagina, 25);
    topo.texto({0, 0, w - 40, 5}, cab.empresa).negrito();
    topo.numeroPagina({w - 40, 0, 40, 5}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("PAG.: "));
    topo.texto({0, 6, w, 7}, QStringLiteral("LISTAGEM DE CHEQUES"), Qt::AlignHCenter | Qt::AlignVCenter)
        .negrito()
        .tamanho(12);
    topo.texto({0, 14, w / 2, 4}, QStringLiteral("USUÁRIO: ") + cab.usuario).tamanho(8);
    topo.texto({w / 2, 14, w / 2, 4},
               QStringLiteral("EM: ") + cab.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
               Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(8);
    // The period box gives up 5 to the filter box, which holds the longer text; together they
    // still span w.
    topo.texto({0, 19, w / 2 - 5, 4}, textoPeriodo(cab.inicio, cab.fim)).tamanho(8);
    topo.texto({w / 2 - 5, 19, w / 2 + 5, 4}, textoFiltro(cab.nomeCliente, cab.descSituacao),
               Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(8);
    topo.linha(0, 24, w, 24);

    // A client's own listing names the client once, in the filter line.
    const int linhasPorCheque = cab.filtroCliente ? 2 : 3;
    // Two lines make a band of 10.5 and three make one of 15. The extra 1.5 leaves room for the
    // rule drawn 1 below the last line.
    Banda& detalhe = relatorio_.adicionaBanda(TipoBanda::Detalhe, linhasPorCheque * Linha + 1.5);
    // Places a bold label 15 wide and gives the rest of the width to the column's value: with a
    // width of 42 the cheque number gets 27.
    auto par = [&](double y, double x, double largura, const QString& rotulo, const QString& coluna,
                   const QString& mascara = {}) {
        detalhe.texto({x, y, 15, Linha}, rotulo).negrito().tamanho(8);
        detalhe.campo({x + 15, y, largura - 15, Linha}, coluna, mascara).tamanho(8);
    };
    par(0, 0, 42, QStringLiteral("NR. CH:"), "NUMCHEQUE");
    par(0, 42, 55, QStringLiteral("Banco:"), "DESCBANCO");
    par(0, 97, 30, QStringLiteral("AG:"), "AGENCIA");
    par(0, 127, 30, QStringLiteral("C/C:"), "CONTA");
    par(Linha, 0, 70, QStringLiteral("Emitente:"), "EMITENTE");
    par(Linha, 70, 48, QStringLiteral("CNPJ/CPF:"), "CNPJCPF");
    par(Linha, 118, 40, QStringLiteral("ST:"), "DESCSTCH");
    par(Linha, 158, 32, QStringLiteral("Ped:"), "CODPEDIDO");
    // The value closes the first line, on the right.
    detalhe.texto({w - 33, 0, 8, Linha}, QStringLiteral("VL.:")).negrito().tamanho(8);
    // The pairs on this line end at 157 and the value's label starts at w - 33, so the usable
    // width must be at least 190 for them not to overlap.
    detalhe
        .campo({w - 25, 0, 25, Linha}, "VLTIT", QStringLiteral("###,###,##0.00"),
               Qt::AlignRight | Qt::AlignVCenter)
        .tamanho(8);
    // Must follow the same condition as linhasPorCheque, because this third line lies outside the
    // height of a two-line band.
    if (!cab.filtroCliente) {
        detalhe.texto({0, 2 * Linha, 15, Linha}, QStringLiteral("Cliente:")).negrito().tamanho(8);
        // Calculated because it joins two columns in one text, such as "30 CASA ARAÚJO".
        detalhe
            .calculado({15, 2 * Linha, w - 15, Linha},
                       [](const Contexto& c) {
                           return c.valor("CODCLI").toString() + QLatin1Char(' ') +
                                  c.valor("NOMECLI").toString();
                       })
            .tamanho(8);
    }
    detalhe.linha(0, linhasPorCheque * Linha + 1, w, linhasPorCheque * Linha + 1, 0.1);

    // Count and total go in as finished text, not as fields, so this band has to be built after
    // the loop that fills the rows.
    Banda& soma = relatorio_.adicionaBanda(TipoBanda::Sumario, 8);
    soma.texto({w - 95, 2, 55, 5}, textoQuantidade(quantidade()), Qt::AlignRight | Qt::AlignVCenter)
        .negrito();
    soma.texto({w - 40, 2, 40, 5}, total_.toString(), Qt::AlignRight | Qt::AlignVCenter).negrito();
}

} // namespace velmora
