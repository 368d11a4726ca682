/*
 * Builds and runs the client form: browsing, including, altering and excluding a client with its
 * owners and contacts. The constructor creates the widgets and records the bound ones in textos_,
 * fones_ and listas_, from which vinculaCampos ties columns to widgets for loading and saving. A
 * mode button resets the form through LigaDesliga; a typed or searched code then goes through
 * EdCodigoExit to carrega. Confirming runs valida, a question to the user, one of Inclui, Altera
 * or Exclui, and aposGravar, which returns to browsing. The loaded key and cnpjCarregado_ tie what
 * is saved to what was loaded.
 */
#include "registries/TFCadCliente.h"

#include "core/Auxiliar.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registries/AuxiliarCadastro.h"
#include "registries/CamposCadastro.h"
#include "registries/ClientesDados.h"
#include "registries/FichaCliente.h"
#include "registries/GrupoOpcoes.h"
#include "registries/ListaPessoasCliente.h"
#include "registries/TFPesCliGen.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/LarguraCampos.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace velmora {

namespace {

// These values are both the item positions in the option groups and the numbers stored in the
// columns, so reordering a group's items would change the meaning of saved rows.
enum { TpFisica = 0, TpJuridica = 1 };
// Yes is 0 and no is 1, the reverse of a C++ bool: never test these indexes or columns as a truth
// value.
enum { Sim = 0, Nao = 1 };

QString u(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

// The order of the steps matters: widgets first, then the signals, then the column bindings, and
// last the first reset and the loading of the look-up lists, which need all of the former in
// place.
TFCadCliente::TFCadCliente(QWidget* parent)
    : CadastroAbas(QStringLiteral("FCadCliente"), QStringLiteral("Cadastramento de clientes..."), {},
                   parent) {

    auto* principal = new QHBoxLayout(this);

    // Buttons down the left side.
    auto* lBotoes = new QVBoxLayout;
    auto botao = [&](const QString& nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        lBotoes->addWidget(b);
        return b;
    };
    BtIncluir = botao(QStringLiteral("BtIncluir"), QStringLiteral("Incluir"));
    BtAlterar = botao(QStringLiteral("BtAlterar"), QStringLiteral("&Alterar"));
    BtExcluir = botao(QStringLiteral("BtExcluir"), QStringLiteral("&Excluir"));
    BtConfirmar = botao(QStringLiteral("BtConfirmar"), QStringLiteral("Con&firmar"));
    BtCancelar = botao(QStringLiteral("BtCancelar"), QStringLiteral("&Cancelar "));
    BtFichaCli = botao(QStringLiteral("BtFichaCli"), QStringLiteral("Ficha"));
    BtSair = botao(QStringLiteral("cxButton7"), QStringLiteral("&Sair"));
    lBotoes->addStretch();
    principal->addLayout(lBotoes);
    // The buttons stand left of the fields, but the last field leads to them.
    ComportamentoForm::focoNoFim(lBotoes);
    VigiaCampo::marcaSaidaDaTela(BtCancelar);
    VigiaCampo::marcaSaidaDaTela(BtSair);

    auto* direita = new QVBoxLayout;
    principal->addLayout(direita, 1);

    // Header fields.
    auto* cab = new QGridLayout;
    direita->addLayout(cab);
    // Each logical column takes two grid columns, label and field, and a field with a span also
    // covers the label cells it crosses. With coluna 0 and span 3 the label is in grid column 0
    // and the field covers 1 to 5; with span 2 it covers 1 to 3, leaving 4 and 5 for a neighbour
    // in coluna 2.
    auto poe = [&](int linha, int coluna, const QString& rotulo, QWidget* w, int span = 1) {
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        cab->addWidget(l, linha, coluna * 2);
        cab->addWidget(w, linha, coluna * 2 + 1, 1, span * 2 - 1);
    };
    auto* codigo = new QWidget(this);
    auto* lCodigo = new QHBoxLayout(codigo);
    lCodigo->setContentsMargins(0, 0, 0, 0);
    lCodigo->setSpacing(2);
    EdCodigo = EditCadastro(codigo, QStringLiteral("EdCodigo"));
    LarguraCampo(EdCodigo, TipoLargura::Codigo);
    BtPesqCodigo = new QToolButton(codigo);
    BtPesqCodigo->setObjectName(QStringLiteral("EdCodigoPesq"));
    BtPesqCodigo->setText(QStringLiteral("..."));
    // Without focus of its own, a click on the search button leaves the focus in EdCodigo, so the
    // look-up on leaving does not run before the search opens.
    BtPesqCodigo->setFocusPolicy(Qt::NoFocus);
    lCodigo->addWidget(EdCodigo);
    lCodigo->addWidget(BtPesqCodigo);
    // Digits only; leaving the field looks the client up, F11 searches. Not while
    // the field is read-only (browse, include) or its own look-up runs.
    auto* vigia = new VigiaCampo(EdCodigo,
                                 {[this] {
                                      // EdCodigoExit may show a message or move the focus, which
                                      // can make the field lose focus again. The flag makes the
                                      // third callback report the field as busy meanwhile, and the
                                      // guard clears it on every way out, exceptions included.
                                      saindoCodigo_ = true;
                                      const QScopeGuard fim([this] { saindoCodigo_ = false; });
                                      EdCodigoExit();
                                  },
                                  [this] {
                                      if (BtPesqCodigo->isEnabled()) EdCodigoPropertiesButtonClick();
                                  },
                                  [this] { return saindoCodigo_ || EdCodigo->isReadOnly(); }},
                                 this);
    vigia->setSoDigitos(true);
    poe(0, 0, u("Código:"), codigo);
    EdDtCadastro = EditCadastro(this, QStringLiteral("EdDtCadastro"));
    MascaraCampo(EdDtCadastro, QStringLiteral("99/99/9999;_"));
    poe(0, 1, QStringLiteral("Dt. Cadastro:"), EdDtCadastro);
    RgTpCli = new GrupoOpcoes(QStringLiteral("RgTpCli"), QStringLiteral("Tipo"), {u("Física"), u("Jurídica")},
                              this);
    cab->addWidget(RgTpCli, 0, 4, 1, 2);

    // Creates an edit and records it with its column and width. That entry is enough for the field
    // to be loaded, saved and locked with the others, so a new text column needs only a call here.
    // Edits are created as children of the form; adding one to a tab's layout moves it to that
    // tab.
    auto texto = [&](const QString& coluna, const QString& nome, int largura) {
        QLineEdit* e = EditCadastro(this, nome, largura);
        textos_.push_back({coluna, e, largura});
        return e;
    };
    EdRazaoCli = texto("NOMECLI", "EdRazaoCli", 50);
    poe(1, 0, u("Razão:"), EdRazaoCli, 3);
    poe(2, 0, QStringLiteral("Fantasia:"), texto("FANTASIACLI", "EdFantasiaCli", 50), 3);
    poe(3, 0, u("Endereço:"), texto("LOGRADOUROCLI", "EdEndCli", 100), 2);
    poe(3, 2, QStringLiteral("Nr.:"), texto("NUMLOGRADOURO", "EdNumCli", 20));
    EdCEP = EditCadastro(this, QStringLiteral("EdCEP"));
    MascaraCampo(EdCEP, QStringLiteral("99999-999;_"));
    poe(4, 0, QStringLiteral("CEP:"), EdCEP);
    poe(4, 1, u("Referência:"), texto("PONTOREFCLI", "EdRefeCli", 50), 2);

    // Records the combo with the table, key, shown column and sort order that FormActivate later
    // turns into its query. The combo stays empty until then. For UF the key and the shown text
    // are the same column, while the order comes from DESCUF.
    auto combo = [&](const QString& coluna, const QString& nome, const QString& tabela, const QString& chave,
                     const QString& mostra, const QString& ordem, bool opcional = false) {
        auto* cb = new QComboBox(this);
        cb->setObjectName(nome);
        if (opcional) ListaOpcional(cb);
        LarguraCampo(cb, TipoLargura::Lista);
        listas_.push_back({coluna, cb, tabela, chave, mostra, ordem});
        return cb;
    };
    poe(5, 0, QStringLiteral("Bairro:"),
        combo("CODBAIRROCLI", "CbBairro", "TBBAIRRO", "CODBAI", "DESCBAI", "DESCBAI"));
    poe(5, 1, QStringLiteral("Cidade:"),
        combo("CODCIDADECLI", "CbCidade", "TBMUNICIPIO", "CODMUN", "DESCMUN", "DESCMUN"));
    QComboBox* uf = combo("UFCLI", "CbUF", "TBUF", "CODUF", "CODUF", "DESCUF");
    LarguraCampo(uf, TipoLargura::Uf);
    poe(5, 2, QStringLiteral("UF:"), uf);
    poe(6, 0, u("Região:"),
        combo("CODREGIAO", "CbRegiao", "TBREGIAO", "CODREGIAO", "NOMEREGIAO", "NOMEREGIAO", true));
    poe(6, 1, QStringLiteral("Transp.:"),
        combo("CODTRANSP", "CbTrasp", "TBTRANSP", "CODTRANSP", "FANTRANSP", "FANTRANSP", true));
    poe(7, 0, QStringLiteral("Categoria:"),
        combo("CODCAT", "CbCategoria", "TBCATEGORIA", "CODCAT", "NOMECAT", "NOMECAT", true));
    poe(7, 1, QStringLiteral("Vend.....:"),
        combo("CODVENDCLI", "CbVendedor", "TBVENDEDOR", "CODVEND", "NOMEVEND", "NOMEVEND", true));

    // Tabs.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    direita->addWidget(PageControl, 1);

    auto* abaPrincipal = new QWidget(PageControl);
    auto* g = new QGridLayout(abaPrincipal);
    int lin = 0;
    // The tab version of poe: same pairing of label and field, but without a span. The label is
    // passed in ready made because some, such as LbCNPJ and LbDtFund, are kept as members and
    // change with the client's type.
    auto poeAba = [&](QGridLayout* grade, int linha, int coluna, QLabel* rotulo, QWidget* w) {
        rotulo->setBuddy(w);
        grade->addWidget(rotulo, linha, coluna * 2);
        grade->addWidget(w, linha, coluna * 2 + 1);
    };
    EdCNPJ = EditCadastro(abaPrincipal, QStringLiteral("EdCNPJ"));
    MascaraCampo(EdCNPJ, QStringLiteral("99.999.999/9999-99;_"));
    LbCNPJ = new QLabel(QStringLiteral("CNPJ:"), abaPrincipal);
    poeAba(g, lin, 0, LbCNPJ, EdCNPJ);
    EdCpfCnpj = EditCadastro(abaPrincipal, QStringLiteral("EdCpfCnpj"));
    MascaraCampo(EdCpfCnpj, QStringLiteral("999.999.999-99;_"));
    LbCpf = new QLabel(QStringLiteral("CPF:"), abaPrincipal);
    // Only one of the two documents shows, by the client's type: both take the same place.
    poeAba(g, lin, 0, LbCpf, EdCpfCnpj);
    LbRgInsc = new QLabel(QStringLiteral("Insc. Est:"), abaPrincipal);
    poeAba(g, lin, 1, LbRgInsc, texto("INSCESTRGCLI", "EdRgInsc", 30));
    EdDtFund = EditCadastro(abaPrincipal, QStringLiteral("EdDtFund"));
    MascaraData(EdDtFund);
    LbDtFund = new QLabel(u("Dt. Fundação:"), abaPrincipal);
    poeAba(g, ++lin, 0, LbDtFund, EdDtFund);
    poeAba(g, lin, 1, new QLabel(QStringLiteral("Suframa:"), abaPrincipal),
           texto("SUFRAMA", "EdSuframa", 30));
    RgPredioPro = new GrupoOpcoes(QStringLiteral("RgPredioPro"), u("Prédio Próprio"), {u("Sim"), u("Não")},
                                  abaPrincipal);
    // The counterpart of texto for telephone fields: the entry in fones_ brings the field into
    // loading, saving and locking.
    auto fone = [&](const QString& coluna, const QString& nome, QWidget* pai) {
        auto* f = new CampoFone(nome, pai);
        fones_.push_back({coluna, f});
        return f;
    };
    poeAba(g, ++lin, 0, new QLabel(QStringLiteral("Fone:"), abaPrincipal),
           fone("FONE1CLI", "EdFone1", abaPrincipal));
    poeAba(g, lin, 1, new QLabel(QStringLiteral("Celular:"), abaPrincipal),
           fone("FONE2CLI", "EdFone2", abaPrincipal));
    poeAba(g, ++lin, 0, new QLabel(QStringLiteral("Fax:"), abaPrincipal),
           fone("FAXCLI", "EdFax", abaPrincipal));
    g->addWidget(RgPredioPro, lin, 2, 1, 2);
    QLineEdit* email = texto("EMAILCLI", "EdEmail", 200);
    MinusculasAoDigitar(email);
    poeAba(g, ++lin, 0, new QLabel(QStringLiteral("E-mail:"), abaPrincipal), email);
    QLineEdit* site = texto("HOMEPAGECLI", "EdHomePage", 200);
    MinusculasAoDigitar(site);
    poeAba(g, lin, 1, new QLabel(QStringLiteral("WebSite:"), abaPrincipal), site);
    RgRestringeCli = new GrupoOpcoes(QStringLiteral("RgRestringeCli"), QStringLiteral("Restringir:"),
                                     {u("Sim"), u("Não")}, abaPrincipal);
    g->addWidget(RgRestringeCli, ++lin, 0, 1, 2);
    EdMotivoRest = texto("MOTIVORESTRICAO", "EdMotivoRest", 100);
    poeAba(g, lin, 1, new QLabel(QStringLiteral("Motivo:"), abaPrincipal), EdMotivoRest);
    EdDtPriCompra = EditCadastro(abaPrincipal, QStringLiteral("EdDtPriCompra"));
    poeAba(g, ++lin, 0, new QLabel(u("Dt. 1ª Compra:"), abaPrincipal), EdDtPriCompra);
    EdDtUltCompra = EditCadastro(abaPrincipal, QStringLiteral("EdDtUltCompra"));
    poeAba(g, lin, 1, new QLabel(QStringLiteral("Dt. Ult. Compra:"), abaPrincipal), EdDtUltCompra);
    // These dates are display only. habilitaEdicao does not touch them, so they stay read-only in
    // every mode, and without a focus policy the Tab key skips them.
    for (QLineEdit* e : {EdDtCadastro, EdDtPriCompra, EdDtUltCompra}) {
        LarguraCampo(e, TipoLargura::Data);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    g->setRowStretch(lin + 1, 1);
    PageControl->addTab(abaPrincipal, QStringLiteral("&Principal   "));

    auto* abaCompl = new QWidget(PageControl);
    auto* gc = new QGridLayout(abaCompl);
    poeAba(gc, 0, 0, new QLabel(u("End. Cobrança:"), abaCompl), texto("ENDCOB", "EdEndCobranca", 100));
    EdLimiteCli = new QDoubleSpinBox(abaCompl);
    EdLimiteCli->setObjectName(QStringLiteral("EdLimiteCli"));
    EdLimiteCli->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EdLimiteCli->setDecimals(2);
    // The spin box clamps what it is given to this range and rounds it to two decimals, so a
    // negative limit would show as 0,00.
    EdLimiteCli->setRange(0, 999999999.99);
    EdLimiteCli->setGroupSeparatorShown(true);
    EdLimiteCli->setButtonSymbols(QAbstractSpinBox::NoButtons);
    PontoDecimal(EdLimiteCli);
    poeAba(gc, 0, 1, new QLabel(u("Lm. crédito:"), abaCompl), EdLimiteCli);
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        poeAba(gc, i, 0, new QLabel(QStringLiteral("Banco(%1):").arg(n), abaCompl),
               texto("BANCO" + n, "EdBanco" + n, 30));
        poeAba(gc, i, 1, new QLabel(u("Agência(%1):").arg(n), abaCompl),
               texto("AG" + n, "EdAgencia" + n, 10));
        poeAba(gc, i, 2, new QLabel(QStringLiteral("Conta(%1):").arg(n), abaCompl),
               texto("CONTA" + n, "EdConta" + n, 20));
    }
    // Supplier rows follow the two bank rows: i from 1 to 3 lands on grid rows 3 to 5, which is
    // why the stretch is put on row 6. One more bank or supplier would need both numbers moved.
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        poeAba(gc, 2 + i, 0, new QLabel(QStringLiteral("Fornec.(%1):").arg(n), abaCompl),
               texto("FORN" + n, "EdForn" + n, 30));
        poeAba(gc, 2 + i, 1, new QLabel(QStringLiteral("Cidade:"), abaCompl),
               texto("CIDFORN" + n, "EdCidForn" + n, 30));
        poeAba(gc, 2 + i, 2, new QLabel(QStringLiteral("Fone:"), abaCompl),
               fone("TELFORN" + n, "EdTelForn" + n, abaCompl));
    }
    gc->setRowStretch(6, 1);
    PageControl->addTab(abaCompl, u("&Informações Complementares  "));

    // FPrincipal is used without a check, so the main window must exist before this form is
    // created. Both lists keep working on the same transaction, which LimpaGrid relies on.
    Transaction& loc = FPrincipal->FbTransLoc;
    listaProp_ = new ListaPessoasCliente(ListaPessoasCliente::proprietarios(), loc, PageControl);
    // Tab positions are fixed numbers: owners are 2 and contacts 3, by the order of the addTab
    // calls. valida also sends the user to 0 and 3, so inserting or moving a tab means changing
    // these numbers too.
    listaProp_->setMostraAba([this] { PageControl->setCurrentIndex(2); });
    PageControl->addTab(listaProp_, u("P&roprietário/Socio   "));
    listaCont_ = new ListaPessoasCliente(ListaPessoasCliente::contatos(), loc, PageControl);
    listaCont_->setMostraAba([this] { PageControl->setCurrentIndex(3); });
    PageControl->addTab(listaCont_, QStringLiteral("Con&tato  "));

    auto* abaObs = new QWidget(PageControl);
    auto* lo = new QVBoxLayout(abaObs);
    MemoObs = new QPlainTextEdit(abaObs);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->installEventFilter(this);
    ComportamentoForm::enterSaiDoMemo(MemoObs);
    lo->addWidget(MemoObs);
    lo->addWidget(new QLabel(u("Use CTRL + Enter para quebrar para próxima linha"), abaObs));
    PageControl->addTab(abaObs, u("&Observações   "));

    // Buttons and changes.
    liga(BtIncluir, &TFCadCliente::BtIncluirClick);
    liga(BtAlterar, &TFCadCliente::BtAlterarClick);
    liga(BtExcluir, &TFCadCliente::BtExcluirClick);
    liga(BtConfirmar, &TFCadCliente::BtConfirmarClick);
    liga(BtCancelar, &TFCadCliente::BtCancelarClick);
    liga(BtFichaCli, &TFCadCliente::BtFichaCliClick);
    liga(BtSair, &TFCadCliente::fechaTela);
    connect(BtPesqCodigo, &QToolButton::clicked, this,
            [this] { ErrorHandler::run([this] { EdCodigoPropertiesButtonClick(); }, this); });
    connect(RgTpCli, &GrupoOpcoes::alterado, this, [this] { RgTpCliPropertiesChange(); });
    connect(RgRestringeCli, &GrupoOpcoes::alterado, this, [this] { RgRestringeCliPropertiesChange(); });

    // Must come after the last texto, fone and combo call: vinculaCampos walks their lists once,
    // and a field added later would be neither loaded nor saved.
    vinculaCampos();
    ComportamentoForm::instala(this);
    RgPredioPro->setItemIndex(Nao);
    // Starts the form in browse state. It uses both person lists and the option groups, so it
    // cannot run before they are created.
    LigaDesliga(true);
    FormActivate();
}

TFCadCliente::~TFCadCliente() = default;

// --- modes ---

QString TFCadCliente::opcao(ModoCadastro modo) const {
    // The option code is a branch chosen by EdicaoCampo plus the mode's number. A mode with value
    // 2 gives 01.02.02 when EdicaoCampo is 1 and 01.04.02 otherwise. The final 0 of the branch
    // assumes mode values of a single digit.
    const QString ramo = FPrincipal->EdicaoCampo == 1 ? QStringLiteral("01.02.0") : QStringLiteral("01.04.0");
    return ramo + QString::number(static_cast<int>(modo));
}

void TFCadCliente::BtIncluirClick() {
    if (!permitido(ModoInclui)) return;
    LigaDesliga(false);
    setModo(ModoInclui);
    // The code of a new client comes from ClientesDados when it is saved. LigaDesliga(false) has
    // just unlocked the field, so the lock has to follow it.
    EdCodigo->setReadOnly(true);
    BtPesqCodigo->setEnabled(false);
    // Set after LigaDesliga, which puts back the text this field had before; earlier, the new
    // client would not be sure to start with today's date.
    EdDtFund->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    RgTpCliPropertiesChange();
    PageControl->setCurrentIndex(0);
    EdRazaoCli->setFocus();
}

void TFCadCliente::BtAlterarClick() {
    if (!permitido(ModoAltera)) return;
    LigaDesliga(false);
    // The form is empty at this point: the user types or searches a code, and leaving EdCodigo
    // loads that client. The search and sheet buttons are enabled after LigaDesliga because it
    // switches the sheet off.
    setModo(ModoAltera);
    BtPesqCodigo->setEnabled(true);
    BtFichaCli->setEnabled(true);
    RgTpCliPropertiesChange();
    EdCodigo->setFocus();
}

void TFCadCliente::BtExcluirClick() {
    if (!permitido(ModoExclui)) return;
    LigaDesliga(false);
    setModo(ModoExclui);
    // This second call locks every field again, so the client can be looked at but not changed. It
    // also turns Confirm and Cancel off and the mode buttons on, which the lines below reverse;
    // they have to stay after it.
    LigaDesliga(true);
    EdCodigo->setReadOnly(false);
    BtPesqCodigo->setEnabled(true);
    BtIncluir->setEnabled(false);
    BtAlterar->setEnabled(false);
    BtExcluir->setEnabled(false);
    BtConfirmar->setEnabled(true);
    BtCancelar->setEnabled(true);
    PageControl->setCurrentIndex(0);
    EdCodigo->setFocus();
}

void TFCadCliente::BtCancelarClick() {
    setModo(ModoNavega);
    LigaDesliga(true);
    BtPesqCodigo->setEnabled(false);
    BtIncluir->setFocus();
    PageControl->setCurrentIndex(0);
}

// Line edits become read-only, so their text can still be selected and copied, while combo boxes,
// having no read-only state, are disabled. EdMotivoRest is among textos_ and is unlocked here with
// the rest; RgRestringeCliPropertiesChange must run afterwards to apply its own rule.
void TFCadCliente::habilitaEdicao(bool edita) {
    EdCodigo->setReadOnly(!edita);
    for (const Texto& t : textos_)
        t.ed->setReadOnly(!edita);
    for (const Fone& f : fones_)
        f.ed->setReadOnly(!edita);
    for (QLineEdit* e : {EdCEP, EdCNPJ, EdCpfCnpj, EdDtFund})
        e->setReadOnly(!edita);
    for (const Lista& l : listas_)
        l.cb->setEnabled(edita);
    for (QWidget* w : std::initializer_list<QWidget*>{RgTpCli, RgPredioPro, RgRestringeCli})
        w->setEnabled(edita);
    EdLimiteCli->setReadOnly(!edita);
    MemoObs->setReadOnly(!edita);
    listaProp_->setHabilitada(edita);
    listaCont_->setHabilitada(edita);
}

// True means browsing, false means editing. Either way the form is emptied, so callers put their
// defaults, focus and exceptions to the button states after this call, not before.
void TFCadCliente::LigaDesliga(bool liga) {
    BtIncluir->setEnabled(liga);
    BtAlterar->setEnabled(liga);
    BtExcluir->setEnabled(liga);
    BtConfirmar->setEnabled(!liga);
    BtCancelar->setEnabled(!liga);
    // The sheet is offered while a client is being altered only.
    BtFichaCli->setEnabled(false);
    habilitaEdicao(!liga);
    // An open owner or contact panel is cancelled before its list is emptied by LimpaGrid at the
    // end.
    if (listaProp_->painelAberto()) listaProp_->cancelaPainel();
    if (listaCont_->painelAberto()) listaCont_->cancelaPainel();

    // The date fields keep what they show.
    const QString dtCad = EdDtCadastro->text(), dtFund = EdDtFund->text(), dtPri = EdDtPriCompra->text(),
                  dtUlt = EdDtUltCompra->text();
    LimpaCampos(this);
    EdDtCadastro->setText(dtCad);
    EdDtFund->setText(dtFund);
    EdDtPriCompra->setText(dtPri);
    EdDtUltCompra->setText(dtUlt);
    // Forgets the previous client together with its document, so that valida refuses a code until
    // it has been loaded again and compares no new document with an old one.
    cnpjCarregado_.clear();
    esqueceCarregada();
    // A company is the default type. The handlers are also called directly, so labels and locks
    // are right even when setting the index changes nothing. They come after habilitaEdicao, which
    // has just unlocked the restriction reason that must be closed again for Nao.
    RgTpCli->setItemIndex(TpJuridica);
    RgTpCliPropertiesChange();
    RgRestringeCli->setItemIndex(Nao);
    RgRestringeCliPropertiesChange();
    LimpaGrid();
}

// Empties both lists inside the shared transaction, commits once for the two, and only then
// reopens them.
void TFCadCliente::LimpaGrid() {
    Transaction& loc = FPrincipal->FbTransLoc;
    loc.ensureStarted();
    listaProp_->esvazia();
    listaCont_->esvazia();
    loc.commitRetaining();
    listaProp_->reabre();
    listaCont_->reabre();
}

bool TFCadCliente::juridica() const {
    return RgTpCli->itemIndex() == TpJuridica;
}

// The one place that decides which document edit counts. Checking, loading and saving all go
// through it, so text left in the hidden edit is never taken for the client's document.
QLineEdit* TFCadCliente::campoDocumento() const {
    return juridica() ? EdCNPJ : EdCpfCnpj;
}

// Swaps the labels and the two document edits that share one grid cell. The hidden edit is
// disabled as well but keeps its text when the user changes the type.
void TFCadCliente::RgTpCliPropertiesChange() {
    const bool j = juridica();
    LbRgInsc->setText(j ? QStringLiteral("Insc. Est:") : QStringLiteral("RG:"));
    LbDtFund->setText(j ? u("Dt. Fundação:") : QStringLiteral("Dt. Nasc:"));
    EdCNPJ->setVisible(j);
    LbCNPJ->setVisible(j);
    EdCNPJ->setEnabled(j);
    EdCpfCnpj->setVisible(!j);
    LbCpf->setVisible(!j);
    EdCpfCnpj->setEnabled(!j);
}

void TFCadCliente::RgRestringeCliPropertiesChange() {
    const bool edita = editando();
    // The reason can be typed only while editing and with the restriction set to Sim. The rule
    // depends on both, so it is applied again after a reset, after loading a client and whenever
    // the option changes.
    EdMotivoRest->setReadOnly(!(edita && RgRestringeCli->itemIndex() == Sim));
}

// --- look-up lists ---

void TFCadCliente::FormActivate() {
    // Fills every combo recorded in listas_. The query, key and shown column come from each entry,
    // so a new combo needs no change here.
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    for (const Lista& l : listas_)
        CarregaLista(l.cb, tr, SqlLista(l.tabela, l.chave, l.mostra, l.ordem), l.chave, l.mostra);
}

const TFCadCliente::Lista& TFCadCliente::lista(const QString& coluna) const {
    for (const Lista& l : listas_)
        if (l.coluna == coluna) return l;
    // Reached only when the code asks for a column that no combo was created with, a programming
    // mistake rather than bad input.
    throw std::logic_error("TFCadCliente: no list for " + coluna.toStdString());
}

// --- confirmation ---

bool TFCadCliente::recusa(const QString& texto, QWidget* foco, int aba) {
    // The tab is switched before the focus is set, because a widget on a hidden page cannot show
    // the focus. A negative aba leaves the current tab. The constant false lets valida refuse and
    // return in one statement.
    Messages::information(this, texto);
    if (aba >= 0) PageControl->setCurrentIndex(aba);
    if (foco) foco->setFocus();
    return false;
}

bool TFCadCliente::valida() {
    if (alteraOuExclui() && EdCodigo->text().trimmed().isEmpty())
        return recusa(TextosCadastro::CodigoObrigatorio, EdCodigo);
    if (alteraOuExclui()) {
        // Only the client loaded on screen is written: a code typed afterwards and
        // never looked up, or one that cannot be a client, is refused here.
        bool ok = false;
        // Parsing as 64 bits separates the cases: 2147483648 is read but exceeds an int and is
        // refused, and a number too long even for 64 bits clears ok. Both give the same message.
        const qlonglong codigo = EdCodigo->text().trimmed().toLongLong(&ok);
        if (!ok || codigo > std::numeric_limits<int>::max()) return recusa(u("Código inválido"), EdCodigo);
        if (!ehCarregada(codigo)) return recusa(TextosCadastro::NaoCadastrado, EdCodigo);
    }
    if (EdRazaoCli->text().trimmed().isEmpty())
        return recusa(TextosCadastro::DescricaoObrigatoria, EdRazaoCli);
    if (ChaveLista(lista("CODBAIRROCLI").cb).isNull())
        return recusa(QStringLiteral("Bairro deve ser informado."), lista("CODBAIRROCLI").cb);
    if (ChaveLista(lista("CODCIDADECLI").cb).isNull())
        return recusa(QStringLiteral("Cidade deve ser informada."), lista("CODCIDADECLI").cb);
    if (ChaveLista(lista("UFCLI").cb).isNull())
        return recusa(QStringLiteral("UF deve ser informado."), lista("UFCLI").cb);
    if (!DataValida(EdDtFund->text())) return recusa(u("Data inválida!"), EdDtFund, 0);

    QLineEdit* doc = campoDocumento();
    // The mask characters are dropped first, since an empty masked edit still returns its dots and
    // dashes and would never look empty.
    const QString digitos = SoDigitos(doc->text());
    const bool j = juridica();
    if (digitos.isEmpty())
        return recusa(j ? QStringLiteral("CNPJ Deve ser informado!")
                        : QStringLiteral("CPF Deve ser informado!"),
                      doc, 0);
    bool valido = false;
    try {
        // The length is tested before the check digits: a CNPJ with 13 digits typed is refused
        // without calling ValidaCNPJ. A conversion error inside the validators also counts as an
        // invalid document.
        valido = j ? digitos.size() == 14 && ValidaCNPJ(digitos) : digitos.size() == 11 && ValidaCPF(digitos);
    } catch (const ErroConversao&) {
        valido = false;
    }
    if (!valido) return recusa(j ? u("CNPJ inválido!") : u("CPF inválido!"), doc, 0);

    if (listaCont_->quantosPadrao() <= 0)
        return recusa(QStringLiteral("Selecione pelo menos um contato padrão!"), listaCont_->grid(), 3);

    // A lambda, so the query runs only where it is needed: on every inclusion, but on alteration
    // only if the document differs from the loaded one. Otherwise the client's own row would count
    // as a duplicate. Exclusion does not query at all.
    auto jaCadastrado = [&] { return ClientesDados(transacao()).documentoCadastrado(digitos); };
    if (modo() == ModoInclui && jaCadastrado())
        return recusa(u("CNPJ/CPF já cadastrado no sistema!"), doc, 0);
    if (modo() == ModoAltera && digitos != cnpjCarregado_ && jaCadastrado())
        return recusa(j ? u("CNPJ já cadastrado no sistema!") : u("CPF já cadastrado no sistema!"), doc, 0);
    return true;
}

void TFCadCliente::BtConfirmarClick() {
    if (modo() == ModoNavega) return;
    // Checks come before the question, so the user is never asked to confirm data that would be
    // refused. An exception leaving Inclui, Altera or Exclui skips aposGravar, and the typed data
    // stays on the screen. The last else takes every remaining mode, so a new mode needs its own
    // branch before it.
    if (!valida()) return;
    if (!confirmaModo()) {
        if (modo() == ModoInclui) EdCodigo->setFocus();
        return;
    }
    if (modo() == ModoInclui)
        Inclui();
    else if (modo() == ModoAltera)
        Altera();
    else
        Exclui();
    aposGravar();
}

void TFCadCliente::aposGravar() {
    setModo(ModoNavega);
    LigaDesliga(true);
    BtPesqCodigo->setEnabled(false);
    BtIncluir->setFocus();
    PageControl->setCurrentIndex(0);
    RgTpCli->setItemIndex(TpJuridica);
}

// The client's fields and their columns, for loading and saving alike.
void TFCadCliente::vinculaCampos() {
    // Each outro entry pairs a loader with a saver; an empty saver marks a column that is shown
    // but not written. The type has to be loaded before CNPJCPFCLI, whose loader chooses its edit
    // by the type on the screen. A stored value other than 0 loads as a company.
    campos_.outro(
        "TPCLI",
        [this](const QVariant& v) {
            RgTpCli->setItemIndex(Field(v).asInt() == TpFisica ? TpFisica : TpJuridica);
            RgTpCliPropertiesChange();
        },
        [this]() -> QVariant { return RgTpCli->itemIndex(); });
    for (const Texto& t : textos_)
        campos_.texto(t.coluna, t.ed, t.largura);
    for (const Fone& f : fones_)
        campos_.fone(f.coluna, f.ed, 14);
    // Optional look-ups store 0 for "none"; the required ones were checked.
    for (const Lista& l : listas_)
        campos_.lista(l.coluna, l.cb, true);
    // The dates of the first and last purchase and of the registration are the
    // system's: shown, never written from the screen.
    auto soMostra = [this](const char* coluna, QLineEdit* ed) {
        // The edit is captured by value because the loader is kept in campos_ and runs long after
        // this function has returned.
        campos_.outro(coluna, [ed](const QVariant& v) { ed->setText(DataParaCampo(Field(v).asDateTime())); },
                      {});
    };
    campos_
        .outro(
            "CEPCLI", [this](const QVariant& v) { EdCEP->setText(Field(v).asText()); },
            [this]() -> QVariant {
                // With nothing typed, the mask still yields its dash, so emptiness is judged by
                // the digits and stored as an empty string. Otherwise the text goes in with the
                // dash, as in 12345-678, nine characters.
                return SoDigitos(EdCEP->text()).isEmpty() ? QString() : EdCEP->text().left(9);
            })
        .outro(
            "CNPJCPFCLI",
            [this](const QVariant& v) {
                // Both edits are cleared first, so no document of an earlier client stays behind
                // in the hidden one. The text kept in cnpjCarregado_ is compared with bare digits
                // in valida, which matches the way the saver below writes the column.
                const QString doc = Field(v).asText().trimmed();
                EdCNPJ->clear();
                EdCpfCnpj->clear();
                campoDocumento()->setText(doc);
                cnpjCarregado_ = doc;
            },
            [this]() -> QVariant { return SoDigitos(campoDocumento()->text()); })
        .outro("DTCADASTROCLI",
               [this](const QVariant& v) {
                   const QDateTime cadastro = Field(v).asDateTime();
                   // The mask of this edit brings its own slashes, so the date is handed over
                   // without them; a missing date leaves the field empty.
                   EdDtCadastro->setText(cadastro.isValid() ? DataSemBarras(DataParaCampo(cadastro))
                                                            : QString());
               },
               {})
        .outro(
            "DTFUNDNASCCLI",
            [this](const QVariant& v) { EdDtFund->setText(DataParaCampo(Field(v).asDateTime())); },
            [this]() -> QVariant { return DataDoCampo(EdDtFund->text()); });
    soMostra("DTPRICOMP", EdDtPriCompra);
    soMostra("DTULTCOMP", EdDtUltCompra);
    campos_
        .outro(
            "PREDIOPRO",
            [this](const QVariant& v) { RgPredioPro->setItemIndex(Field(v).asInt() == Sim ? Sim : Nao); },
            [this]() -> QVariant { return RgPredioPro->itemIndex() < 0 ? Nao : RgPredioPro->itemIndex(); })
        .memo("OBS", MemoObs, VinculoCampos::Caixa::Maiusculas)
        .outro(
            "LIMITECLI", [this](const QVariant& v) { EdLimiteCli->setValue(Field(v).asDouble()); },
            [this]() -> QVariant { return EdLimiteCli->value(); })
        .outro(
            "RESTRINGECLI",
            [this](const QVariant& v) {
                RgRestringeCli->setItemIndex(Field(v).asInt() == Sim ? Sim : Nao);
                // Applies the lock on the reason again for the client just loaded.
                RgRestringeCliPropertiesChange();
            },
            [this]() -> QVariant { return RgRestringeCli->itemIndex(); });
}

Colunas TFCadCliente::valores() const {
    return campos_.colunas();
}

void TFCadCliente::Inclui() {
    int codigo = 0;
    grava(
        [&](Transaction& tr) {
            // The new code is known only inside inclui, which passes it to the callback, so owners
            // and contacts are written under it in the same transaction. The log text is a lambda
            // for the same reason: it reads codigo after it has been assigned.
            codigo = ClientesDados(tr).inclui(valores(), [&](int novo) {
                listaProp_->grava(tr, novo);
                listaCont_->grava(tr, novo);
            });
        },
        [&] { return QStringLiteral("Incluiu o cliente: %1 - %2").arg(codigo).arg(EdRazaoCli->text()); });
}

void TFCadCliente::Altera() {
    // Uses the key of the loaded client, not the text of EdCodigo; valida has already made sure
    // that the two agree.
    const int codigo = chaveCarregada();
    grava(
        [&](Transaction& tr) {
            ClientesDados(tr).altera(codigo, valores(), [&] {
                listaProp_->grava(tr, codigo);
                listaCont_->grava(tr, codigo);
            });
        },
        [&] { return QStringLiteral("Alterou o cliente: %1 - %2").arg(codigo).arg(EdRazaoCli->text()); });
}

void TFCadCliente::Exclui() {
    // As in Altera, the key is that of the loaded client. The log text still finds the name on the
    // screen, because the form is emptied only later, in aposGravar.
    const int codigo = chaveCarregada();
    grava([&](Transaction& tr) { ClientesDados(tr).exclui(codigo); },
          [&] { return QStringLiteral("Excluiu o cliente: %1 - %2").arg(codigo).arg(EdRazaoCli->text()); },
          FalhaGravacao{MessageKind::Plain});
}

// --- loading a client ---

void TFCadCliente::EdCodigoExit() {
    // Leaving the field empty is not an error: only the name is cleared. An unknown code gets its
    // own message, while a number too large for an int, or any standard exception during the load,
    // is reported as an invalid code. In the failing cases the focus goes back to the field.
    const QString t = EdCodigo->text().trimmed();
    if (t.isEmpty()) {
        EdRazaoCli->clear();
        return;
    }
    try {
        bool ok = false;
        const int codigo = t.toInt(&ok);
        if (!ok) throw ErroConversao("code out of range");
        if (!ClientesDados(transacao()).existe(codigo)) {
            Messages::information(this, TextosCadastro::NaoCadastrado);
            EdCodigo->setFocus();
            return;
        }
        carrega(codigo);
    } catch (const std::exception&) {
        Messages::information(this, u("Código inválido"));
        EdCodigo->setFocus();
    }
}

void TFCadCliente::carrega(int codigo) {
    Transaction& tr = transacao();
    const std::optional<Linha> linha = ClientesDados(tr).le(codigo);
    // Thrown before any widget is touched, so a row that vanished after the existence check leaves
    // the screen as it was.
    if (!linha) throw std::runtime_error("client not found");
    campos_.carrega(*linha);

    listaProp_->carrega(tr, codigo);
    listaCont_->carrega(tr, codigo);
    // Marked as loaded only when the fields and both lists are in place. If a step above throws,
    // the new code stays unmarked and valida refuses to write it.
    carregou(codigo);

    // When excluding, the fields are locked and confirming is the next step; otherwise editing
    // starts at the name.
    if (modo() == ModoExclui)
        BtConfirmar->setFocus();
    else
        EdRazaoCli->setFocus();
}

void TFCadCliente::EdCodigoPropertiesButtonClick() {
    TFPesCliGen* pesquisa = FPesCliGen();
    // Closing the search without a choice leaves the code and the loaded client untouched.
    if (pesquisa->exec() != QDialog::Accepted) return;
    EdCodigo->setText(QString::number(pesquisa->QryPesqCliCODCLI()));
    saindoCodigo_ = true; // the load below is the look-up; leaving must not repeat it
    EdCodigoExit();
    saindoCodigo_ = false;
    EdCodigo->setFocus();
}

void TFCadCliente::BtFichaCliClick() {
    if (modo() != ModoAltera) return;
    bool numero = false;
    const int codigo = EdCodigo->text().trimmed().toInt(&numero);
    // An empty or oversized code ends here silently, before the sheet is set up.
    if (!numero) return;
    FichaCliente ficha(FPrincipal->FbTrans, FPrincipal->QryConfig, FPrincipal->NomeUsuario);
    try {
        ficha.ImprimeFichaCliente(this, codigo, true, false);
    } catch (const std::exception& e) {
        Messages::error(this,
                        u("Não foi possível imprimir a ficha do cliente.\r") + QString::fromUtf8(e.what()));
    }
}

// --- keys, activation, closing ---

bool TFCadCliente::fechaPainelAberto() {
    // Closes at most one panel per call, owners before contacts, and tells the caller whether
    // there was one to close.
    if (listaProp_->painelAberto()) {
        listaProp_->cancelaPainel();
        return true;
    }
    if (listaCont_->painelAberto()) {
        listaCont_->cancelaPainel();
        return true;
    }
    return false;
}

// Typing "a" inserts "A" and swallows the original key, which would otherwise add the small letter
// too. Keys without text, such as arrows, text that is already in capitals, and combinations with
// Ctrl pass through untouched, so shortcuts keep working. insertPlainText replaces a selection
// just as normal typing does.
bool TFCadCliente::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == MemoObs && evento->type() == QEvent::KeyPress) {
        // Capitals as typed.
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const QString t = tecla->text();
        if (!MemoObs->isReadOnly() && !t.isEmpty() && t != t.toUpper() &&
            !(tecla->modifiers() & Qt::ControlModifier)) {
            MemoObs->insertPlainText(t.toUpper());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFCadCliente::aoMostrar() {
    // Repeats the label rule of RgTpCliPropertiesChange, so a change of wording has to be made in
    // both places.
    LbDtFund->setText(juridica() ? u("Dt. Fundação:") : QStringLiteral("Dt. Nasc:"));
    PageControl->setCurrentIndex(0);
}

} // namespace velmora
