/*
 * Edits the people attached to a client, owners or contacts, in a work table, and copies them from
 * and to the client's stored table. carrega fills the work table through its own transaction, the
 * grid and panel change rows there, and grava inserts the result through the caller's main
 * transaction. One Config describes the tables, columns and texts, so the SQL, the grid headings
 * and the panel fields come from the same column list. Grid and panel take turns on the screen,
 * and modoPainel_ with codigoAlterado_ tells confirmaPainel whether to insert or which row to
 * update.
 */
#include "registries/ListaPessoasCliente.h"

#include "core/Auxiliar.h"
#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/AuxiliarCadastro.h"
#include "registries/CamposCadastro.h"
#include "registries/GradeFilhos.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoFone.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Shared by the percentage field and the grid column, so 12.5 reads as 12,50 in both.
const QLocale kPtBr(QLocale::Portuguese, QLocale::Brazil);

// What the picture column shows: picture 1 (nothing) for a plain row, picture 0
// for the default row and for a row without a mark.
QString figura(const QVariant& marca) {
    // Only "N" counts as plain, the same test marca() uses to choose the next value.
    return marca.toString().trimmed() == QLatin1String("N") ? QString() : QStringLiteral("\u2605");
}

// The panel's field of a column, named as the column says.
QWidget* campoDoPainel(const ListaPessoasCliente::Coluna& c, QWidget* pai) {
    using Tipo = ListaPessoasCliente::Tipo;
    using Caixa = ListaPessoasCliente::Caixa;
    // The widget class chosen here for each Tipo is the one valorDoPainel and mostraNoPainel cast
    // to without checking, so the three must change together.
    QWidget* w = nullptr;
    if (c.tipo == Tipo::Fone) {
        w = new CampoFone(c.objeto, pai);
    } else if (c.tipo == Tipo::Percentual) {
        auto* s = new QDoubleSpinBox(pai);
        s->setLocale(kPtBr);
        s->setDecimals(2);
        s->setRange(0, 100);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        PontoDecimal(s);
        w = s;
    } else {
        // In a QLineEdit the input mask itself fixes the text length, so no width is passed for
        // dates and CPF. The CPF's configured width is applied later, when valorDoPainel reads the
        // field.
        const bool mascarado = c.tipo == Tipo::Data || c.tipo == Tipo::Cpf;
        QLineEdit* e = EditCadastro(pai, c.objeto, mascarado ? 0 : c.largura);
        if (c.tipo == Tipo::Data)
            MascaraData(e);
        else if (c.tipo == Tipo::Cpf)
            MascaraCampo(e, TipoMascara::Cpf);
        if (c.caixa == Caixa::Alta) MaiusculasAoDigitar(e);
        if (c.caixa == Caixa::Baixa) MinusculasAoDigitar(e);
        w = e;
    }
    // The spin box was created without a name, so it gets its name here.
    w->setObjectName(c.objeto);
    return w;
}

} // namespace

