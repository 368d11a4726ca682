/*
 * Exercises the database layer against real Firebird: units of work, parameters, typed reads,
 * errors and the opening of connections. The DatabasePorAcesso tests run once per backend, each on
 * a new database that the fixture creates. They usually create their tables with executeImmediate,
 * then run Query objects bound to a Transaction, with a second attachment where visibility or
 * races matter. The DatabaseOpen tests make their own connections, since attaching, failing to
 * attach and closing are what they check.
 */
#include "DbFixture.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"

#include <QFile>
#include <QSet>
#include <ctime>
#include <thread>

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds a new Query on each call, so the statement runs again and sees what was committed in
// between. The SQL must return a row, as a COUNT does, because the first one is read without an
// eof check.
int count(Transaction& tr, const QString& sql) {
    Query q(tr, sql);
    q.open();
    return q.field(0).asInt();
}

} // namespace

TEST_P(DatabasePorAcesso, CommitAndRollbackAreSeenByAnotherConnection) {
    db_.executeImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))");
    Database other = second();
    Transaction a(db_);
    Query ins(a, "INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
    ins.setParam("ID", 1);
    ins.setParam("NOME", "um");
    ins.exec();
    EXPECT_EQ(ins.rowsAffected(), 1);

    Transaction b(other);
    EXPECT_EQ(count(b, "SELECT COUNT(*) FROM T"), 0) << "uncommitted row must not be seen";
    a.commit();
    EXPECT_EQ(count(b, "SELECT COUNT(*) FROM T"), 1) << "read committed sees the commit at once";

    // The same Query goes on after the commit, with no call to start a new unit. Only ID is set
    // again; NOME keeps "um".
    ins.setParam("ID", 2);
    ins.exec();
    a.rollback();
    EXPECT_FALSE(a.active());
    EXPECT_EQ(count(b, "SELECT COUNT(*) FROM T"), 1);
}

TEST_P(DatabasePorAcesso, RetainingFormsEndTheUnitAndKeepTheTransaction) {
    db_.executeImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
    Database other = second();
    Transaction a(db_);
    Transaction b(other);
    Query ins(a, "INSERT INTO T (ID) VALUES (:ID)");

    ins.setParam("ID", 1);
    ins.exec();
    // Unlike commit(), this publishes row 1 to the other connection while the transaction stays
    // active.
    a.commitRetaining();
    EXPECT_TRUE(a.active());
    EXPECT_EQ(count(b, "SELECT COUNT(*) FROM T"), 1);

    ins.setParam("ID", 2);
    ins.exec();
    a.rollbackRetaining();
    EXPECT_TRUE(a.active());
    EXPECT_EQ(count(a, "SELECT COUNT(*) FROM T"), 1) << "rolled-back row gone, transaction still usable";

    ins.setParam("ID", 3);
    ins.exec();
    // Ends the transaction for good and undoes row 3 only, as row 1 was already committed and row
    // 2 already undone.
    a.rollback();
    EXPECT_EQ(count(b, "SELECT COUNT(*) FROM T"), 1) << "the retained commit survives a later rollback";
}

