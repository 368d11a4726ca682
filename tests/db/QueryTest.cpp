// The rows a query reads: every column of the current row reads the same whatever
// the order and however often it is read, whether the row is read column by column,
// taken whole or kept in the query's buffer.
#include "db/Query.h"
#include "db/DbError.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

const char* const kColunas[] = {"ID", "NOME", "SIGLA", "VALOR", "PRECO",
                                "DT", "CRU",  "ATIVO", "OBS",   "DADOS"};
constexpr int kN = 10;

struct Linha {
    QVariant v[kN];
};

// Row 2 is NULL in every column but the key, between rows that are not.
std::vector<Linha> linhas() {
    const QString obs = QString::fromUtf8("Observação ") + QString::fromUtf8("ãé").repeated(5000);
    return {
        {{1, QString::fromUtf8("Ação"), QString::fromUtf8("SÃ "), 12.34, 1234.5678,
          QDateTime(QDate(2018, 11, 4), QTime(0, 0), Qt::UTC), QByteArray("\x01\xfe\x7f", 3), true, obs,
          QByteArray("\x00\x01\x02", 3)}},
        {{2, {}, {}, {}, {}, {}, {}, {}, {}, {}}},
        {{3, QString("B"), QString("XYZ"), -0.5, 0.0001,
          QDateTime(QDate(2024, 3, 15), QTime(13, 45, 30), Qt::UTC), QByteArray("a", 1), false,
          QString("curta"), QByteArray(70000, 'z')}},
    };
}

} // namespace

class QueryTest : public testing::Test {
protected:
    void SetUp() override {
        db_ = Database::create(install_.root() + "/q.fdb");
        db_.executeImmediate(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), SIGLA CHAR(3), "
            "VALOR NUMERIC(9,2), PRECO NUMERIC(15,4), DT DATE, "
            "CRU VARCHAR(8) CHARACTER SET OCTETS, ATIVO BOOLEAN, OBS BLOB SUB_TYPE 1, "
            "DADOS BLOB SUB_TYPE 0)");
        Transaction tr(db_);
        Query ins(tr, "INSERT INTO T VALUES (:ID, :NOME, :SIGLA, :VALOR, :PRECO, :DT, :CRU, :ATIVO, :OBS, "
                      ":DADOS)");
        for (const Linha& l : linhas()) {
            for (int c = 0; c < kN; ++c)
                ins.setParam(kColunas[c], l.v[c]);
            ins.exec();
        }
        tr.commit();
    }

    // Every column of the current row, read in the given order.
    static void confere(const Query& q, const Linha& esperada, bool aoContrario) {
        for (int k = 0; k < kN; ++k) {
            const int c = aoContrario ? kN - 1 - k : k;
            SCOPED_TRACE(kColunas[c]);
            const Field f = q.field(c);
            EXPECT_EQ(f.isNull(), esperada.v[c].isNull());
            EXPECT_EQ(f.value(), esperada.v[c]);
        }
    }

    TempInstall install_{0};
    Database db_;
};

TEST_OF(Query, ColumnsReadInAnyOrderAndTwice) {
    const std::vector<Linha> esperadas = linhas();
    Transaction tr(db_);
    Query q(tr, "SELECT * FROM T ORDER BY ID");
    q.open();
    Field antes;
    for (size_t r = 0; r < esperadas.size(); ++r) {
        SCOPED_TRACE(r + 1);
        ASSERT_FALSE(q.eof());
        // One column first, then all backwards, then all forwards.
        EXPECT_EQ(q["NOME"].value(), esperadas[r].v[1]);
        confere(q, esperadas[r], true);
        confere(q, esperadas[r], false);
        EXPECT_EQ(q["VALOR"].asMoney(),
                  esperadas[r].v[3].isNull() ? Money() : Money(esperadas[r].v[3].toDouble()));
        if (r == 0) antes = q["OBS"];
        q.next();
    }
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.field(1).isNull()) << "past the end a column reads empty";
    EXPECT_EQ(antes.asText(), esperadas[0].v[8].toString()) << "a value read stays as read after moving on";
}