// Settings for the owners. The work table and the client table must have the same column names,
// because the copies in both directions use one list for the two.
ListaPessoasCliente::Config ListaPessoasCliente::proprietarios() {
    using T = Tipo;
    using C = Caixa;
    Config c;
    c.tabela = QStringLiteral("TBPROPCLITMP");
    c.tabelaCliente = QStringLiteral("TBPROPCLI");
    c.campoCodigo = QStringLiteral("CODPROPCLI");
    c.campoMarca = QStringLiteral("SELPROPPADRAO");
    // The name has to stay first: confirmaPainel requires the first column to be filled and
    // abrePainel puts the focus there. A width of 0 marks the types whose value is not cut, dates
    // and percentages.
    c.colunas = {
        {"NOMEPROPCLI", "Nome:", T::Texto, 50, "EdNomeProp", "Nome:", C::Alta},
        {"ENDPROCLI", QString::fromUtf8("Endereço:"), T::Texto, 100, "EdEndProCli",
         QString::fromUtf8("Endereço:")},
        {"FONE1PROCLI", "Fone (1):", T::Fone, 20, "EdFone1Prop", "Fone(1):"},
        {"FONE2PROCLI", "Fone (2):", T::Fone, 20, "EdFone2Prop", "Fone(2):"},
        {"DTNASCPROPCLI", "Dt. Nasc.:", T::Data, 0, "EdDtNascProp", "Dt. Nasc.:"},
        {"CPFPROCLI", "CPF:", T::Cpf, 20, "EdCpfProp", "CPF:"},
        {"RGPROCLI", "RG:", T::Texto, 20, "EdRgProp", "Rg:", C::Alta},
        {"PERCPARTPROCLI", "Perc. Part.:", T::Percentual, 0, "EdPercProp", "Perc. Part.:"},
        {"EMAILPROCLI", "E-mail:", T::Texto, 200, "EdEmailProp", "E-mail:", C::Baixa},
    };
    c.nomeGrid = QStringLiteral("DBGrid1");
    c.nomeIncluir = QStringLiteral("IncluirSocioPro");
    c.nomeAlterar = QStringLiteral("AlteraSocioPro");
    c.nomeExcluir = QStringLiteral("ExcluirSocioPro");
    c.nomeConfirmar = QStringLiteral("BtnConfProp");
    c.nomeCancelar = QStringLiteral("cxButton2");
    c.nomePainel = QStringLiteral("PnlProp");
    c.dica = QString::fromUtf8("Pressione (*) para definir (um) socio padrão.");
    c.jaExistePadrao = QString::fromUtf8("Já existe um proprietário padrão selecionado!");
    c.falhaConfirma = MessageKind::Plain;
    c.falhaExclui = MessageKind::Error;
    // With no current row, Excluir returns without asking anything.
    c.perguntaAntesDeTestar = false;
    return c;
}

// Settings for the contacts, under the same rules as the owners: name first, and identical column
// names in both tables.
ListaPessoasCliente::Config ListaPessoasCliente::contatos() {
    using T = Tipo;
    using C = Caixa;
    Config c;
    c.tabela = QStringLiteral("TBCONTATOTMP");
    c.tabelaCliente = QStringLiteral("TBCONTATO");
    c.campoCodigo = QStringLiteral("CODCONTATO");
    c.campoMarca = QStringLiteral("SELCONTPADRAO");
    c.colunas = {
        {"NOMECONTATO", "Nome:", T::Texto, 50, "EdNomeContato", "Nome:", C::Alta},
        {"ENDCONTATO", QString::fromUtf8("Endereço:"), T::Texto, 100, "EdEndContato",
         QString::fromUtf8("Endereço:")},
        {"FONE1CONTATO", "Fone (1):", T::Fone, 20, "EdFone1Contato", "Fone(1):"},
        {"FONE2CONTATO", "Fone (2):", T::Fone, 20, "EdFone2Contato", "Fone(2):"},
        {"DTNASCCONTATO", "Dt. Nasc.:", T::Data, 0, "EdDtNascContato", "Dt. Nasc.:"},
        {"FUNCCONTATO", QString::fromUtf8("Função:"), T::Texto, 50, "EdFuncContato",
         QString::fromUtf8("Função:"), C::Alta},
        {"EMAILCONTATO", "E-mail:", T::Texto, 200, "EdEmailContato", "E-mail:", C::Baixa},
    };
    c.nomeGrid = QStringLiteral("cxGrid1");
    c.nomeIncluir = QStringLiteral("IncluiContato");
    c.nomeAlterar = QStringLiteral("AlteraContato");
    c.nomeExcluir = QStringLiteral("ExcluiContato");
    c.nomeConfirmar = QStringLiteral("cxButton5");
    c.nomeCancelar = QStringLiteral("cxButton6");
    c.nomePainel = QStringLiteral("PnlContato");
    c.dica = QString::fromUtf8("Pressione (*) para definir (um) contato padrão.");
    c.jaExistePadrao = QString::fromUtf8("Já existe um contato padrão selecionado!");
    c.falhaConfirma = MessageKind::Error;
    c.falhaExclui = MessageKind::Information;
    // Here the question comes before the row test, so Excluir asks even on an empty grid and then
    // does nothing.
    c.perguntaAntesDeTestar = true;
    return c;
}

