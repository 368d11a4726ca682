/*
 * Describes the brand registry as a configuration for RegistroGrade, which is handed it at
 * construction; the class adds no code of its own, so a change in how this screen behaves starts
 * with the values set here.
 */
#include "registries/TFCadMarca.h"

namespace velmora {

ConfigRegistroGrade TFCadMarca::configuracao() {
    ConfigRegistroGrade c;
    c.classe = QStringLiteral("TFCadMarca");
    c.legenda = QStringLiteral("Cadastro de marcas...");
    c.titulo = QStringLiteral("CADASTRAMENTO DE MARCAS");
    c.menu = QStringLiteral("02.19");
    c.tabela = QStringLiteral("TBMARCA");
    c.campoCodigo = QStringLiteral("CODMARCA");
    c.campoDescricao = QStringLiteral("DESCMARCA");
    c.formatoCodigo = QStringLiteral("00000");
    // Code 0 alone is filtered out; a negative code would still be listed, unlike with a test for
    // codes above zero.
    c.sqlBase = QStringLiteral("SELECT * FROM TBMARCA WHERE CODMARCA<>0");
    c.consulta = QStringLiteral("QryMarca");
    c.legendaGrade = QStringLiteral("Descrição da marca:");
    c.legendaPesquisa = QStringLiteral("Descrição da marca:");
    c.legendaPainel = QStringLiteral("Descrição da marca:");
    c.nomeEdDescricao = QStringLiteral("EdDescricaoMarca");
    c.tituloListagem = QStringLiteral("LISTAGEM DE MARCAS");
    c.logInclui = QStringLiteral("Incluiu o marca: ");
    c.logAltera = QStringLiteral("Alterou o marca: ");
    c.logExclui = QStringLiteral("Excluiu o marca: ");
    c.encostaEsquerda = true;
    // From here to the search failure the refusal text and the message kinds are set one by one,
    // since each is a separate member with its own default.
    c.textoRecusa = QStringLiteral("Usuário não habilitado para esta operação.");
    c.tipoRecusa = MessageKind::Information;
    c.tipoAviso = MessageKind::Information;
    c.tipoFalhaPesquisa = MessageKind::Information;
    c.perguntaExclusao = QStringLiteral("Confirma exclusão do registro?");
    c.exclusaoPadraoSim = true;
    c.relocaliza = true;
    c.falhaAlteracao.tipo = MessageKind::Plain;
    return c;
}

TFCadMarca::TFCadMarca(QWidget* parent) : RegistroGrade(configuracao(), parent) {}

} // namespace velmora
