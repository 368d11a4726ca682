/*
 * Keeps the program's users: name, password, seller and the permissions of the office and field
 * editions. The option catalogue drives the screen: from it come the two trees, the discount
 * limits and the alert boxes, and the same list is walked to load and to save them. The mode opens
 * and closes the fields; a code found in EdCodigo loads the user, and confirming runs confere(),
 * the question, one of the three writes and then idle(). The flag propagando_ keeps changes made
 * by code from being taken for the user's ticks. Altering and deleting act on the loaded user's
 * key, not on the text in the code field.
 */
#include "shell/TFCadUsuarios.h"

#include "core/Secrets.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "shell/UsuariosDados.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFPesquisa.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

namespace {

// Item data of a profile box: its option code, and the state the screen last saw
// (itemChanged also fires for flag changes; only a new tick counts).
constexpr int RoleCodigo = Qt::UserRole;
constexpr int RoleMarcado = Qt::UserRole + 1;

// NOMEUSU's width. The login verifies at most 8 password characters too.
constexpr int LarguraNome = 8;
constexpr int LarguraSenha = 8;

// The headings of the office page, one per menu branch.
QString tituloRamo(const QString& ramo) {
    static const QHash<QString, QString> titulos = {
        {"01", QStringLiteral("Cadastros")},   {"02", QStringLiteral("Tabelas")},
        {"03", QStringLiteral("Financeiro")},  {"04", QStringLiteral("Fluxo do caixa")},
        {"05", QStringLiteral("Relatórios")},  {"06", QStringLiteral("Configurações")},
        {"07", QStringLiteral("Faturamento")}, {"08", QStringLiteral("Consulta")},
        {"09", QStringLiteral("Gráficos")},
    };
    // A branch without a heading in the table shows its own two digits.
    return titulos.value(ramo, ramo);
}

// The three-digit codes are the alerts after login: boxes of their own page.
bool ehAlerta(const OpcaoCatalogo& o) {
    // "100" is an alert; "03.02.02" is an ordinary option.
    return o.codigo.size() == 3 && !o.codigo.contains(u'.');
}

// A caption meant for a check box, shown in a tree: the mnemonic marker goes.
QString semAtalho(QString texto) {
    // The doubled marker is parked under a control character, or the removal would take it too:
    // "Contas && &Notas" ends as "Contas & Notas".
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return texto;
}

// What the login cannot type back: blanks or control characters at an end.
bool pontaEmBranco(const QString& s) {
    // Only the two ends count, so a blank in the middle passes. The emptiness test must come
    // first, since front() and back() need at least one character. isSpace() adds blanks above
    // 0x20, such as the no-break space.
    auto branco = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    return !s.isEmpty() && (branco(s.front()) || branco(s.back()));
}

// Made anew at each call over the main window's FbTrans, so FPrincipal must be set before any of
// the screen's reads.
UsuariosDados usuarios() {
    return UsuariosDados(FPrincipal->FbTrans);
}

CadastroAbas::Estilo estilo() {
    return CadastroAbas::Estilo::Atencao(QStringLiteral("01.01.0"), QStringLiteral("Confirma INCLUSÃO?"),
                                         QStringLiteral("Confirma ALTERAÇÃO?"),
                                         QStringLiteral("Confirma EXCLUSÃO?"));
}

} // namespace

TFCadUsuarios::TFCadUsuarios(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFCadUsuarios"), QStringLiteral("Cadastro de usuários..."), estilo(),
                   parent) {
    ComportamentoForm::instala(this);

    // One search dialog for the user code, the seller and the profile copy.
    pesquisa_ = new TFPesquisa(this);

    // The order of the constructor matters: montaInformacoes() hands pesquisa_ to its fields, the
    // pages fill the maps of boxes and limits, and idle() at the end goes through those maps and
    // the buttons. The pages are made without a parent, and the tab widget takes them over.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->addTab(montaInformacoes(), QStringLiteral("Infor&mações do usuário    "));
    PageControl->addTab(montaPerfil(Arvore::Escritorio), QStringLiteral("&Perfil do usuário VQ    "));
    PageControl->addTab(montaAlertas(), QStringLiteral("Aler&tas do Velmora    "));
    PageControl->addTab(montaPerfil(Arvore::Campo), QStringLiteral("Perfil do usuário &VQX    "));

    BtnIncluir = BotaoTela(this, "BtnIncluir", QStringLiteral("&Incluir     "));
    BtnAlterar = BotaoTela(this, "BtnAlterar", QStringLiteral("&Alterar    "));
    BtnExcluir = BotaoTela(this, "BtnExcluir", QStringLiteral("&Excluir   "));
    BtnConfirmar = BotaoTela(this, "BtnConfirmar", QStringLiteral("Con&firmar"));
    BtnCancelar = BotaoTela(this, "BtnCancelar", QStringLiteral("&Cancelar "));
    BtnSair = BotaoTela(this, "BtnSair", QStringLiteral("&Sair"));
    BtnObterPerfil = BotaoTela(this, "BtnObterPerfil", QStringLiteral("Ober perfil"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b :
         {BtnIncluir, BtnAlterar, BtnExcluir, BtnConfirmar, BtnCancelar, BtnObterPerfil, BtnSair})
        botoes->addWidget(b);
    botoes->addStretch(1);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PageControl, 1);
    principal->addLayout(botoes);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFCadUsuarios::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFCadUsuarios::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFCadUsuarios::BtnExcluirClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFCadUsuarios::BtnConfirmarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFCadUsuarios::BtnCancelarClick);
    connect(BtnObterPerfil, &QPushButton::clicked, this, &TFCadUsuarios::BtnObterPerfilClick);
    connect(BtnSair, &QPushButton::clicked, this, &TFCadUsuarios::fechaTela);

    vinculaCampos();
    idle();
}

