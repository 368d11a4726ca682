/*
 * Runs the registry of cash flow accounts, whose key is the group together with the code. Leaving
 * the group field, or picking a group in the search, looks it up, shows its description and
 * direction and, when including, works out the next order and a proposed code. That order is
 * remembered with the group text it was computed for, and confere refuses to go on when the two no
 * longer match. The key methods then bind what the screen holds to the search, insert, update and
 * delete statements.
 */
#include "registries/TFCadPlanoConta.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/TFCadGrupoConta.h"
#include "ui/AuxiliarUi.h"
#include "ui/ErrorHandler.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <stdexcept>

namespace velmora {

namespace {

// Blank, non-numeric and overflowing texts all fail the conversion and throw. The group look-up
// turns that into a message; from ligaChave it passes to the caller. Leading zeros are accepted:
// 03 gives 3.
int grupoDe(const QString& texto) {
    bool ok = false;
    const int grupo = texto.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument("Código inválido");
    return grupo;
}

} // namespace

TFCadPlanoConta::TFCadPlanoConta(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadPlanoConta");
              d.titulo = QStringLiteral("Cadastramento de planos de contas...");
              d.menu = QStringLiteral("02.13");
              d.tabela = QStringLiteral("TBPLANOCONTA");
              d.campoCodigo = QStringLiteral("CODPLACON");
              d.campoDescricao = QStringLiteral("DESCPLACONTA");
              d.sqlBusca = QStringLiteral(
                  "SELECT * FROM TBPLANOCONTA WHERE CODPLACON=:CODPLACON AND CODGRUCONTA=:CODGRUCONTA");
              // The left join keeps accounts whose group row is missing. Their TIPO is then NULL,
              // the comparison is not true, and they are listed as Entrada.
              d.sqlPesquisa = QStringLiteral(
                  "SELECT P.CODPLACON, P.DESCPLACONTA, CASE WHEN G.TIPO <> 0 THEN CAST('Saída' AS "
                  "VARCHAR(10)) "
                  "ELSE CAST('Entrada' AS VARCHAR(10)) END AS DESCTIPO, G.DESCGRUCONTA, P.CODGRUCONTA "
                  "FROM TBPLANOCONTA P LEFT JOIN TBGRUPOCONTA G ON G.CODGRUCONTA=P.CODGRUCONTA "
                  "ORDER BY P.CODGRUCONTA, P.DESCPLACONTA");
              d.sqlInsere = QStringLiteral(
                  "INSERT INTO TBPLANOCONTA (CODPLACON, CODGRUCONTA, DESCPLACONTA, ORDEMPLANO) "
                  "VALUES (:CODPLACON, :CODGRUCONTA, :DESCPLACONTA, :ORDEMPLANO)");
              // Just the description changes: group and code are the key, and the order stays as
              // given on including.
              d.sqlAltera = QStringLiteral("UPDATE TBPLANOCONTA SET DESCPLACONTA=:DESCPLACONTA "
                                           "WHERE CODPLACON=:CODPLACON AND CODGRUCONTA=:CODGRUCONTA");
              d.sqlExclui = QStringLiteral(
                  "DELETE FROM TBPLANOCONTA WHERE CODPLACON=:CODPLACON AND CODGRUCONTA=:CODGRUCONTA");
              d.logInclui = QStringLiteral("Incluiu plano de conta: ");
              d.logAltera = QStringLiteral("Alterou plano de conta: ");
              d.logExclui = QStringLiteral("Excluiu plano de conta: ");
              d.logComCodigo = false;
              return d;
          }(),
          parent),
      EdCodGruConta(new QLineEdit), SpeedButton1(new QToolButton), LblDescGrupo(new QLabel),
      LblDescTipo(new QLabel) {
    EdCodGruConta->setObjectName("EdCodGruConta");
    EdCodGruConta->setMaximumWidth(80);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Pesquisar"));
    // Without focus of its own the button leaves the cursor in the group field, so a click does
    // not count as leaving it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    LblDescGrupo->setObjectName("LblDescGrupo");
    LblDescGrupo->setMinimumWidth(220);
    LblDescTipo->setObjectName("LblDescTipo");
    LblDescTipo->setAlignment(Qt::AlignCenter);
    LblDescTipo->setMinimumWidth(80);
    adicionaLinha(QStringLiteral("Grupo de conta:"), {EdCodGruConta, SpeedButton1, LblDescGrupo}, 0);
    adicionaLinha(QStringLiteral("Tipo:"), {LblDescTipo}, 1);

    // Seven digit positions; the dot is shown, not stored.
    setSoDigitos(false);
    MascaraCampo(EdCodigo, QStringLiteral("99.99999;_"));
    EdCodigo->setMaximumWidth(100);

    vigiaSaida(
        EdCodGruConta, [this] { EdCodGruContaExit(); }, [this] { SpeedButton1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        ErrorHandler::run(
            [this] {
                if (!ocupado()) SpeedButton1Click();
            },
            this);
    });
    // Comes after the widgets and their watchers are in place.
    inicia();
}

