/*
 * Describes the payment-condition screen to the common button registry and adds the inputs that
 * conditions need beyond code and description. The constructor passes table, SQL and log texts to
 * the base, builds the input rows and then calls inicia. A row read from the table reaches the
 * inputs through preencheCampos, and ligaCampos binds the same four columns for the insert and the
 * update. The position in CbTipo is itself the stored TIPO, and confereCampos turns down counts
 * that could not be billed.
 */
#include "registries/TFCadCondPgto.h"

#include "db/Query.h"

#include <QComboBox>
#include <QSpinBox>
#include <limits>

namespace velmora {

namespace {

QSpinBox* numero(const char* nome) {
    auto* s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(nome));
    // A QSpinBox runs from 0 to 99 by default and clamps what setValue gives it: a stored 120
    // would show as 99 and be saved as 99. The full int range shows the stored number as it is and
    // leaves the limits to confereCampos.
    s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return s;
}

} // namespace

TFCadCondPgto::TFCadCondPgto(QWidget* parent)
    : RegistroBotoes(
          [] {
              // The lambda is called on the spot because the base takes the finished definition
              // before any member of this class exists.
              Definicao d;
              d.classe = QStringLiteral("TFCadCondPgto");
              d.titulo = QStringLiteral("Cadastramento de condições de pagamento...");
              d.menu = QStringLiteral("02.06");
              d.tabela = QStringLiteral("TBCONDPAGTO");
              d.campoCodigo = QStringLiteral("CODCOND");
              d.campoDescricao = QStringLiteral("DESCCOND");
              d.sqlInsere = QStringLiteral(
                  "INSERT INTO TBCONDPAGTO (CODCOND, DESCCOND, NUMPARC, INTERVALO, DIAPRIPARC, TIPO) "
                  "VALUES (:CODCOND, :DESCCOND, :NUMPARC, :INTERVALO, :DIAPRIPARC, :TIPO)");
              d.sqlAltera = QStringLiteral("UPDATE TBCONDPAGTO SET DESCCOND=:DESCCOND, NUMPARC=:NUMPARC, "
                                           "INTERVALO=:INTERVALO, DIAPRIPARC=:DIAPRIPARC, TIPO=:TIPO "
                                           "WHERE CODCOND=:CODCOND");
              d.logInclui = QStringLiteral("Incluiu a condição de pagamento: ");
              d.logAltera = QStringLiteral("Alterou a condição de pagamento: ");
              d.logExclui = QStringLiteral("Excluiu a condição de pagamento: ");
              return d;
          }(),
          parent),
      EdQtdParc(numero("EdQtdParc")), EdIntervalo(numero("EdIntervalo")),
      EdPrimeiraParc(numero("EdPrimeiraParc")), CbTipo(new QComboBox) {
    CbTipo->setObjectName("CbTipo");
    // The order is part of the stored data: "À vista" is written as 0 and "À prazo" as 1, so
    // reordering the items would change the meaning of existing rows.
    CbTipo->addItems({QStringLiteral("À vista"), QStringLiteral("À prazo")});
    adicionaLinha(QStringLiteral("Parcelas:"), {EdQtdParc});
    adicionaLinha(QStringLiteral("Intervalo:"), {EdIntervalo});
    adicionaLinha(QStringLiteral("1ª parc.:"), {EdPrimeiraParc});
    adicionaLinha(QStringLiteral("Tipo:"), {CbTipo});
    // Called from here, when the inputs and their rows exist; code run by the base constructor
    // could reach neither them nor this class's overrides.
    inicia();
}

void TFCadCondPgto::valoresPadrao() {
    EdQtdParc->setValue(1);
    EdIntervalo->setValue(1);
    EdPrimeiraParc->setValue(1);
    CbTipo->setCurrentIndex(0);
}

void TFCadCondPgto::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    EdQtdParc->setValue(registro.field("NUMPARC").asInt());
    EdIntervalo->setValue(registro.field("INTERVALO").asInt());
    EdPrimeiraParc->setValue(registro.field("DIAPRIPARC").asInt());
    CbTipo->setCurrentIndex(registro.field("TIPO").asInt());
}

void TFCadCondPgto::ligaCampos(Query& q) const {
    q.setParam("NUMPARC", EdQtdParc->value());
    q.setParam("INTERVALO", EdIntervalo->value());
    q.setParam("DIAPRIPARC", EdPrimeiraParc->value());
    q.setParam("TIPO", CbTipo->currentIndex());
}

// The checks stop at the first failure. Deletion passes them all, so a stored condition with 0
// instalments can still be removed. Zero days are accepted in both day fields: 1 instalment,
// interval 0 and first 0 is valid.
bool TFCadCondPgto::confereCampos() {
    // Billing writes one commission instalment per instalment of the condition: a
    // condition without instalments would bill an order with none.
    if (modo() != ModoExclui && EdQtdParc->value() < 1) {
        recusa(EdQtdParc, QStringLiteral("A quantidade de parcelas deve ser maior que zero."));
        return false;
    }
    // Due dates are counted forward from the order: a negative count of days
    // would fall due before it.
    if (modo() != ModoExclui && EdIntervalo->value() < 0) {
        recusa(EdIntervalo, QStringLiteral("O intervalo entre as parcelas não pode ser negativo."));
        return false;
    }
    if (modo() != ModoExclui && EdPrimeiraParc->value() < 0) {
        recusa(EdPrimeiraParc, QStringLiteral("Os dias da primeira parcela não podem ser negativos."));
        return false;
    }
    return true;
}

} // namespace velmora