TFCadUsuarios::~TFCadUsuarios() {
    // The rows go before the query they read from.
    dadosPesq_.reset();
}

// ---------------------------------------------------------------- layout

QWidget* TFCadUsuarios::montaInformacoes() {
    auto* pagina = new QWidget;
    pagina->setObjectName("TsInformacoes");
    auto* grade = new QGridLayout(pagina);

    EdCodigo = new CampoCodigo("EdCodigo", {}, "BtnPesqCodigo", pagina);
    EdCodigo->setInvalidoSemPonto(true);
    EdCodigo->setDialogoPesquisa(pesquisa_);
    // The lookup does more than find the name: it fills the whole screen with the user. An unknown
    // code gives no value.
    EdCodigo->setBusca([this](int codigo) -> std::optional<QString> {
        QString nome;
        if (!carregaUsuario(codigo, &nome)) return std::nullopt;
        return nome;
    });
    EdCodigo->setAbrePesquisa([this] { return CampoCodigo::Pesquisa{abreUsuarios(), "NOMEUSU", "CODUSU"}; });
    // When deleting, the name field is disabled and cannot take the focus, so it goes to the
    // confirm button.
    connect(EdCodigo, &CampoCodigo::encontrado, this, [this] {
        if (modo() == ModoExclui)
            BtnConfirmar->setFocus();
        else
            EdNome->setFocus();
    });
    // limpaTudo() empties the code field as well, so what was typed is kept aside and put back for
    // the user to correct.
    connect(EdCodigo, &CampoCodigo::limpo, this, [this] {
        const QString codigo = EdCodigo->texto();
        limpaTudo();
        EdCodigo->edCodigo()->setText(codigo);
    });

    EdNome = new QLineEdit(pagina);
    EdNome->setObjectName("EdNome");
    EdNome->setMaxLength(LarguraNome);
    // Login names are typed in capitals.
    MaiusculasAoDigitar(EdNome);

    EdSenha = new QLineEdit(pagina);
    EdSenha->setObjectName("EdSenha");
    EdSenha->setEchoMode(QLineEdit::Password);
    EdConfirmaSenha = new QLineEdit(pagina);
    EdConfirmaSenha->setObjectName("EdConfirmaSenha");
    EdConfirmaSenha->setEchoMode(QLineEdit::Password);
    // Wider than what can be saved: a pasted longer password is refused on saving
    // instead of being cut without a word.
    EdSenha->setMaxLength(32);
    EdConfirmaSenha->setMaxLength(32);

    EdCodVend = new CampoCodigo("EdCodVend", "EdNomeVend", "BtnPesqVend", pagina);
    EdCodVend->setTabela(FPrincipal->FbTrans, "TBVENDEDOR", "CODVEND", "NOMEVEND");
    EdCodVend->setDialogoPesquisa(pesquisa_);

    int linha = 0;
    // The row counter is shared by reference and moves on at each call, so the order of the calls
    // is the order on the screen. After the five calls it is 5, the empty row that gets the
    // stretch below.
    auto rotulo = [&](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, pagina);
        l->setBuddy(campo);
        grade->addWidget(l, linha, 0);
        grade->addWidget(campo, linha, 1);
        ++linha;
    };
    rotulo(QStringLiteral("Código:"), EdCodigo);
    rotulo(QStringLiteral("Nome:"), EdNome);
    rotulo(QStringLiteral("Senha:"), EdSenha);
    rotulo(QStringLiteral("Confirma senha:"), EdConfirmaSenha);
    rotulo(QStringLiteral("Vendedor:"), EdCodVend);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(linha, 1);
    EdCodigo->setMaximumWidth(140);
    EdNome->setMaximumWidth(140);
    EdSenha->setMaximumWidth(140);
    EdConfirmaSenha->setMaximumWidth(140);
    EdCodVend->setMinimumWidth(360);
    return pagina;
}

