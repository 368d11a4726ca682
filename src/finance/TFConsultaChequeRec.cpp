/*
 * Searches received cheques by client, situation, period and number, lists them in a grid, prints
 * the list and changes the situation of one cheque. Pesquisa puts the query in qry_ and hands it
 * to the model dados_, which feeds the grid; printing, reading the chosen row and changing its
 * situation all depend on that pair and do nothing until a search has been made. fechaConsulta
 * empties the pair, model first. One dialog is kept and shown again, so showEvent prepares it for
 * the next use, while the chosen row can still be read after it closes.
 */
#include "finance/TFConsultaChequeRec.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "finance/CamposFinanceiro.h"
#include "finance/ConsultaCheques.h"
#include "registries/CamposCadastro.h"
#include "report/TFVisualizaRelatorio.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Query column and heading for each grid column. ATRAZO arrives as a date; the formatter set in
// Pesquisa turns it into a number of days.
const ColunasGrade kColunas{{"NUMCHEQUE", "Nr. Cheque:"},  {"DTEMITIT", "Emissão:"},
                            {"DTVENTIT", "Vencimento:"},   {"ATRAZO", "Atz:"},
                            {"VLTIT", "Valor do cheque:"}, {"DESCBANCO", "Banco:"},
                            {"EMITENTE", "Emitente:"},     {"DESCSTCH", "Situação do cheque:"},
                            {"OBSTIT", "Observação:"},     {"CODPEDIDO", "Nr. pedido:"},
                            {"AGENCIA", "Agência:"},       {"CONTA", "Conta:"}};

// A code field's code, or nothing when it is empty; a text that is no number is
// refused with the field's own message.
bool codigoOpcional(QWidget* tela, CampoCodigo* campo, const QString& invalido, std::optional<int>& codigo) {
    // Cleared first, so an empty field returns true with no value, which means no filter. False is
    // returned only for text that gives no code.
    codigo.reset();
    if (campo->texto().trimmed().isEmpty()) return true;
    codigo = campo->codigo();
    if (codigo) return true;
    Messages::plain(tela, invalido);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace

TFConsultaChequeRec::TFConsultaChequeRec(QWidget* parent)
    : QDialog(parent), dados_(std::make_unique<RowsModel>()) {
    setObjectName("TFConsultaChequeRec");
    setWindowTitle(QStringLiteral("Consulta de cheques(Contas a receber)..."));
    EdCliente = CampoCliente(this);
    EdStChPesq = CampoTabela(this, "EdStChPesq", "LblSitChequePesq", "SpeedButton2", "TBSITCHEQUE",
                             "CODSITCH", "DESCSITCH", true);
    EdDtIni = CampoData(this, "EdDtIni");
    EdDtFim = CampoData(this, "EdDtFim");
    EdNrCheque = EditCadastro(this, "EdNrCheque", 20);
    BitBtn1 = BotaoTela(this, "BitBtn1", QStringLiteral("&Pesquisar"));
    BitBtn2 = BotaoTela(this, "BitBtn2", QStringLiteral("&Imprimir"));
    BtOk = BotaoTela(this, "BtOk", QStringLiteral("&OK"));
    BtCancela = BotaoTela(this, "BtCancela", QStringLiteral("&Cancelar"));
    DBGrid1 = GradeTrabalho("DBGrid1", dados_.get(), this);
    // The grid has the focus after a search, so F2 goes to it and not to the dialog; the filter
    // sees the key first.
    DBGrid1->installEventFilter(this);

    PlStCheque = new QWidget(this);
    PlStCheque->setObjectName("PlStCheque");
    PlStCheque->setAutoFillBackground(true);
    // A field apart from EdStChPesq, which is a search filter: typing the new situation here must
    // not close the result being edited.
    EdSitCh = CampoTabela(PlStCheque, "EdSitCh", "LblSitCheque", "SpeedButton15", "TBSITCHEQUE", "CODSITCH",
                          "DESCSITCH", true);
    Button1 = BotaoTela(PlStCheque, "Button1", QStringLiteral("Con&firmar"));
    auto* painel = new QHBoxLayout(PlStCheque);
    painel->addWidget(new QLabel(QStringLiteral("Sit. Ch.:"), PlStCheque));
    painel->addWidget(EdSitCh, 1);
    painel->addWidget(Button1);
    PlStCheque->hide();

    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("&Cliente:"), this), 0, 0);
    topo->addWidget(EdCliente, 0, 1, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral("Sit. Ch.:"), this), 1, 0);
    topo->addWidget(EdStChPesq, 1, 1, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral("Período:"), this), 2, 0);
    topo->addWidget(EdDtIni, 2, 1);
    topo->addWidget(new QLabel(QStringLiteral("à"), this), 2, 2);
    topo->addWidget(EdDtFim, 2, 3);
    topo->addWidget(new QLabel(QStringLiteral("Nr. Cheque:"), this), 3, 0);
    topo->addWidget(EdNrCheque, 3, 1);
    topo->addWidget(BitBtn1, 3, 3);
    topo->setColumnStretch(3, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("[F2] - Edita situação do cheque."), this));
    rodape->addStretch(1);
    rodape->addWidget(BitBtn2);
    rodape->addWidget(BtOk);
    rodape->addWidget(BtCancela);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(new QLabel(QStringLiteral("Listagem dos títulos encontrados:"), this));
    tudo->addWidget(DBGrid1, 1);
    tudo->addWidget(PlStCheque);
    tudo->addLayout(rodape);
    resize(900, 520);
    ComportamentoForm::instala(this);

    // The actions that reach the database run inside ErrorHandler::run, because an exception must
    // not travel out of a slot into Qt's event loop.
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { Pesquisa(); }, this); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ErrorHandler::run([this] { Imprime(); }, this); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { AlteraSituacao(); }, this); });
    // OK also closes with no row chosen; ChequeEscolhido then returns nothing, and whoever uses
    // the result has to test for it.
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { EditaSituacao(); });
    // A changed filter closes the result.
    for (QLineEdit* ed : {EdCliente->edCodigo(), EdStChPesq->edCodigo(), EdNrCheque})
        connect(ed, &QLineEdit::textChanged, this, [this] { fechaConsulta(); });
    FechaAoSair(PlStCheque, [this] { PlStCheque->hide(); });
    fechaConsulta();
}

