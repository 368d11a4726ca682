/*
 * Describes the municipality registry as a configuration for RegistroGrade and adds no behaviour
 * of its own; beyond the code and description it configures one more field, the IBGE number.
 */
#include "registries/TFCadMunicipios.h"

namespace velmora {

ConfigRegistroGrade TFCadMunicipios::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadMunicipios");
    c.legenda = QStringLiteral("Cadastramento de municípios...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE MUNICÍPIOS");
    c.menu = QStringLiteral("02.02");
    c.tabela = QStringLiteral("TBMUNICIPIO");
    c.campoCodigo = QStringLiteral("CODMUN");
    c.campoDescricao = QStringLiteral("DESCMUN");
    // Code 0 is kept out of the rows selected; other codes pass, whatever their sign.
    c.sqlBase = QStringLiteral("SELECT * FROM TBMUNICIPIO WHERE CODMUN<>0");
    c.consulta = QStringLiteral("QryCidade");
    c.legendaGrade = QStringLiteral("Descrição do município:");
    c.legendaPesquisa = QStringLiteral("Descrição do município:");
    c.legendaPainel = QStringLiteral("Descrição do município:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoCidade");
    // The IBGE field is described by three members, its object name, label and length, which
    // belong together.
    c.nomeEdIbge = QStringLiteral("EdIbge");
    c.legendaIbge = QStringLiteral("Ibge");
    // A full IBGE municipality code has seven digits, the check digit included.
    c.tamanhoIbge = 7;
    c.tituloListagem = QStringLiteral("LISTAGEM DOS MUNICÍPIOS");
    c.logInclui = QStringLiteral("Incluiu o município: ");
    c.logAltera = QStringLiteral("Alterou o município: ");
    c.logExclui = QStringLiteral("Excluiu o município: ");
    c.encostaEsquerda = true;
    return c;
}

TFCadMunicipios::TFCadMunicipios(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