QWidget* TFCadUsuarios::montaPerfil(Arvore arvore) {
    const bool escritorio = arvore == Arvore::Escritorio;
    auto* pagina = new QWidget;
    pagina->setObjectName(escritorio ? "TsPerfilVQ" : "TsPerfilVQX");
    auto* layout = new QHBoxLayout(pagina);

    auto* tv = new QTreeWidget(pagina);
    tv->setObjectName(escritorio ? "TvPerfilVQ" : "TvPerfilVQX");
    tv->setHeaderHidden(true);
    tv->setColumnCount(1);
    layout->addWidget(tv, 1);
    montaArvore(arvore, tv);
    (escritorio ? TvPerfilVQ : TvPerfilVQX) = tv;
    (escritorio ? perfilVQ_ : perfilVQX_) = pagina;

    if (escritorio) {
        auto* descontos = new QWidget(pagina);
        descontos->setObjectName("PnDescontos");
        auto* form = new QFormLayout(descontos);
        // Options with a value have no item in the tree; each gets a number box here, kept in
        // valores_ under its code.
        for (const OpcaoCatalogo& o : CatalogoOpcoes(arvore)) {
            if (!o.valorada) continue;
            auto* ed = new QDoubleSpinBox(descontos);
            // The dots give way to underscores: "03.01.05" becomes "EdOp03_01_05".
            ed->setObjectName(QStringLiteral("EdOp") + QString(o.codigo).replace(u'.', u'_'));
            ed->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
            ed->setDecimals(2);
            // The spin box brings a value outside 0 to 100 to the nearer bound, also when a stored
            // factor is loaded.
            ed->setRange(0, 100);
            ed->setButtonSymbols(QAbstractSpinBox::NoButtons);
            PontoDecimal(ed);
            form->addRow(o.legenda, ed);
            valores_.insert(o.codigo, ed);
        }
        layout->addWidget(descontos, 0, Qt::AlignTop);
    }
    return pagina;
}

void TFCadUsuarios::montaArvore(Arvore arvore, QTreeWidget* tv) {
    DadosArvore& d = dados(arvore);
    d.tv = tv;
    QHash<QString, QTreeWidgetItem*> titulos;
    for (const OpcaoCatalogo& o : CatalogoOpcoes(arvore)) {
        // The group is noted before the line below skips limits and alerts, so they count as
        // members of their head although they have no tree item. MarcaPorTag depends on that to
        // reach the limits.
        if (!o.grupo.isEmpty()) d.membros[o.grupo] << o.codigo;
        if (o.valorada || ehAlerta(o)) continue;
        // The head must come before its members in the catalogue. A member met earlier finds no
        // parent item and goes under the branch title in the office tree, or to the top level in
        // the field tree.
        QTreeWidgetItem* pai = o.grupo.isEmpty() ? nullptr : d.itens.value(o.grupo);
        if (!pai && arvore == Arvore::Escritorio) {
            const QString ramo = o.codigo.left(2);
            pai = titulos.value(ramo);
            if (!pai) {
                pai = new QTreeWidgetItem(tv, {tituloRamo(ramo)});
                // A title can't be ticked and carries no option code, which is how itemMudou()
                // knows to leave it alone.
                pai->setFlags(Qt::ItemIsEnabled);
                QFont negrito = pai->font(0);
                negrito.setBold(true);
                pai->setFont(0, negrito);
                titulos.insert(ramo, pai);
            }
        }
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tv);
        item->setText(0, semAtalho(o.legenda));
        item->setToolTip(0, o.codigo);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setData(0, RoleCodigo, o.codigo);
        // The remembered state and the check state start out equal; itemMudou() takes a difference
        // between them for a click.
        item->setData(0, RoleMarcado, false);
        item->setCheckState(0, Qt::Unchecked);
        d.itens.insert(o.codigo, item);
    }
    // Finds the heads that have another head among their members. If A holds B and C, and B has
    // members of its own, A goes into the set; such a head ticks its members but does not disable
    // them. This needs the complete groups, hence a second pass.
    for (auto it = d.membros.cbegin(); it != d.membros.cend(); ++it)
        for (const QString& membro : it.value())
            if (d.membros.contains(membro)) d.cabecasDeCabecas.insert(it.key());
    tv->expandAll();
    // Connected after the tree is filled, so that building the items does not set off itemMudou().
    connect(tv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { itemMudou(item); });
}