TFConsultaChequeRec::~TFConsultaChequeRec() {
    dados_->clear(); // before the query it reads from goes
}

void TFConsultaChequeRec::fechaConsulta() {
    // The model reads through a plain pointer to the query, so it lets go before qry_ is
    // destroyed. With no query open this does no harm, so it can be called at any time.
    dados_->clear();
    qry_.reset();
    // Nothing to print until there is a result.
    BitBtn2->setEnabled(false);
}

// The same dialog is shown again and again, so the last result and client are dropped here. Both
// dates go to today, which makes the starting period a single day.
void TFConsultaChequeRec::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    fechaConsulta();
    EdCliente->limpa();
    PoeData(EdDtIni, QDate::currentDate());
    PoeData(EdDtFim, QDate::currentDate());
    PlStCheque->hide();
    EdCliente->setFocus(Qt::OtherFocusReason);
}

void TFConsultaChequeRec::Pesquisa() {
    FiltroCheques f;
    // Both codes are checked before fechaConsulta, so a refused code leaves the previous result on
    // the screen.
    if (!codigoOpcional(this, EdCliente, QStringLiteral("Código inválido."), f.cliente)) return;
    if (!codigoOpcional(this, EdStChPesq, QStringLiteral("Código inválido"), f.situacao)) return;
    f.inicio = DataDe(EdDtIni);
    f.fim = DataDe(EdDtFim);
    f.numCheque = EdNrCheque->text();
    fechaConsulta();
    // qry_ keeps the query alive for as long as the model reads from it; a local variable here
    // would leave dados_ with a dangling pointer.
    qry_ = ConsultaCheques(FPrincipal->FbTrans).pesquisa(f);
    dados_->setQuery(qry_.get());
    MostraColunas(DBGrid1, dados_.get(), kColunas, {"VLTIT"});
    // The days late to today.
    dados_->setFormatter(dados_->columnOf("ATRAZO"), [](const QVariant& v) {
        const QDate venc = Field(v).asDate();
        // Due on the 1st and today the 11th gives 10; due in five days gives -5, shown as 0; a
        // missing date also shows 0.
        const qint64 dias = venc.isValid() ? venc.daysTo(QDate::currentDate()) : 0;
        return QString::number(dias > 0 ? dias : 0);
    });
    if (dados_->rowCount() > 0) {
        BitBtn2->setEnabled(true);
        PosicionaLinha(DBGrid1, 0);
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    Messages::plain(this, QStringLiteral("Pesquisa não obteve resultados."));
    EdCliente->setFocus(Qt::OtherFocusReason);
}

// Returns -1 when there is no query or no row; callers take any negative number as no cheque
// chosen.
int TFConsultaChequeRec::linhaAtual() const {
    if (!qry_ || dados_->rowCount() == 0) return -1;
    return LinhaAtual(DBGrid1);
}

void TFConsultaChequeRec::EditaSituacao() {
    if (linhaAtual() < 0) return;
    PlStCheque->show();
    // Emptied at each opening, so the code typed for one cheque is not applied to the next by a
    // mere confirmation.
    EdSitCh->limpa();
    EdSitCh->setFocus(Qt::OtherFocusReason);
}

void TFConsultaChequeRec::AlteraSituacao() {
    const std::optional<Linha> cheque = ChequeEscolhido();
    if (!cheque) return;
    if (EdSitCh->texto().trimmed().isEmpty()) {
        Messages::plain(this, QStringLiteral("Informe o código da situação do cheque."));
        EdSitCh->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<int> situacao = EdSitCh->codigo();
    if (!situacao) {
        Messages::plain(this, QStringLiteral("Código inválido"));
        EdSitCh->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Client and title code together identify the cheque. They are kept in locals because Pesquisa
    // below replaces the query, and the same cheque has to be found again in the new list.
    const int codCli = Field(cheque->value("CODCLI")).asInt();
    const QString codTit = Field(cheque->value("CODTIT")).asText();
    const QString sttit = Field(cheque->value("STTIT")).asText();
    const AutorTitulo autor{FPrincipal->CodUsuario, FPrincipal->NomeUsuario, QDateTime::currentDateTime()};
    Transaction& tr = FPrincipal->FbTrans;
    // Committed at once, with its log row: the change is the user's last word on it.
    GravaRegistro(tr, this,
                  [&] { ConsultaCheques(tr).alteraSituacao(codCli, codTit, sttit, *situacao, autor); });
    // Reached only if the write threw nothing; after an exception the panel stays open with the
    // typed code.
    PlStCheque->hide();
    Messages::plain(this, QStringLiteral("Situação do cheque alterada com sucesso!"));
    // Runs with the filters still on the screen. If the list was filtered by situation 1 and the
    // cheque went to 2, it can drop out of the new list.
    Pesquisa();
    // Pesquisa has already selected row 0, and the selection stays there when the cheque is not
    // found.
    for (int i = 0; i < dados_->rowCount(); ++i)
        if (Field(dados_->value(i, "CODCLI")).asInt() == codCli &&
            Field(dados_->value(i, "CODTIT")).asText() == codTit)
            PosicionaLinha(DBGrid1, i);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

std::unique_ptr<ListagemCheques> TFConsultaChequeRec::montaListagem() const {
    // The model may hold only the rows fetched so far; the printed list needs all of them.
    dados_->fetchAll();
    ListagemCheques::Cabecalho cab;
    cab.empresa = FPrincipal->RazaoSocEmp;
    cab.usuario = FPrincipal->NomeUsuario;
    cab.inicio = EdDtIni->text();
    cab.fim = EdDtFim->text();
    cab.filtroCliente = !EdCliente->texto().trimmed().isEmpty();
    cab.nomeCliente = EdCliente->nome();
    cab.descSituacao = EdStChPesq->nome();
    return std::make_unique<ListagemCheques>(*dados_, cab);
}

void TFConsultaChequeRec::Imprime() {
    if (!qry_) return;
    std::unique_ptr<ListagemCheques> listagem = montaListagem();
    // Declared after listagem, so it is destroyed first: the report it shows comes from that
    // object, which has to outlive the preview.
    TFVisualizaRelatorio previa(listagem->relatorio(), this);
    previa.exec();
}

// Copies every field of the query, including those with no grid column such as CODCLI and CODTIT,
// so the row stays usable after the query closes.
std::optional<Linha> TFConsultaChequeRec::ChequeEscolhido() const {
    const int l = linhaAtual();
    if (l < 0) return std::nullopt;
    Linha linha;
    for (int i = 0; i < qry_->fieldCount(); ++i) {
        // Keys are stored in upper case, so a field named codcli is found as CODCLI whatever case
        // the query reports.
        const QString nome = qry_->fieldName(i).toUpper();
        linha.insert(nome, dados_->value(l, i));
    }
    return linha;
}

// Gives the CODPAG of the chosen row, or 0 when no row is chosen.
int TFConsultaChequeRec::QryFormaChCODCOB() const {
    const std::optional<Linha> l = ChequeEscolhido();
    return l ? Field(l->value("CODPAG")).asInt() : 0;
}

bool TFConsultaChequeRec::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        EditaSituacao();
        // The key stops here, otherwise the table would also handle F2 as its own edit key.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

TFConsultaChequeRec* FConsultaChequeRec() {
    // The main window owns the dialog. QPointer turns null if it is destroyed, so the next call
    // creates a new one instead of returning a dead pointer.
    static QPointer<TFConsultaChequeRec> unico;
    if (!unico) unico = new TFConsultaChequeRec(FPrincipal);
    return unico;
}

} // namespace velmora