TEST_P(DatabasePorAcesso, RacingCountersNeverShareANumber) {
    db_.executeImmediate("CREATE TABLE CONTADOR (ULTIMO INTEGER)");
    {
        Transaction tr(db_);
        Query(tr, "INSERT INTO CONTADOR (ULTIMO) VALUES (0)").exec();
        // The workers attach separately, so the starting row has to be committed before they
        // begin.
        tr.commit();
    }
    constexpr int perThread = 60;
    auto worker = [&](QList<int>* taken, int* conflicts) {
        Database db = second();
        Transaction tr(db);
        // Adding and reading back happen in one statement, which leaves no gap for the other
        // thread to read the same value. The prepared Query is reused across commits and
        // rollbacks.
        Query q(tr, "UPDATE CONTADOR SET ULTIMO = ULTIMO + 1 RETURNING ULTIMO");
        while (taken->size() < perThread) {
            try {
                q.exec();
                const int n = q.field(0).asInt();
                tr.commit();
                // Recorded only once committed. A number taken in a unit that then failed was
                // never handed out.
                taken->append(n);
            } catch (const DbError& e) {
                // The loser of a race is told so and tries again.
                ASSERT_TRUE(e.isUpdateConflict()) << e.message().toStdString();
                // The failed unit has to end before the next try; the loop then repeats until this
                // thread holds its 60 numbers.
                tr.rollback();
                ++*conflicts;
            }
        }
    };
    QList<int> t1, t2;
    int c1 = 0, c2 = 0;
    std::thread a(worker, &t1, &c1), b(worker, &t2, &c2);
    a.join();
    b.join();
    QSet<int> all(t1.begin(), t1.end());
    for (int n : t2)
        all.insert(n);
    EXPECT_EQ(all.size(), 2 * perThread) << "a number was handed out twice";
    // Starting from 0, 120 distinct numbers with a maximum of 120 must be 1 to 120, so the
    // conflicts left no gaps either.
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), 2 * perThread);
}

TEST_P(DatabasePorAcesso, MoneyRoundTripsThroughNumeric15_4) {
    db_.executeImmediate("CREATE TABLE V (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(15,4), "
                         "PRECO NUMERIC(9,2))");
    // Covers the smallest raw steps on both sides of zero, a raw value of 15 digits, which is as
    // many as VALOR declares, and zero itself.
    const std::vector<Money> values = {
        Money::fromRaw(1),
        Money::fromRaw(-1),
        Money::fromRaw(123456789012345),
        Money::fromRaw(-79999),
        Money(0.1) + Money(0.2),
        Money(1234.5678),
        Money(),
    };
    Transaction tr(db_);
    Query ins(tr, "INSERT INTO V (ID, VALOR) VALUES (:ID, :VALOR)");
    for (size_t i = 0; i < values.size(); ++i) {
        // The index serves as the key, so ORDER BY ID below returns the rows in the order of the
        // vector.
        ins.setParam("ID", int(i));
        ins.setParam("VALOR", values[i]);
        ins.exec();
    }
    Query sel(tr, "SELECT VALOR FROM V ORDER BY ID");
    sel.open();
    for (const Money& expected : values) {
        // Fatal on purpose: if a row is missing, the remaining comparisons would read past the
        // end.
        ASSERT_FALSE(sel.eof());
        EXPECT_EQ(sel.field("VALOR").asMoney(), expected) << expected.toString().toStdString();
        sel.next();
    }
    EXPECT_TRUE(sel.eof());

    // A scaled-integer column (NUMERIC(9,2) in dialect 1) reads as its value too.
    Query up(tr, "UPDATE V SET PRECO = :P WHERE ID = 0");
    up.setParam("P", Money(19.99));
    up.exec();
    // PRECO was left out of the inserts, so row 0 has a value here only through the update above.
    Query p(tr, "SELECT PRECO FROM V WHERE ID = 0");
    p.open();
    EXPECT_EQ(p.field(0).asMoney(), Money(19.99));
}