QWidget* TFCadUsuarios::montaAlertas() {
    auto* pagina = new QWidget;
    pagina->setObjectName("TsAlertas");
    auto* layout = new QVBoxLayout(pagina);
    auto* grupo = new QGroupBox(QStringLiteral("Financeiro:"), pagina);
    grupo->setObjectName("GbAlertasFinanceiro");
    auto* caixas = new QVBoxLayout(grupo);
    for (const OpcaoCatalogo& o : CatalogoOpcoes(Arvore::Escritorio)) {
        if (!ehAlerta(o)) continue;
        auto* cb = new QCheckBox(o.legenda, grupo);
        cb->setObjectName(QStringLiteral("CbOp") + o.codigo);
        caixas->addWidget(cb);
        // marcado() and setMarcado() reach the alerts through this map, since they are in neither
        // tree.
        alertas_.insert(o.codigo, cb);
    }
    layout->addWidget(grupo);
    layout->addStretch(1);
    CbAlertaCR = alertas_.value(QStringLiteral("100"));
    CbAlertaCP = alertas_.value(QStringLiteral("101"));
    return pagina;
}

// ---------------------------------------------------------------- boxes

QTreeWidgetItem* TFCadUsuarios::itemOpcao(Arvore arvore, const QString& codigo) const {
    // Null for a code without a tree item, such as a limit, an alert or an unknown code.
    return dados(arvore).itens.value(codigo);
}

// Null for a code that is not a limit; MarcaPorTag and ajustaHabilitacao use this to tell limits
// from tick boxes.
QDoubleSpinBox* TFCadUsuarios::edValor(const QString& codigo) const {
    return valores_.value(codigo);
}

void TFCadUsuarios::marca(QTreeWidgetItem* item, bool marcado) {
    // Both writes below emit itemChanged, which the flag silences. The guard restores the earlier
    // value instead of clearing it, so it can be nested inside another guarded method.
    const QScopedValueRollback<bool> guarda(propagando_, true);
    item->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    item->setData(0, RoleMarcado, marcado);
}

// Not for options with a value: they have no item, and the pointer is used unchecked.
bool TFCadUsuarios::marcado(Arvore arvore, const OpcaoCatalogo& o) const {
    if (ehAlerta(o)) return alertas_.value(o.codigo)->isChecked();
    return itemOpcao(arvore, o.codigo)->checkState(0) == Qt::Checked;
}

void TFCadUsuarios::setMarcado(Arvore arvore, const OpcaoCatalogo& o, bool marcado) {
    if (ehAlerta(o))
        alertas_.value(o.codigo)->setChecked(marcado);
    else
        marca(itemOpcao(arvore, o.codigo), marcado);
}

// Reacts to a click on a tree box. Changes made by code, titles without an option code and signals
// that leave the tick as it was are dropped first; a real change is remembered and, when the
// option heads a group, passed on to its members.
void TFCadUsuarios::itemMudou(QTreeWidgetItem* item) {
    if (propagando_) return;
    const QString codigo = item->data(0, RoleCodigo).toString();
    if (codigo.isEmpty()) return;
    const bool agora = item->checkState(0) == Qt::Checked;
    if (agora == item->data(0, RoleMarcado).toBool()) return;
    {
        // Storing the new state emits itemChanged once more, from inside this handler.
        const QScopedValueRollback<bool> guarda(propagando_, true);
        item->setData(0, RoleMarcado, agora);
    }
    const Arvore arvore = item->treeWidget() == TvPerfilVQ ? Arvore::Escritorio : Arvore::Campo;
    if (dados(arvore).membros.contains(codigo)) MarcaPorTag(arvore, codigo, agora);
}

