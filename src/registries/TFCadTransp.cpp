/*
 * Builds the carriers' screen on the button-driven registry base, which receives the table's SQL,
 * texts and message kinds as one definition and runs the add, change and delete cycle. The
 * constructor creates the carrier's own fields, lays them out and starts the base. From then on
 * the base reaches the fields through three overrides: one fills them from a record, one checks
 * them, and one binds them to the parameters of the insert or update. Loading and binding must
 * name the same columns, or a value would be shown but not saved.
 */
#include "registries/TFCadTransp.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "registries/CamposCadastro.h"
#include "registries/ListasEndereco.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/Maiusculas.h"
#include "ui/PrincipalBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmora {

namespace {

// The first number limits the characters and follows the column, the second is the least width in
// pixels. The field can still grow with the window.
QLineEdit* texto(const char* nome, int largura, int larguraTela) {
    QLineEdit* e = EditCadastro(nullptr, QString::fromLatin1(nome), largura);
    e->setMinimumWidth(larguraTela);
    return e;
}

// Minimum and maximum width are the same, so a masked field keeps a fixed size while the text
// fields stretch.
QLineEdit* mascara(const char* nome, TipoMascara mascara, int larguraTela) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nome));
    MascaraCampo(e, mascara);
    e->setMinimumWidth(larguraTela);
    e->setMaximumWidth(larguraTela);
    return e;
}

// Created empty: the three lists get their items from ListasEndereco, not here.
QComboBox* lista(const char* nome, int larguraTela) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(larguraTela);
    return c;
}

// A masked field stored as its digits; nothing typed stores nothing.
QString digitos(const QLineEdit* e, int largura) {
    return SoNumeros(e->text()).left(largura);
}

// A phone of the registries: 10 or 11 digits, shown as typed.
CampoFone* fone(const char* nome) {
    auto* f = new CampoFone(QString::fromLatin1(nome));
    f->setMinimumWidth(120);
    f->setMaximumWidth(120);
    return f;
}

} // namespace

// Without a main window, or with EdicaoCampo at anything but 1, the answer is the office code
// 01.06.
QString TFCadTransp::menuDaEdicao() {
    return FPrincipal && FPrincipal->EdicaoCampo == 1 ? QStringLiteral("01.03") : QStringLiteral("01.06");
}

