#pragma once

// What the order tests share: fresh main and local databases with a small set of
// registry rows an order can name, stored orders, and reads of what another
// connection sees (only what was committed).

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velmora::test {

class PedidosKit {
public:
    PedidosKit() {
        main_ = Database::attach(install_.mainPath());
        local_ = Database::attach(install_.localPath());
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
            Query(trMain_, s).exec();
        trMain_.commit();
        // The workstation's configuration row, as an installation leaves it.
        Query(trLocal_, "INSERT INTO TBCONFIG (TERMINAL, OPCAOPED) VALUES (3, 'I')").exec();
        trLocal_.commit();
    }

    Transaction& trMain() { return trMain_; }
    Transaction& trLocal() { return trLocal_; }
    QString mainPath() const { return install_.mainPath(); }
    QString localPath() const { return install_.localPath(); }

    void sqlMain(const QString& texto) {
        Query(trMain_, texto).exec();
        trMain_.commitRetaining();
    }
    void sqlLocal(const QString& texto) {
        Query(trLocal_, texto).exec();
        trLocal_.commitRetaining();
    }

    // A stored order of manufacturer 1: two items, the first with two grid rows.
    void gravaPedido(const QString& codPedido) {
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
        sqlMain("INSERT INTO TBITEMPED (CODPEDIDO, ITEM, CODPRO, DESCPRO, CODREP, CODGRU, CODMARCA, "
                "ALTEROUVALOR, "
                "UND, QTDPRO, PRUNITARIO, PRALTERADO, PRBRUTO, PERCDESCTO, PRRECALCULADO, TOTAL, PERCIPI, "
                "PERCSUBTRIBUT) VALUES ('" +
                codPedido +
                "', 2, 'CAL-02', 'CALÇA JEANS', 1, 0, 0, 1, 'PÇ', 1, 120, 120, 120, 0, 120, 120, 0, 0)");
        sqlMain("INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('" + codPedido +
                "', 'CAM-01', 'M', 'AZUL', 1.5)");
        sqlMain("INSERT INTO TBGRADEPED (CODPEDIDO, CODPRO, TAMANHO, COR, QTDGRADE) VALUES ('" + codPedido +
                "', 'CAM-01', 'G', 'AÇAÍ', 0.5)");
    }

    // Rows as "COL=value|..." lines, read through a connection of their own.
    static QStringList linhas(const QString& banco, const QString& select) {
        return dumpQuery(banco, select);
    }
    QStringList linhasMain(const QString& select) { return linhas(install_.mainPath(), select); }
    QStringList linhasLocal(const QString& select) { return linhas(install_.localPath(), select); }

private:
    TempInstall install_{TempInstall::Main | TempInstall::Local};
    Database main_;
    Database local_;
    Transaction trMain_{main_};
    Transaction trLocal_{local_};
};

} // namespace velmora::test
