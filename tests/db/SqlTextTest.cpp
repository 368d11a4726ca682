/*
 * Checks the two text steps that SQL goes through before it reaches the server: turning named
 * parameters into positional marks, and cutting a script into statements. Both must know quotes,
 * comments and block bodies, where a colon or a semicolon is plain text. Nothing here needs a
 * database.
 */
#include "db/SqlParams.h"
#include "db/SqlScript.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(SqlParams, NamesBecomePositionalMarksOutsideQuotesAndComments) {
    struct Case {
        QString sql;
        QString text;
        QStringList names;
    };
    // Names come back in capitals, one for each mark and in order of appearance, repeats included:
    // :novo, :Id, :NOVO give NOVO, ID, NOVO. The two CASE examples belong together: the END of a
    // CASE must neither close a block's body early nor make a plain SELECT look like a body.
    const std::vector<Case> cases = {
        {"SELECT * FROM T WHERE A=:A", "SELECT * FROM T WHERE A=?", {"A"}},
        {"UPDATE T SET X=:novo WHERE ID=:Id AND Y=:NOVO",
         "UPDATE T SET X=? WHERE ID=? AND Y=?",
         {"NOVO", "ID", "NOVO"}},
        {"SELECT ':A', \":B\" FROM T WHERE C=:C", "SELECT ':A', \":B\" FROM T WHERE C=?", {"C"}},
        {"SELECT 'it''s :X' FROM T", "SELECT 'it''s :X' FROM T", {}},
        {"SELECT 1 -- :X\nFROM T /* :Y */ WHERE Z=:Z", "SELECT 1 -- :X\nFROM T /* :Y */ WHERE Z=?", {"Z"}},
        {"SELECT A FROM T WHERE H = '10:30'", "SELECT A FROM T WHERE H = '10:30'", {}},
        {"INSERT INTO T VALUES (:COD_1, :V$2)", "INSERT INTO T VALUES (?, ?)", {"COD_1", "V$2"}},
        // Inside a body, ":X" is the server's variable; the block's own input is a parameter.
        {"EXECUTE BLOCK (P INTEGER = :P) RETURNS (Y INTEGER) AS DECLARE X INTEGER; BEGIN X = :P; "
         "Y = CASE WHEN :X > 0 THEN :X END; SUSPEND; END",
         "EXECUTE BLOCK (P INTEGER = ?) RETURNS (Y INTEGER) AS DECLARE X INTEGER; BEGIN X = :P; "
         "Y = CASE WHEN :X > 0 THEN :X END; SUSPEND; END",
         {"P"}},
        {"SELECT CASE WHEN A = :A THEN 1 END FROM T WHERE B = :B",
         "SELECT CASE WHEN A = ? THEN 1 END FROM T WHERE B = ?",
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        const ParsedSql p = parseNamedParams(c.sql);
        EXPECT_EQ(p.text, c.text) << c.sql.toStdString();
        EXPECT_EQ(p.names, c.names) << c.sql.toStdString();
    }
}

TEST(SqlScript, SplitsOnTerminatorHonouringSetTermQuotesAndComments) {
    // SET TERM changes the terminator to ^ so that the semicolons inside the trigger do not cut
    // it; the second one changes it back.
    const QString script = R"(-- cabeçalho; com ponto e vírgula
CREATE TABLE A (X VARCHAR(10));
INSERT INTO A VALUES ('a;b');
/* bloco; comentado */
SET TERM ^ ;
CREATE TRIGGER T FOR A BEFORE INSERT AS
BEGIN
  NEW.X = 'x';
END^
SET TERM ; ^
INSERT INTO A VALUES ("c;d")
;
;
)";
    const QStringList got = splitSqlScript(script);
    // The table, the first insert, the trigger and the last insert. The SET TERM lines are
    // consumed, and the lone semicolon at the end adds no empty statement.
    ASSERT_EQ(got.size(), 4) << got.join("\n---\n").toStdString();
    // Checked by its end alone, since the comment above the statement may be kept in front of it.
    EXPECT_TRUE(got[0].endsWith("CREATE TABLE A (X VARCHAR(10))"));
    EXPECT_EQ(got[1], "INSERT INTO A VALUES ('a;b')");
    EXPECT_TRUE(got[2].startsWith("CREATE TRIGGER T")) << got[2].toStdString();
    EXPECT_TRUE(got[2].contains("NEW.X = 'x';"));
    EXPECT_TRUE(got[2].endsWith("END"));
    EXPECT_EQ(got[3], "INSERT INTO A VALUES (\"c;d\")");
}

TEST(SqlScript, EmptyAndCommentOnlyScriptsGiveNothing) {
    EXPECT_TRUE(splitSqlScript("").isEmpty());
    // A terminator after nothing but blanks and comments does not make a statement.
    EXPECT_TRUE(splitSqlScript("  \n -- nada\n /* nada */ ;").isEmpty());
    // The last statement counts even without a terminator.
    EXPECT_EQ(splitSqlScript("SELECT 1 FROM RDB$DATABASE"), QStringList{"SELECT 1 FROM RDB$DATABASE"});
}