TEST_P(DatabasePorAcesso, AccentedTextRoundTripsThroughParameters) {
    db_.executeImmediate("CREATE TABLE C (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60), SIGLA CHAR(3), "
                         "OBS BLOB SUB_TYPE 1)");
    const QString nome = QString::fromUtf8("João Araújo Ação ÇÃ € ñ");
    // 80,000 accented characters plus the prefix exceed the 65,535 bytes that one Firebird blob
    // segment can hold, so the text cannot travel in a single segment.
    const QString obs = QString::fromUtf8("Observação longa: ") + QString("ãéíõú").repeated(20000);
    Transaction tr(db_);
    Query ins(tr, "INSERT INTO C (ID, NOME, SIGLA, OBS) VALUES (:ID, :NOME, :SIGLA, :OBS)");
    ins.setParam("ID", 1);
    ins.setParam("NOME", nome);
    ins.setParam("SIGLA", QString::fromUtf8("SÃ"));
    ins.setParam("OBS", obs);
    ins.exec();
    tr.commitRetaining();

    // The accented name is used both as stored data and as search value, so the two directions of
    // the conversion have to agree.
    Query sel(tr, "SELECT NOME, SIGLA, OBS, CHAR_LENGTH(NOME) AS N FROM C WHERE NOME = :NOME");
    sel.setParam("NOME", nome);
    sel.open();
    ASSERT_FALSE(sel.eof()) << "search by an accented parameter must find the row";
    EXPECT_EQ(sel.field("NOME").asText(), nome);
    // The width counts characters, not bytes: "SÃ" already takes three bytes in UTF-8, yet one
    // space must still be added to reach CHAR(3).
    EXPECT_EQ(sel.field("SIGLA").asText(), QString::fromUtf8("SÃ ")) << "CHAR keeps its declared width";
    EXPECT_EQ(sel.field("OBS").asText(), obs);
    // The server counts characters and QString counts UTF-16 units. The two agree because no
    // character in the name needs a surrogate pair.
    EXPECT_EQ(sel.field("N").asInt(), nome.size());
}

TEST_P(DatabasePorAcesso, TypedGettersAndNulls) {
    db_.executeImmediate("CREATE TABLE G (I INTEGER, D DOUBLE PRECISION, N NUMERIC(15,0), DT DATE, "
                         "S VARCHAR(10), B BLOB SUB_TYPE 1, F NUMERIC(15,4))");
    Transaction tr(db_);
    // No column list is given, so the parameters have to follow the order of the columns in the
    // table.
    Query ins(tr, "INSERT INTO G VALUES (:I, :D, :N, :DT, :S, :B, :F)");
    const QDateTime when(QDate(2024, 3, 15), QTime(13, 45, 30, 250));
    ins.setParam("I", 42);
    ins.setParam("D", 2.5);
    // Larger than 32 bits can hold, so a getter that went through int would not return it intact.
    ins.setParam("N", qint64(5000000000));
    ins.setParam("DT", when);
    ins.setParam("S", "abc");
    ins.setParam("B", "texto");
    ins.setParam("F", Money(7.25));
    ins.exec();
    // Runs the same insert again with every parameter null, which gives the second row read below.
    for (const char* col : {"I", "D", "N", "DT", "S", "B", "F"})
        ins.setNull(col);
    ins.exec();

    // NULLS LAST fixes the order: the row with 42 comes first and the all-null row second.
    Query q(tr, "SELECT * FROM G ORDER BY I NULLS LAST");
    q.open();
    EXPECT_EQ(q["I"].asInt(), 42);
    EXPECT_DOUBLE_EQ(q["D"].asDouble(), 2.5);
    EXPECT_EQ(q["N"].asInt64(), 5000000000LL);
    EXPECT_EQ(q["DT"].asDateTime(), when) << "a dialect-1 DATE keeps its time";
    EXPECT_EQ(q["DT"].asDate(), QDate(2024, 3, 15));
    EXPECT_EQ(q["S"].asText(), "abc");
    EXPECT_EQ(q["B"].asText(), "texto");
    EXPECT_EQ(q["F"].asMoney(), Money(7.25));
    ASSERT_TRUE(q.next());
    for (const char* col : {"I", "D", "N", "DT", "S", "B", "F"})
        EXPECT_TRUE(q[col].isNull()) << col;
    // On NULL the getters return an empty value of their type instead of throwing: 0, an empty
    // text, a zero Money, an invalid date. Only isNull() tells these from stored zeros and blanks.
    EXPECT_EQ(q["I"].asInt(), 0);
    EXPECT_EQ(q["S"].asText(), "");
    EXPECT_EQ(q["F"].asMoney(), Money());
    EXPECT_FALSE(q["DT"].asDate().isValid());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());
    // A column name the result lacks is an error, unlike a NULL value, so a misspelt name does not
    // pass for an empty field.
    EXPECT_THROW(q.field("NAOEXISTE"), DbError);
}

