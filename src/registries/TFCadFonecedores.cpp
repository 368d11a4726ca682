/*
 * Builds the supplier screen on the button registry, spreading its fields over an address page, a
 * commercial page and a notes page. The constructor creates the inputs, lays them out, attaches
 * the address lists and only then calls inicia. Data moves between row and inputs through
 * preencheCampos and ligaCampos, while limpaDados empties the screen when there is no row to show.
 * Before a write, confere and confereCampos check the required address lists, and antesDeGravar
 * looks for a repeated CNPJ when including. Each of these turns to the page of the field concerned
 * where needed.
 */
#include "registries/TFCadFonecedores.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "registries/CamposCadastro.h"
#include "registries/ListasEndereco.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The largura given to each field agrees with the cut made in ligaCampos, for instance 50 for
// EdFantasia and left(50) there, so a change to one needs the other. larguraTela is only a minimum
// on screen, and the field may grow with the form.
QLineEdit* texto(const char* nome, int largura, int larguraTela, bool maiusculas = true) {
    QLineEdit* e = EditCadastro(nullptr, QString::fromLatin1(nome), largura, maiusculas);
    e->setMinimumWidth(larguraTela);
    return e;
}

// Masked fields hold text of a known length, so minimum and maximum width are the same and the
// layout cannot stretch them.
QLineEdit* mascara(const char* nome, TipoMascara mascara, int larguraTela) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(nome));
    MascaraCampo(e, mascara);
    e->setMinimumWidth(larguraTela);
    e->setMaximumWidth(larguraTela);
    return e;
}

QComboBox* lista(const char* nome, int larguraTela) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(larguraTela);
    return c;
}

// Created without a parent; PageControl1 takes ownership when addTab receives the page.
QWidget* pagina(const char* nome) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(nome));
    return p;
}

// A phone of the registries: 10 or 11 digits, shown as typed.
CampoFone* fone(const char* nome) {
    auto* f = new CampoFone(QString::fromLatin1(nome));
    f->setMinimumWidth(120);
    f->setMaximumWidth(120);
    return f;
}

} // namespace

