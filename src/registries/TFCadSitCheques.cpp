/*
 * Fills in the configuration with which the shared grid registry maintains the table TBSITCHEQUE:
 * key and description columns, menu code, captions, log phrases and failure messages. The
 * constructor hands the finished structure to RegistroGrade and adds no behaviour of its own, so
 * changing this registry normally means changing one of these values.
 */
#include "registries/TFCadSitCheques.h"

namespace velmora {

ConfigRegistroGrade TFCadSitCheques::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadSitCheques");
    c.legenda = QStringLiteral("Cadastramento de situações de cheques...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE SITUAÇÕES DE CHEQUES");
    c.menu = QStringLiteral("02.09");
    c.tabela = QStringLiteral("TBSITCHEQUE");
    c.campoCodigo = QStringLiteral("CODSITCH");
    c.campoDescricao = QStringLiteral("DESCSITCH");
    c.formatoCodigo = QStringLiteral("000");
    // A row whose code is 0, negative or null does not match this condition, so it stays out of
    // the base query.
    c.sqlBase = QStringLiteral("SELECT * FROM TBSITCHEQUE WHERE CODSITCH>0");
    c.consulta = QStringLiteral("QrySitCheque");
    c.legendaGrade = QStringLiteral("Descrição da situação de cheque:");
    c.legendaPesquisa = QStringLiteral("Descrição da situação de cheque:");
    c.legendaPainel = QStringLiteral("Descrição da situação de cheque:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoSitCheque");
    c.tituloListagem = QStringLiteral("LISTAGEM DAS SITUAÇÕES DE CHEQUES");
    c.logInclui = QStringLiteral("Incluiu a sit. de cheque: ");
    c.logAltera = QStringLiteral("Alterou a sit. de cheque: ");
    c.logExclui = QStringLiteral("Excluiu a sit. de cheque: ");
    c.falhaPesquisa = QStringLiteral("Problemas durante o procedimento de pesquisa. \r"
                                     "Verifique suas conexões e tente novamente mais tarde!");
    c.falhaExclusao = QStringLiteral("Problemas ao tentar excluir o registro. \r"
                                     "Verifique suas conexões e tente novamente mais tarde!");
    // Just the kind of box is set; the rest of falhaAlteracao keeps its defaults.
    c.falhaAlteracao.tipo = MessageKind::Error;
    return c;
}

// configuracao() is static, so it can run here before the base object exists.
TFCadSitCheques::TFCadSitCheques(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
