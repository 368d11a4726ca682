/*
 * Sets up the category screen on the shared button registry: whatever is particular to categories
 * sits in one Definicao, and RegistroBotoes is given it to work with.
 */
#include "registries/TFCadCategoria.h"

namespace velmora {

// The lambda fills the Definicao while the base arguments are evaluated, before any part of this
// object exists.
TFCadCategoria::TFCadCategoria(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadCategoria");
              d.titulo = QStringLiteral("Cadastramento de categorias...");
              d.menu = QStringLiteral("02.04");
              d.tabela = QStringLiteral("TBCATEGORIA");
              d.campoCodigo = QStringLiteral("CODCAT");
              d.campoDescricao = QStringLiteral("NOMECAT");
              d.logInclui = QStringLiteral("Incluiu a categoria: ");
              d.logAltera = QStringLiteral("Alterou a categoria: ");
              d.logExclui = QStringLiteral("Excluiu a categoria: ");
              return d;
          }(),
          parent) {
    inicia();
}

} // namespace velmora