ListaPessoasCliente::ListaPessoasCliente(Config config, Transaction& tr, QWidget* parent)
    : QWidget(parent), cfg_(std::move(config)), tr_(tr), qry_(std::make_unique<Query>(tr)),
      dados_(new RowsModel(this)) {
    auto* layout = new QVBoxLayout(this);

    auto* pagina =
        new GradeFilhos({cfg_.nomeGrid,
                         {cfg_.nomeIncluir, cfg_.nomeAlterar, cfg_.nomeExcluir},
                         {QStringLiteral("Incluir"), QStringLiteral("Alterar"), QStringLiteral("Excluir")},
                         cfg_.dica},
                        dados_, this);
    pagina->corpo()->setContentsMargins(0, 0, 0, 0);
    paginaGrid_ = pagina;
    btIncluir_ = pagina->incluir();
    btAlterar_ = pagina->alterar();
    btExcluir_ = pagina->excluir();
    grid_ = pagina->grade();
    grid_->horizontalHeader()->setStretchLastSection(false);
    // Qt calls the filter installed last first, so this class sees each key before GradeFilhos
    // does. Keys it does not consume still reach the page's own filter.
    grid_->installEventFilter(this);
    layout->addWidget(paginaGrid_);

    PainelFilho::Config painel{cfg_.nomePainel, QString::fromUtf8("MODO DE ALTERAÇÃO")};
    for (const Coluna& c : cfg_.colunas)
        painel.campos.push_back({c.rotulo, [c](QWidget* pai) { return campoDoPainel(c, pai); }});
    painel.nomeConfirmar = cfg_.nomeConfirmar;
    painel.textoConfirmar = QStringLiteral("Co&nfirmar");
    painel.nomeCancelar = cfg_.nomeCancelar;
    painel.textoCancelar = QStringLiteral("Cancelar");
    auto* pnl = new PainelFilho(painel, this);
    painel_ = pnl;
    // The panel builds its fields in the order of cfg_.colunas, so the same index finds a column
    // and its widget; campo() relies on this.
    campos_ = pnl->campos();
    QPushButton* btConf = pnl->confirmar();
    QPushButton* btCanc = pnl->cancelar();
    layout->addWidget(painel_);
    painel_->hide();

    // Each click runs inside ErrorHandler::run because an exception must not escape from a slot
    // into Qt's event loop.
    auto liga = [this](QPushButton* b, void (ListaPessoasCliente::*acao)()) {
        connect(b, &QPushButton::clicked, this,
                [this, acao] { ErrorHandler::run([&] { (this->*acao)(); }, this); });
    };
    liga(btIncluir_, &ListaPessoasCliente::inclui);
    liga(btAlterar_, &ListaPessoasCliente::altera);
    liga(btExcluir_, &ListaPessoasCliente::exclui);
    liga(btConf, &ListaPessoasCliente::confirmaPainel);
    liga(btCanc, &ListaPessoasCliente::cancelaPainel);
}

// Members are destroyed before the QWidget base deletes its children, so the model outlives qry_
// and has to let go of it here.
ListaPessoasCliente::~ListaPessoasCliente() {
    dados_->clear(); // before the query it reads from goes
}

// carrega and grava split their column list on this same separator, a comma and a space, to build
// the parameter names. Changing it in one place breaks the INSERT statements.
QString ListaPessoasCliente::listaCampos() const {
    QStringList l;
    for (const Coluna& c : cfg_.colunas)
        l << c.campo;
    return l.join(QStringLiteral(", "));
}