// Carries a head's tick down to its members, and through members that are heads themselves to
// theirs. Under a plain head the members are also enabled or disabled with it; under a head of
// heads they stay enabled, so each inner group can still be switched alone. Nothing stops a group
// that leads back to its own head, so the catalogue must not hold one.
void TFCadUsuarios::MarcaPorTag(Arvore arvore, const QString& cabeca, bool marcado) {
    const QScopedValueRollback<bool> guarda(propagando_, true);
    const DadosArvore& d = dados(arvore);
    const bool soMarca = d.cabecasDeCabecas.contains(cabeca);
    for (const QString& membro : d.membros.value(cabeca)) {
        // valores_ holds office codes, so a field option with the same code must not move an
        // office limit.
        if (QDoubleSpinBox* ed = edValor(membro); ed && arvore == Arvore::Escritorio) {
            // The discount limits open with the finance branch, from 0.
            ed->setEnabled(marcado);
            if (marcado) ed->setValue(0);
            continue;
        }
        QTreeWidgetItem* item = d.itens.value(membro);
        // An alert can be a group member without having a tree item.
        if (!item) continue;
        marca(item, marcado);
        if (!soMarca) item->setDisabled(!marcado);
        if (d.membros.contains(membro)) MarcaPorTag(arvore, membro, marcado);
    }
}

// Brings the enabled state in line with the ticks without touching ticks or values. It must run
// after the boxes are set, because a member's state follows from its head's tick. A head without
// an item counts as off.
void TFCadUsuarios::ajustaHabilitacao(Arvore arvore) {
    const QScopedValueRollback<bool> guarda(propagando_, true);
    const DadosArvore& d = dados(arvore);
    for (auto it = d.membros.cbegin(); it != d.membros.cend(); ++it) {
        const QTreeWidgetItem* cabeca = d.itens.value(it.key());
        const bool ligada = cabeca && cabeca->checkState(0) == Qt::Checked;
        const bool soMarca = d.cabecasDeCabecas.contains(it.key());
        for (const QString& membro : it.value()) {
            if (QDoubleSpinBox* ed = edValor(membro); ed && arvore == Arvore::Escritorio)
                ed->setEnabled(ligada);
            else if (QTreeWidgetItem* item = d.itens.value(membro))
                item->setDisabled(!soMarca && !ligada);
        }
    }
}

// Sets every tick in one go and puts the limits at 0 in both directions. The boxes are set one by
// one without spreading, so the enabled state is worked out after each tree. The alerts come along
// with the office catalogue.
void TFCadUsuarios::marcaTodos(bool marcado) {
    for (Arvore arvore : {Arvore::Escritorio, Arvore::Campo}) {
        for (const OpcaoCatalogo& o : CatalogoOpcoes(arvore))
            if (!o.valorada) setMarcado(arvore, o, marcado);
        ajustaHabilitacao(arvore);
    }
    for (QDoubleSpinBox* ed : valores_)
        ed->setValue(0);
}

// ---------------------------------------------------------------- permission rows

void TFCadUsuarios::IncOpUsu(int codUsu, const QString& codOp, const QString& tag, bool habilita) {
    usuarios().incluiOpcao(codUsu, codOp, tag, habilita);
}

void TFCadUsuarios::IncOpUsuVal(int codUsu, const QString& codOp, const QString& tag, double valor) {
    usuarios().incluiOpcaoValor(codUsu, codOp, tag, valor);
}

bool TFCadUsuarios::OpcaoUsuario(const QString& codOp, const QString& tag, int codUsu) const {
    return usuarios().opcao(codOp, tag, codUsu);
}

double TFCadUsuarios::OpcaoUsuarioVal(const QString& codOp, const QString& tag, int codUsu) const {
    return usuarios().opcaoValor(codOp, tag, codUsu);
}

// Goes through the whole catalogue, not just the ticked boxes: an option that is off is also
// written, with habilita false, and a limit is written with its number.
void TFCadUsuarios::gravaPerfil(Arvore arvore, int codUsu) {
    const QString tag = TagArvore(arvore);
    for (const OpcaoCatalogo& o : CatalogoOpcoes(arvore)) {
        if (o.valorada)
            IncOpUsuVal(codUsu, o.codigo, tag, edValor(o.codigo)->value());
        else
            IncOpUsu(codUsu, o.codigo, tag, marcado(arvore, o));
    }
}

void TFCadUsuarios::carregaPerfil(Arvore arvore, int codUsu) {
    // One read of the user's rows; each box then takes the row of its own code.
    const QHash<QString, UsuariosDados::Opcao> linhas = usuarios().perfil(TagArvore(arvore), codUsu);
    for (const OpcaoCatalogo& o : CatalogoOpcoes(arvore)) {
        // An option without a stored row loads as off, or as 0 for a limit, so a code added to the
        // catalogue starts closed for existing users.
        const auto linha = linhas.constFind(o.codigo);
        if (o.valorada)
            edValor(o.codigo)->setValue(linha == linhas.cend() ? 0.0 : linha->fator);
        else
            setMarcado(arvore, o, linha != linhas.cend() && UsuariosDados::habilitada(linha->habilita));
    }
    // The rows are taken as stored, without spreading from the heads; a member ticked under a head
    // that is off stays ticked but is disabled here.
    ajustaHabilitacao(arvore);
}