TFCadFonecedores::TFCadFonecedores(QWidget* parent)
    : RegistroBotoes(
          [] {
              Definicao d;
              d.classe = QStringLiteral("TFCadFonecedores");
              d.titulo = QStringLiteral("Cadastramento de fornecedores...");
              d.menu = QStringLiteral("01.07");
              d.tabela = QStringLiteral("TBFORNECEDOR");
              d.campoCodigo = QStringLiteral("CODFOR");
              d.campoDescricao = QStringLiteral("RAZAOSOCFOR");
              // With code 1 the condition becomes 1=1 AND 1<>1 and no row comes back, so the
              // built-in supplier looks like a code that is not registered. The search list below
              // repeats the exclusion, so that it is not offered there either.
              d.sqlBusca = QStringLiteral("SELECT * FROM TBFORNECEDOR WHERE CODFOR=:CODFOR AND CODFOR<>1");
              d.sqlPesquisa = QStringLiteral("SELECT CODFOR, RAZAOSOCFOR, FANTASIAFOR FROM TBFORNECEDOR "
                                             "WHERE CODFOR<>1 ORDER BY RAZAOSOCFOR");
              d.sqlInsere = QStringLiteral(
                  "INSERT INTO TBFORNECEDOR (CODFOR, RAZAOSOCFOR, FANTASIAFOR, ENDERECOFOR, CEPFOR, "
                  "BAIRROFOR, "
                  "CIDADEFOR, UFFOR, PONTOREFFOR, CNPJFOR, INSCESTFOR, INSCSUFFOR, FONE1FOR, FONE2FOR, "
                  "FAXFOR, "
                  "EMAILFOR, CONTATOFOR, OBSFOR) VALUES (:CODFOR, :RAZAOSOCFOR, :FANTASIAFOR, :ENDERECOFOR, "
                  ":CEPFOR, :BAIRROFOR, :CIDADEFOR, :UFFOR, :PONTOREFFOR, :CNPJFOR, :INSCESTFOR, "
                  ":INSCSUFFOR, "
                  ":FONE1FOR, :FONE2FOR, :FAXFOR, :EMAILFOR, :CONTATOFOR, :OBSFOR)");
              // Uses the same parameter names as the insert, so one ligaCampos serves both. A new
              // column has to be added to both statements, to ligaCampos, to preencheCampos and,
              // with its input, to limpaDados.
              d.sqlAltera = QStringLiteral(
                  "UPDATE TBFORNECEDOR SET RAZAOSOCFOR=:RAZAOSOCFOR, FANTASIAFOR=:FANTASIAFOR, "
                  "ENDERECOFOR=:ENDERECOFOR, CEPFOR=:CEPFOR, BAIRROFOR=:BAIRROFOR, CIDADEFOR=:CIDADEFOR, "
                  "UFFOR=:UFFOR, PONTOREFFOR=:PONTOREFFOR, CNPJFOR=:CNPJFOR, INSCESTFOR=:INSCESTFOR, "
                  "INSCSUFFOR=:INSCSUFFOR, FONE1FOR=:FONE1FOR, FONE2FOR=:FONE2FOR, FAXFOR=:FAXFOR, "
                  "EMAILFOR=:EMAILFOR, CONTATOFOR=:CONTATOFOR, OBSFOR=:OBSFOR WHERE CODFOR=:CODFOR");
              d.logInclui = QStringLiteral("Incluiu fornecedor: Cod: ");
              d.logAltera = QStringLiteral("Alterou fornecedor: Cod: ");
              d.logExclui = QStringLiteral("Excluiu fornecedor: Cod: ");
              d.nomeEdDescricao = QStringLiteral("EdRazao");
              d.rotuloDescricao = QStringLiteral("Razão:");
              d.textos.caixaRecusa = MessageKind::Information;
              d.textos.tituloRecusa.clear();
              d.textos.caixaConfere = MessageKind::Information;
              d.textos.falhaInclusao = FalhaGravacao{MessageKind::Error};
              d.textos.falhaAlteracao = FalhaGravacao{MessageKind::Error};
              d.textos.falhaExclusao = FalhaGravacao{MessageKind::Error};
              return d;
          }(),
          parent),
      PageControl1(new QTabWidget), TabPrincipal(pagina("TabPrincipal")),
      TabComercial(pagina("TabComercial")), TabObs(pagina("TabObs")),
      EdFantasia(texto("EdFantasia", 50, 320)), EdCep(mascara("EdCep", TipoMascara::Cep, 90)),
      EdEndereco(texto("EdEndereco", 100, 320)), CbBairro(lista("CbBairro", 240)),
      CbCidade(lista("CbCidade", 240)), CbUF(lista("CbUF", 60)), EdPontoRef(texto("EdPontoRef", 100, 320)),
      EdCnpj(mascara("EdCnpj", TipoMascara::Cnpj, 150)), EdInscEst(texto("EdInscEst", 20, 160)),
      EdInscSuf(texto("EdInscSuf", 20, 160)), EdFone1(fone("EdFone1")), EdFone2(fone("EdFone2")),
      EdFax(fone("EdFax")), EdContato(texto("EdContato", 50, 320)),
      EdEmail(texto("EdEmail", 100, 320, false)), MObs(new QPlainTextEdit) {
    // EdEmail was created with maiusculas false, so this lower-case rule does not compete with an
    // upper-case one.
    ForcaMinusculas(EdEmail);
    BtCancelar->setText(QStringLiteral("&Cancelar "));
    BitBtn5->setText(QStringLiteral("Sai&r"));
    // Every button brings the first page forward (the confirmation in confere).
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir, BtCancelar})
        connect(b, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(TabPrincipal); });

    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(TabPrincipal, QStringLiteral("&Principal   "));
    PageControl1->addTab(TabComercial, QStringLiteral("Comercia&l   "));
    PageControl1->addTab(TabObs, QStringLiteral("&Observações   "));
    // Code and legal name head the first page, followed by the address.
    colocaEmPaginas(PageControl1, TabPrincipal);
    adicionaLinha(QStringLiteral("Fantasia:"), {EdFantasia});
    adicionaLinha(QStringLiteral("Cep:"), {EdCep});
    adicionaLinha(QStringLiteral("End.:"), {EdEndereco});
    adicionaLinha(QStringLiteral("Bairro:"), {CbBairro});
    adicionaLinha(QStringLiteral("Cidade:"), {CbCidade});
    adicionaLinha(QStringLiteral("UF:"), {CbUF});
    adicionaLinha(QStringLiteral("Referência:"), {EdPontoRef});

    // Rows for this page name their form explicitly; the calls above without a form argument go to
    // the first page.
    auto* comercial = new QFormLayout(TabComercial);
    adicionaLinha(comercial, QStringLiteral("CNPJ:"), {EdCnpj});
    adicionaLinha(comercial, QStringLiteral("Insc. Est.:"), {EdInscEst});
    adicionaLinha(comercial, QStringLiteral("Insc. Suf.:"), {EdInscSuf});
    adicionaLinha(comercial, QStringLiteral("Fone(1):"), {EdFone1});
    adicionaLinha(comercial, QStringLiteral("Fone(2):"), {EdFone2});
    adicionaLinha(comercial, QStringLiteral("Fax:"), {EdFax});
    adicionaLinha(comercial, QStringLiteral("Contato:"), {EdContato});
    adicionaLinha(comercial, QStringLiteral("E-mail:"), {EdEmail});

    // Enter breaks the line in the memo (the form's Enter leaves multi-line edits alone).
    MObs->setObjectName("MObs");
    // Without this, Tab would insert a tab character and the keyboard could not leave the memo
    // with it.
    MObs->setTabChangesFocus(true);
    MObs->setMinimumHeight(160);
    auto* obs = new QVBoxLayout(TabObs);
    auto* rotObs = new QLabel(QStringLiteral("CTRL + Enter quebrar linha"), TabObs);
    rotObs->setBuddy(MObs);
    obs->addWidget(rotObs);
    obs->addWidget(MObs);
    // The memo is put in its layout by hand and not through adicionaLinha, so it is handed to the
    // base separately.
    registraCampo(MObs);

    // Needs the three combo boxes already built, and comes before inicia so that recarregaListas
    // has an object to work on from the moment the screen starts.
    listas_ = new ListasEndereco(this, CbBairro, CbCidade, CbUF);
    inicia();
    // EdEmail is the last row of the commercial page; the memo follows it in the focus order.
    setTabOrder(EdEmail, MObs);
}

