/*
 * Prepares the data before a test body runs: the constructor commits the registry rows to the main
 * database and one configuration row to the local one, and gravaPedido() then adds complete orders
 * on demand. Fixtures either inherit from the class or hold it as a member. The codes, prices and
 * names set here reappear as literals in the tests' expected results, so a change here has to be
 * followed there.
 */
#pragma once

// What the order tests share: fresh main and local databases with a small set of
// registry rows an order can name, stored orders, and reads of what another
// connection sees (only what was committed).

#include "support/BancosTeste.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velmora::test {

class PedidosKit : public BancosTeste {
public:
    PedidosKit() {
        // Manufacturer 2 gets no product, so a test that needs one has to add it. Some texts carry
        // accents, and the tests that read them back from work tables expect plain letters.
        for (const char* s : {
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA, FATIPI, SUBSTRIB) "
                 "VALUES (1, 'TECIDOS SUL LTDA', 'TECSUL', 10, 5)",
                 "INSERT INTO TBREPRESENTADAS (CODREP, RAZSOC, FANTASIA) VALUES (2, 'CALCADOS NORTE', "
                 "'CALNOR')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (7, 'JOÃO VENDAS')",
                 "INSERT INTO TBVENDEDOR (CODVEND, NOMEVEND) VALUES (8, 'MARIA')",
                 "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (30, 'CASA ARAÚJO')",
                 "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP) VALUES (4, 'RAPIDO')",
                 "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND) VALUES (3, '30/60')",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                 "VALUES (1, 'CAM-01', 'CAMISA ALGODÃO', 'PC', 50)",
                 "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA) "
                 "VALUES (1, 'CAL-02', 'CALÇA JEANS', 'PÇ', 120)",
             })
            Query(trMain(), s).exec();
        // Tests roll the main transaction back after refused statements; without this commit the
        // registry rows would vanish with the first rollback.
        trMain().commit();
        // The workstation's configuration row, as an installation leaves it.
        Query(trLocal(), "INSERT INTO TBCONFIG (TERMINAL, OPCAOPED) VALUES (3, 'I')").exec();
        trLocal().commit();
    }

    // A stored order of manufacturer 1: two items, the first with two grid rows.
    void gravaPedido(const QString& codPedido) {
        // The header goes first because items and grid rows must name an existing order. SIT is
        // left to the table's default. The number is joined into the SQL unescaped, and a second
        // call needs a different one.
        sqlMain(
            "INSERT INTO TBPEDIDO (CODPEDIDO, DTEMIPED, CODREP, CODCLI, NOMCLI, CODVEND, CODTRANSP, CODCOND, "
            "FRETE, VLFRETE, PERCDESC1, PERCDESC2, TPDESC, TOTPRO, TOTPEDIDO, CODTALAO, IMPENDENT, OBSMEMO, "
            "CONTATO, PEDPROG, OBSPEDINTERNA) VALUES ('" +
            codPedido +
            "', '2024-03-10', 1, 30, 'CASA ARAÚJO', 7, 4, 3, 1, 12.5, 10, 5, 0, 220, 232.5, 'T-9', 'S', "
            "'Entregar às 8h', 'ZÉ', 'N', 'Cliente antigo')");
        sqlMain("INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, "
                "ALTEROUVALOR, "
                "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
                "PERCSUBTRIBUT) VALUES ('" +
                codPedido +
                "', 1, 'CAM-01', 'CAMISA ALGODÃO', 1, 0, 0, 0, 'PC', 2, 50, 50, 50, 0, 50, 100, 10, 0)");
        // This item has ALTEROUVALOR at 1 and the first has 0, so a load that mixes them up shows.
        // Their totals, 100 and 120, give the header's TOTPRO of 220.
        sqlMain("INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, "
                "ALTEROUVALOR, "
                "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
                "PERCSUBTRIBUT) VALUES ('" +
                codPedido +
                "', 2, 'CAL-02', 'CALÇA JEANS', 1, 0, 0, 1, 'PÇ', 1, 120, 120, 120, 0, 120, 120, 0, 0)");
        // The two grid rows, 1.5 and 0.5, add up to the first item's quantity of 2.
        sqlMain("INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('" + codPedido +
                "', 'CAM-01', 'M', 'AZUL', 1.5)");
        sqlMain("INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('" + codPedido +
                "', 'CAM-01', 'G', 'AÇAÍ', 0.5)");
    }
};

} // namespace velmora::test
