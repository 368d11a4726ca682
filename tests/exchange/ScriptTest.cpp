/*
 * Takes table rows to a script file and back: value forms and EscritorScript produce the lines,
 * LeitorScript turns bytes into statements with bound values, and ExecutorScript runs those inside
 * a transaction. One set of rows serves both directions, compared with a golden file on the way
 * out and with the stored rows on the way in. The fixture gives each test a new Firebird database
 * holding two small tables. Reading finishes before execution starts, so a script refused by the
 * reader must leave the tables as they were.
 */
#include "exchange/EscritorScript.h"
#include "exchange/LeitorScript.h"
#include "exchange/ValoresScript.h"

#include "core/Cp1252.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/ArquivosTeste.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The source folder is a string macro joined to the path at compile time, so the fixtures are
// found whatever the working directory is.
QString fixture(const QString& nome) {
    return QStringLiteral(VELMORA_SOURCE_DIR "/tests/fixtures/exchange/") + nome;
}

// The tables a script may change. The reader takes this list as an argument and refuses a
// statement on another table, such as TBUSUARIO, even when its form is valid.
const QStringList kTabelas{QStringLiteral("TBTESTE"), QStringLiteral("TBCHAVE")};

// The fixture rows written through the value forms, as an export writes them.
void escreveFixture(const QString& arquivo) {
    EscritorScript w(arquivo);
    const QStringList cols{"COD", "NOME", "VALOR", "DATA", "OBS"};
    w.apagaTudo("TBTESTE");
    w.insere("TBTESTE", cols,
             {valor::Numero(1), valor::Texto(QStringLiteral("Conceição")),
              valor::Decimal(*Money::parse("1234,5")), valor::Data(QDate(2024, 3, 7)),
              valor::Memo(QStringLiteral("linha 1\r\nlinha 2"))});
    w.insere("TBTESTE", cols,
             {valor::Numero(2), valor::TextoAparado(QStringLiteral(" D'Ávila ")),
              valor::DecimalCortado(*Money::parse("-10,559")), valor::Data(QDate()),
              valor::TextoBruto(QStringLiteral("Ação"))});
    // The row of empty values. The number is written as NULL, the amount as 0.00 and the date as
    // 12/30/1899, while the two quotes given to the last form are stripped and leave an empty
    // text.
    w.insere("TBTESTE", cols,
             {valor::Numero(std::nullopt), valor::Texto(QString()), valor::Decimal(std::nullopt),
              valor::Data(QDate()), valor::TextoBrutoSemAspas(QStringLiteral("''"))});
    // Written as 0003 and read back as the integer 3. No row has that code, so the statement
    // counts as executed but deletes nothing.
    w.apagaOnde("TBTESTE", "COD", valor::InteiroPreenchido(*Money::parse("3")));
    w.atualiza("TBTESTE", {{"NOME", valor::Texto("Novo")}, {"VALOR", valor::Decimal(*Money::parse("0,99"))}},
               "COD", valor::Numero(2));
    // Needed before the file can be read: until the writer is closed, nothing appears under the
    // final name.
    w.fecha();
}

QByteArray script(std::initializer_list<const char*> linhas) {
    QByteArray b = "\r\n";
    for (const char* l : linhas)
        b += QByteArray(l) + "\r\n";
    return b + "End Of File\r\n";
}