// Called with its field counterpart from inside the writes of Inclui() and Altera(), once the
// user's code is known.
void TFCadUsuarios::GeraMenu(int codUsu) {
    gravaPerfil(Arvore::Escritorio, codUsu);
}

void TFCadUsuarios::GeraMenuVqx(int codUsu) {
    gravaPerfil(Arvore::Campo, codUsu);
}

// Changes the boxes and writes nothing, so the code may be that of another user, as when a profile
// is copied.
void TFCadUsuarios::IgualaMenu(int codUsu) {
    carregaPerfil(Arvore::Escritorio, codUsu);
}

void TFCadUsuarios::IgualaMenuVqx(int codUsu) {
    carregaPerfil(Arvore::Campo, codUsu);
}

// ---------------------------------------------------------------- states

void TFCadUsuarios::LigaDesliga(bool liga) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{EdCodigo, EdNome, EdSenha, EdConfirmaSenha, EdCodVend, perfilVQ_,
                                         perfilVQX_, BtnConfirmar, BtnCancelar, BtnObterPerfil})
        w->setEnabled(liga);
    // The opposite of the group above: while an operation is open, no other can be started.
    for (QPushButton* b : {BtnIncluir, BtnAlterar, BtnExcluir})
        b->setEnabled(!liga);
}

void TFCadUsuarios::limpaTudo() {
    EdCodigo->limpa();
    EdNome->clear();
    EdSenha->clear();
    EdConfirmaSenha->clear();
    EdCodVend->limpa();
    marcaTodos(false);
    // Without a loaded user, confere() asks for a new lookup before anything can be altered or
    // deleted.
    esqueceCarregada();
}

// The resting state, reached at the start, on cancel and after a write.
void TFCadUsuarios::idle() {
    setModo(ModoNavega);
    limpaTudo();
    LigaDesliga(false);
    PageControl->setCurrentIndex(0);
    // Comes after LigaDesliga(false), because a disabled button does not take the focus.
    BtnIncluir->setFocus();
}

void TFCadUsuarios::BtnIncluirClick() {
    if (!permitido(ModoInclui)) return;
    limpaTudo();
    LigaDesliga(true);
    // A new user starts with everything allowed and the limits at 0. This has to follow
    // limpaTudo(), which takes all ticks away.
    marcaTodos(true);
    setModo(ModoInclui);
    // The code is given on saving.
    EdCodigo->setEnabled(false);
    PageControl->setCurrentIndex(0);
    EdNome->setFocus();
}

void TFCadUsuarios::BtnAlterarClick() {
    if (!permitido(ModoAltera)) return;
    limpaTudo();
    LigaDesliga(true);
    setModo(ModoAltera);
    PageControl->setCurrentIndex(0);
    EdCodigo->setFocus();
}

void TFCadUsuarios::BtnExcluirClick() {
    if (!permitido(ModoExclui)) return;
    limpaTudo();
    LigaDesliga(true);
    // LigaDesliga(true) has just opened everything, so the data of the user to be deleted is
    // closed again; the code, confirm and cancel stay open.
    for (QWidget* w : std::initializer_list<QWidget*>{EdNome, EdSenha, EdConfirmaSenha, EdCodVend, perfilVQ_,
                                                      perfilVQX_, BtnObterPerfil})
        w->setEnabled(false);
    setModo(ModoExclui);
    PageControl->setCurrentIndex(0);
    EdCodigo->setFocus();
}

void TFCadUsuarios::BtnCancelarClick() {
    idle();
}

// ---------------------------------------------------------------- loading

RowsModel* TFCadUsuarios::abreUsuarios() {
    // The model is kept between searches and refilled, so the pointer returned stays the screen's
    // own, and its rows last until the next call.
    if (!dadosPesq_) dadosPesq_ = std::make_unique<RowsModel>();
    dadosPesq_->clear(); // before the query it reads from goes
    Transaction& tr = transacao();
    tr.ensureStarted();
    // Assigning the new query destroys the previous one, hence the emptied model above.
    qryPesq_ = std::make_unique<Query>(tr, UsuariosDados::sqlUsuarios());
    qryPesq_->open();
    dadosPesq_->setQuery(qryPesq_.get());
    return dadosPesq_.get();
}

