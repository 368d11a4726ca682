/*
 * Checks how database files are built from numbered scripts and kept at a version: the tables and
 * columns each kind ends up with, the constraints the scripts set, and what the version reads when
 * a script fails or the table is odd. Most tests build or attach a temporary file, act through
 * SchemaRunner and then read the server's own catalogue tables to see the result. The last one
 * compares files started from a ready copy with files built from the scripts, which must come out
 * the same.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Reads the column names from the server's catalogue. The names there are padded with blanks,
// hence TRIM, and ordinary names are stored in capitals, so table must be given in capitals. An
// unknown table gives an empty set, which temTabela takes as "not there".
QSet<QString> columns(Database& db, const QString& table) {
    Transaction tr(db);
    Query q(tr, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T");
    q.setParam("T", table);
    QSet<QString> out;
    for (q.open(); !q.eof(); q.next())
        out.insert(q.field(0).asText());
    return out;
}

struct KindCase {
    SchemaKind kind;
    // A pointer to the TempInstall method that returns this kind's file, so one loop can serve all
    // the cases.
    QString (TempInstall::*path)() const;
    QStringList tables;
};

} // namespace

TEST(SchemaRunner, EachKindIsBuiltAndVersioned) {
    TempInstall install;
    const std::vector<KindCase> cases = {
        {SchemaKind::Main,
         &TempInstall::mainPath,
         {"TBINFBANCO", "TBCONFIG", "TBUSUARIO", "TBOPUSU", "TBOPUSUVQX", "TBLOGUSUARIO",
          "TBSCRIPTSMANIPULACAO"}},
        {SchemaKind::Local, &TempInstall::localPath, {"TBINFBANCO", "TBCONFIG", "TBHISTORICOSQL"}},
        {SchemaKind::Field,
         &TempInstall::fieldPath,
         {"TBINFBANCO", "TBCONFIG", "TBUSUARIO", "TBOPUSU", "TBLOGUSUARIO", "TBSCRIPTSMANIPULACAO"}},
    };
    for (const KindCase& c : cases) {
        // Calls the method that c.path points to on install; the parentheses are needed because .*
        // binds more loosely than a call.
        Database db = Database::attach((install.*c.path)());
        EXPECT_GT(SchemaRunner::latestVersion(c.kind), 0);
        EXPECT_EQ(SchemaRunner::currentVersion(db), SchemaRunner::latestVersion(c.kind));
        for (const QString& t : c.tables)
            EXPECT_FALSE(columns(db, t).isEmpty()) << t.toStdString();
        // Running again finds nothing to do.
        EXPECT_EQ(SchemaRunner::apply(db, c.kind), SchemaRunner::latestVersion(c.kind));
        Transaction tr(db);
        // The aggregates always return one row, even over an empty table, so a missing version row
        // shows up as a count of 0.
        Query q(tr, "SELECT COUNT(*), MAX(DTULTATZ) FROM TBINFBANCO");
        q.open();
        EXPECT_EQ(q.field(0).asInt(), 1) << "one version row";
        EXPECT_TRUE(q.field(1).asDate().isValid());
    }
}

TEST(SchemaRunner, ConfigurationRowsHaveTheirDocumentedColumns) {
    TempInstall install;
    Database main = Database::attach(install.mainPath());
    Database local = Database::attach(install.localPath());
    Database field = Database::attach(install.fieldPath());
    const auto m = columns(main, "TBCONFIG");
    // An exact count: a script that adds or drops a column of the main TBCONFIG has to change this
    // number too.
    EXPECT_EQ(m.size(), 246);
    for (const char* c : {"RAZAOSOCEMP", "CODPEDIDO", "CODRECIBO", "COR1", "COR100", "TAM100", "PRVIEWPED"})
        EXPECT_TRUE(m.contains(c)) << c;
    const auto l = columns(local, "TBCONFIG");
    for (const char* c :
         {"TERMINAL", "SENHAEMAILACBR", "PRIORIDADEACBR", "CODVEND", "SENHA_FTP", "TPTRANSF_FTP"})
        EXPECT_TRUE(l.contains(c)) << c;
    const auto f = columns(field, "TBCONFIG");
    for (const char* c : {"RAZAOSOCEMP", "TITULOEMAIL", "EMAILENVIAPED", "QTDMULTIPLA", "TPCOMVEND"})
        EXPECT_TRUE(f.contains(c)) << c;
    // The field database has a TBCONFIG of its own and not a copy of the main one, which does have
    // COR1.
    EXPECT_FALSE(f.contains("COR1"));
}

TEST(SchemaRunner, UsersAndPermissionsAreKeyed) {
    TempInstall install(TempInstall::Main);
    Database db = Database::attach(install.mainPath());
    Transaction tr(db);
    // The statement is prepared once and run again with new parameters. A refused run undoes just
    // its own work, so user 1 remains for the steps below.
    Query ins(tr, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (:C, :N)");
    ins.setParam("C", 1);
    ins.setParam("N", "ADMIN");
    ins.exec();
    ins.setParam("C", 2);
    ins.setParam("N", " admin ");
    EXPECT_THROW(ins.exec(), DbError) << "a user name is unique whatever its case and blanks";

    Query op(tr, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA) VALUES (1, :OP, 'S')");
    // Parameters keep their values between runs, so the second exec sends the same user and option
    // and meets the key.
    op.setParam("OP", "01.01");
    op.exec();
    EXPECT_THROW(op.exec(), DbError) << "one row per user and option";
    Query orphan(tr, "INSERT INTO TBOPUSUVQX (CODUSU, CODOP, HABILITA) VALUES (99, '01', 'S')");
    EXPECT_THROW(orphan.exec(), DbError) << "a permission needs its user";

    // User 1 still has the permission 01.01 inserted above; the delete must take it along rather
    // than be refused.
    Query(tr, "DELETE FROM TBUSUARIO WHERE CODUSU = 1").exec();
    Query left(tr, "SELECT COUNT(*) FROM TBOPUSU");
    left.open();
    EXPECT_EQ(left.field(0).asInt(), 0) << "a user's permissions go with the user";
}

TEST(SchemaRunner, SqlHistoryIsNumberedByTheDatabase) {
    TempInstall install(TempInstall::Local);
    Database db = Database::attach(install.localPath());
    Transaction tr(db);
    // ORDEM is left out of the insert, so its value has to come from the database.
    Query ins(tr, "INSERT INTO TBHISTORICOSQL (SCRIPTSQL, DATAHORA) VALUES (:S, 'NOW')");
    for (const char* s : {"SELECT 1", "SELECT 2"}) {
        ins.setParam("S", s);
        ins.exec();
    }
    Query q(tr, "SELECT ORDEM FROM TBHISTORICOSQL ORDER BY ORDEM");
    q.open();
    EXPECT_EQ(q.fetchAll(), 2);
    // fetchAll has read on to the end, so the cursor is taken back before the rows are compared.
    q.first();
    const int a = q.field(0).asInt();
    q.next();
    // Compared with the first number and not with a fixed one, so the numbering may start anywhere
    // as long as it goes up by one.
    EXPECT_EQ(q.field(0).asInt(), a + 1);
}

TEST(SchemaRunner, AFailingScriptLeavesTheVersionAtTheLastOneCompleted) {
    TempInstall install(TempInstall::Main);
    Database db = Database::attach(install.mainPath());
    {
        Transaction tr(db);
        // Makes a complete database claim that no script has run, so apply starts again at the
        // first script and meets tables that exist. It is committed so that apply can see it.
        Query(tr, "UPDATE TBINFBANCO SET VERSAODB = 0").exec();
        tr.commit();
    }
    try {
        SchemaRunner::apply(db, SchemaKind::Main);
        FAIL() << "re-creating existing tables must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("0001-"))
            << "the error names the script: " << e.message().toStdString();
    }
    // The first script failed, so no version was completed and the number stays where it was.
    EXPECT_EQ(SchemaRunner::currentVersion(db), 0);
}

// The version every start reads: straight from its table; only a database without
// the table is at version 0. A table that is there but cannot be read is an error,
// never "version 0", which would run every script again over the existing tables.
TEST(SchemaRunner, TheVersionIsZeroOnlyWithoutItsTable) {
    struct Caso {
        const char* nome;
        std::vector<const char*> comandos;
        int versao; // -1: the read fails
    };
    const std::vector<Caso> casos = {
        {"empty database", {}, 0},
        {"table without a row", {"CREATE TABLE TBINFBANCO (VERSAODB INTEGER)"}, 0},
        {"version row",
         {"CREATE TABLE TBINFBANCO (VERSAODB INTEGER)", "INSERT INTO TBINFBANCO (VERSAODB) VALUES (9)"},
         9},
        {"table without the version column", {"CREATE TABLE TBINFBANCO (OUTRA INTEGER)"}, -1},
    };
    TempInstall install(0);
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own file (versao1, versao2 and so on), so no table from one case is
        // there for the next.
        Database db = Database::create(install.root() + QStringLiteral("/versao%1.fdb").arg(++n));
        for (const char* comando : c.comandos)
            db.executeImmediate(QString::fromLatin1(comando));
        if (c.versao < 0) {
            EXPECT_THROW(SchemaRunner::currentVersion(db), DbError);
        } else {
            EXPECT_EQ(SchemaRunner::currentVersion(db), c.versao);
        }
        // The attachment still works after the read, failed or not.
        Transaction tr(db);
        Query q(tr, "SELECT COUNT(*) FROM RDB$DATABASE");
        q.open();
        EXPECT_EQ(q.field(0).asInt(), 1);
    }
}

TEST(SchemaRunner, ScriptsAreNumberedWithoutGaps) {
    for (SchemaKind k : {SchemaKind::Main, SchemaKind::Local, SchemaKind::Field}) {
        const auto scripts = SchemaRunner::scripts(k);
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(scripts.empty());
        for (size_t i = 0; i < scripts.size(); ++i)
            EXPECT_EQ(scripts[i].number, int(i) + 1) << scripts[i].name.toStdString();
    }
}

namespace {

bool temTabela(Database& db, const QString& tabela) {
    return !columns(db, tabela).isEmpty();
}

// Tells whether the server writes pages through to disk at once (1) or leaves them to the system's
// cache (0).
bool gravacaoForcada(Database& db) {
    Transaction tr(db);
    Query q(tr, "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    q.open();
    return q.field(0).asInt() == 1;
}

} // namespace

TEST(Schema, ANewFileStartsFromAnEmptyCopyWhenThereIsOneAndFromTheScriptsOtherwise) {
    TempInstall install(0);
    const QString raiz = install.root();
    const auto todos = SchemaRunner::scripts(SchemaKind::Local);
    // The older copy below is made by dropping the last script, and at least one has to remain.
    ASSERT_GE(todos.size(), 2u);
    // What the scripts build, to compare with.
    const QString referencia = raiz + "/referencia.fdb";
    SchemaRunner::buildFile(referencia, SchemaKind::Local);
    QStringList esquema;
    {
        Database ref = Database::attach(referencia);
        esquema = dumpSchema(ref);
    }
    // Guards the comparisons further down: two empty dumps would be equal, so the reference must
    // show its version and a good number of columns first.
    ASSERT_TRUE(
        esquema.contains(QStringLiteral("VERSAO|%1").arg(SchemaRunner::latestVersion(SchemaKind::Local))));
    ASSERT_GT(esquema.filter("COLUNA|TBCONFIG|").size(), 10);
    // Copies carry a table of their own, so that a file made from one shows it.
    auto copia = [&](const QString& nome, const std::vector<SchemaScript>& scripts) {
        // Builds a file from the given scripts and returns its path. The extra table is the
        // evidence: a new file that has it was started from this copy. The attachment ends with
        // the lambda, before the file is used as a copy.
        const QString arquivo = raiz + "/" + nome;
        SchemaRunner::buildFile(arquivo, scripts, "local", {}, false);
        Database db = Database::attach(arquivo);
        db.executeImmediate("CREATE TABLE MARCA_DA_COPIA (ID INTEGER)");
        return arquivo;
    };
    const QString atual = copia("atual.fdb", todos);
    // Built by an older program: one script short.
    const QString antiga = copia("antiga.fdb", std::vector<SchemaScript>(todos.begin(), todos.end() - 1));
    // 64 KB of the letter x: a file that exists but that the server cannot open as a database.
    const QString lixo = raiz + "/lixo.fdb";
    {
        QFile f(lixo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }
    const struct {
        const char* caso;
        QString copia;
        // Whether the new file should carry the copy's marker table. The last three cases must
        // fall back to the scripts without an error.
        bool daCopia;
    } casos[] = {
        {"a copy of the newest scripts", atual, true},
        {"a copy one script short", antiga, true},
        {"no copy", QString(), false},
        {"a copy that is missing", raiz + "/falta.fdb", false},
        {"a file that is no database", lixo, false},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString novo = raiz + QStringLiteral("/novo%1.fdb").arg(++n);
        int semeado = 0;
        // The callback fills the file with its first data. It counts its calls because falling
        // back from an unusable copy must neither skip it nor run it twice.
        SchemaRunner::buildFile(
            novo, SchemaKind::Local,
            [&](Database& db) {
                ++semeado;
                Transaction tr(db);
                Query(tr, "INSERT INTO TBCONFIG (TERMINAL, MODELOIMPRESSAO, LAYOUTIMPPED) VALUES (9, 0, 0)")
                    .exec();
                tr.commit();
            },
            true, c.copia);
        EXPECT_EQ(semeado, 1);
        // The file is built under a temporary name, and nothing may be left under that name once
        // it is ready.
        EXPECT_FALSE(QFile::exists(SchemaRunner::temporaryName(novo)));
        Database db = Database::attach(novo);
        // Holds for the older copy too, so the script it lacked was run on the new file.
        EXPECT_EQ(SchemaRunner::currentVersion(db), SchemaRunner::latestVersion(SchemaKind::Local));
        EXPECT_EQ(temTabela(db, "MARCA_DA_COPIA"), c.daCopia);
        EXPECT_TRUE(gravacaoForcada(db)) << "the office works on it";
        QStringList obtido = dumpSchema(db);
        // The marker table is the one permitted difference; without it, every path has to give the
        // schema the scripts give.
        obtido.removeIf([](const QString& l) { return l.contains("MARCA_DA_COPIA"); });
        EXPECT_EQ(obtido, esquema);
        Transaction tr(db);
        // Just the row seeded by the callback: nothing is doubled and none came over from the
        // copy.
        EXPECT_EQ(dumpTable(tr, "TBCONFIG", "TERMINAL").size(), 1);
    }
    EXPECT_TRUE(QFile::exists(atual)) << "the copy itself stays as it was";
}
