/*
 * Supplies the names, texts and base query with which the generic grid registry becomes the
 * account screen; no behaviour is added here.
 */
#include "registries/TFCadContas.h"

namespace velmora {

ConfigRegistroGrade TFCadContas::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadContas");
    c.legenda = QStringLiteral("Cadastramento de contas...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE CONTAS");
    c.menu = QStringLiteral("02.11");
    c.tabela = QStringLiteral("TBCONTA");
    c.campoCodigo = QStringLiteral("CODCONTA");
    c.campoDescricao = QStringLiteral("DESCCONTA");
    c.formatoCodigo = QStringLiteral("0000");
    // Accounts with code 0 or below stay out of the rows this query returns.
    c.sqlBase = QStringLiteral("SELECT * FROM TBCONTA WHERE CODCONTA>0");
    c.consulta = QStringLiteral("QryConta");
    c.legendaGrade = QStringLiteral("Descrição da conta:");
    c.legendaPesquisa = QStringLiteral("Descrição da conta:");
    c.legendaPainel = QStringLiteral("Descrição da conta:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoConta");
    c.tituloListagem = QStringLiteral("LISTAGEM DAS CONTAS");
    c.logInclui = QStringLiteral("Incluiu a conta: ");
    c.logAltera = QStringLiteral("Alterou a conta: ");
    c.logExclui = QStringLiteral("Excluiu a conta: ");
    return c;
}

// configuracao is static, so it can be called here while the base is still being built and no
// TFCadContas object exists yet.
TFCadContas::TFCadContas(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
