/*
 * Describes the table TBTIPOCOB to the shared grid registry: key and description columns, menu
 * code, captions, log phrases, failure messages and the switch for the extra type. The constructor
 * passes the finished structure to RegistroGrade and does nothing more, so the screen's behaviour
 * lives in that base and its particulars here.
 */
#include "registries/TFCadTpCobranca.h"

namespace velmora {

ConfigRegistroGrade TFCadTpCobranca::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadTpCobranca");
    c.legenda = QStringLiteral("Cadastramento de tp. de cobrança...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE TIPOS DE COBRANÇAS");
    c.menu = QStringLiteral("02.10");
    c.tabela = QStringLiteral("TBTIPOCOB");
    c.campoCodigo = QStringLiteral("CODCOB");
    c.campoDescricao = QStringLiteral("DESCCOB");
    c.formatoCodigo = QStringLiteral("000");
    // Codes of 0 or below, and null codes, fail this test and are left out of the base query.
    c.sqlBase = QStringLiteral("SELECT * FROM TBTIPOCOB WHERE CODCOB>0");
    c.consulta = QStringLiteral("QryTpCob");
    c.legendaGrade = QStringLiteral("Descrição do tp. de cobrança:");
    c.legendaPesquisa = QStringLiteral("Descrição do tp. cobrança:");
    c.legendaPainel = QStringLiteral("Descrição do tp. de cobrança:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoTpCob");
    // Asks the base for the type besides the code and description; without it the registry would
    // treat TBTIPOCOB as a plain two-column table.
    c.comTipo = true;
    c.tituloListagem = QStringLiteral("LISTAGEM DOS TIPOS DE COBRANÇAS");
    c.logInclui = QStringLiteral("Incluiu o tp. de cobrança: ");
    c.logAltera = QStringLiteral("Alterou o tp. de cobrança: ");
    c.logExclui = QStringLiteral("Excluiu o tp. de cobrança: ");
    c.falhaPesquisa = QStringLiteral("Problemas durante o procedimento de pesquisa. \r"
                                     "Verifique suas conexões e tente novamente mais tarde!");
    c.falhaExclusao = QStringLiteral("Problemas ao tentar excluir o registro. \r"
                                     "Verifique suas conexões e tente novamente mais tarde!");
    c.falhaAlteracao.tipo = MessageKind::Error;
    return c;
}

TFCadTpCobranca::TFCadTpCobranca(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