class ScriptTest : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the database is created, which is the first use of Firebird in the test.
        test::ensureFirebirdEnv();
        ASSERT_TRUE(tmp.isValid());
        db = Database::create(tmp.filePath("t.fdb"));
        db.executeImmediate(
            "CREATE TABLE TBTESTE (COD INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,4), DATA DATE, "
            "OBS VARCHAR(200))");
        db.executeImmediate("CREATE TABLE TBCHAVE (COD INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10))");
    }
    void TearDown() override {
        // If SetUp stopped before creating the database, there is nothing to drop.
        if (db.connected()) db.drop();
    }

    // Returns how many statements succeeded. The commit is reached when the executor returns
    // normally, including when aoFalhar stopped it early; an exception from reading or running
    // skips it, and the tests then expect the old rows.
    int executa(const QByteArray& bytes, const ExecutorScript::AoFalhar& aoFalhar = {}) {
        Transaction tr(db);
        ExecutorScript ex(tr);
        const int n = ex.executa(LeitorScript::le(bytes, kTabelas), aoFalhar);
        tr.commit();
        return n;
    }

    // Every row as "v1|v2", rows joined by "/", values as the query layer shows them.
    std::string linhas(const QString& sql) {
        // Uses a transaction of its own, opened after executa has committed. A null is spelled
        // NULL to keep it apart from an empty text, which leaves nothing between the bars.
        Transaction tr(db);
        Query q(tr, sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList campos;
            for (int i = 0; i < q.fieldCount(); ++i)
                campos << (q.field(i).isNull() ? QStringLiteral("NULL") : q.field(i).asText());
            out << campos.join(u'|');
        }
        return out.join(u'/').toStdString();
    }

    QTemporaryDir tmp;
    Database db;
};

using EscritorScriptTest = ScriptTest;

// The comparison is made on raw bytes, so encoding, line ends and the closing line are checked
// along with the statements.
TEST_OF(EscritorScript, WriterGivesTheGoldenBytes) {
    const QString arquivo = tmp.filePath("REPEXP.TDB");
    escreveFixture(arquivo);
    EXPECT_EQ(test::lerArquivo(arquivo), test::lerArquivo(fixture("fixture.TDB")));
}

TEST_OF(EscritorScript, WriterPutsNothingUnderTheNameUntilClosed) {
    const QString arquivo = tmp.filePath("REPEXP.TDB");
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
    velho.close();
    {
        EscritorScript w(arquivo);
        w.apagaTudo("TBTESTE");
        // While the writer is open, a reader of the final name still gets the previous file.
        EXPECT_EQ(test::lerArquivo(arquivo), QByteArray("velho"));
    }
    // Destroying a writer that was not closed discards its work and leaves the previous file in
    // place.
    EXPECT_EQ(test::lerArquivo(arquivo), QByteArray("velho"));
    EXPECT_THROW(EscritorScript(tmp.filePath("nao/existe/REPEXP.TDB")), std::runtime_error);
    EscritorScript w(arquivo);
    // The reader takes one statement per line, so a line break inside a command would turn it into
    // two. The writer refuses it.
    EXPECT_THROW(w.comando("DELETE FROM A\r\nDELETE FROM B"), std::invalid_argument);
}

using LeitorScriptTest = ScriptTest;

TEST_OF(LeitorScript, RoundTripThroughTheDatabase) {
    const QString arquivo = tmp.filePath("REPEXP.TDB");
    escreveFixture(arquivo);
    Transaction tr(db);
    ExecutorScript ex(tr);
    // Six statements: delete all, three inserts, the delete by code and the update.
    EXPECT_EQ(ex.executa(LeitorScript::leArquivo(arquivo, kTabelas)), 6);
    tr.commit();
    // The row with the null code sorts first. Row 1 lost its accents in the text form and its line
    // break in the memo form. Row 2 shows the name and amount set by the later update, but keeps
    // the empty date and the accented raw text from its insert.
    EXPECT_EQ(
        linhas("SELECT COD, NOME, VALOR, CAST(DATA AS DATE), OBS FROM TBTESTE ORDER BY COD"),
        "NULL||0|30/12/1899|/1|Conceicao|1234,5|07/03/2024|linha 1 linha 2/2|Novo|0,99|30/12/1899|Ação");
}