TEST_OF(Query, RowsTakenOrBufferedAfterAPartialRead) {
    const std::vector<Linha> esperadas = linhas();
    Transaction tr(db_);
    Query q(tr, "SELECT * FROM T ORDER BY ID");
    q.open();
    EXPECT_EQ(q["PRECO"].value(), esperadas[0].v[4]);
    const std::vector<QVariant> primeira = q.takeRow();
    ASSERT_EQ(primeira.size(), size_t(kN));
    for (int c = 0; c < kN; ++c)
        EXPECT_EQ(primeira[size_t(c)], esperadas[0].v[c]) << kColunas[c];
    EXPECT_TRUE(q["ID"].isNull()) << "a taken row reads empty";
    EXPECT_TRUE(q.takeRow().empty());

    // Moved on, one column read, then every row kept: the buffer starts at the current row.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q["ID"].asInt(), 2);
    EXPECT_EQ(q.fetchAll(), 2);
    EXPECT_EQ(q.recordCount(), 2);
    confere(q, esperadas[1], false);
    q.last();
    confere(q, esperadas[2], true);
    ASSERT_TRUE(q.prior());
    confere(q, esperadas[1], true);
    q.first();
    EXPECT_EQ(q.takeRow()[0], QVariant(2));

    // The grid's way: every row taken whole.
    Query g(tr, "SELECT * FROM T ORDER BY ID");
    g.open();
    EXPECT_EQ(g["DADOS"].asBytes(), esperadas[0].v[9].toByteArray());
    RowsModel m;
    m.setQuery(&g);
    m.fetchAll();
    ASSERT_EQ(m.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < kN; ++c)
            EXPECT_EQ(m.value(r, c), esperadas[size_t(r)].v[c]) << r << " " << kColunas[c];
    m.clear();

    // Buffered as it goes: next() after prior() reads from the buffer, then the cursor.
    Query b(tr, "SELECT * FROM T ORDER BY ID");
    b.open();
    b.fetchAll();
    EXPECT_TRUE(b.next());
    confere(b, esperadas[1], true);
}

// The large texts and bytes of a row are read while its transaction lives: a row
// read before the transaction ended still has them.
TEST_OF(Query, BlobsOfTheCurrentRowOutliveTheTransaction) {
    const std::vector<Linha> esperadas = linhas();
    Transaction tr(db_);
    Query(tr, "INSERT INTO T (ID, OBS, DADOS) VALUES (9, 'nova', x'CAFE')").exec();
    Query q(tr, "SELECT * FROM T WHERE ID IN (1, 9) ORDER BY ID");
    q.open();
    ASSERT_FALSE(q.eof());
    q.next();
    tr.rollback();
    EXPECT_EQ(q["ID"].asInt(), 9);
    EXPECT_EQ(q["OBS"].asText(), "nova");
    EXPECT_EQ(q["DADOS"].asBytes(), QByteArray("\xCA\xFE", 2));
}

TEST_OF(Query, ReturningRowReadsLikeAFetchedOne) {
    Transaction tr(db_);
    Query q(tr, "UPDATE T SET NOME = 'Z' WHERE ID = 1 RETURNING ID, NOME, OBS, DT");
    q.exec();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q["DT"].asText(), "04/11/2018");
    EXPECT_EQ(q["NOME"].asText(), "Z");
    EXPECT_EQ(q["OBS"].asText(), linhas()[0].v[8].toString());
    EXPECT_EQ(q["ID"].asInt(), 1);
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.takeRow()[1], QVariant(QString("Z")));
}

// A fetch that fails (an error in a later row) leaves the row before it as it was read.
TEST_OF(Query, AFailedFetchKeepsTheRowBefore) {
    Transaction tr(db_);
    Query q(tr, "SELECT ID, NOME, 6 / (ID - 3) AS R FROM T ORDER BY ID");
    q.open();
    ASSERT_TRUE(q.next());
    EXPECT_THROW(q.next(), DbError);
    EXPECT_EQ(q["ID"].asInt(), 2);
    EXPECT_TRUE(q["NOME"].isNull());
    EXPECT_EQ(q["R"].asInt(), -6);
}