namespace {

// The process's local zone for a scope.
class ZonaLocal {
public:
    // Both members take the old state in the initialiser list, before the body overwrites TZ. The
    // C library may keep the former zone until tzset() reads the variable again.
    explicit ZonaLocal(const char* zona) : tinha_(qEnvironmentVariableIsSet("TZ")), antes_(qgetenv("TZ")) {
        qputenv("TZ", zona);
        ::tzset();
    }
    // Puts the former zone back even when a fatal assertion leaves the test early. TZ is removed
    // if it was not set before, because an empty value is not the same as none.
    ~ZonaLocal() {
        if (tinha_)
            qputenv("TZ", antes_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    // qgetenv() returns an empty array both for an unset and for an empty variable, so this flag
    // is needed to tell them apart.
    bool tinha_;
    QByteArray antes_;
};

} // namespace

// Summer time in Brazil began at midnight on these days: that local midnight never
// happened. The stored dates are plain calendar days and read back as such.
TEST_P(DatabasePorAcesso, StoredDatesAreWallClockValuesInAnyZone) {
    ZonaLocal zona("America/Sao_Paulo");
    // With the zone in effect, Qt cannot show 00:00 for this day because the clocks skipped it.
    // Seeing 00:00 means that the zone data was not applied.
    ASSERT_NE(QDateTime(QDate(2018, 11, 4), QTime(0, 0)).toString("dd/MM/yyyy hh:mm"), "04/11/2018 00:00")
        << "the zone did not take effect: the test proves nothing";

    db_.executeImmediate("CREATE TABLE T (N INTEGER, DT DATE)");
    Transaction tr(db_);
    Query ins(tr, "INSERT INTO T VALUES (:N, :DT)");
    // valor is what gets bound; dia and hora are what must come back. Case 3 binds 00:30 marked as
    // UTC, a time that the local clock skipped that day, and expects the same clock reading
    // without any shift. Case 4 is an ordinary day for comparison.
    const struct {
        int n;
        QVariant valor;
        QDate dia;
        QTime hora;
    } casos[] = {
        {1, QDate(2018, 11, 4), QDate(2018, 11, 4), QTime(0, 0)},
        {2, QDate(2016, 10, 16), QDate(2016, 10, 16), QTime(0, 0)},
        {3, QDateTime(QDate(2017, 10, 15), QTime(0, 30), Qt::UTC), QDate(2017, 10, 15), QTime(0, 30)},
        {4, QDate(2024, 3, 15), QDate(2024, 3, 15), QTime(0, 0)},
    };
    for (const auto& c : casos) {
        ins.setParam("N", c.n);
        ins.setParam("DT", c.valor);
        ins.exec();
    }
    // Written by the engine itself, as the exchange scripts write them.
    Query(tr, "INSERT INTO T VALUES (5, '04-NOV-2018')").exec();

    Query q(tr, "SELECT N, DT FROM T ORDER BY N");
    q.open();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q["DT"].asDate(), c.dia);
        EXPECT_EQ(q["DT"].asDateTime().date(), c.dia);
        EXPECT_EQ(q["DT"].asDateTime().time(), c.hora);
        const QString texto = c.dia.toString("dd/MM/yyyy");
        // The text leaves the time out at midnight: case 1 reads "04/11/2018", case 3 "15/10/2017
        // 00:30:00".
        EXPECT_EQ(q["DT"].asText(), c.hora == QTime(0, 0) ? texto : texto + c.hora.toString(" hh:mm:ss"));
        q.next();
    }
    // The loop moved on four times, so the query now stands on row 5, whose date the engine parsed
    // from text.
    EXPECT_EQ(q["DT"].asText(), "04/11/2018");