// Looks the column up by its database name and gives nullptr for one that is not in the
// configuration.
QWidget* ListaPessoasCliente::campo(const Coluna& c) const {
    for (size_t i = 0; i < cfg_.colunas.size(); ++i)
        if (cfg_.colunas[i].campo == c.campo) return campos_[i];
    return nullptr;
}

void ListaPessoasCliente::setHabilitada(bool liga) {
    setEnabled(liga);
}

// Deletes every row of the work table without committing; carrega commits after it has put the new
// rows in.
void ListaPessoasCliente::esvazia() {
    tr_.ensureStarted();
    Query(tr_, QStringLiteral("DELETE FROM %1").arg(cfg_.tabela)).exec();
}

// Replaces the work rows with those stored for the client. Reading goes through the main
// transaction and writing through tr_, so later edits stay out of the client's table until grava
// runs.
void ListaPessoasCliente::carrega(Transaction& principal, int codCli) {
    esvazia();
    const QString cols =
        cfg_.campoCodigo + QStringLiteral(", ") + listaCampos() + QStringLiteral(", ") + cfg_.campoMarca;
    QStringList params;
    // Each column gives a parameter of the same name: "CODCONTATO, NOMECONTATO" becomes
    // ":CODCONTATO, :NOMECONTATO". The loop below can then fill the INSERT using the field names
    // of the SELECT.
    for (const QString& c : cols.split(QStringLiteral(", ")))
        params << QLatin1Char(':') + c;
    Query sel(principal, QStringLiteral("SELECT %1 FROM %2 WHERE CODCLI=:CODCLI ORDER BY %3")
                             .arg(cols, cfg_.tabelaCliente, cfg_.campoCodigo));
    sel.setParam(QStringLiteral("CODCLI"), codCli);
    sel.open();
    Query ins(tr_,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(cfg_.tabela, cols, params.join(", ")));
    for (; !sel.eof(); sel.next()) {
        for (int i = 0; i < sel.fieldCount(); ++i)
            ins.setParam(sel.fieldName(i), sel.field(i).value());
        ins.exec();
    }
    tr_.commitRetaining();
    reabre();
}

// Copies the work rows to the client's table under codCli, keeping their codes and marks. It only
// inserts, so rows the client already has there are not replaced, and the commit is left to the
// owner of the main transaction.
void ListaPessoasCliente::grava(Transaction& principal, int codCli) {
    const QString cols =
        cfg_.campoCodigo + QStringLiteral(", ") + listaCampos() + QStringLiteral(", ") + cfg_.campoMarca;
    QStringList params;
    for (const QString& c : cols.split(QStringLiteral(", ")))
        params << QLatin1Char(':') + c;
    tr_.ensureStarted();
    Query sel(tr_, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(cols, cfg_.tabela, cfg_.campoCodigo));
    sel.open();
    Query ins(principal, QStringLiteral("INSERT INTO %1 (CODCLI, %2) VALUES (:CODCLI, %3)")
                             .arg(cfg_.tabelaCliente, cols, params.join(", ")));
    for (; !sel.eof(); sel.next()) {
        ins.setParam(QStringLiteral("CODCLI"), codCli);
        for (int i = 0; i < sel.fieldCount(); ++i)
            ins.setParam(sel.fieldName(i), sel.field(i).value());
        ins.exec();
    }
}

