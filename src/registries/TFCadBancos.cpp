/*
 * Defines the bank registry on top of RegistroBotoes: the constructor hands the base its SQL and
 * texts, then builds the bank's own fields and lays them out in rows. One table, colunas_, pairs
 * each text edit with its column and width, and both loading and saving walk it, so the two
 * directions stay in step. The number and the instructions are not line edits and are handled
 * separately in each direction.
 */
#include "registries/TFCadBancos.h"

#include "db/Query.h"
#include "registries/CamposCadastro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <limits>

namespace velmora {

namespace {

// The minimum width on screen follows the column width in steps: 1 gives 24 pixels, 5 or 10 gives
// 90, 20 gives 160 and 50 gives 320. Up to 20 the maximum is set to the same value, so the edit
// keeps a fixed size; wider ones may grow with the window.
QLineEdit* texto(const char* nome, int largura, bool maiusculas) {
    QLineEdit* e = EditCadastro(nullptr, QString::fromLatin1(nome), largura, maiusculas);
    e->setMinimumWidth(largura <= 1 ? 24 : largura <= 10 ? 90 : largura <= 20 ? 160 : 320);
    if (largura <= 20) e->setMaximumWidth(e->minimumWidth());
    return e;
}

QLabel* traco() {
    return new QLabel(QStringLiteral("-"));
}

} // namespace

// The lambda runs at once, because the base needs the finished definition before any member of
// this class exists.
TFCadBancos::TFCadBancos(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadBancos");
              d.titulo = QStringLiteral("Cadastramento de bancos...");
              d.menu = QStringLiteral("02.08");
              d.tabela = QStringLiteral("TBBANCO");
              d.campoCodigo = QStringLiteral("CODBANCO");
              d.campoDescricao = QStringLiteral("DESCBANCO");
              d.codigoDoBanco = true;
              d.sqlPesquisa =
                  QStringLiteral("SELECT CODBANCO, DESCBANCO, IDEBANCO FROM TBBANCO ORDER BY DESCBANCO");
              // CODBANCO is not among the inserted columns; only the UPDATE names it, to find the
              // row. Of the parameters in the two statements, ligaCampos binds all but DESCBANCO
              // and CODBANCO.
              d.sqlInsere = QStringLiteral(
                  "INSERT INTO TBBANCO (DESCBANCO, AGENCIA, CONTA, PRACA, CNPJCPF, EMITENTE, IDEBANCO, "
                  "DIGAGENCIA, "
                  "DIGCONTA, NOSSONUMERO, CARTEIRA, CONVENIO, INSTRUCOES) VALUES (:DESCBANCO, :AGENCIA, "
                  ":CONTA, "
                  ":PRACA, :CNPJCPF, :EMITENTE, :IDEBANCO, :DIGAGENCIA, :DIGCONTA, :NOSSONUMERO, :CARTEIRA, "
                  ":CONVENIO, :INSTRUCOES)");
              d.sqlAltera = QStringLiteral(
                  "UPDATE TBBANCO SET DESCBANCO=:DESCBANCO, AGENCIA=:AGENCIA, CONTA=:CONTA, PRACA=:PRACA, "
                  "CNPJCPF=:CNPJCPF, EMITENTE=:EMITENTE, IDEBANCO=:IDEBANCO, DIGAGENCIA=:DIGAGENCIA, "
                  "DIGCONTA=:DIGCONTA, NOSSONUMERO=:NOSSONUMERO, CARTEIRA=:CARTEIRA, CONVENIO=:CONVENIO, "
                  "INSTRUCOES=:INSTRUCOES WHERE CODBANCO=:CODBANCO");
              d.logInclui = QStringLiteral("Incluiu banco: ");
              d.logAltera = QStringLiteral("Alterou banco: ");
              d.logExclui = QStringLiteral("Excluiu banco: ");
              d.logComCodigo = false;
              return d;
          }(),
          parent),
      EdIdeBanco(texto("EdIdeBanco", 10, false)), EdAgencia(texto("EdAgencia", 20, true)),
      EdDigAg(texto("EdDigAg", 1, true)), EdConta(texto("EdConta", 20, true)),
      EdDigCC(texto("EdDigCC", 1, true)), EdPraca(texto("EdPraca", 20, true)),
      EdCnpjCpf(texto("EdCnpjCpf", 20, true)), EdEmitente(texto("EdEmitente", 50, true)),
      EdCarteira(texto("EdCarteira", 5, true)), EdConvenio(texto("EdConvenio", 20, true)),
      EdNossoNr(new QSpinBox), MInstrucoes(new QPlainTextEdit) {
    // Filled after the edits are created, since it holds their pointers. A further text column
    // needs an entry here and a place in both the INSERT and the UPDATE; the number is the most
    // characters that are saved.
    colunas_ = {{EdIdeBanco, "IDEBANCO", 10}, {EdAgencia, "AGENCIA", 20},   {EdDigAg, "DIGAGENCIA", 1},
                {EdConta, "CONTA", 20},       {EdDigCC, "DIGCONTA", 1},     {EdPraca, "PRACA", 20},
                {EdCnpjCpf, "CNPJCPF", 20},   {EdEmitente, "EMITENTE", 50}, {EdCarteira, "CARTEIRA", 5},
                {EdConvenio, "CONVENIO", 20}};
    EdNossoNr->setObjectName("EdNossoNr");
    // A spin box accepts 0 to 99 unless told otherwise and would clamp a larger stored number on
    // loading, so that the next save would write the clamped value. The full int range prevents
    // this.
    EdNossoNr->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    MInstrucoes->setObjectName("MInstrucoes");
    // Tab moves on to the next field instead of entering a tab character in the text.
    MInstrucoes->setTabChangesFocus(true);
    MInstrucoes->setMinimumHeight(90);

    adicionaLinha(QStringLiteral("Ident.:"), {EdIdeBanco});
    adicionaLinha(QStringLiteral("Agência:"), {EdAgencia, traco(), EdDigAg});
    adicionaLinha(QStringLiteral("Conta:"), {EdConta, traco(), EdDigCC});
    adicionaLinha(QStringLiteral("Praça:"), {EdPraca});
    adicionaLinha(QStringLiteral("CNPJ/CPF:"), {EdCnpjCpf});
    adicionaLinha(QStringLiteral("Emitente:"), {EdEmitente});
    adicionaLinha(QStringLiteral("Carteira:"), {EdCarteira});
    adicionaLinha(QStringLiteral("Convênio (somente para BB):"), {EdConvenio});
    adicionaLinha(QStringLiteral("Nosso Nr:"), {EdNossoNr});
    adicionaLinha(QStringLiteral("Instruções:"), {MInstrucoes});
    inicia();
}