    // A grid shows the same text.
    Query grade(tr, "SELECT DT FROM T WHERE N IN (1, 2, 5) ORDER BY N");
    grade.open();
    RowsModel m;
    m.setQuery(&grade);
    m.fetchAll();
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.index(0, 0).data().toString(), "04/11/2018");
    EXPECT_EQ(m.index(1, 0).data().toString(), "16/10/2016");
    EXPECT_EQ(m.index(2, 0).data().toString(), "04/11/2018");
    m.clear();
}

TEST_P(DatabasePorAcesso, ProceduresAndBlocks) {
    // SOMA has no SUSPEND and hands back one set of outputs, so it is run with exec() and R is
    // read straight after. LISTA suspends once per number and is selected from like a table.
    db_.executeImmediate("CREATE PROCEDURE SOMA (A INTEGER, B INTEGER) RETURNS (R INTEGER) AS "
                         "BEGIN R = A + B; END");
    db_.executeImmediate("CREATE PROCEDURE LISTA (N INTEGER) RETURNS (I INTEGER) AS "
                         "BEGIN I = 1; WHILE (I <= N) DO BEGIN SUSPEND; I = I + 1; END END");
    Transaction tr(db_);
    Query exec(tr, "EXECUTE PROCEDURE SOMA(:A, :B)");
    exec.setParam("A", 40);
    exec.setParam("B", 2);
    exec.exec();
    EXPECT_EQ(exec.field("R").asInt(), 42);

    Query sel(tr, "SELECT I FROM LISTA(:N)");
    sel.setParam("N", 5);
    sel.open();
    // Reads all five rows into the query's buffer, which is what lets last() and prior() move
    // freely afterwards.
    EXPECT_EQ(sel.fetchAll(), 5);
    sel.last();
    EXPECT_EQ(sel.field(0).asInt(), 5);
    EXPECT_TRUE(sel.prior());
    EXPECT_EQ(sel.field(0).asInt(), 4);

    // Inside a block ":X" names a local variable and must be left to the server.
    Query block(tr, "EXECUTE BLOCK RETURNS (Y INTEGER) AS DECLARE X INTEGER = 21; "
                    "BEGIN Y = :X * 2; SUSPEND; END");
    // Had X been taken for a parameter, this would throw for want of a value, as a named parameter
    // that was never set does.
    block.open();
    EXPECT_EQ(block.field("Y").asInt(), 42);
}

TEST_P(DatabasePorAcesso, NamedParametersAndTheirErrors) {
    db_.executeImmediate("CREATE TABLE P (A INTEGER, B VARCHAR(20))");
    Transaction tr(db_);
    Query ins(tr, "INSERT INTO P (A, B) VALUES (:X, 'hora 10:30 :NAO')");
    // The colons in 10:30 and :NAO stand inside a quoted literal, so X is the only name found.
    EXPECT_EQ(ins.paramNames(), QStringList{"X"});
    ins.setParam("x", 7); // names are not case-sensitive
    ins.exec();

    Query same(tr, "SELECT COUNT(*) FROM P WHERE A = :X AND A + 0 = :X");
    same.setParam("X", 7);
    same.open();
    EXPECT_EQ(same.field(0).asInt(), 1) << "a repeated name binds every occurrence";

    Query missing(tr, "SELECT * FROM P WHERE A = :FALTA");
    // A parameter that was never set is an error at open(), not a silent NULL.
    EXPECT_THROW(missing.open(), DbError);

    // A value can never change what the statement does.
    Query hostile(tr, "SELECT COUNT(*) FROM P WHERE B = :B");
    hostile.setParam("B", "x' OR '1'='1");
    hostile.open();
    // The quotes arrive as part of the value and match no row. Pasted into the text, they would
    // have made the condition true and counted the one row in P.
    EXPECT_EQ(hostile.field(0).asInt(), 0);

    Query tooLong(tr, "INSERT INTO P (A, B) VALUES (1, :B)");
    // One character more than VARCHAR(20) takes: the insert must fail instead of cutting the text
    // short.
    tooLong.setParam("B", QString(21, 'x'));
    EXPECT_THROW(tooLong.exec(), DbError);
}