TFCadTransp::TFCadTransp(QWidget* parent)
    : RegistroBotoes(
          [] {
              // The base needs the whole definition before any member of this class exists, so a
              // lambda called on the spot builds it. It may call menuDaEdicao() because that
              // method is static; it must not touch the fields, which are initialized later.
              Definicao d;
              d.classe = QStringLiteral("TFCadTransp");
              d.titulo = QStringLiteral("Cadastramento de transportadoras...");
              d.menu = menuDaEdicao();
              d.tabela = QStringLiteral("TBTRANSP");
              d.campoCodigo = QStringLiteral("CODTRANSP");
              d.campoDescricao = QStringLiteral("NOMETRANSP");
              // Each parameter has the name of its column. A new column has to be added to this
              // statement, to the update below, to ligaCampos() and to preencheCampos().
              d.sqlInsere = QStringLiteral(
                  "INSERT INTO TBTRANSP (CODTRANSP, NOMETRANSP, FANTRANSP, ENDTRANSP, FONE1TRANSP, "
                  "FONE2TRANSP, "
                  "FAXTRANSP, CODBAITRANSP, CODCIDTRANSP, CNPJTRANSP, IETRANSP, UFTRANSP, CEPTRANSP, "
                  "EMAILTRANSP) "
                  "VALUES (:CODTRANSP, :NOMETRANSP, :FANTRANSP, :ENDTRANSP, :FONE1TRANSP, :FONE2TRANSP, "
                  ":FAXTRANSP, :CODBAITRANSP, :CODCIDTRANSP, :CNPJTRANSP, :IETRANSP, :UFTRANSP, :CEPTRANSP, "
                  ":EMAILTRANSP)");
              // The code appears in the WHERE alone, so a change keeps the carrier's key.
              d.sqlAltera = QStringLiteral(
                  "UPDATE TBTRANSP SET NOMETRANSP=:NOMETRANSP, FANTRANSP=:FANTRANSP, ENDTRANSP=:ENDTRANSP, "
                  "FONE1TRANSP=:FONE1TRANSP, FONE2TRANSP=:FONE2TRANSP, FAXTRANSP=:FAXTRANSP, "
                  "CODBAITRANSP=:CODBAITRANSP, CODCIDTRANSP=:CODCIDTRANSP, CNPJTRANSP=:CNPJTRANSP, "
                  "IETRANSP=:IETRANSP, UFTRANSP=:UFTRANSP, CEPTRANSP=:CEPTRANSP, EMAILTRANSP=:EMAILTRANSP "
                  "WHERE CODTRANSP=:CODTRANSP");
              d.logInclui = QStringLiteral("Incluiu o transportadora: ");
              d.logAltera = QStringLiteral("Alterou o transportadora: ");
              d.logExclui = QStringLiteral("Excluiu o transportadora: ");
              d.nomeEdDescricao = QStringLiteral("EdRazao");
              d.rotuloDescricao = QStringLiteral("Razão:");
              d.focoNoCodigoAposPesquisa = true;
              d.textos.descricaoVazia = QStringLiteral("Razão social deve ser informada.");
              d.textos.caixaRecusa = MessageKind::Information;
              d.textos.tituloRecusa.clear();
              d.textos.caixaConfere = MessageKind::Information;
              d.textos.falhaInclusao = FalhaGravacao{MessageKind::Error};
              d.textos.falhaAlteracao = FalhaGravacao{MessageKind::Error};
              d.textos.falhaExclusao = FalhaGravacao{MessageKind::Error};
              return d;
          }(),
          parent),
      EdFantasia(texto("EdFantasia", 50, 320)), EdEndereco(texto("EdEndereco", 50, 320)),
      CbBairro(lista("CbBairro", 240)), CbCidade(lista("CbCidade", 240)), CbUF(lista("CbUF", 60)),
      EdCep(mascara("EdCep", TipoMascara::Cep, 90)), EdCnpj(mascara("EdCnpj", TipoMascara::Cnpj, 150)),
      EdIE(texto("EdIE", 20, 160)), EdFone1(fone("EdFone1")), EdFone2(fone("EdFone2")), EdFax(fone("EdFax")),
      EdEmail(texto("EdEmail", 100, 320)),
      LblObs(new QLabel(QStringLiteral(
          "Obs: Cadastros feitos pelo 'TROVELA' não serão enviados para o servidor principal."))) {
    // Names, address and state registration are kept in capitals, while the e-mail is forced to
    // lower case.
    for (QLineEdit* e : {EdFantasia, EdEndereco, EdIE})
        ForcaMaiusculas(e);
    ForcaMinusculas(EdEmail);
    BtCancelar->setText(QStringLiteral("&Cancelar "));

    adicionaLinha(QStringLiteral("Fantasia:"), {EdFantasia});
    adicionaLinha(QStringLiteral("Endereço:"), {EdEndereco});
    adicionaLinha(QStringLiteral("Bairro:"), {CbBairro});
    adicionaLinha(QStringLiteral("Cidade:"), {CbCidade});
    adicionaLinha(QStringLiteral("UF:"), {CbUF});
    adicionaLinha(QStringLiteral("Cep:"), {EdCep});
    adicionaLinha(QStringLiteral("CNPJ:"), {EdCnpj});
    adicionaLinha(QStringLiteral("Insc. Est.:"), {EdIE});
    adicionaLinha(QStringLiteral("Fone(1):"), {EdFone1});
    adicionaLinha(QStringLiteral("Fone(2):"), {EdFone2});
    adicionaLinha(QStringLiteral("Fax:"), {EdFax});
    adicionaLinha(QStringLiteral("E-mail:"), {EdEmail});
    LblObs->setObjectName("LblObs");
    // On one line: a wrapped label's height is left out of the screen's minimum
    // size, and the lists growing taller when read would push it under the edge.
    adicionaLinha(QString(), {LblObs});
    // recarregaListas() goes through listas_, so the helper must exist before the lists are first
    // read. inicia() comes last, when all rows, fields and the helper are in place.
    listas_ = new ListasEndereco(this, CbBairro, CbCidade, CbUF);
    inicia();
}