void TFCadBancos::valoresPadrao() {
    EdNossoNr->setValue(1);
}

// The base fills its own fields first, then the columns of this screen follow from the same row.
void TFCadBancos::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    for (const Coluna& c : colunas_)
        c.edit->setText(registro.field(c.coluna).asText());
    EdNossoNr->setValue(registro.field("NOSSONUMERO").asInt());
    MInstrucoes->setPlainText(registro.field("INSTRUCOES").asText());
}

void TFCadBancos::limpaCodigoVazio() {
    // Only these: the account data typed so far stays.
    for (QLineEdit* e : {EdDescricao, EdAgencia, EdPraca, EdCnpjCpf, EdEmitente})
        e->clear();
}

void TFCadBancos::ligaCampos(Query& q) const {
    for (const Coluna& c : colunas_)
        q.setParam(c.coluna, c.edit->text().left(c.largura).trimmed());
    q.setParam("NOSSONUMERO", EdNossoNr->value());
    // Goes in as typed, neither cut nor trimmed, unlike the line edits.
    q.setParam("INSTRUCOES", MInstrucoes->toPlainText());
}

bool TFCadBancos::confereCampos() {
    // Spaces alone count as empty, since ligaCampos would trim them away. The other fields of this
    // screen may stay blank as far as this check goes.
    if (EdIdeBanco->text().trimmed().isEmpty()) {
        recusa(EdIdeBanco, QStringLiteral("Identificação do banco deve ser informada."));
        return false;
    }
    return true;
}

} // namespace velmora