// Fills the screen with the user and returns false for an unknown code, which also drops the
// previously loaded key. The name pointer is written unchecked on success and must not be null.
bool TFCadUsuarios::carregaUsuario(int codUsu, QString* nome) {
    const std::optional<Linha> usuario = usuarios().le(codUsu);
    if (!usuario) {
        esqueceCarregada();
        return false;
    }
    campos_.carrega(*usuario);
    *nome = EdNome->text();
    IgualaMenu(codUsu);
    IgualaMenuVqx(codUsu);
    // Last, so that a read that throws on the way does not leave this user marked as loaded.
    carregou(codUsu);
    return true;
}

// Copies another user's permissions onto the screen. Name, password, seller and the loaded key
// stay as they are, and nothing is stored until the user confirms.
void TFCadUsuarios::BtnObterPerfilClick() {
    if (!editando()) return;
    RowsModel* usuarios = abreUsuarios();
    if (pesquisa_->Entra(usuarios, QStringLiteral("NOMEUSU")) != TFPesquisa::Ok) return;
    const int linha = pesquisa_->linhaAtual();
    // The dialog can be accepted with no row selected.
    if (linha < 0) return;
    const int codigo = Field(usuarios->value(linha, QStringLiteral("CODUSU"))).asInt();
    IgualaMenu(codigo);
    IgualaMenuVqx(codigo);
}

// ---------------------------------------------------------------- confirmation

QString TFCadUsuarios::nomeGravado() const {
    // The first trim keeps leading blanks from using up the 8 places, the second removes a blank
    // left at the cut: "gerente filial" is cut to "gerente " and saved as "GERENTE".
    return EdNome->text().trimmed().left(LarguraNome).trimmed().toUpper();
}

// Stops at the first thing that is wrong, shows the first page and puts the focus on the field
// concerned. Database checks on the name come last, after the ones that need just the screen.
bool TFCadUsuarios::confere() {
    auto recusa = [this](QWidget* campo, const QString& texto) {
        Messages::information(this, texto);
        PageControl->setCurrentIndex(0);
        campo->setFocus();
        return false;
    };
    if (alteraOuExclui()) {
        if (EdCodigo->texto().trimmed().isEmpty())
            return recusa(EdCodigo->edCodigo(), TextosCadastro::CodigoObrigatorio);
        // What is written or deleted is the user on the screen: a code typed but
        // never looked up is looked up now, and the user sees it before confirming.
        if (!ehCarregada(EdCodigo->codigo().value_or(0))) {
            PageControl->setCurrentIndex(0);
            EdCodigo->setFocus();
            EdCodigo->verifica();
            return false;
        }
    }
    if (EdNome->text().trimmed().isEmpty()) return recusa(EdNome, TextosCadastro::DescricaoObrigatoria);
    // The seller and password checks below do not matter to a deletion.
    if (modo() == ModoExclui) return true;

    if (EdCodVend->texto().trimmed().isEmpty())
        return recusa(EdCodVend->edCodigo(), QStringLiteral("Vendedor deve ser informado."));
    // A seller code pasted or typed without leaving the field is checked here:
    // the user row must name a seller that exists.
    PageControl->setCurrentIndex(0);
    if (!EdCodVend->verifica()) return false;
    if (EdSenha->text() != EdConfirmaSenha->text())
        return recusa(EdSenha, QStringLiteral("Senha de confirmação confirmação inválida."));
    if (!confereSenha()) return false;

    // Compares the name in the form it will be saved. When altering, the user's own key goes along
    // so that keeping the name is not a clash; a new user has no key yet and passes -1.
    if (usuarios().nomeEmUso(nomeGravado(), modo() == ModoAltera ? chaveCarregada() : -1))
        return recusa(
            EdNome,
            QStringLiteral("Já existe um usuário com o nome %1. Informe outro nome.").arg(nomeGravado()));
    return true;
}

bool TFCadUsuarios::confereSenha() {
    auto recusa = [this](const QString& texto) {
        Messages::information(this, texto);
        PageControl->setCurrentIndex(0);
        EdSenha->setFocus();
        return false;
    };
    const QString senha = EdSenha->text();
    // Altering with both edits empty keeps the stored password.
    if (senha.isEmpty()) return modo() == ModoAltera || recusa(QStringLiteral("Senha deve ser informada."));
    const QString motivo = RecusaSenha(senha);
    // An empty reason means the password is accepted.
    return motivo.isEmpty() || recusa(motivo);
}

// Returns the reason for refusing, or an empty text. "12345678" passes and "123456789" is refused.
// An empty password gets no reason here, because whether it is allowed depends on the mode, which
// confereSenha() judges.
QString TFCadUsuarios::RecusaSenha(const QString& senha) {
    // Such a password could never be typed back.
    if (pontaEmBranco(senha))
        return QStringLiteral("A senha não pode começar nem terminar com espaço em branco.");
    if (senha.size() > LarguraSenha)
        return QStringLiteral("A senha deve ter no máximo %1 caracteres.").arg(LarguraSenha);
    return {};
}

