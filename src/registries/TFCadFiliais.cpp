/*
 * Sets up the branch screen entirely through the definition given to the button registry, with no
 * fields or overrides of its own. No SQL or log text is set, so those entries keep the defaults of
 * Definicao.
 */
#include "registries/TFCadFiliais.h"

namespace velmora {

TFCadFiliais::TFCadFiliais(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadFiliais");
              d.titulo = QStringLiteral("Cadastramento de filiais...");
              d.menu = QStringLiteral("02.07");
              d.tabela = QStringLiteral("TBFILIAL");
              d.campoCodigo = QStringLiteral("CODFIL");
              d.campoDescricao = QStringLiteral("DESCFIL");
              d.nomeEdCodigo = QStringLiteral("EdCodFil");
              d.nomeEdDescricao = QStringLiteral("EdDescFil");
              // This screen's own texts, blanks and letter case included.
              d.textos.recusaInclusao = QStringLiteral("usuário não habilitado para esta operação. ");
              d.textos.recusaAlteracao = QStringLiteral("usuário não habilitado para esta operação.");
              d.textos.naoCadastrado = QStringLiteral("código não cadastrado no sistema. ");
              d.textos.falhaAlteracao = {MessageKind::Plain,
                                         QStringLiteral("Problemas na atualização dos dados. ")};
              // Copied from the alteration entry, so it must follow that assignment: placed
              // earlier, it would take the default instead of this screen's text.
              d.textos.falhaExclusao = d.textos.falhaAlteracao;
              return d;
          }(),
          parent) {
    inicia();
}

} // namespace velmora
