/*
 * Sets up the payment-form screen on the button registry, adding a type list and an active list to
 * the code and description. The positions in those lists are the stored values, read by
 * preencheCampos and bound by ligaCampos for both insert and update. The constructor adds the rows
 * before calling inicia.
 */
#include "registries/TFCadFormasPgto.h"

#include "db/Query.h"

#include <QComboBox>

namespace velmora {

TFCadFormasPgto::TFCadFormasPgto(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadFormasPgto");
              d.titulo = QStringLiteral("Cadastramento de Formas de pagamento...");
              d.menu = QStringLiteral("02.18");
              d.tabela = QStringLiteral("TBFORMAPGTO");
              d.campoCodigo = QStringLiteral("CODFORMA");
              d.campoDescricao = QStringLiteral("DESCFORMA");
              d.codigoDoBanco = true;
              // The lowest code reachable is 2; the search list below applies the same limit.
              d.sqlBusca =
                  QStringLiteral("SELECT * FROM TBFORMAPGTO WHERE CODFORMA>1 AND CODFORMA=:CODFORMA");
              d.sqlPesquisa = QStringLiteral("SELECT * FROM TBFORMAPGTO WHERE CODFORMA>1 ORDER BY DESCFORMA");
              // CODFORMA is absent because the database assigns it; the update still needs it to
              // find the row.
              d.sqlInsere = QStringLiteral("INSERT INTO TBFORMAPGTO (DESCFORMA, ATIVO, TIPO, ESPECIE) "
                                           "VALUES (:DESCFORMA, :ATIVO, :TIPO, :ESPECIE)");
              d.sqlAltera =
                  QStringLiteral("UPDATE TBFORMAPGTO SET DESCFORMA=:DESCFORMA, ATIVO=:ATIVO, TIPO=:TIPO, "
                                 "ESPECIE=:ESPECIE WHERE CODFORMA=:CODFORMA");
              d.logInclui = QStringLiteral("Incluiu forma de pagamento: ");
              d.logAltera = QStringLiteral("Alterou forma de pagamento: ");
              d.logExclui = QStringLiteral("Excluiu forma de pagamento: ");
              d.logComCodigo = false;
              return d;
          }(),
          parent),
      CbTipo(new QComboBox), CbAtivo(new QComboBox) {
    CbTipo->setObjectName("CbTipo");
    CbTipo->addItems({QStringLiteral("À vista"), QStringLiteral("À prazo")});
    CbAtivo->setObjectName("CbAtivo");
    // The stored value runs against the usual reading of a flag: "Sim" is 0 and "Não" is 1, so an
    // active form has ATIVO=0.
    CbAtivo->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    adicionaLinha(QStringLiteral("Tipo:"), {CbTipo});
    adicionaLinha(QStringLiteral("Ativo:"), {CbAtivo});
    inicia();
}

// Index 0 in both lists makes a new form "À vista" and active.
void TFCadFormasPgto::valoresPadrao() {
    CbTipo->setCurrentIndex(0);
    CbAtivo->setCurrentIndex(0);
}

void TFCadFormasPgto::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    CbTipo->setCurrentIndex(registro.field("TIPO").asInt());
    CbAtivo->setCurrentIndex(registro.field("ATIVO").asInt());
}

void TFCadFormasPgto::ligaCampos(Query& q) const {
    q.setParam("TIPO", CbTipo->currentIndex());
    q.setParam("ATIVO", CbAtivo->currentIndex());
    // Every form of this registry is of the one kind finance settles titles with.
    q.setParam("ESPECIE", 1);
}

} // namespace velmora