TEST_P(DatabasePorAcesso, ParametersByPositionAndValuesKeptAcrossTexts) {
    db_.executeImmediate("CREATE TABLE P (A INTEGER, B VARCHAR(20), C NUMERIC(15,4))");
    Transaction tr(db_);
    // Positions follow the distinct names in order; a repeated name is one position.
    Query ins(tr, "INSERT INTO P (A, B, C) VALUES (:A, :B, :C)");
    Query upd(tr, "UPDATE P SET B = :B WHERE A = :A OR A = :A + 100");
    // B comes first because the SET clause names it first; the two uses of A share position 1.
    EXPECT_EQ(upd.paramNames(), QStringList({"B", "A"}));
    for (int i = 1; i <= 3; ++i) {
        ins.setParamAt(0, i);
        ins.setParamAt(1, QString("linha %1").arg(i));
        ins.setParamAt(2, Money::fromRaw(i * 12345));
        ins.exec();
        EXPECT_EQ(ins.rowsAffected(), 1);
    }
    // A position not set again keeps its value.
    ins.setParamAt(1, QVariant());
    // The empty QVariant makes B null, while C still holds 3 × 12345 = 37035 from the last pass.
    // That gives the row "4||37035".
    ins.setParamAt(0, 4);
    ins.exec();
    // Three names give positions 0 to 2, so 3 and -1 are both refused instead of being ignored.
    EXPECT_THROW(ins.setParamAt(3, 1), DbError);
    EXPECT_THROW(ins.setParamAt(-1, 1), DbError);
    upd.setParamAt(0, "novo");
    // With A = 2 the condition matches 2 and 102; only row 2 exists, so a single line changes to
    // "novo".
    upd.setParamAt(1, 2);
    upd.exec();
    Query ver(tr, "SELECT A, B, C FROM P ORDER BY A");
    QStringList linhas;
    for (ver.open(); !ver.eof(); ver.next())
        linhas << QString("%1|%2|%3")
                      .arg(ver.field(0).asInt())
                      .arg(ver.field(1).asText())
                      .arg(ver.field(2).asMoney().raw());
    EXPECT_EQ(linhas, QStringList({"1|linha 1|12345", "2|novo|24690", "3|linha 3|37035", "4||37035"}));

    // A value given before the text names it is kept for it; one the new text does
    // not name is dropped.
    Query q(tr);
    // Set while the query has no text at all, and in lower case, yet it must reach :A once the
    // text arrives.
    q.setParam("a", 3);
    q.setSql("SELECT COUNT(*) FROM P WHERE A = :A");
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 1);
    q.setSql("SELECT COUNT(*) FROM P WHERE A = :A AND B = :B");
    q.setParam("B", "linha 3");
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 1) << "A=3 kept from the previous text";
    // This text names neither A nor B, and their values do not pass to C by position.
    q.setSql("SELECT COUNT(*) FROM P WHERE B = :C");
    EXPECT_THROW(q.open(), DbError) << "C was never given";

    // The count of changed rows is that of the last execution, also when asked after
    // the statement ran again without being asked.
    Query del(tr, "DELETE FROM P WHERE A <= :A");
    del.setParam("A", 1);
    del.exec();
    del.setParam("A", 3);
    del.exec();
    // The first run removes row 1 and the second rows 2 and 3. The answer is 2, not the total of
    // 3, and asking again does not change it.
    EXPECT_EQ(del.rowsAffected(), 2);
    EXPECT_EQ(del.rowsAffected(), 2);
    del.setSql("SELECT COUNT(*) FROM P");
    EXPECT_EQ(del.rowsAffected(), 2) << "still readable after the text changes";
    del.open();
    // Only running the new statement replaces the count; a SELECT changes no rows.
    EXPECT_EQ(del.rowsAffected(), 0);
}

