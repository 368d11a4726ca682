/*
 * Builds the account group registry by handing RegistroBotoes a filled Definicao and adding a
 * single combo box for the direction. The combo index doubles as the stored TIPO: loading turns
 * the column into an index and saving binds the index back. The direction text is produced both in
 * C++ and in the search SQL, and the two must agree: non-zero is Saída, zero is Entrada.
 */
#include "registries/TFCadGrupoConta.h"

#include "db/Query.h"

#include <QComboBox>

namespace velmora {

QString TFCadGrupoConta::textoTipo(int tipo) {
    return tipo != 0 ? QStringLiteral("Saída") : QStringLiteral("Entrada");
}

QString TFCadGrupoConta::sqlPesquisaGrupos() {
    // Cast so that the text is not padded to the longer of the two.
    return QStringLiteral("SELECT G.*, CASE WHEN G.TIPO <> 0 THEN CAST('Saída' AS VARCHAR(10)) "
                          "ELSE CAST('Entrada' AS VARCHAR(10)) END AS DESCTIPO "
                          "FROM TBGRUPOCONTA G ORDER BY G.DESCGRUCONTA");
}

TFCadGrupoConta::TFCadGrupoConta(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadGrupoConta");
              d.titulo = QStringLiteral("Cadastramento de grupos de contas...");
              d.menu = QStringLiteral("02.12");
              d.tabela = QStringLiteral("TBGRUPOCONTA");
              d.campoCodigo = QStringLiteral("CODGRUCONTA");
              d.campoDescricao = QStringLiteral("DESCGRUCONTA");
              d.sqlPesquisa = sqlPesquisaGrupos();
              d.sqlInsere = QStringLiteral("INSERT INTO TBGRUPOCONTA (CODGRUCONTA, DESCGRUCONTA, TIPO) "
                                           "VALUES (:CODGRUCONTA, :DESCGRUCONTA, :TIPO)");
              d.sqlAltera = QStringLiteral("UPDATE TBGRUPOCONTA SET DESCGRUCONTA=:DESCGRUCONTA, TIPO=:TIPO "
                                           "WHERE CODGRUCONTA=:CODGRUCONTA");
              d.logInclui = QStringLiteral("Incluiu grupo de conta: ");
              d.logAltera = QStringLiteral("Alterou grupo de conta: ");
              d.logExclui = QStringLiteral("Excluiu grupo de conta: ");
              d.logComCodigo = false;
              return d;
          }(),
          parent),
      CbTipo(new QComboBox) {
    CbTipo->setObjectName("CbTipo");
    // The order is tied to the stored values: swapping the two items would invert the direction of
    // the groups on file.
    CbTipo->addItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    adicionaLinha(QStringLiteral("Tipo:"), {CbTipo});
    // Called here because CbTipo now exists and virtual calls reach this class's overrides, which
    // they would not from the base constructor.
    inicia();
}

void TFCadGrupoConta::valoresPadrao() {
    CbTipo->setCurrentIndex(0);
}

void TFCadGrupoConta::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    // A stored value other than 0 and 1 is folded into 1: TIPO 2 shows Saída and is written back
    // as 1 by ligaCampos.
    CbTipo->setCurrentIndex(registro.field("TIPO").asInt() != 0 ? 1 : 0);
}

void TFCadGrupoConta::ligaCampos(Query& q) const {
    q.setParam("TIPO", CbTipo->currentIndex());
}

} // namespace velmora