// Counts exact "S" marks in the work table, so a null mark is not included.
int ListaPessoasCliente::quantosPadrao() {
    tr_.ensureStarted();
    Query q(tr_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'S'").arg(cfg_.tabela, cfg_.campoMarca));
    q.open();
    return q.field(0).asInt();
}

// Reads the work table again and puts the cursor back on the same person. The current code is
// noted before the model is cleared, because row numbers can shift after an insertion or a
// deletion.
void ListaPessoasCliente::reabre() {
    const int linha = linhaAtual();
    const QVariant codigo = linha >= 0 ? valorAtual(cfg_.campoCodigo) : QVariant();
    // The model is detached before its query is closed and given new SQL.
    dados_->clear();
    qry_->close();
    tr_.ensureStarted();
    // The column order matters: the mark is column 0 and the code column 1, so configured column i
    // lands at i + 2. The owners' CPF, at index 5, is grid column 7.
    qry_->setSql(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %2")
                     .arg(cfg_.campoMarca, cfg_.campoCodigo, listaCampos(), cfg_.tabela));
    qry_->open();
    dados_->setQuery(qry_.get());
    dados_->fetchAll();
    dados_->setHeader(0, QString());
    dados_->setFormatter(0, figura);
    dados_->setHeader(1, QString::fromUtf8("Cód.:"));
    for (size_t i = 0; i < cfg_.colunas.size(); ++i) {
        const Coluna& c = cfg_.colunas[i];
        const int col = int(i) + 2;
        dados_->setHeader(col, c.titulo);
        if (c.tipo == Tipo::Fone)
            dados_->setFormatter(col, [](const QVariant& v) { return CampoFone::formata(v.toString()); });
        else if (c.tipo == Tipo::Data)
            dados_->setFormatter(col, [](const QVariant& v) { return DataParaCampo(Field(v).asDateTime()); });
        else if (c.tipo == Tipo::Percentual)
            dados_->setFormatter(col, [](const QVariant& v) { return kPtBr.toString(v.toDouble(), 'f', 2); });
    }
    if (dados_->rowCount() == 0) return;
    // Row 0 is the fallback when nothing was current or the remembered code has gone, as after a
    // deletion.
    int nova = 0;
    for (int r = 0; codigo.isValid() && r < dados_->rowCount(); ++r)
        if (Field(dados_->value(r, 1)).asInt() == Field(codigo).asInt()) nova = r;
    grid_->setCurrentIndex(dados_->index(nova, 0));
}

// isVisible() is false while a parent is hidden, even with the panel open, so the mode is tested
// as well.
bool ListaPessoasCliente::painelAberto() const {
    return painel_->isVisible() || modoPainel_ != ModoNavega;
}

int ListaPessoasCliente::linhas() const {
    return dados_->rowCount();
}

// Gives -1 when there is no current row or the index lies beyond the loaded rows; the callers take
// a negative value as nothing selected.
int ListaPessoasCliente::linhaAtual() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() && i.row() < dados_->rowCount() ? i.row() : -1;
}

QVariant ListaPessoasCliente::valorAtual(const QString& campo) const {
    const int l = linhaAtual();
    return l < 0 ? QVariant() : dados_->value(l, campo);
}

// Turns a field's content into the value to be stored. Text, phone and CPF are cut to the column's
// width, and a date that cannot be read becomes null.
QVariant ListaPessoasCliente::valorDoPainel(const Coluna& c) const {
    QWidget* w = campo(c);
    switch (c.tipo) {
    case Tipo::Fone:
        return static_cast<CampoFone*>(w)->digitos().left(c.largura);
    case Tipo::Cpf:
        return SoDigitos(static_cast<QLineEdit*>(w)->text()).left(c.largura);
    case Tipo::Data: {
        const QDateTime d = DataDoCampo(static_cast<QLineEdit*>(w)->text());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case Tipo::Percentual:
        return static_cast<QDoubleSpinBox*>(w)->value();
    default:
        return CortaTexto(static_cast<QLineEdit*>(w)->text(), c.largura);
    }
}

// Fills a field from a stored value. A null value is normal input here: inclui and fechaPainel use
// it to reset the fields.
void ListaPessoasCliente::mostraNoPainel(const Coluna& c, const QVariant& valor) {
    QWidget* w = campo(c);
    switch (c.tipo) {
    case Tipo::Fone:
        static_cast<CampoFone*>(w)->setDigitos(valor.toString());
        break;
    case Tipo::Data:
        static_cast<QLineEdit*>(w)->setText(DataParaCampo(Field(valor).asDateTime()));
        break;
    case Tipo::Percentual:
        static_cast<QDoubleSpinBox*>(w)->setValue(Field(valor).asDouble());
        break;
    default:
        static_cast<QLineEdit*>(w)->setText(Field(valor).asText());
        break;
    }
}

// The panel is shown and the optional callback run before the focus is set, since a hidden field
// does not take the focus right away.
void ListaPessoasCliente::abrePainel() {
    paginaGrid_->hide();
    painel_->show();
    if (mostraAba_) mostraAba_();
    campos_.front()->setFocus();
}

// Returns to the grid and resets the fields, so nothing typed is carried into the next opening.
// codigoAlterado_ is kept, because confirmaPainel still needs it afterwards.
void ListaPessoasCliente::fechaPainel() {
    modoPainel_ = ModoNavega;
    for (size_t i = 0; i < cfg_.colunas.size(); ++i)
        mostraNoPainel(cfg_.colunas[i], QVariant());
    painel_->hide();
    paginaGrid_->show();
    if (mostraAba_) mostraAba_();
    grid_->setFocus();
}

void ListaPessoasCliente::inclui() {
    modoPainel_ = ModoInclui;
    // Dates start as today's local date at midnight UTC, and today is what gets stored if the user
    // leaves the field alone. The other fields start from null.
    for (const Coluna& c : cfg_.colunas)
        mostraNoPainel(c, c.tipo == Tipo::Data
                              ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC))
                              : QVariant());
    abrePainel();
}

