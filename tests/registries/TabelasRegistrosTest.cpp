/*
 * Checks that the main database numbers banks and payment forms itself and refuses to delete rows
 * that others still name. Each test gets a new temporary installation with one open transaction,
 * and nothing is committed.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

class TabelasRegistros : public ::testing::Test {
protected:
    // The order of these members matters: each one is built from the one before, and destruction
    // runs backwards, so the transaction ends before the database and the database before its
    // files.
    TempInstall install_{TempInstall::Main};
    Database db_ = Database::attach(install_.mainPath());
    Transaction tr_{db_};

    // Expects an INSERT with a RETURNING clause. It is opened like a select, because the generated
    // code comes back as the first field of a row.
    int inserido(const QString& sql) {
        Query q(tr_, sql);
        q.open();
        return q.field(0).asInt();
    }
};

} // namespace

TEST_F(TabelasRegistros, BanksAndPaymentFormsTakeTheirCodesFromTheDatabase) {
    EXPECT_EQ(
        inserido("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO) VALUES ('CAIXA', '104') RETURNING CODBANCO"), 1);
    EXPECT_EQ(inserido("INSERT INTO TBBANCO (DESCBANCO, IDEBANCO) VALUES ('ITAU', '341') RETURNING CODBANCO"),
              2);
    // Form 1 ships with the database, so the first form of the office gets 2.
    EXPECT_EQ(dumpTable(tr_, "TBFORMAPGTO", "CODFORMA").size(), 1);
    EXPECT_EQ(inserido("INSERT INTO TBFORMAPGTO (DESCFORMA) VALUES ('PIX') RETURNING CODFORMA"), 2);
}

TEST_F(TabelasRegistros, ReferencedRowsCannotBeDeleted) {
    Query(tr_, "INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) VALUES (3, 'DESPESAS', 1)").exec();
    Query(tr_, "INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
               "VALUES ('0300001', 3, 'ALUGUEL', 1)")
        .exec();
    Query(tr_, "INSERT INTO TBTIPOCOB (CODCOB, DESCCOB, TIPO) VALUES (1, 'BOLETO', 0)").exec();
    Query(tr_, "INSERT INTO TBCLIENTE (CODCLI, NOMECLI) VALUES (1, 'CASA ARAUJO')").exec();
    // This title names client 1 and, through CODPAG, collection type 1, so it holds both rows
    // against deletion. The account inserted above does the same for group 3.
    Query(tr_, "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG) VALUES (1, 'T1', 'A', 1)").exec();
    Query(tr_, "INSERT INTO TBTITULOP (CODFOR, CODTIT, STTIT, CODPAG) VALUES (1, 'T1', 'A', 1)").exec();

    for (const char* sql : {"DELETE FROM TBGRUPOCONTA WHERE CODGRUCONTA=3",
                            "DELETE FROM TBTIPOCOB WHERE CODCOB=1", "DELETE FROM TBCLIENTE WHERE CODCLI=1"}) {
        // The error is caught rather than merely expected, so that a failure of another kind, such
        // as a misspelt column, does not count as a refusal.
        try {
            Query(tr_, sql).exec();
            ADD_FAILURE() << sql << " was not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isReferenceViolation()) << sql << ": " << e.what();
        }
    }
    // A title naming a collection type that does not exist is refused too.
    EXPECT_THROW(
        Query(tr_, "INSERT INTO TBTITULOR (CODCLI, CODTIT, STTIT, CODPAG) VALUES (1, 'T2', 'A', 9)").exec(),
        DbError);
}