QString TFCadPlanoConta::digitos() const {
    return SoNumeros(EdCodigo->text());
}

void TFCadPlanoConta::limpaGrupo() {
    LblDescGrupo->clear();
    LblDescTipo->clear();
}

void TFCadPlanoConta::valoresPadrao() {
    limpaGrupo();
    ordem_ = 0;
    // With no remembered group, confere cannot accept an inclusion until a group has been looked
    // up.
    grupoDaOrdem_.clear();
}

void TFCadPlanoConta::ajustaModo() {
    if (modo() == ModoInclui) {
        // The proposed code may be kept or changed.
        EdCodigo->setEnabled(true);
    } else if (modo() == ModoExclui) {
        // Deleting needs the group as well as the code, since the two form the key.
        EdCodGruConta->setEnabled(true);
        SpeedButton1->setEnabled(true);
    }
    EdCodGruConta->setFocus(Qt::OtherFocusReason);
}

void TFCadPlanoConta::EdCodGruContaExit() {
    Ocupado ocupa(*this);
    const QString texto = EdCodGruConta->text().trimmed();
    if (texto.isEmpty()) {
        limpaGrupo();
        return;
    }
    // The outcome is noted inside the try and acted on after it, so both queries are gone before a
    // message opens. Starting from Invalido, any exception on the way ends in the same message.
    enum { Achou, NaoAchou, Invalido } resultado = Invalido;
    int grupo = 0, tipo = 0, ordem = 0;
    QString descricaoGrupo;
    try {
        grupo = grupoDe(texto);
        Query q(transacao(), QStringLiteral("SELECT * FROM TBGRUPOCONTA WHERE CODGRUCONTA=:CODGRUCONTA"));
        q.setParam("CODGRUCONTA", grupo);
        q.open();
        if (q.eof()) {
            resultado = NaoAchou;
        } else {
            descricaoGrupo = q.field("DESCGRUCONTA").asText();
            tipo = q.field("TIPO").asInt();
            if (modo() == ModoInclui) {
                // Read outside the writing unit and without a lock: two workstations
                // may get the same order, and the key refuses the second code.
                Query m(transacao(), QStringLiteral("SELECT MAX(ORDEMPLANO) AS ULTCOD FROM TBPLANOCONTA "
                                                    "WHERE CODGRUCONTA=:CODGRUCONTA"));
                m.setParam("CODGRUCONTA", grupo);
                m.open();
                // MAX without GROUP BY returns one row even for a group with no accounts, so eof
                // is not tested. A highest order of 11 gives 12.
                ordem = m.field("ULTCOD").asInt() + 1;
            }
            resultado = Achou;
        }
    } catch (const std::exception&) {
        resultado = Invalido;
    }
    if (resultado != Achou) {
        // The remembered order is left alone: it belongs to the last group found, and confere
        // compares that group with the text on the screen.
        limpaGrupo();
        avisa(EdCodGruConta,
              resultado == NaoAchou ? definicao().textos.naoCadastrado : QStringLiteral("Código inválido"));
        return;
    }
    LblDescGrupo->setText(descricaoGrupo);
    LblDescTipo->setText(TFCadGrupoConta::textoTipo(tipo));
    if (modo() == ModoInclui) {
        ordem_ = ordem;
        // The text is kept as typed, not as a number, so changing 3 to 03 counts as another group
        // and is looked up again.
        grupoDaOrdem_ = texto;
        // The widths pad but do not cut: group 100 with order 1 gives 10000001, eight characters,
        // which the length test below turns away.
        const QString proposta =
            QStringLiteral("%1%2").arg(grupo, 2, 10, QLatin1Char('0')).arg(ordem, 5, 10, QLatin1Char('0'));
        // A group above 99 or an order above 99999 does not fit the seven positions:
        // no proposal then, rather than a cut one that reads as another account.
        if (proposta.size() == 7)
            EdCodigo->setText(proposta);
        else
            EdCodigo->clear();
    }
}

