/*
 * Sets up the region registry by handing RegistroBotoes a definition of its table, columns and
 * texts, then starting it with inicia.
 */
#include "registries/TFCadRegiao.h"

namespace velmora {

TFCadRegiao::TFCadRegiao(QWidget* parent)
    : RegistroBotoes(
          [] {
              // The lambda is called on the spot, so the definition is complete before the base
              // constructor receives it.
              Definicao d;
              d.classe = QStringLiteral("TFCadRegiao");
              d.titulo = QStringLiteral("Cadastramento de regiões...");
              d.menu = QStringLiteral("02.05");
              d.tabela = QStringLiteral("TBREGIAO");
              d.campoCodigo = QStringLiteral("CODREGIAO");
              d.campoDescricao = QStringLiteral("NOMEREGIAO");
              d.logInclui = QStringLiteral("Incluiu a regiao: ");
              d.logAltera = QStringLiteral("Alterou a regiao: ");
              d.logExclui = QStringLiteral("Excluiu a regiao: ");
              return d;
          }(),
          parent) {
    inicia();
}

} // namespace velmora
