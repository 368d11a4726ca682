#pragma once

// What the receivable tests share: fresh main and local databases holding the few
// registry rows a title names (clients, a seller, a branch, charge types of both
// kinds, a bank, cheque situations), and reads of what another connection sees
// (only what was committed).

#include "finance/TitulosReceber.h"
#include "support/BancosTeste.h"

#include <QStringList>

namespace velmora::test {

// The registry rows, as SQL, for this kit and for the screen tests' window.
inline const char* const kRegistrosFinanceiro[] = {
    "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (30, 'CASA ARAÚJO')",
    "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (31, 'LOJA BETA')",
    "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'JOÃO VENDAS')",
    "INSERT INTO TBFILIAL (CODFIL, DESCFIL) VALUES (1, 'MATRIZ')",
    "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (1, 'BOLETO', 0)",
    "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (2, 'CHEQUE', 1)",
    "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (3, 'CHEQUE PRÉ', 1)",
    "INSERT INTO TBBANCO (CODBANCO, DESCBANCO) VALUES (1, 'BANCO DO POVO')",
    "INSERT INTO TBSITCHEQUE (CODSITCH, DESCSITCH) VALUES (1, 'EM CARTEIRA')",
    "INSERT INTO TBSITCHEQUE (CODSITCH, DESCSITCH) VALUES (2, 'DEVOLVIDO')",
};

class FinanceiroKit : public BancosTeste {
public:
    FinanceiroKit() {
        for (const char* s : kRegistrosFinanceiro)
            Query(trMain(), s).exec();
        trMain().commit();
    }

    // A boleto title of client 30 as the screen would confirm it.
    static EntradaTitulo boleto(const QString& titulo, const QString& valor = "100") {
        EntradaTitulo e;
        e.cliente = "30";
        e.titulo = titulo;
        e.tipoCob = "1";
        e.filial = "1";
        e.vendedor = "7";
        e.emissao = QDate(2026, 3, 1);
        e.vencimento = QDate(2026, 4, 1);
        e.valor = *Money::parse(valor);
        e.tpCalcJur = 0;
        e.tpCalcMulta = 1;
        e.fatJuros = 0.33;
        e.fatMulta = 2;
        e.obs = "PEDIDO 55";
        return e;
    }
    // The same as a cheque with every cheque field.
    static EntradaTitulo cheque(const QString& titulo, const QString& valor = "100") {
        EntradaTitulo e = boleto(titulo, valor);
        e.tipoCob = "2";
        e.numCheque = "850001";
        e.banco = "1";
        e.agencia = "0123";
        e.conta = "45678-9";
        e.praca = "PORTO ALEGRE";
        e.emitente = "JOSÉ DA SILVA";
        e.cnpjCpf = "12345678909";
        e.sitCh = "1";
        return e;
    }
    static AutorTitulo autor() { return {5, "ANA", QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC)}; }
};

} // namespace velmora::test