void TFCadFonecedores::recarregaListas() {
    listas_->recarrega();
}

QString TFCadFonecedores::cnpj() const {
    // Reduces the masked text to its digits: 12.345.678/0001-95 gives 12345678000195, whose 14
    // digits the cut at 30 leaves whole. Both the write and the duplicate search use this value,
    // so they compare the CNPJ in the same form.
    return SoNumeros(EdCnpj->text()).left(30);
}

// EdCodigo is left out on purpose of the fields emptied here, which lets registroNaoEncontrado
// keep the code the user typed.
void TFCadFonecedores::limpaDados() {
    // The element type is spelt out because CampoFone pointers stand beside plain QLineEdit ones,
    // and C++ deduces no common type from a mixed braced list.
    for (QLineEdit* e :
         std::initializer_list<QLineEdit*>{EdDescricao, EdFantasia, EdCep, EdEndereco, EdPontoRef, EdCnpj,
                                           EdInscEst, EdInscSuf, EdFone1, EdFone2, EdFax, EdContato, EdEmail})
        e->clear();
    // Index -1 selects nothing, which leaves the current text empty; confereCampos then refuses
    // the supplier until a choice is made.
    for (QComboBox* c : {CbBairro, CbCidade, CbUF})
        c->setCurrentIndex(-1);
    MObs->clear();
}

void TFCadFonecedores::limpaCodigoVazio() {
    limpaDados();
}

void TFCadFonecedores::registroNaoEncontrado() {
    // The code typed stays, to be corrected.
    limpaDados();
}

void TFCadFonecedores::preencheCampos(const Query& registro) {
    RegistroBotoes::preencheCampos(registro);
    EdFantasia->setText(registro.field("FANTASIAFOR").asText());
    EdEndereco->setText(registro.field("ENDERECOFOR").asText());
    EdCep->setText(registro.field("CEPFOR").asText());
    // The three address columns hold the code of a list entry and not its text, so the entry is
    // selected by the stored value; ligaCampos reads the code back with codigo.
    ListasEndereco::seleciona(CbBairro, registro.field("BAIRROFOR").value());
    ListasEndereco::seleciona(CbCidade, registro.field("CIDADEFOR").value());
    ListasEndereco::seleciona(CbUF, registro.field("UFFOR").value());
    EdPontoRef->setText(registro.field("PONTOREFFOR").asText());
    EdCnpj->setText(registro.field("CNPJFOR").asText());
    EdInscEst->setText(registro.field("INSCESTFOR").asText());
    EdInscSuf->setText(registro.field("INSCSUFFOR").asText());
    EdFone1->setDigitos(registro.field("FONE1FOR").asText());
    EdFone2->setDigitos(registro.field("FONE2FOR").asText());
    EdFax->setDigitos(registro.field("FAXFOR").asText());
    EdEmail->setText(registro.field("EMAILFOR").asText());
    EdContato->setText(registro.field("CONTATOFOR").asText());
    MObs->setPlainText(registro.field("OBSFOR").asText());
}

