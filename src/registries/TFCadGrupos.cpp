/*
 * Sets up the product group registry purely as data: the table, column and log names go to
 * RegistroBotoes in a Definicao, and inicia runs once the base is built.
 */
#include "registries/TFCadGrupos.h"

namespace velmora {

TFCadGrupos::TFCadGrupos(QWidget* parent)
    : RegistroBotoes(
          [] {
              // No SQL is set, so those members keep their defaults.
              Definicao d;
              d.classe = QStringLiteral("TFCadGrupos");
              d.titulo = QStringLiteral("Cadastramento de grupos...");
              d.menu = QStringLiteral("02.16");
              d.tabela = QStringLiteral("TBGRUPO");
              d.campoCodigo = QStringLiteral("CODGRU");
              d.campoDescricao = QStringLiteral("DESCGRU");
              d.logInclui = QStringLiteral("Incluiu o grupo: ");
              d.logAltera = QStringLiteral("Alterou o grupo: ");
              d.logExclui = QStringLiteral("Excluiu o grupo: ");
              return d;
          }(),
          parent) {
    inicia();
}

} // namespace velmora
