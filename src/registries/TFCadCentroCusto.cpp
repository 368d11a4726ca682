/*
 * Describes the cost centre table to the generic grid registry. configuracao() fills one
 * ConfigRegistroGrade with table, columns, texts and log prefixes, and the constructor hands it to
 * RegistroGrade, adding no behaviour of its own.
 */
#include "registries/TFCadCentroCusto.h"

namespace velmora {

// Static, because the constructor calls it before the base object exists.
ConfigRegistroGrade TFCadCentroCusto::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadCentroCusto");
    c.legenda = QStringLiteral("Cadastramento de centro de custos...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE CENTRO DE CUSTOS");
    c.menu = QStringLiteral("02.15");
    c.tabela = QStringLiteral("TBCENTROCUSTO");
    c.campoCodigo = QStringLiteral("CODCENTRO");
    c.campoDescricao = QStringLiteral("DESCCENTRO");
    // Rows with a code of 0 or below do not match and stay out of this query's result.
    c.sqlBase = QStringLiteral("SELECT * FROM TBCENTROCUSTO WHERE CODCENTRO>0");
    c.consulta = QStringLiteral("QryCentroCusto");
    c.legendaGrade = QStringLiteral("Descrição do centro de custo:");
    c.legendaPesquisa = QStringLiteral("Descrição do centro de custo:");
    c.legendaPainel = QStringLiteral("Descrição do centro de custo:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoCentroCusto");
    c.tituloListagem = QStringLiteral("LISTAGEM DOS CENTRO DE CUSTOS");
    c.logInclui = QStringLiteral("Incluiu o centro de custo: ");
    c.logAltera = QStringLiteral("Alterou o centro de custo: ");
    c.logExclui = QStringLiteral("Excluiu o centro de custo: ");
    return c;
}

TFCadCentroCusto::TFCadCentroCusto(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
