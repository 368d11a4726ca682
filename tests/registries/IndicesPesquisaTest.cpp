// The ordered queries behind every registry search walk an index on their order
// column: the engine's plan orders by that index and sorts nothing, on a real main
// database.

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/DadosKit.h"
#include "registries/TFCadGrupoConta.h"
#include "registries/VendedoresDados.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each test runs on a real main database, so the plans come from the engine itself and the index
// fields from its system tables.
class IndicesPesquisaTest : public test::BancoPrincipal {
protected:
    // The fields of an index, in order.
    QStringList camposDoIndice(const QString& indice) {
        // Firebird pads system names with blanks, hence the TRIM: without it a field name would
        // not equal the plain text it is compared with. The position gives the order of the fields
        // in a compound index.
        Query q(tr(), "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :I "
                      "ORDER BY RDB$FIELD_POSITION");
        q.setParam("I", indice);
        QStringList campos;
        for (q.open(); !q.eof(); q.next())
            campos << q.field(0).asText();
        return campos;
    }
};

// Each statement is checked twice: first its plan, for the index that gives the order, then the
// open query, for whether the model can jump by that index to a searched text.
TEST_F(IndicesPesquisaTest, EveryRegistrySearchWalksAnIndexOnItsOrderColumn) {
    const QString tabelaPorNome = QStringLiteral("SELECT * FROM %1 ORDER BY %2");
    // The jump is expected where the searched column leads the order. It is false for the query
    // ordered by RAZSOC but searched by FANTASIA, and for the accounts, ordered by CODGRUCONTA
    // before DESCPLACONTA, because the searched texts are then not in one rising sequence.
    const struct {
        QString sql;
        const char* ordem;   // the order column: its index gives the rows' order
        const char* busca;   // the column the dialog searches
        bool salta;          // the dialog jumps through the index to a far text
    } casos[] = {
        {tabelaPorNome.arg("TBCLIENTE", "NOMECLI"), "NOMECLI", "NOMECLI", true},
        {tabelaPorNome.arg("TBTRANSP", "NOMETRANSP"), "NOMETRANSP", "NOMETRANSP", true},
        {"select *  from TBTRANSP ORDER BY NOMETRANSP", "NOMETRANSP", "NOMETRANSP", true},
        {tabelaPorNome.arg("TBVENDEDOR", "NOMEVEND"), "NOMEVEND", "NOMEVEND", true},
        {VendedoresDados::sqlPesquisa(), "NOMEVEND", "NOMEVEND", true},
        {"SELECT CODREP, RAZSOC, FANTASIA FROM TBREPRESENTADAS ORDER BY RAZSOC", "RAZSOC", "FANTASIA", false},
        {"SELECT * FROM TBREPRESENTADAS ORDER BY RAZSOC", "RAZSOC", "RAZSOC", true},
        {SqlLista("TBREPRESENTADAS", "CODREP", "FANTASIA", "FANTASIA"), "FANTASIA", "FANTASIA", true},
        {"SELECT CODFOR, RAZAOSOCFOR, FANTASIAFOR FROM TBFORNECEDOR WHERE CODFOR<>1 ORDER BY RAZAOSOCFOR",
         "RAZAOSOCFOR", "RAZAOSOCFOR", true},
        {tabelaPorNome.arg("TBPROVEDORCUSTO", "DESCPROV"), "DESCPROV", "DESCPROV", true},
        {"SELECT P.CODPLACON, P.DESCPLACONTA, CASE WHEN G.TIPO <> 0 THEN CAST('Saída' AS VARCHAR(10)) "
         "ELSE CAST('Entrada' AS VARCHAR(10)) END AS DESCTIPO, G.DESCGRUCONTA, P.CODGRUCONTA "
         "FROM TBPLANOCONTA P LEFT JOIN TBGRUPOCONTA G ON G.CODGRUCONTA=P.CODGRUCONTA "
         "ORDER BY P.CODGRUCONTA, P.DESCPLACONTA",
         "DESCPLACONTA", "DESCPLACONTA", false},
        {TFCadGrupoConta::sqlPesquisaGrupos(), "DESCGRUCONTA", "DESCGRUCONTA", true},
        {tabelaPorNome.arg("TBCONTA", "DESCCONTA"), "DESCCONTA", "DESCCONTA", true},
        {tabelaPorNome.arg("TBCENTROCUSTO", "DESCCENTRO"), "DESCCENTRO", "DESCCENTRO", true},
        {tabelaPorNome.arg("TBHISTPAD", "DESCHIST"), "DESCHIST", "DESCHIST", true},
        {tabelaPorNome.arg("TBGRUPO", "DESCGRU"), "DESCGRU", "DESCGRU", true},
        {SqlLista("TBGRUPO", "CODGRU", "DESCGRU", "DESCGRU"), "DESCGRU", "DESCGRU", true},
        {tabelaPorNome.arg("TBMUNICIPIO", "DESCMUN"), "DESCMUN", "DESCMUN", true},
        {tabelaPorNome.arg("TBBAIRRO", "DESCBAI"), "DESCBAI", "DESCBAI", true},
        {tabelaPorNome.arg("TBUF", "DESCUF"), "DESCUF", "DESCUF", true},
        {tabelaPorNome.arg("TBTIPOCOB", "DESCCOB"), "DESCCOB", "DESCCOB", true},
        {tabelaPorNome.arg("TBMARCA", "DESCMARCA"), "DESCMARCA", "DESCMARCA", true},
        {tabelaPorNome.arg("TBREGIAO", "NOMEREGIAO"), "NOMEREGIAO", "NOMEREGIAO", true},
        {tabelaPorNome.arg("TBSITCHEQUE", "DESCSITCH"), "DESCSITCH", "DESCSITCH", true},
        {tabelaPorNome.arg("TBCATEGORIA", "NOMECAT"), "NOMECAT", "NOMECAT", true},
        {tabelaPorNome.arg("TBFILIAL", "DESCFIL"), "DESCFIL", "DESCFIL", true},
        {tabelaPorNome.arg("TBCONDPAGTO", "DESCCOND"), "DESCCOND", "DESCCOND", true},
        {SqlLista("TBCONDPAGTO", "CODCOND", "DESCCOND", "DESCCOND"), "DESCCOND", "DESCCOND", true},
        {"SELECT * FROM TBFORMAPGTO WHERE CODFORMA>1 ORDER BY DESCFORMA", "DESCFORMA", "DESCFORMA", true},
        {"SELECT CODBANCO, DESCBANCO, IDEBANCO FROM TBBANCO ORDER BY DESCBANCO", "DESCBANCO", "DESCBANCO", true},
        {tabelaPorNome.arg("TBUSUARIO", "NOMEUSU"), "NOMEUSU", "NOMEUSU", true},
    };
    tr().ensureStarted();
    // Captures the index name that follows ORDER in a plan. From "PLAN (T ORDER IX_NOME)" it takes
    // IX_NOME. Digits, underscore and the dollar sign are accepted because engine-made names
    // contain them.
    static const QRegularExpression ordem(QStringLiteral(R"(\bORDER\s+([A-Z0-9_$]+))"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        Query q(tr(), c.sql);
        // The plan text may have several lines, and the last one is the one examined.
        const QString plano = q.plano().split('\n').last();
        // A SORT step would mean the engine reads and orders the rows itself before it gives the
        // first one.
        EXPECT_FALSE(plano.contains("SORT")) << plano.toStdString();
        const QRegularExpressionMatch m = ordem.match(plano);
        // Without a match there is no index name to look up, so the test ends here and prints the
        // plan.
        ASSERT_TRUE(m.hasMatch()) << plano.toStdString();
        // Membership is enough, not first place: the accounts query orders by DESCPLACONTA second,
        // so its index may hold that field after CODGRUCONTA.
        EXPECT_TRUE(camposDoIndice(m.captured(1)).contains(c.ordem)) << plano.toStdString();

        q.open();
        // Declared after the query whose address it receives, so the model is destroyed first.
        RowsModel dados;
        dados.setQuery(&q);
        EXPECT_EQ(dados.saltaPorIndice(dados.columnOf(c.busca)), c.salta);
    }
}

} // namespace
} // namespace velmora
