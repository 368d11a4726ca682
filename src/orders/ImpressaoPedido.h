#pragma once

#include "core/Money.h"
#include "db/ConfigRows.h"
#include "report/FonteDados.h"
#include "report/Relatorio.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <stdexcept>

namespace velmora {

class Transaction;

namespace pedidos {

// A print or PDF of an order that could not be done; the text says why, in Portuguese.
class ErroImpressao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class LayoutPedido { Retrato, Paisagem, Estreito };

// The layout the workstation's print settings ask for: the narrow one when
// ModeloImpressao is not 0, else the landscape one when LayoutImpPed is not 0,
// else portrait.
LayoutPedido EscolheLayout(int modeloImpressao, int layoutImpPed);

// A number as plain decimal text, without thousands groups and without trailing
// zeros: 2,5 and 10.
QString TextoDecimal(Money valor);

// Everything one print of an order reads, read at once. The header is one row with
// the order's columns, DESCCOND, NOMEVENDEDOR and the computed fields (DESCPROGSHOW,
// CPFCNPJCLI, NOMECLISHOW, the manufacturer's, seller's, carrier's and client's
// texts); the items come in the order ORDEMITENSPED asks for.
class DadosImpressaoPedido {
public:
    // Empty when no order has that number. Database errors reach the caller.
    static std::unique_ptr<DadosImpressaoPedido> le(Transaction& tr, const QString& codPedido);

    ConfigMain config;
    FonteMemoria cabecalho;
    FonteMemoria itens;
    std::map<QString, FonteMemoria> grades; // by CODPRO; products without a grid are absent

    // The company block's second line: neighbourhood - city - state.
    QString bairroCidadeEmp;
    std::array<Money, 8> descontos{};
    Money coeficiente; // the manufacturer's condition coefficient; 0 without a row
    bool pessoaJuridica = false;
    // Sums over the items.
    int qtdItens = 0;
    Money qtdTotal, brutoTotal, liquidoTotal;

    // A header column as stored or computed.
    QVariant valor(const QString& coluna) const { return cabecalho.valor(0, coluna); }
    QString texto(const QString& coluna) const { return valor(coluna).toString(); }
    Money dinheiro(const QString& coluna) const;

    // Any of the eight discount percentages above 0.
    bool TemDesconto() const;
    // The totals text block, one line per entry; the narrow form has shorter labels.
    QStringList linhasTotais(bool estreito) const;
    // The text after "SITUAÇÃO DO PEDIDO:" (the cancelling user is the one printing:
    // the order keeps no name for it).
    QString situacao(const QString& nomeUsuario) const;
    // The grid rows of one item (an empty source when it has none).
    const FonteDados* grade(const QString& codPro) const;

private:
    FonteMemoria semGrade_;
};

// An order laid out in one of its layouts. Owns the data the report reads.
class RelatorioPedido {
public:
    // numeroMostrado: the number the narrow layout prints after "NR.PED:", as the caller gave it.
    RelatorioPedido(std::unique_ptr<DadosImpressaoPedido> dados, LayoutPedido layout,
                    const QString& nomeUsuario, const QString& numeroMostrado);
    RelatorioPedido(const RelatorioPedido&) = delete;
    RelatorioPedido& operator=(const RelatorioPedido&) = delete;

    const Relatorio& relatorio() const { return relatorio_; }
    const DadosImpressaoPedido& dados() const { return *dados_; }

private:
    void montaA4(bool paisagem);
    void montaEstreito();

    std::unique_ptr<DadosImpressaoPedido> dados_;
    LayoutPedido layout_;
    QString nomeUsuario_;
    QString numeroMostrado_;
    Relatorio relatorio_;
};

// The monospace face every order layout prints with: DejaVu Sans Mono, loaded from the
// font package the install script puts in, so that the fixed-width totals block keeps
// its columns in the PDF on any machine.
QString FamiliaMonoespacada();

// Where the PDF of an order goes: PEDREP/<number>.PDF under the install root. Throws
// ErroImpressao for a number that is not letters, digits and "-" (it names a file).
QString ArquivoPdfPedido(const QString& codPedido);

} // namespace pedidos
} // namespace velmora