TEST_P(DatabasePorAcesso, ConstraintErrorsCarryFirebirdsCodes) {
    db_.executeImmediate("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY)");
    Transaction tr(db_);
    Query ins(tr, "INSERT INTO K (ID) VALUES (1)");
    ins.exec();
    try {
        // Run a second time unchanged, the statement inserts the same key. The error is caught by
        // hand because its code and message are checked, not just its type.
        ins.exec();
        FAIL() << "a duplicate key must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isKeyViolation());
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.message().contains("PRIMARY or UNIQUE KEY")) << e.message().toStdString();
    }
    Query bad(tr, "SELECT * FROM TABELA_QUE_NAO_EXISTE");
    // The unknown table is reported by open(); building the Query with that text must not throw.
    EXPECT_THROW(bad.open(), DbError);
}

// Runs every TEST_P above once per backend, with backendName supplying the suffix of the test
// name. The Server runs fail in SetUp if the test server is not up.
INSTANTIATE_TEST_SUITE_P(Firebird, DatabasePorAcesso, testing::Values(Backend::Embedded, Backend::Server),
                         backendName);

// ---- opening what is not a database

TEST(DatabaseOpen, FailsCleanlyAndCreatesNothing) {
    // Made without any database, since this test needs only a temporary directory.
    TempInstall install(0);
    const QString missing = install.root() + "/nao_existe.fdb";
    EXPECT_THROW(Database::attach(missing), DbError);
    EXPECT_FALSE(QFile::exists(missing)) << "attach must not create a file";

    const QString notDb = install.root() + "/texto.fdb";
    {
        // The inner scope closes the file, so its whole content is on disk before attach looks at
        // it.
        QFile f(notDb);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("isto nao e um banco de dados\n").repeated(500));
    }
    // Taken before the attempt, so that the comparison below would reveal even a partial write by
    // attach.
    const QByteArray before = [&] {
        QFile f(notDb);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    try {
        Database::attach(notDb);
        FAIL() << "a text file is not a database";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    QFile f(notDb);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file must be left as it was";

    // The path is taken by the text file, so create has to refuse it.
    EXPECT_THROW(Database::create(notDb), DbError) << "create never overwrites";
}

TEST(DatabaseOpen, WrongHostAndWrongPasswordFail) {
    auto server = TestServer::find();
    ASSERT_TRUE(server) << "the Firebird test server is not running";
    // Nothing listens on this port of the loopback address.
    EXPECT_THROW(Database::attach("127.0.0.1/1:/tmp/x.fdb"), DbError);
    const QString name = server->databaseName("senha.fdb");
    try {
        // The right server with a wrong password, so the failure comes from the login and not from
        // the connection, as the message check confirms.
        Database::create(name, "senha-errada");
        FAIL() << "the server must refuse a wrong password";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("password")) << e.message().toStdString();
    }
}

TEST(DatabaseOpen, ReplacingAConnectionClosesTheOldOne) {
    TempInstall install(TempInstall::Main | TempInstall::Local);
    Database db = Database::attach(install.mainPath());
    // Counts the user connections to a database other than the one asking. Firebird keeps its
    // monitoring data fixed for the length of a transaction, so each call needs a new one to
    // notice a connection that has since closed.
    auto anexos = [&](Database& em) {
        Transaction tr(em);
        Query q(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                    "AND MON$SYSTEM_FLAG = 0");
        q.open();
        return q.field(0).asInt();
    };
    Database observador = Database::attach(install.mainPath());
    // The observer leaves itself out, so the 1 is the connection held by db.
    EXPECT_EQ(anexos(observador), 1);
    // Assigning over db must close its old connection at once. The new one goes to the local
    // database, so it does not show in the observer's count.
    db = Database::attach(install.localPath());
    EXPECT_EQ(anexos(observador), 0) << "the main database's first connection was closed";
    EXPECT_TRUE(db.connected());
    Database movido = std::move(db);
    EXPECT_FALSE(db.connected());
    EXPECT_TRUE(movido.connected());
    // After the move, db holds no connection, and using it must throw a DbError like any other
    // database failure.
    EXPECT_THROW(db.executeImmediate("SELECT 1 FROM RDB$DATABASE"), DbError);
}
