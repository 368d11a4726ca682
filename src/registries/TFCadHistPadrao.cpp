/*
 * Describes the standard history registry as a configuration and passes it to RegistroGrade,
 * adding no behaviour of its own.
 */
#include "registries/TFCadHistPadrao.h"

namespace velmora {

// Static because it runs as an argument of the base constructor, when there is no finished object
// to call it on.
ConfigRegistroGrade TFCadHistPadrao::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadHistPadrao");
    c.legenda = QStringLiteral("Cadastramento de históricos padrões...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE HISTÓRICOS PADRÕES");
    c.menu = QStringLiteral("02.14");
    c.tabela = QStringLiteral("TBHISTPAD");
    c.campoCodigo = QStringLiteral("CODHIST");
    c.campoDescricao = QStringLiteral("DESCHIST");
    // Codes of zero and below stay out of the rows this selects.
    c.sqlBase = QStringLiteral("SELECT * FROM TBHISTPAD WHERE CODHIST>0");
    c.consulta = QStringLiteral("QryHistorico");
    c.legendaGrade = QStringLiteral("Descrição do histórico:");
    c.legendaPesquisa = QStringLiteral("Descrição do histórico:");
    c.legendaPainel = QStringLiteral("Descrição do histórico:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaohistorico");
    c.tituloListagem = QStringLiteral("LISTAGEM DOS HISTÓRICOS PADRÕES");
    c.logInclui = QStringLiteral("Incluiu o histórico: ");
    c.logAltera = QStringLiteral("Alterou o histórico: ");
    c.logExclui = QStringLiteral("Excluiu o histórico: ");
    c.encostaEsquerda = true;
    // Just the message kind changes here; the rest of falhaAlteracao keeps its defaults.
    c.falhaAlteracao.tipo = MessageKind::Plain;
    return c;
}

TFCadHistPadrao::TFCadHistPadrao(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