void TFCadFonecedores::ligaCampos(Query& q) const {
    // The cut comes before the trim, so the result never exceeds the column's limit but can be
    // shorter: two blanks followed by 50 letters are cut to 50 characters and stored as 48
    // letters.
    q.setParam("FANTASIAFOR", EdFantasia->text().left(50).trimmed());
    q.setParam("ENDERECOFOR", EdEndereco->text().left(100).trimmed());
    // The mask's punctuation is not stored: 12345-678 is written as 12345678.
    q.setParam("CEPFOR", SoNumeros(EdCep->text()).left(10));
    q.setParam("BAIRROFOR", ListasEndereco::codigo(CbBairro));
    q.setParam("CIDADEFOR", ListasEndereco::codigo(CbCidade));
    q.setParam("UFFOR", ListasEndereco::codigo(CbUF));
    q.setParam("PONTOREFFOR", EdPontoRef->text().left(100).trimmed());
    q.setParam("CNPJFOR", cnpj());
    q.setParam("INSCESTFOR", EdInscEst->text().left(20).trimmed());
    q.setParam("INSCSUFFOR", EdInscSuf->text().left(20).trimmed());
    q.setParam("FONE1FOR", EdFone1->digitos());
    q.setParam("FONE2FOR", EdFone2->digitos());
    q.setParam("FAXFOR", EdFax->digitos());
    q.setParam("EMAILFOR", EdEmail->text().left(100).trimmed());
    q.setParam("CONTATOFOR", EdContato->text().left(50).trimmed());
    // The notes are written as typed, line breaks included, with neither cut nor trim.
    q.setParam("OBSFOR", MObs->toPlainText());
}

void TFCadFonecedores::ajustaModo() {
    PageControl1->setCurrentWidget(TabPrincipal);
}

bool TFCadFonecedores::confere() {
    // Every failed check is on the first page.
    PageControl1->setCurrentWidget(TabPrincipal);
    // The base checks run after the page change, so the field passed to recusa is already visible
    // when one of them fails.
    return RegistroBotoes::confere();
}

bool TFCadFonecedores::confereCampos() {
    const struct {
        QComboBox* lista;
        const char* texto;
    } listas[] = {{CbBairro, "Bairro deve ser informado."},
                  {CbCidade, "Cidade deve ser informada."},
                  {CbUF, "UF deve ser informado."}};
    // Only the first gap is reported: with both city and UF empty, the user is told about the
    // city, and about the UF on the next attempt.
    for (const auto& l : listas) {
        if (l.lista->currentText().isEmpty()) {
            recusa(l.lista, QString::fromUtf8(l.texto));
            return false;
        }
    }
    return true;
}

// Returning true lets the write go on. Alteration skips the search because the query does not
// leave out the supplier's own row: one that kept its CNPJ would be found and refused as its own
// duplicate.
bool TFCadFonecedores::antesDeGravar() {
    // A supplier without a CNPJ repeats no one's: only a CNPJ typed is looked for.
    if (modo() != ModoInclui || cnpj().isEmpty()) return true;
    // Supplier 1 is not excluded here, unlike in the screen's other queries, so a CNPJ held by the
    // built-in supplier also counts as taken.
    Query q(transacao(), QStringLiteral("SELECT * FROM TBFORNECEDOR WHERE CNPJFOR=:CNPJFOR"));
    q.setParam("CNPJFOR", cnpj());
    q.open();
    // At the end right after opening means that no row carries this CNPJ.
    if (q.eof()) return true;
    // confere left the first page in front, and EdCnpj is on the commercial one, so the page has
    // to turn before the refusal points to the field.
    PageControl1->setCurrentWidget(TabComercial);
    recusa(EdCnpj, QStringLiteral("CNPJ do fornecedor já cadastrado no sistema."));
    return false;
}

} // namespace velmora
