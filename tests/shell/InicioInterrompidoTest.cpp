// Starts cut off by a real kill at a chosen step (the helper program started with
// VELMORA_SCHEMA_STOP), then started again: the databases must come out whole, equal
// to clean ones. A cut inside a script is a first start whose scripts build the files
// (no empty copies built with the program, VELMORA_MODELOS empty); a cut before the
// rename is one that copies them.
#include "core/InstallRoot.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/SchemaRunner.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"
#include "shell/Instalacao.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace velmora;
using namespace velmora::test;

namespace velmora {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of SchemaKind. A failing parameterized test then shows the kind's name instead of a raw value.
void PrintTo(SchemaKind kind, std::ostream* os) {
    *os << SchemaRunner::kindName(kind).toStdString();
}
} // namespace velmora

namespace {

// What one run of the helper left behind. The -1 matches neither 0 nor kCortado, so a run that did
// not exit normally passes no check on codigo.
struct Saida {
    int codigo = -1;
    QString texto;
    QString erro;
};

// Exit code a start must give when it reaches its stop point. It differs from 0, so a start that
// ran to its end without meeting the stop is not taken for a cut one.
constexpr int kCortado = 86;

// Runs the helper to its end in a process of its own, so that a cut ends the helper and not the
// tests. Without corte it is a plain start.
Saida inicia(const QStringList& args, const QString& corte = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test's own environment is inherited. Either variable left in it would change a start
    // that is meant to be plain.
    env.remove("VELMORA_SCHEMA_STOP");
    env.remove("VELMORA_MODELOS");
    if (!corte.isEmpty()) env.insert("VELMORA_SCHEMA_STOP", corte);
    // "main:4:20" gets an empty VELMORA_MODELOS and "main:rename" gets none. A copied file runs no
    // creation script, so a stop at a statement would never be reached.
    if (!corte.isEmpty() && !corte.endsWith(":rename")) env.insert("VELMORA_MODELOS", QString());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_INICIO_TESTE), args);
    // A helper still running after 90 seconds is killed and waited for, and its exit then counts
    // as a crash, which gives -1.
    if (!p.waitForFinished(90000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// What makes two databases alike for the program: each column with its type, size
// and nullability, each index with its columns, each trigger, and the version.
QStringList esquema(const QString& arquivo) {
    ensureFirebirdEnv();
    Database db = Database::attach(arquivo);
    Transaction tr(db);
    QStringList out;
    // Type, length and scale live in RDB$FIELDS, reached through the column's field source; the
    // null flag is read from the column itself and is NULL when nothing was declared, hence the
    // COALESCE. System tables are left out.
    Query campos(
        tr, "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, COALESCE(RF.RDB$NULL_FLAG, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    // One line per column, values parted by spaces. An INTEGER NOT NULL column A of TBTESTEATZ
    // reads "campo TBTESTEATZ A 8 4 0 1": type 8, four bytes, scale 0, not null.
    for (campos.open(); !campos.eof(); campos.next()) {
        QStringList c;
        for (int i = 0; i < campos.fieldCount(); ++i)
            c << campos.field(i).asText();
        out << "campo " + c.join(' ');
    }
    // Grouping by index name keeps two indexes on the same columns apart, but the name is not
    // selected: Firebird numbers unnamed constraints' indexes itself, so names may differ between
    // equal databases. A primary key on A gives "indice TBTESTEATZ 1 A".
    Query indices(tr, "SELECT TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                      "LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM RDB$INDICES I "
                      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                      "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
                      "GROUP BY I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG");
    for (indices.open(); !indices.eof(); indices.next())
        out << QStringLiteral("indice %1 %2 %3")
                   .arg(indices.field(0).asText(), indices.field(1).asText(), indices.field(2).asText());
    // Triggers are compared by name; their source is not part of the result.
    Query gatilhos(tr,
                   "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    for (gatilhos.open(); !gatilhos.eof(); gatilhos.next())
        out << "gatilho " + gatilhos.field(0).asText();
    Query versao(tr, "SELECT VERSAODB FROM TBINFBANCO");
    versao.open();
    out << "versao " + versao.field(0).asText();
    // None of the queries has an ORDER BY, so rows may come in another order in a database that
    // was resumed. Sorting makes the lists comparable with ==.
    out.sort();
    return out;
}

// The one number a query gives.
int numero(const QString& arquivo, const QString& sql) {
    ensureFirebirdEnv();
    Database db = Database::attach(arquivo);
    Transaction tr(db);
    Query q(tr, sql);
    // The query must give at least one row: the first column is read right after opening, with no
    // check for the end.
    q.open();
    return q.field(0).asInt();
}

bool escritaForcada(const QString& arquivo) {
    return numero(arquivo, "SELECT MON$FORCED_WRITES FROM MON$DATABASE") == 1;
}

// 0 means the demo user was never written, 2 that a resumed start wrote it twice.
int usuariosDemo(const QString& arquivo) {
    return numero(arquivo, "SELECT COUNT(*) FROM TBUSUARIO WHERE NOMEUSU = 'ADMIN'");
}

// Clean databases to compare with, as the test kit builds them.
struct Referencia {
    // Only the two lists outlive the constructor; the install they were read from is a local of
    // it.
    QStringList main, local;
    Referencia() {
        TempInstall limpa(TempInstall::Main | TempInstall::Local);
        main = esquema(limpa.mainPath());
        local = esquema(limpa.localPath());
    }
};

// How many statements the splitter finds in the script with this number, or 0 when no script has
// it. This is the count a resume must report when the whole script was already done.
int comandos(SchemaKind kind, int numero) {
    for (const SchemaScript& s : SchemaRunner::scripts(kind))
        if (s.number == numero) return int(splitSqlScript(s.text).size());
    return 0;
}

// Built on the first call and kept for the whole process, so the clean install is made once
// however many tests compare with it.
const Referencia& referencia() {
    static const Referencia r;
    return r;
}

} // namespace

// Where the first start is cut off: after a statement of a script, or with a file
// complete just before its rename.
class InstalacaoPrimeiroInicioCortado : public ::testing::TestWithParam<std::string> {};

// Cuts a first start, checks what lies on disk, then starts again on the same folder and compares
// both databases with the clean ones.
TEST_P(InstalacaoPrimeiroInicioCortado, IsBuiltWholeByTheNextStart) {
    const QString corte = QString::fromStdString(GetParam());
    QTemporaryDir raiz(QDir::tempPath() + "/velmora-inicio-XXXXXX");
    const QString main = raiz.path() + "/DADOS/VELMORA.FDB";
    const QString local = raiz.path() + "/LOCAL.FDB";
    const Saida cortada = inicia({raiz.path()}, corte);
    // Everything below supposes a real cut, so the test ends here if the start finished or failed
    // in some other way.
    ASSERT_EQ(cortada.codigo, kCortado) << cortada.erro.toStdString();
    // Main and local are built side by side: the other one may be complete.
    const QString cortado = corte.startsWith("main") ? main : local;
    EXPECT_FALSE(QFile::exists(cortado)) << "a half-built file never takes the database's name";
    // The work is done under the temporary name and the rename comes last, so even a complete file
    // still has this name when the cut falls before the rename.
    EXPECT_TRUE(QFile::exists(SchemaRunner::temporaryName(cortado)));

    const Saida seguinte = inicia({raiz.path()});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_EQ(esquema(main), referencia().main);
    EXPECT_EQ(esquema(local), referencia().local);
    // esquema reads no user rows, so the demo user needs a check of its own.
    EXPECT_EQ(usuariosDemo(main), 1);
    EXPECT_FALSE(QFile::exists(SchemaRunner::temporaryName(main)));
    EXPECT_FALSE(QFile::exists(SchemaRunner::temporaryName(local)));
    EXPECT_TRUE(escritaForcada(main)) << "the office's databases flush every commit";
    EXPECT_TRUE(escritaForcada(local));
}

// Each value is database, script and statement: "main:4:20" stops after the 20th statement of
// script 4. The third value follows the latest version, so a new script moves the cut without an
// edit here.
INSTANTIATE_TEST_SUITE_P(
    InicioInterrompido, InstalacaoPrimeiroInicioCortado,
    ::testing::Values("main:1:1", "main:4:20",
                      "main:" + std::to_string(SchemaRunner::latestVersion(SchemaKind::Main)) + ":1",
                      "main:rename", "local:1:3", "local:rename"),
    [](const ::testing::TestParamInfo<std::string>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "main:4:20"
        // becomes "main_4_20".
        return QString::fromStdString(info.param).replace(':', '_').toStdString();
    });

class InstalacaoAtualizacaoCortada : public ::testing::TestWithParam<SchemaKind> {};

// Here the cut falls on a database already in use, which has to be completed in place. The next
// start must say so once, and the one after must be silent.
TEST_P(InstalacaoAtualizacaoCortada, AfterItsLastScriptsFirstStatementIsCompletedByTheNextStart) {
    const SchemaKind kind = GetParam();
    // As the notice names the database.
    const QString nome = kind == SchemaKind::Main ? "VELMORA" : "LOCAL";
    const QString tipo = SchemaRunner::kindName(kind);
    const int ultimo = SchemaRunner::latestVersion(kind);
    // A whole install one script behind the program.
    QTemporaryDir raiz(QDir::tempPath() + "/velmora-inicio-XXXXXX");
    // A plain first start makes the folder complete, so that only the database swapped in below
    // has anything pending.
    ASSERT_EQ(inicia({raiz.path()}).codigo, 0);
    ensureFirebirdEnv();
    const QString arquivo =
        kind == SchemaKind::Main ? raiz.path() + "/DADOS/VELMORA.FDB" : raiz.path() + "/LOCAL.FDB";
    {
        // The list runs in order with the newest script last; dropping that one leaves the
        // database at ultimo - 1.
        auto anteriores = SchemaRunner::scripts(kind);
        anteriores.pop_back();
        const QString velho = arquivo + ".velho";
        Database db = Database::create(velho, databasePassword(), 8192, false);
        SchemaRunner::apply(db, anteriores, tipo);
        // Detached before the rename, so the file is no longer held open when it changes its name.
        db.detach();
        // QFile::rename does not overwrite, so the current database has to go first.
        ASSERT_TRUE(QFile::remove(arquivo));
        ASSERT_TRUE(QFile::rename(velho, arquivo));
    }
    // With a last script numbered 7 the main database gives "main:7:1". Script 7 is the only one
    // pending, so its first statement is all this start gets done.
    const Saida cortada = inicia({raiz.path()}, QStringLiteral("%1:%2:1").arg(tipo).arg(ultimo));
    ASSERT_EQ(cortada.codigo, kCortado) << cortada.erro.toStdString();

    const Saida seguinte = inicia({raiz.path()});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    // The notice pads the script to four digits, 7 becoming 0007, and its statement 1 is the one
    // the cut was set after.
    EXPECT_EQ(seguinte.texto.trimmed(),
              QStringLiteral("A atualização do banco de dados %1 havia sido interrompida e foi concluída "
                             "agora (retomada no script %2, após o comando 1).")
                  .arg(nome)
                  .arg(ultimo, 4, 10, QChar('0')));
    EXPECT_EQ(esquema(arquivo), kind == SchemaKind::Main ? referencia().main : referencia().local);
    EXPECT_TRUE(inicia({raiz.path()}).texto.isEmpty()) << "nothing more to tell on the start after";
}

INSTANTIATE_TEST_SUITE_P(InicioInterrompido, InstalacaoAtualizacaoCortada,
                         ::testing::Values(SchemaKind::Main, SchemaKind::Local),
                         [](const ::testing::TestParamInfo<SchemaKind>& info) {
                             return SchemaRunner::kindName(info.param).toStdString();
                         });

// Cuts an added script after each of its statements in turn, which also covers the point where all
// have run but the start did not finish.
TEST(InstalacaoInterrompida, AScriptCutOffBetweenAnyTwoStatementsGoesOnFromThere) {
    // The program's scripts and one more, of three statements that each need the one before.
    QTemporaryDir pasta(QDir::tempPath() + "/velmora-scripts-XXXXXX");
    // One above the latest version, so on an install that is up to date the added script is the
    // only one to run.
    const int proximo = SchemaRunner::latestVersion(SchemaKind::Main) + 1;
    for (const SchemaScript& s : SchemaRunner::scripts(SchemaKind::Main)) {
        QFile f(pasta.path() + "/" + s.name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(s.text.toUtf8());
    }
    {
        QFile f(pasta.path() + QStringLiteral("/%1-teste.sql").arg(proximo, 4, 10, QChar('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Running a statement twice fails, on an existing table, an existing column or a duplicate
        // key; skipping one leaves the next without its table or column. Only a resume at the
        // exact statement gets through.
        f.write("CREATE TABLE TBTESTEATZ (A INTEGER NOT NULL PRIMARY KEY);\n"
                "ALTER TABLE TBTESTEATZ ADD B VARCHAR(10);\n"
                "INSERT INTO TBTESTEATZ (A, B) VALUES (1, 'um');\n");
    }
    QStringList limpo;
    {
        TempInstall install(TempInstall::Main);
        // The helper's longer form takes the root, the script folder, the kind and the database
        // file. This uncut run gives the schema the resumed ones must equal.
        ASSERT_EQ(inicia({install.root(), pasta.path(), "main", install.mainPath()}).codigo, 0);
        limpo = esquema(install.mainPath());
    }
    // Without this a helper that ignored the added script would leave every schema equal and prove
    // nothing.
    ASSERT_TRUE(limpo.contains("versao " + QString::number(proximo)));
    for (int corte = 1; corte <= 3; ++corte) {
        SCOPED_TRACE(corte);
        TempInstall install(TempInstall::Main);
        const QStringList args{install.root(), pasta.path(), "main", install.mainPath()};
        const Saida cortada = inicia(args, QStringLiteral("main:%1:%2").arg(proximo).arg(corte));
        ASSERT_EQ(cortada.codigo, kCortado) << cortada.erro.toStdString();
        const Saida seguinte = inicia(args);
        ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
        // A cut at 3 leaves no statement to run, yet the next start still reports the resume, with
        // 3 as the statements done.
        EXPECT_EQ(seguinte.texto.trimmed(), QStringLiteral("retomada %1 %2").arg(proximo).arg(corte));
        EXPECT_EQ(esquema(install.mainPath()), limpo);
        Database db = Database::attach(install.mainPath());
        Transaction tr(db);
        // esquema does not see this row. B=um needs both the new column and the insert.
        EXPECT_EQ(dumpTable(tr, "TBTESTEATZ", "A"), QStringList{"A=1|B=um"}) << "the insert ran once";
    }
}

// Lowers the recorded version while the schema stays complete, as if only the version had not been
// written. The runner must find every statement of the last script done and merely raise the
// number.
TEST(InstalacaoInterrompida, AVersionRowOneBelowTheLastScriptIsCaughtUp) {
    TempInstall install;
    const struct {
        SchemaKind kind;
        QString arquivo;
    } casos[] = {{SchemaKind::Main, install.mainPath()},
                 {SchemaKind::Local, install.localPath()},
                 {SchemaKind::Field, install.fieldPath()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(SchemaRunner::kindName(c.kind).toStdString());
        const int ultimo = SchemaRunner::latestVersion(c.kind);
        const QStringList antes = esquema(c.arquivo);
        Database db = Database::attach(c.arquivo);
        {
            // The inner block ends the transaction before the runner works on the same connection.
            Transaction tr(db);
            Query q(tr, "UPDATE TBINFBANCO SET VERSAODB = :V");
            q.setParam("V", ultimo - 1);
            q.exec();
            tr.commit();
        }
        SchemaResume r;
        EXPECT_EQ(SchemaRunner::apply(db, c.kind, {}, &r), ultimo);
        EXPECT_EQ(r.script, ultimo);
        // Had any statement been run again, the count of those already done would be below the
        // script's full length.
        EXPECT_EQ(r.statementsDone, comandos(c.kind, ultimo));
        db.detach();
        // The list holds a "versao" line, so equality also proves that the lowered version was put
        // back.
        EXPECT_EQ(esquema(c.arquivo), antes);
    }
}

// Forced writes are not part of esquema, so a kit database can equal an installed one there and
// still differ in this setting.
TEST(InstalacaoInterrompida, TestDatabasesSkipTheFlushThatInstalledOnesKeep) {
    TempInstall install(TempInstall::Main);
    EXPECT_FALSE(escritaForcada(install.mainPath()));
}

TEST(InstalacaoInterrompida, AMissingFileIsBuiltAgainAndALeftoverOfACutStartDiscarded) {
    QTemporaryDir raiz(QDir::tempPath() + "/velmora-inicio-XXXXXX");
    ASSERT_EQ(inicia({raiz.path()}).codigo, 0);
    const QString local = raiz.path() + "/LOCAL.FDB";
    ASSERT_TRUE(QFile::remove(local));
    {
        // What a start killed half way through the file leaves behind.
        QFile resto(SchemaRunner::temporaryName(local));
        ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
        // These bytes are no Firebird database, so there is nothing to resume from: the start has
        // to drop the file and build another.
        resto.write(QByteArray(8192, 'x'));
    }
    const Saida seguinte = inicia({raiz.path()});
    ASSERT_EQ(seguinte.codigo, 0) << seguinte.erro.toStdString();
    EXPECT_FALSE(QFile::exists(SchemaRunner::temporaryName(local)));
    EXPECT_EQ(esquema(local), referencia().local);
    ensureFirebirdEnv();
    Database db = Database::attach(local);
    Transaction tr(db);
    // The schema alone would not show a missing configuration row. value(0) gives an empty string
    // when the table has none, so the check fails without reading past the list.
    EXPECT_EQ(dumpTable(tr, "TBCONFIG", "TERMINAL").value(0).left(10), "TERMINAL=1");
}
