/*
 * Describes the cost provider registry to the generic RegistroGrade, which receives the table, key
 * and description columns, captions and log texts as one configuration and no further behaviour
 * from here.
 */
#include "registries/TFCadProvedorCusto.h"

namespace velmora {

ConfigRegistroGrade TFCadProvedorCusto::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadProvedorCusto");
    c.legenda = QStringLiteral("Cadastramento de provedores de custo...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE PROVEDORES DE CUSTO");
    c.menu = QStringLiteral("02.17");
    c.tabela = QStringLiteral("TBPROVEDORCUSTO");
    c.campoCodigo = QStringLiteral("CODPROV");
    c.campoDescricao = QStringLiteral("DESCPROV");
    // The filter keeps rows with a code of zero or below out of the result, as well as rows whose
    // code is null.
    c.sqlBase = QStringLiteral("SELECT * FROM TBPROVEDORCUSTO WHERE CODPROV>0");
    c.consulta = QStringLiteral("QryProvCusto");
    c.legendaGrade = QStringLiteral("Descrição do provedor de custo:");
    c.legendaPesquisa = QStringLiteral("Descrição do provedor de custo:");
    c.legendaPainel = QStringLiteral("Descrição do provedor de custo:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoProvCusto");
    c.tituloListagem = QStringLiteral("LISTAGEM DOS PROVEDORES DE CUSTO");
    c.logInclui = QStringLiteral("Incluiu o provedor de custo: ");
    c.logAltera = QStringLiteral("Alterou o provedor de custo: ");
    c.logExclui = QStringLiteral("Excluiu o provedor de custo: ");
    c.encostaEsquerda = true;
    return c;
}

// configuracao can be called here because it is static: it runs before the base part of the object
// exists.
TFCadProvedorCusto::TFCadProvedorCusto(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