void TFCadUsuarios::BtnConfirmarClick() {
    if (modo() == ModoNavega) return;
    if (!confere()) return;
    // Answering no keeps the mode and everything typed, so the user can go on editing.
    if (!confirmaModo()) {
        PageControl->setCurrentIndex(0);
        if (modo() == ModoInclui)
            EdNome->setFocus();
        else
            EdCodigo->setFocus();
        return;
    }
    switch (modo()) {
    case ModoInclui:
        Inclui();
        break;
    case ModoAltera:
        Altera();
        break;
    // ModoNavega has returned at the top, so what is left here is the deletion.
    default:
        Exclui();
        break;
    }
    idle();
}

// ---------------------------------------------------------------- writes

namespace {

FalhaGravacao falhaGravacao() {
    FalhaGravacao f;
    f.tipo = MessageKind::Error;
    return f;
}

} // namespace

// Ties each column to the screen in both directions: the first function shows a loaded value, the
// second supplies the value to write. carregaUsuario() uses the one and colunas() the other.
void TFCadUsuarios::vinculaCampos() {
    campos_
        .outro(
            "NOMEUSU", [this](const QVariant& v) { EdNome->setText(Field(v).asText()); },
            [this]() -> QVariant { return nomeGravado(); })
        // The stored password is never shown; empty edits keep it (see colunas()).
        .outro("SENHAUSU",
               [this](const QVariant&) {
                   EdSenha->clear();
                   EdConfirmaSenha->clear();
               },
               {})
        .outro(
            "CODVEND",
            [this](const QVariant& v) {
                // A user stored without a seller loads with the field empty, and confere() then
                // asks for one before the change can be saved.
                if (Field(v).isNull()) {
                    EdCodVend->limpa();
                    return;
                }
                const int vend = Field(v).asInt();
                EdCodVend->setCodigo(vend);
                // Setting the code by program is followed by the name read from the seller table,
                // so the two edits agree.
                EdCodVend->setNome(
                    FPrincipal->AchaReg("TBVENDEDOR", "CODVEND", QString::number(vend), "NOMEVEND", "I"));
            },
            [this]() -> QVariant {
                // Read inside the write: a code that is not a number fails it.
                const std::optional<int> codigo = EdCodVend->codigo();
                if (!codigo) throw std::runtime_error("Código do vendedor inválido.");
                return *codigo;
            });
}

Colunas TFCadUsuarios::colunas() const {
    Colunas c = campos_.colunas();
    // The password column joins the write just when something was typed, and as a hash. Left out
    // when altering, the stored one stays; when including, confereSenha() has already refused an
    // empty one.
    if (!EdSenha->text().isEmpty()) c.emplace_back("SENHAUSU", Secrets::hashPassword(EdSenha->text()));
    return c;
}

void TFCadUsuarios::Inclui() {
    const QString nome = nomeGravado();
    grava(
        [&](Transaction& tr) {
            // The code exists only once the row is being included, so the permission rows are
            // written from the callback that receives it.
            UsuariosDados(tr).inclui(colunas(), [&](int codigo) {
                GeraMenu(codigo);
                GeraMenuVqx(codigo);
            });
        },
        [&] { return QStringLiteral("Incluiu o usuário: ") + nome; }, falhaGravacao());
}

void TFCadUsuarios::Altera() {
    const QString nome = nomeGravado();
    // The loaded key and not the typed text; confere() has made sure that the two agree.
    const int codigo = chaveCarregada();
    grava(
        [&](Transaction& tr) {
            UsuariosDados(tr).altera(codigo, colunas(), [&] {
                GeraMenu(codigo);
                GeraMenuVqx(codigo);
            });
        },
        [&] { return QStringLiteral("Alterou o usuário: ") + nome; }, falhaGravacao());
}

void TFCadUsuarios::Exclui() {
    // The name as shown on the screen, taken before the write for the log text.
    const QString nome = EdNome->text();
    const int codigo = chaveCarregada();
    // Code 7 with the name CAIXA gives "Excluiu o usuário: 7 - CAIXA". The name is put in last, so
    // a percent sign in it is not taken for a place marker.
    grava([&](Transaction& tr) { UsuariosDados(tr).exclui(codigo); },
          [&] { return QStringLiteral("Excluiu o usuário: %1 - %2").arg(codigo).arg(nome); },
          falhaGravacao());
}

} // namespace velmora
