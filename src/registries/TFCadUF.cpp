/*
 * Supplies the settings with which the shared grid registry maintains the states in TBUF, and
 * passes them to RegistroGrade in the constructor. The key is text, and an IBGE field is added to
 * the usual code and description.
 */
#include "registries/TFCadUF.h"

namespace velmora {

ConfigRegistroGrade TFCadUF::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadUF");
    c.legenda = QStringLiteral("Cadastramento de UF...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE ESTADOS");
    c.menu = QStringLiteral("02.01");
    c.tabela = QStringLiteral("TBUF");
    c.campoCodigo = QStringLiteral("CODUF");
    c.campoDescricao = QStringLiteral("DESCUF");
    // With a text key there is no numeric format to give, and the base query tests for null
    // instead of comparing with 0.
    c.codigoTexto = true;
    c.sqlBase = QStringLiteral("SELECT * FROM TBUF WHERE CODUF IS NOT NULL ");
    c.consulta = QStringLiteral("QryUF");
    c.legendaGrade = QStringLiteral("Descrição do estado:");
    c.legendaPesquisa = QStringLiteral("Descrição da UF:");
    c.legendaPainel = QStringLiteral("Descrição da UF:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoUF");
    c.nomeEdIbge = QStringLiteral("EdIBGE");
    c.legendaIbge = QStringLiteral("Ibge:");
    // IBGE numbers the states with two digits, such as 35 for São Paulo.
    c.tamanhoIbge = 2;
    c.tituloListagem = QStringLiteral("LISTAGEM DOS ESTADOS");
    c.logInclui = QStringLiteral("Incluiu cadastro da UF: ");
    c.logAltera = QStringLiteral("Alterou o cadastro da UF: ");
    c.logExclui = QStringLiteral("Excluiu o cadastro da UF: ");
    c.encostaEsquerda = true;
    return c;
}

TFCadUF::TFCadUF(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