void TFCadTransp::recarregaListas() {
    listas_->recarrega();
}

// Runs when the base has a record to show. The base call deals with its own fields first; the
// lines after it cover the carrier's columns, the mirror of ligaCampos().
void TFCadTransp::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    EdFantasia->setText(registro.field("FANTRANSP").asText());
    EdEndereco->setText(registro.field("ENDTRANSP").asText());
    // The record holds codes, not names, so each list is positioned by its key. The lists must
    // already have been read for the key to be found.
    ListasEndereco::seleciona(CbBairro, registro.field("CODBAITRANSP").value());
    ListasEndereco::seleciona(CbCidade, registro.field("CODCIDTRANSP").value());
    ListasEndereco::seleciona(CbUF, registro.field("UFTRANSP").value());
    EdCep->setText(registro.field("CEPTRANSP").asText());
    EdCnpj->setText(registro.field("CNPJTRANSP").asText());
    EdIE->setText(registro.field("IETRANSP").asText());
    // Phones travel as bare digits in both directions: setDigitos() here and digitos() when
    // saving.
    EdFone1->setDigitos(registro.field("FONE1TRANSP").asText());
    EdFone2->setDigitos(registro.field("FONE2TRANSP").asText());
    EdFax->setDigitos(registro.field("FAXTRANSP").asText());
    EdEmail->setText(registro.field("EMAILTRANSP").asText());
}

// Binds the parameters that insert and update share, apart from CODTRANSP and NOMETRANSP, which
// are not set here and must come from the base.
void TFCadTransp::ligaCampos(Query& q) const {
    // The text is cut to the column's 50 characters first and trimmed afterwards, so a space left
    // at the cut goes as well.
    q.setParam("FANTRANSP", EdFantasia->text().left(50).trimmed());
    q.setParam("ENDTRANSP", EdEndereco->text().left(50).trimmed());
    q.setParam("CODBAITRANSP", ListasEndereco::codigo(CbBairro));
    q.setParam("CODCIDTRANSP", ListasEndereco::codigo(CbCidade));
    q.setParam("UFTRANSP", ListasEndereco::codigo(CbUF));
    // The postal code keeps its hyphen; an edit left blank stores nothing rather
    // than the mask's hyphen alone.
    q.setParam("CEPTRANSP",
               SoNumeros(EdCep->text()).isEmpty() ? QString() : EdCep->text().left(20).trimmed());
    // The mask's points, slash and hyphen are dropped: the 18 characters of a full CNPJ become 14
    // digits, well under the limit of 30.
    q.setParam("CNPJTRANSP", digitos(EdCnpj, 30));
    q.setParam("IETRANSP", EdIE->text().left(20).trimmed());
    q.setParam("FONE1TRANSP", EdFone1->digitos());
    q.setParam("FONE2TRANSP", EdFone2->digitos());
    q.setParam("FAXTRANSP", EdFax->digitos());
    q.setParam("EMAILTRANSP", EdEmail->text().left(100).trimmed());
}

// Stops at the first field that fails, so the user gets one refusal at a time, placed on the field
// concerned. False tells the base not to go on with the save.
bool TFCadTransp::confereCampos() {
    if (EdFantasia->text().trimmed().isEmpty()) {
        recusa(EdFantasia, QStringLiteral("Fantasia deve ser informada."));
        return false;
    }
    // Checked in this order after the trading name; a further required list needs just another row
    // here.
    const struct {
        QComboBox* lista;
        const char* texto;
    } listas[] = {{CbBairro, "Bairro deve ser informado."},
                  {CbCidade, "Cidade deve ser informada."},
                  {CbUF, "UF deve ser informado."}};
    for (const auto& l : listas) {
        // A list with nothing chosen shows an empty text, so this test catches both no selection
        // and a blank item.
        if (l.lista->currentText().isEmpty()) {
            recusa(l.lista, QString::fromUtf8(l.texto));
            return false;
        }
    }
    return true;
}

} // namespace velmora