void ListaPessoasCliente::altera() {
    if (linhaAtual() < 0) return;
    modoPainel_ = ModoAltera;
    // The code is fixed when the panel opens, so confirming updates this row whatever the grid's
    // current row is by then.
    codigoAlterado_ = Field(valorAtual(cfg_.campoCodigo)).asInt();
    for (const Coluna& c : cfg_.colunas)
        mostraNoPainel(c, valorAtual(c.campo));
    abrePainel();
}

void ListaPessoasCliente::exclui() {
    if (!cfg_.perguntaAntesDeTestar && linhaAtual() < 0) return;
    if (!Messages::question(this, QString::fromUtf8("Confirma a exclusão?"))) {
        if (mostraAba_) mostraAba_();
        grid_->setFocus();
        return;
    }
    // Needed for the configuration that asks first, where no row has been tested yet.
    if (linhaAtual() < 0) return;
    const int codigo = Field(valorAtual(cfg_.campoCodigo)).asInt();
    GravaRegistro(
        tr_, this,
        [&] {
            Query q(tr_, QStringLiteral("DELETE FROM %1 WHERE %2=:COD").arg(cfg_.tabela, cfg_.campoCodigo));
            q.setParam(QStringLiteral("COD"), codigo);
            q.exec();
        },
        FalhaGravacao{cfg_.falhaExclui});
    reabre();
}