void TFCadPlanoConta::SpeedButton1Click() {
    const int linha =
        pesquisa(QryGrupoConta, TFCadGrupoConta::sqlPesquisaGrupos(), QStringLiteral("DESCGRUCONTA"));
    if (linha < 0) return;
    {
        // The guard covers just the change of text and focus; it is released before the look-up,
        // which takes its own.
        Ocupado ocupa(*this);
        EdCodGruConta->setText(Field(QryGrupoConta.dados->value(linha, "CODGRUCONTA")).asText().trimmed());
        EdCodGruConta->setFocus(Qt::OtherFocusReason);
    }
    EdCodGruContaExit();
}

void TFCadPlanoConta::EdCodigoExit() {
    // The group comes first because the search below binds it as half of the key.
    if (EdCodGruConta->text().trimmed().isEmpty()) {
        avisa(EdCodGruConta, QStringLiteral("Informe o código do grupo de contas."));
        return;
    }
    // Including, the code is not looked up: the key refuses one already in use.
    if (modo() == ModoInclui) return;
    buscaCodigo();
}

void TFCadPlanoConta::poeEscolhido(const RowsModel& dados, int linha) {
    EdCodGruConta->setText(Field(dados.value(linha, "CODGRUCONTA")).asText().trimmed());
    EdCodigo->setText(Field(dados.value(linha, "CODPLACON")).asText().trimmed());
    // Fills in the group labels; outside including it leaves the code set above untouched.
    EdCodGruContaExit();
}

bool TFCadPlanoConta::codigoVazio() const {
    return digitos().isEmpty();
}

// Joins both halves of the key, such as 3/0300012, so the same code under another group reads as a
// different record.
QString TFCadPlanoConta::chaveAtual() const {
    return EdCodGruConta->text().trimmed() + QLatin1Char('/') + digitos();
}

void TFCadPlanoConta::ligaChaveBusca(Query& q) const {
    ligaChave(q);
}

// Shared by the look-up and the writes so that they address the same row: the group goes as a
// number, the code as bare digits without the dot.
QString TFCadPlanoConta::ligaChave(Query& q) const {
    q.setParam("CODGRUCONTA", grupoDe(EdCodGruConta->text()));
    q.setParam("CODPLACON", digitos());
    return digitos();
}

QString TFCadPlanoConta::ligaChaveNova(Transaction&, Query& q) {
    // The order was fixed when the group was looked up and is not computed again here, which is
    // why the transaction goes unused.
    q.setParam("ORDEMPLANO", ordem_);
    return ligaChave(q);
}

// The first failing check stops the rest. Two of them start a look-up and return false even if it
// succeeds, so the user sees what was filled in before confirming again.
bool TFCadPlanoConta::confere() {
    // The code is required when including too: an account with a blank code could
    // never be looked up again to alter or delete it.
    if (codigoVazio()) {
        recusa(EdCodigo, QStringLiteral("Código deve ser informado."));
        return false;
    }
    // The account's group and order are read from the code's positions: a partly
    // typed one would be stored as another, shorter key.
    if (modo() == ModoInclui && digitos().size() != 7) {
        recusa(EdCodigo, QStringLiteral("Código incompleto: informe os 7 dígitos (99.99999)."));
        return false;
    }
    if (EdCodGruConta->text().trimmed().isEmpty()) {
        recusa(EdCodGruConta, QStringLiteral("Código do grupo de contas deve ser informado."));
        return false;
    }
    if (modo() == ModoInclui && EdCodGruConta->text().trimmed() != grupoDaOrdem_) {
        // The group changed without being looked up: its order is not known yet.
        Ocupado ocupa(*this);
        EdCodGruConta->setFocus(Qt::OtherFocusReason);
        EdCodGruContaExit();
        // The look-up may have replaced the code with a new proposal, so this confirmation does
        // not count for it.
        return false;
    }
    if (modo() != ModoInclui && !registroCarregado()) {
        // Loads the record and stops, so nothing is altered or deleted before it has been on the
        // screen.
        buscaCodigo();
        return false;
    }
    if (EdDescricao->text().trimmed().isEmpty()) {
        recusa(EdDescricao, QStringLiteral("Descrição deve ser informada."));
        return false;
    }
    return true;
}

} // namespace velmora
