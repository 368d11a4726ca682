/*
 * Supplies the settings that turn the generic grid registry into the neighbourhood screen;
 * searching, editing and writing all come from RegistroGrade.
 */
#include "registries/TFCadBairros.h"

namespace velmora {

ConfigRegistroGrade TFCadBairros::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadBairros");
    c.legenda = QStringLiteral("Cadastramento de bairros...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE BAIRROS");
    // The base appends the option suffix, so including a row is checked as 02.03.01.
    c.menu = QStringLiteral("02.03");
    c.tabela = QStringLiteral("TBBAIRRO");
    c.campoCodigo = QStringLiteral("CODBAI");
    c.campoDescricao = QStringLiteral("DESCBAI");
    c.formatoCodigo = QStringLiteral("0000");
    // Leaves codes of zero or below out of the search, and already has the WHERE that the added
    // conditions extend.
    c.sqlBase = QStringLiteral("SELECT * FROM TBBAIRRO WHERE CODBAI>0");
    c.consulta = QStringLiteral("QryBairro");
    c.legendaGrade = QStringLiteral("Descrição do bairro:");
    c.legendaPesquisa = QStringLiteral("Descrição do bairro:");
    c.legendaPainel = QStringLiteral("Descrição do bairro:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoBairro");
    c.tituloListagem = QStringLiteral("LISTAGEM DOS BAIRROS");
    c.logInclui = QStringLiteral("Incluiu o bairro: ");
    c.logAltera = QStringLiteral("Alterou o bairro: ");
    c.logExclui = QStringLiteral("Excluiu o bairro: ");
    c.encostaEsquerda = true;
    // Fields not set keep their defaults, so there is no IBGE number and no type.
    return c;
}

TFCadBairros::TFCadBairros(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