// Checks the panel, then writes the row as an insertion or an update according to the mode, closes
// the panel and selects the row. A rejected check leaves the panel open with the typed values and
// the focus on the field concerned.
void ListaPessoasCliente::confirmaPainel() {
    if (modoPainel_ == ModoNavega) return;
    const Coluna& nome = cfg_.colunas.front();
    if (valorDoPainel(nome).toString().isEmpty()) {
        Messages::information(this, QStringLiteral("Nome deve ser informado."));
        if (mostraAba_) mostraAba_();
        campo(nome)->setFocus();
        return;
    }
    // Dates are tested on the typed text because valorDoPainel would turn an unreadable one into
    // null and the entry would be lost without a message.
    for (const Coluna& c : cfg_.colunas) {
        if (c.tipo != Tipo::Data) continue;
        if (!DataValida(static_cast<QLineEdit*>(campo(c))->text())) {
            Messages::information(this, QString::fromUtf8("Data inválida!"));
            if (mostraAba_) mostraAba_();
            campo(c)->setFocus();
            return;
        }
    }
    GravaRegistro(
        tr_, this,
        [&] {
            // Builds both forms from the column list, such as "NOMECONTATO=:NOMECONTATO" for the
            // UPDATE and ":NOMECONTATO" for the INSERT. The mark column is in neither, so editing
            // a person leaves the mark unchanged.
            QStringList sets, params;
            for (const Coluna& c : cfg_.colunas) {
                sets << c.campo + QStringLiteral("=:") + c.campo;
                params << QLatin1Char(':') + c.campo;
            }
            Query q(tr_);
            // Runs the prepared statement for a given code. Both branches use it, so q must have
            // its SQL before grava is called.
            const auto grava = [&](int codigo) {
                q.setParam(QStringLiteral("COD"), codigo);
                for (const Coluna& c : cfg_.colunas)
                    q.setParam(c.campo, valorDoPainel(c));
                q.exec();
            };
            if (modoPainel_ == ModoInclui) {
                q.setSql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:COD, %4)")
                             .arg(cfg_.tabela, cfg_.campoCodigo, listaCampos(), params.join(", ")));
                // The code returned is kept so the new row can be found in the grid after
                // reabre().
                codigoAlterado_ = IncluiComProximoCodigo(tr_, cfg_.tabela, cfg_.campoCodigo, grava);
            } else {
                q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:COD")
                             .arg(cfg_.tabela, sets.join(", "), cfg_.campoCodigo));
                grava(codigoAlterado_);
            }
        },
        FalhaGravacao{cfg_.falhaConfirma});
    // fechaPainel resets the mode, so this must come after the write that depends on it. An
    // exception leaving GravaRegistro skips these steps and the panel stays open.
    fechaPainel();
    reabre();
    // The row just written becomes the current one.
    for (int r = 0; r < dados_->rowCount(); ++r)
        if (Field(dados_->value(r, 1)).asInt() == codigoAlterado_)
            grid_->setCurrentIndex(dados_->index(r, 0));
}

void ListaPessoasCliente::cancelaPainel() {
    fechaPainel();
}

// Switches the default mark of the current row. "N" becomes "S" only if no other row has "S",
// while any other value becomes "N" without a check. With row 1 on "S" and row 2 on "N", "*" on
// row 2 is refused until "*" on row 1 has cleared it.
void ListaPessoasCliente::marca() {
    if (linhaAtual() < 0) return;
    const QString m = Field(valorAtual(cfg_.campoMarca)).asText().trimmed();
    const int codigo = Field(valorAtual(cfg_.campoCodigo)).asInt();
    if (m == QLatin1String("N")) {
        tr_.ensureStarted();
        Query outro(tr_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'S' AND %3 <> :COD")
                             .arg(cfg_.tabela, cfg_.campoMarca, cfg_.campoCodigo));
        outro.setParam(QStringLiteral("COD"), codigo);
        outro.open();
        if (outro.field(0).asInt() > 0) {
            Messages::information(this, cfg_.jaExistePadrao);
            grid_->setFocus();
            return;
        }
    }
    GravaRegistro(tr_, this, [&] {
        Query q(tr_, QStringLiteral("UPDATE %1 SET %2=:M WHERE %3=:COD")
                         .arg(cfg_.tabela, cfg_.campoMarca, cfg_.campoCodigo));
        q.setParam(QStringLiteral("M"), m == QLatin1String("N") ? QStringLiteral("S") : QStringLiteral("N"));
        q.setParam(QStringLiteral("COD"), codigo);
        q.exec();
    });
    reabre();
    if (mostraAba_) mostraAba_();
    grid_->setFocus();
}

// Comparing the text rather than the key code accepts "*" from the main keys and from the numeric
// keypad. Returning true keeps the character from the grid, which would otherwise use it for its
// keyboard search.
bool ListaPessoasCliente::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid_ && evento->type() == QEvent::KeyPress) {
        // Insert, F2 and Delete are the page's; "*" marks the default row.
        if (static_cast<QKeyEvent*>(evento)->text() == QLatin1String("*")) {
            ErrorHandler::run([this] { marca(); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace velmora
