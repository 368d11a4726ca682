/*
 * Exercises a service object on a temporary database: rights per user, the user log and a lookup
 * by one column, followed by a discount calculation and the writing of an HTML file. The fixture's
 * queries and the service share one transaction, so the service sees the seeded rows although they
 * are never committed. CodUsuario decides whose rights are read and whose code goes into the log.
 * The last two tests call static functions and need no database.
 */
#include "ui/ServicosPrincipal.h"
#include "core/Cp1252.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

class ServicosTest : public testing::Test {
protected:
    void SetUp() override {
        Query(tr_, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (7, 'MARIA')").exec();
        Query ins(tr_, "INSERT INTO TBOPUSU (CODUSU, CODOP, HABILITA, FATOR) VALUES (:U, :OP, :H, :F)");
        // HABILITA appears as S, N, lower-case s, null and a blank. Two codes carry a FATOR, one
        // enabled and one disabled, and code 06 belongs to user 8 only.
        const struct {
            int user;
            const char* op;
            QVariant habilita;
            QVariant fator;
        } rows[] = {
            {7, "01", "S", {}},          {7, "02", "N", {}}, {7, "03", "s", {}},
            {7, "04", {}, {}},           {7, "05", " ", {}}, {7, "03.01.02.01", "S", 12.5},
            {7, "03.01.02.02", "N", 30}, {8, "06", "S", {}},
        };
        Query(tr_, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (8, 'JOAO')").exec();
        for (const auto& r : rows) {
            ins.setParam("U", r.user);
            ins.setParam("OP", r.op);
            ins.setParam("H", r.habilita);
            ins.setParam("F", r.fator);
            ins.exec();
        }
        // The tests run as user 7 unless they change this field.
        srv_.CodUsuario = 7;
    }

    // Each member is built from the one above it, so this order must stay; destruction runs the
    // other way, with the service going first and the installation last.
    TempInstall install_{TempInstall::Main};
    Database db_ = Database::attach(install_.mainPath());
    Transaction tr_{db_};
    ServicosPrincipal srv_{tr_};
};

using ServicosPrincipalTest = ServicosTest;

// A right is refused by an N or by the lack of a row for this user; null and blank count as
// granted. Code 06 exists, but only for user 8, so user 7 is refused just as for 99, which nobody
// has.
TEST_OF(ServicosPrincipal, OpcaoUsuarioRefusesOnlyNAndMissingRows) {
    const struct {
        const char* op;
        bool held;
    } cases[] = {{"01", true}, {"02", false}, {"03", true},  {"04", true},
                 {"05", true}, {"06", false}, {"99", false}, {"03.01.02.01", true}};
    for (const auto& c : cases)
        EXPECT_EQ(srv_.OpcaoUsuario(c.op), c.held) << c.op;
    srv_.CodUsuario = 8;
    EXPECT_TRUE(srv_.OpcaoUsuario("06")) << "rows are the logged-in user's";
}

TEST_OF(ServicosPrincipal, OpcaoUsuarioValGivesTheCeilingOfAnEnabledRowOnly) {
    EXPECT_DOUBLE_EQ(srv_.OpcaoUsuarioVal("03.01.02.01"), 12.5);
    EXPECT_DOUBLE_EQ(srv_.OpcaoUsuarioVal("03.01.02.02"), 0.0) << "a disabled right grants nothing";
    EXPECT_DOUBLE_EQ(srv_.OpcaoUsuarioVal("03.01.02.03"), 0.0) << "no row";
    EXPECT_DOUBLE_EQ(srv_.OpcaoUsuarioVal("01"), 0.0) << "a row without a value";
}

TEST_OF(ServicosPrincipal, GeraLogUsuWritesInTheCallersUnitOfWork) {
    // 5 characters plus 250 make 255, so the log must cut the text; the first 200 are expected
    // back, accents included.
    const QString longo = QString::fromUtf8("ação ") + QString(250, 'x');
    srv_.GeraLogUsu(1, "  Incluiu o cliente: 12  ");
    srv_.GeraLogUsu(2, longo);
    srv_.GeraLogUsu(3, "    ");
    // The kinds 1, 2 and 3 follow the calls above, so the cursor steps from the trimmed text to
    // the cut one and then to the one that was only blanks.
    Query q(tr_, "SELECT CODUSUARIO, TPACAO, OBSACAO, DTACAO, HRACAO FROM TBLOGUSUARIO ORDER BY TPACAO");
    q.open();
    EXPECT_EQ(q["CODUSUARIO"].asInt(), 7);
    EXPECT_EQ(q["OBSACAO"].asText(), "Incluiu o cliente: 12");
    EXPECT_EQ(q["DTACAO"].asDate(), QDate::currentDate());
    EXPECT_EQ(q["DTACAO"].asDateTime().time(), QTime(0, 0)) << "the date column holds the day only";
    EXPECT_LE(q["HRACAO"].asDateTime().secsTo(QDateTime::currentDateTime()), 5);
    q.next();
    EXPECT_EQ(q["OBSACAO"].asText(), longo.left(200));
    q.next();
    EXPECT_EQ(q["OBSACAO"].asText(), "");
    // The service must write through the transaction it was given. Had it committed on its own,
    // the count from a second transaction would still find the three rows.
    tr_.rollback();
    Transaction other(db_);
    Query c(other, "SELECT COUNT(*) FROM TBLOGUSUARIO");
    c.open();
    EXPECT_EQ(c.field(0).asInt(), 0) << "the log goes with the caller's rollback";
}

TEST_OF(ServicosPrincipal, AchaRegLooksUpOneColumnAndSwallowsFailures) {
    // Gives the empty key something to find: without a row for code 0, counting empty as 0 would
    // look the same as finding nothing.
    Query(tr_, "INSERT INTO TBUSUARIO (CODUSU, NOMEUSU) VALUES (0, 'ZERO')").exec();
    const struct {
        const char* tabela;
        const char* chave;
        const char* valor;
        const char* retorno;
        const char* tipo;
        const char* esperado;
    } cases[] = {
        {"TBUSUARIO", "CODUSU", "7", "NOMEUSU", "I", "MARIA"},
        {"TBUSUARIO", "CODUSU", " 8 ", "NOMEUSU", "I", "JOAO"},
        {"TBUSUARIO", "CODUSU", "", "NOMEUSU", "I", "ZERO"}, // empty counts as 0
        {"TBUSUARIO", "NOMEUSU", "MARIA", "CODUSU", "S", "7"},
        {"TBUSUARIO", "CODUSU", "99", "NOMEUSU", "I", ""},             // no row
        {"TBUSUARIO", "CODUSU", "7a", "NOMEUSU", "I", ""},             // not a whole number
        {"TBUSUARIO", "CODUSU", "7", "NOMEUSU", "X", ""},              // unknown kind
        {"TBUSUARIO", "CODUSU", "7", "SENHAUSU", "I", ""},             // no value
        {"TBNAOEXISTE", "CODUSU", "7", "NOMEUSU", "I", ""},            // database error
        {"TBUSUARIO WHERE 1=1 --", "CODUSU", "7", "NOMEUSU", "I", ""}, // not a name
        {"TBUSUARIO", "CODUSU", "7 OR 1=1", "NOMEUSU", "S", ""},       // the value is only a value
    };
    for (const auto& c : cases)
        EXPECT_EQ(srv_.AchaReg(c.tabela, c.chave, c.valor, c.retorno, c.tipo), QString(c.esperado))
            << c.tabela << " " << c.valor << " " << c.tipo;
}

// The result is the total taken off, not the price left: 100 less 10% is 90, less 5% of that is
// 85.5, so 14.5 is returned.
TEST(CalcDescProgressivo, AppliesTheDiscountsOneUponAnother) {
    auto m = [](double v) { return Money(v); };
    // Unused places among the eight take nothing off. Rounding at each step shows in the last
    // case: eight times 1% on 1000 leaves 922.7446 and gives 77.2554, while rounding only at the
    // end would give 77.2553.
    const struct {
        std::array<Money, 8> d;
        Money valor;
        Money esperado;
    } cases[] = {
        {{m(10), m(5)}, m(100), m(14.5)},
        {{}, m(100), m(0)},
        {{m(0), m(0), m(10)}, m(50), m(5)},
        {{m(100)}, m(80), m(80)},
        // 33.33% then 33.33%: 100 -> 66.67 -> 44.4489 (each step to four decimals).
        {{m(33.33), m(33.33)}, m(100), m(55.5511)},
        {{m(1), m(1), m(1), m(1), m(1), m(1), m(1), m(1)}, m(1000), m(77.2554)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServicosPrincipal::CalcDescProgressivo(c.d, c.valor), c.esperado)
            << c.esperado.toString().toStdString();
}

TEST(GeraArquivoHtml, WritesTheContentAsTheOnlyLine) {
    TempInstall install(0);
    const QString path = install.root() + "/msg.html";
    {
        // The old content is longer than the new, so a file that was overwritten without being
        // emptied first would show a leftover tail.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteúdo antigo, mais longo que o novo\r\n");
    }
    ServicosPrincipal::GeraArquivoHtml(path, QString::fromUtf8("<p>Olá</p>"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes: the text is stored in code page 1252 and not UTF-8, and a CR LF that
    // the caller did not pass is added at the end.
    EXPECT_EQ(f.readAll(), Cp1252::encode(QString::fromUtf8("<p>Olá</p>\r\n")));
    // A folder that does not exist: nothing happens, nothing is thrown.
    ServicosPrincipal::GeraArquivoHtml(install.root() + "/nao/existe/x.html", "x");
}