TEST_OF(LeitorScript, ValuesAreBoundNotPasted) {
    // A quote pair inside a literal stands for a double quote, as dialect 1 reads it;
    // double quotes are dropped; whatever the text holds stays a value.
    EXPECT_EQ(executa(script({"INSERT INTO TBTESTE (COD, NOME) VALUES (1, 'a''b\"c')",
                              "INSERT INTO TBTESTE (COD, NOME) VALUES (2, ':P1 -- ; DROP TABLE TBCHAVE')",
                              "insert into tbteste (cod, valor) values (3, 1.23456)"})),
              3);
    // In a''b"c the quote pair turns into one double quote and the original double quote is
    // dropped, giving a"bc. The text that looks like a parameter, a comment and a DROP is stored
    // as it stands, and 1.23456 keeps its five decimals.
    EXPECT_EQ(linhas("SELECT COD, NOME, VALOR FROM TBTESTE ORDER BY COD"),
              "1|a\"bc|NULL/2|:P1 -- ; DROP TABLE TBCHAVE|NULL/3|NULL|1,23456");
}

TEST_OF(LeitorScript, NumbersLiteralsAndNamesAsRead) {
    struct Caso {
        const char* valor;    // as the line holds it
        const char* tipo;     // what it is bound as
        const char* esperado; // the integer, the amount's raw value, or the text
    };
    // A whole number is bound as a 64-bit integer while it fits; one past the maximum stays text.
    // Money holds four decimals, so 1.2 has the raw value 12000, while 1.23456 has five and stays
    // text. A negative amount with thirteen whole digits is still Money, one with fourteen is
    // text. The bytes e9 80 9f check the cp1252 decoding.
    const Caso casos[] = {
        {"007", "qlonglong", "7"},
        {"-9223372036854775808", "qlonglong", "-9223372036854775808"},
        {"9223372036854775807", "qlonglong", "9223372036854775807"},
        {"9223372036854775808", "QString", "9223372036854775808"},
        {"-0.5", "velmora::Money", "-5000"},
        {"1.2", "velmora::Money", "12000"},
        {"12345678901234.5678", "velmora::Money", "123456789012345678"},
        {"-1234567890123.5", "velmora::Money", "-12345678901235000"},
        {"-12345678901234.5", "QString", "-12345678901234.5"},
        {"1.23456", "QString", "1.23456"},
        {"'a''''b'", "QString", "a\"\"b"},
        {"'\xe9\x80\x9f'", "QString", "é€Ÿ"},
        {"NULL", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // Mixed case on purpose: keywords, table and columns come out in upper case in the
        // statement, while texto keeps the line as written.
        const QByteArray linha = QByteArray("update TbTeste set Nome = ") + c.valor + " where cod=1";
        const auto comandos = LeitorScript::le("\r\n" + linha + "\r\nEnd Of File", kTabelas);
        ASSERT_EQ(comandos.size(), 1u);
        const ComandoScript& cmd = comandos[0];
        EXPECT_EQ(cmd.sql, "UPDATE TBTESTE SET NOME=:P1 WHERE COD=:P2");
        EXPECT_EQ(cmd.tabela, "TBTESTE");
        EXPECT_EQ(cmd.texto, Cp1252::decode(linha));
        ASSERT_EQ(cmd.valores.size(), 2);
        const QVariant& v = cmd.valores[0];
        // A null variant is compared as an empty type name, whatever type it might report.
        EXPECT_STREQ(v.isNull() ? "" : v.typeName(), c.tipo);
        // Amounts are compared by their raw integer, so no number formatting can hide a
        // difference.
        const QString texto = v.metaType() == QMetaType::fromType<Money>()
                                  ? QString::number(v.value<Money>().raw())
                                  : v.toString();
        EXPECT_EQ(texto, QString::fromUtf8(c.esperado));
    }

    // Lines of one form share one statement text, which the executor prepares once.
    const auto comandos =
        LeitorScript::le(script({"INSERT INTO TBTESTE (COD) VALUES (1)", "DELETE FROM TBTESTE",
                                 "insert into tbteste (cod) values (2)"}),
                         kTabelas);
    ASSERT_EQ(comandos.size(), 3u);
    // Stronger than equal text: both commands must hold the same string buffer, although the
    // second insert was written in lower case.
    EXPECT_TRUE(comandos[0].sql.isSharedWith(comandos[2].sql));

    // A line given as text keeps any character of its literals.
    const ComandoScript c = LeitorScript::interpreta(
        QString::fromUtf8("INSERT INTO TBTESTE (NOME) VALUES ('łódź')"), 5, kTabelas);
    EXPECT_EQ(c.valores.value(0).toString(), QString::fromUtf8("łódź"));
    EXPECT_EQ(c.linha, 5);
}

// The first line is skipped whatever it holds, here a DROP that must not run. An End Of File in
// the middle is passed over, and the last one is accepted with or without a line break, so both
// inserts take effect.
TEST_OF(LeitorScript, EmptyScriptAndFirstLineAndInnerEndOfFile) {
    EXPECT_EQ(executa("\r\nEnd Of File\r\n"), 0);
    EXPECT_EQ(executa("DROP TABLE TBCHAVE\r\nINSERT INTO TBCHAVE (COD) VALUES (1)\r\nEnd Of File\r\n"
                      "INSERT INTO TBCHAVE (COD) VALUES (2)\r\nEnd Of File"),
              2);
    EXPECT_EQ(linhas("SELECT COD FROM TBCHAVE ORDER BY COD"), "1/2");
}

TEST_OF(LeitorScript, HostileScriptsAreRefusedWhole) {
    // A valid insert followed by a megabyte of spaces and a stray letter. It has to be refused,
    // with a message that does not quote the whole line.
    const QByteArray megaLinha = "INSERT INTO TBTESTE (COD) VALUES (1)" + QByteArray(1 << 20, ' ') + "x";
    struct Case {
        const char* nome;
        QByteArray bytes;
        int linha;
        const char* trecho;
    };
    // linha is the line the error must name, counted with the blank first line. Zero stands for a
    // fault of the file as a whole, such as a missing End Of File. Many cases put a valid DELETE
    // first, to show that good lines before the bad one do not run either.
    const Case cases[] = {
        {"drop table", script({"DELETE FROM TBTESTE", "DROP TABLE TBTESTE"}), 3, "não é um comando aceito"},
        {"quote inside a raw value",
         script({"DELETE FROM TBTESTE", "INSERT INTO TBTESTE (COD, NOME) VALUES (1, 'D'Avila')"}), 3,
         "não é um comando aceito"},
        {"table the direction does not carry", script({"DELETE FROM TBCHAVE", "DELETE FROM TBUSUARIO"}), 3,
         "a tabela TBUSUARIO não pode ser alterada"},
        {"two statements on a line", script({"DELETE FROM TBTESTE; DELETE FROM TBCHAVE"}), 2,
         "não é um comando"},
        {"select", script({"SELECT * FROM TBTESTE"}), 2, "não é um comando"},
        {"update without where", script({"UPDATE TBTESTE SET NOME='x'"}), 2, "não é um comando"},
        {"where with another operator", script({"DELETE FROM TBTESTE WHERE COD>0"}), 2, "não é um comando"},
        {"where with two conditions", script({"DELETE FROM TBTESTE WHERE COD=1 OR 1=1"}), 2,
         "não é um comando"},
        {"empty number value", script({"INSERT INTO TBTESTE (COD, NOME) VALUES (, 'x')"}), 2, "valor vazio"},
        {"fewer values than columns", script({"INSERT INTO TBTESTE (COD, NOME) VALUES (1)"}), 2,
         "número de valores"},
        {"expression as value", script({"UPDATE TBTESTE SET COD=COD+1 WHERE COD=1"}), 2, "não é um comando"},
        {"empty line", script({"DELETE FROM TBTESTE", ""}), 3, "não é um comando"},
        {"line of 1 MB", script({"DELETE FROM TBTESTE", megaLinha.constData()}), 3, "não é um comando"},
        {"undefined cp1252 byte", script({"INSERT INTO TBTESTE (NOME) VALUES ('a\x81')"}), 2,
         "caractere inválido"},
        {"control character", script({"INSERT INTO TBTESTE (NOME) VALUES ('a\x01')"}), 2,
         "caractere inválido"},
        {"lone carriage return", script({"DELETE FROM TBTESTE\rDELETE FROM TBCHAVE"}), 2,
         "caractere inválido"},
        {"no End Of File", "\r\nDELETE FROM TBTESTE\r\n", 0, "falta a linha final"},
        {"truncated last line", "\r\nDELETE FROM TBTESTE\r\nINSERT INTO TBTESTE (COD) VAL", 0,
         "falta a linha final"},
        {"End Of File in other case", "\r\nDELETE FROM TBTESTE\r\nend of file\r\n", 0, "falta a linha final"},
        {"empty file", "", 0, "falta a linha final"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        db.executeImmediate("DELETE FROM TBTESTE");
        // The row that a leading DELETE FROM TBTESTE would remove. Finding 99 again afterwards
        // proves that nothing of the script was executed and committed.
        db.executeImmediate("INSERT INTO TBTESTE (COD) VALUES (99)");
        try {
            executa(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const ErroScript& e) {
            EXPECT_EQ(e.linha(), c.linha);
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.mensagem().toStdString();
            // Keeps the message fit for display even when the offending line is a megabyte long.
            EXPECT_LT(e.mensagem().size(), 400);
        }
        EXPECT_EQ(linhas("SELECT COD FROM TBTESTE"), "99");
        EXPECT_EQ(linhas("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBTESTE'"), "1");
    }
}

TEST_OF(LeitorScript, FailedStatementsFollowTheCallersPolicy) {
    const QByteArray bytes =
        script({"INSERT INTO TBCHAVE (COD, NOME) VALUES (1, 'a')",
                "INSERT INTO TBCHAVE (COD, NOME) VALUES (1, 'dup')",
                "INSERT INTO TBCHAVE (COD, NOME) VALUES (2, 'longo demais para a coluna')",
                "INSERT INTO TBCHAVE (COD, NOME) VALUES (3, 'c')"});
    QList<int> falhas;
    auto segue = [&](const ComandoScript& c, const DbError&) {
        falhas << c.linha;
        return true;
    };
    // Returning true skips the failed statement and goes on. The result counts the two that
    // worked, and the transaction survives both failures, so rows 1 and 3 are committed.
    EXPECT_EQ(executa(bytes, segue), 2);
    EXPECT_EQ(falhas, QList<int>({3, 4}));
    EXPECT_EQ(linhas("SELECT COD FROM TBCHAVE ORDER BY COD"), "1/3");

    db.executeImmediate("DELETE FROM TBCHAVE");
    falhas.clear();
    auto para = [&](const ComandoScript& c, const DbError&) {
        falhas << c.linha;
        return false;
    };
    // Returning false stops at the first failure without an exception. What ran before it is kept
    // and committed, hence one statement and row 1.
    EXPECT_EQ(executa(bytes, para), 1);
    EXPECT_EQ(falhas, QList<int>({3}));
    EXPECT_EQ(linhas("SELECT COD FROM TBCHAVE ORDER BY COD"), "1");

    db.executeImmediate("DELETE FROM TBCHAVE");
    // Without a callback the database error reaches the caller, and the commit in executa is not
    // reached.
    EXPECT_THROW(executa(bytes), DbError);
}

// A missing file must be reported as unreadable, not as a script that lacks its final line.
TEST_OF(LeitorScript, MissingFileIsAClearError) {
    try {
        LeitorScript::leArquivo(tmp.filePath("REPEXP.UPD"), kTabelas);
        ADD_FAILURE();
    } catch (const ErroScript& e) {
        EXPECT_TRUE(e.mensagem().startsWith("Não foi possível ler o arquivo")) << e.mensagem().toStdString();
    }
}

} // namespace
} // namespace velmora
