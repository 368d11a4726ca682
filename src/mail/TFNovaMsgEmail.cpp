/*
 * Composes an e-mail and queues it in the local store as a TBEMAILS row with one TBANEXOSEMAIL row
 * per attachment. While the user edits, the attachment list lives in TBANEXOSEMAILTMP; each change
 * to it is committed at once and reread into TbAnexosMail, the model that the grid, anexos() and
 * IncluiMsg read. An opener sets the mode and the fields first and shows the dialog afterwards,
 * because showEvent empties them when Tag is 0. The send button validates, asks, and hands over to
 * IncluiMsg, which writes everything in one transaction and emits MensagemIncluida. Address
 * look-ups read through a separate transaction, FbTrans, and append to EdPara.
 */
#include "mail/TFNovaMsgEmail.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "db/Transaction.h"
#include "registries/TFPesCliGen.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/TFPesquisa.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

namespace {

// The two captions of GrpMensagem. MostraCorpoTexto and MostraCorpoHtml switch between them, so
// tituloGrupo() also tells which body is on show.
const QString kTituloNova = QStringLiteral("NOVA MENSAGEM DE E-MAIL");
const QString kTituloEncaminha = QStringLiteral("ENCAMINHAMENTO DE E-MAIL");

// A forwarded body is somebody else's HTML: shown without fetching anything it names
// (images, style sheets), so that opening it tells no server it was read.
class VisaoHtml : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // An invalid QVariant means there is nothing to show for the resource. Without the override
    // QTextBrowser would look the name up itself, local files included.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Uses Qt's own dialog in place of the platform's. Cancelling gives an empty string, which
// BtIncluirClick takes as no choice.
QString escolheNoDialogo(QWidget* pai) {
    QFileDialog dialogo(pai, QStringLiteral("Selecione o arquivo"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

// The way to the attachment buffer and the outbox: it has the local transaction started before
// handing it out, so callers can run statements straight away.
Transaction& trLocal() {
    Transaction& tr = FPrincipal->FbTransLoc;
    tr.ensureStarted();
    return tr;
}

} // namespace

std::function<void()> TFNovaMsgEmail::AbreGerenciador;
// Called by BtIncluirClick with the dialog as parent. It may be replaced or left empty; an empty
// function counts as no file chosen.
std::function<QString(QWidget*)> TFNovaMsgEmail::EscolheArquivo = escolheNoDialogo;

// Builds both body groups in the same layout and hides the HTML one, so changing mode later is a
// matter of visibility. The two models start without a query; ReabreAnexos and consultaTabela
// attach one when needed.
TFNovaMsgEmail::TFNovaMsgEmail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFNovaMsgEmail"));
    setWindowTitle(QStringLiteral("Nova mensagem de e-mail..."));
    auto* layout = new QVBoxLayout(this);

    GrpMensagem = new QGroupBox(kTituloNova, this);
    GrpMensagem->setObjectName(QStringLiteral("GrpMensagem"));
    auto* principal = new QVBoxLayout(GrpMensagem);

    auto* linhaPara = new QHBoxLayout;
    BtPara = new QToolButton(GrpMensagem);
    BtPara->setObjectName(QStringLiteral("BtPara"));
    BtPara->setText(QStringLiteral("&Para"));
    // The button has no action of its own, so a press opens the menu at once.
    BtPara->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(BtPara);
    menu->setObjectName(QStringLiteral("MenuPara"));
    // Member pointers let one loop wire all the look-ups; a new one needs only another row here.
    const struct {
        const char* texto;
        void (TFNovaMsgEmail::*acao)();
    } entradas[] = {{"Consultar clientes", &TFNovaMsgEmail::ConsultaClientes},
                    {"Consultar transportadoras", &TFNovaMsgEmail::ConsultaTransportadoras},
                    {"Consultar vendedores", &TFNovaMsgEmail::ConsultaVendedores},
                    {"Consultar representadas", &TFNovaMsgEmail::ConsultaRepresentadas}};
    for (const auto& e : entradas) {
        // Copied because the lambda lives as long as the menu entry, while the array is gone when
        // the constructor returns.
        auto acao = e.acao;
        menu->addAction(QString::fromUtf8(e.texto), this,
                        [this, acao] { ErrorHandler::run([this, acao] { (this->*acao)(); }, this); });
    }
    BtPara->setMenu(menu);
    EdPara = new QLineEdit(GrpMensagem);
    EdPara->setObjectName(QStringLiteral("EdPara"));
    // Lets eventFilter see the look-up keys before the line edit handles them.
    EdPara->installEventFilter(this);
    linhaPara->addWidget(BtPara);
    linhaPara->addWidget(EdPara, 1);
    principal->addLayout(linhaPara);
    auto* lblSeparador = new QLabel(
        QStringLiteral("Para enviar a mais de um destinatário, separe os e-mails por vírgula ( , )."),
        GrpMensagem);
    lblSeparador->setObjectName(QStringLiteral("LblSeparador"));
    principal->addWidget(lblSeparador);

    auto* linhaAssunto = new QHBoxLayout;
    linhaAssunto->addWidget(new QLabel(QStringLiteral("Assunto:"), GrpMensagem));
    EdAssunto = new QLineEdit(GrpMensagem);
    EdAssunto->setObjectName(QStringLiteral("EdAssunto"));
    linhaAssunto->addWidget(EdAssunto, 1);
    principal->addLayout(linhaAssunto);

    GrpCorpoMsg = new QGroupBox(QStringLiteral("Corpo da mensagem:"), GrpMensagem);
    GrpCorpoMsg->setObjectName(QStringLiteral("GrpCorpoMsg"));
    auto* lc = new QVBoxLayout(GrpCorpoMsg);
    EdCorpoMsg = new QTextEdit(GrpCorpoMsg);
    EdCorpoMsg->setObjectName(QStringLiteral("EdCorpoMsg"));
    // Pasted text loses its formatting on arrival, so what the user sees matches the toPlainText()
    // that IncluiMsg stores.
    EdCorpoMsg->setAcceptRichText(false);
    lc->addWidget(EdCorpoMsg);
    principal->addWidget(GrpCorpoMsg, 2);

    GrpEncaminhar = new QGroupBox(QStringLiteral("Corpo da mensagem:"), GrpMensagem);
    GrpEncaminhar->setObjectName(QStringLiteral("GrpEncaminhar"));
    auto* le = new QVBoxLayout(GrpEncaminhar);
    WebBrowserEncaminhar = new VisaoHtml(GrpEncaminhar);
    WebBrowserEncaminhar->setObjectName(QStringLiteral("WebBrowserEncaminhar"));
    // A click on a link leaves the view where it is: it neither navigates nor hands the address to
    // the desktop.
    WebBrowserEncaminhar->setOpenLinks(false);
    WebBrowserEncaminhar->setOpenExternalLinks(false);
    le->addWidget(WebBrowserEncaminhar);
    principal->addWidget(GrpEncaminhar, 2);
    GrpEncaminhar->hide();

    auto* grpAnexos = new QGroupBox(QStringLiteral("Anexos da mensagem:"), GrpMensagem);
    grpAnexos->setObjectName(QStringLiteral("GrpAnexos"));
    auto* la = new QHBoxLayout(grpAnexos);
    GridAnexos = new QTableView(grpAnexos);
    GridAnexos->setObjectName(QStringLiteral("GridAnexos"));
    // One whole row at a time, so the highlighted attachment is the one ordemAnexoAtual() finds
    // through the current index.
    GridAnexos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAnexos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAnexos->horizontalHeader()->setStretchLastSection(true);
    GridAnexos->verticalHeader()->hide();
    // Gives the grid the Insert and Delete keys and its tooltip, all handled in eventFilter.
    GridAnexos->installEventFilter(this);
    TbAnexosMail = new RowsModel(this);
    GridAnexos->setModel(TbAnexosMail);
    la->addWidget(GridAnexos, 1);
    auto* botoesAnexo = new QVBoxLayout;
    BtIncluir = new QPushButton(QStringLiteral("&Incluir"), grpAnexos);
    BtIncluir->setObjectName(QStringLiteral("BtIncluir"));
    BtExcluir = new QPushButton(QStringLiteral("E&xcluir"), grpAnexos);
    BtExcluir->setObjectName(QStringLiteral("BtExcluir"));
    botoesAnexo->addWidget(BtIncluir);
    botoesAnexo->addWidget(BtExcluir);
    botoesAnexo->addStretch();
    la->addLayout(botoesAnexo);
    principal->addWidget(grpAnexos, 1);

    auto* lblAtalhos =
        new QLabel(QStringLiteral("[F1] - Cons. Clientes - [F5] - Cons. Transportadoras [F6]  Cons. "
                                  "Vendedor - [F7] Cons. Representadas"),
                   GrpMensagem);
    lblAtalhos->setObjectName(QStringLiteral("LblAtalhos"));
    principal->addWidget(lblAtalhos);
    layout->addWidget(GrpMensagem, 1);

    auto* botoes = new QHBoxLayout;
    cxButton4 = new QPushButton(QStringLiteral("&Enviar"), this);
    cxButton4->setObjectName(QStringLiteral("cxButton4"));
    BtCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    botoes->addStretch();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the recipient
    // or subject field would then click one of them.
    for (QPushButton* b : {BtIncluir, BtExcluir, cxButton4, BtCancelar})
        b->setAutoDefault(false);
    botoes->addWidget(cxButton4);
    botoes->addWidget(BtCancelar);
    layout->addLayout(botoes);

    dadosPesq_ = new RowsModel(this);
    connect(BtIncluir, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { BtIncluirClick(); }, this); });
    connect(BtExcluir, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { BtExcluirClick(); }, this); });
    connect(cxButton4, &QPushButton::clicked, this,
            [this] { ErrorHandler::run([this] { cxButton4Click(); }, this); });
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    ComportamentoForm::instala(this);
    ComportamentoForm::focoNoFim(botoes);
}

// The models are children of the dialog and are deleted by the QObject base, which is after the
// unique_ptr members have destroyed the queries. Clearing them here leaves no model pointing at a
// dead query in between.
TFNovaMsgEmail::~TFNovaMsgEmail() {
    // Before the queries they read from go.
    TbAnexosMail->clear();
    dadosPesq_->clear();
}

qint64 TFNovaMsgEmail::TamanhoArquivo(const QString& caminho) {
    QFile f(caminho);
    // Opening proves that the file exists and can be read, where asking for the size alone would
    // give 0 for a missing one. IncluiMsg relies on the exception to undo the whole message.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Arquivo não encontrado: %1").arg(caminho).toStdString());
    return f.size();
}

// Detaches the model, reruns the query and attaches it again, so the grid shows the table as it
// now stands. The query is made on the first call and kept; showEvent reads its existence as a
// sign that the list was loaded.
void TFNovaMsgEmail::ReabreAnexos() {
    TbAnexosMail->clear();
    if (!qryAnexos_)
        qryAnexos_ = std::make_unique<Query>(
            trLocal(),
            QStringLiteral("SELECT ORDEMANEXO, CAMINHOARQUIVO FROM TBANEXOSEMAILTMP ORDER BY ORDEMANEXO"));
    // Needed from the second call on, when the query exists and the branch above, with its own
    // trLocal(), is skipped.
    trLocal();
    qryAnexos_->close();
    qryAnexos_->open();
    TbAnexosMail->setQuery(qryAnexos_.get());
    // Loads the whole list now, since rowCount() bounds the loops in anexos() and IncluiMsg and
    // picks the row selected below.
    TbAnexosMail->fetchAll();
    // Columns go by position in the SELECT: 0 is ORDEMANEXO, hidden, and 1 is CAMINHOARQUIVO.
    // Reordering the SELECT means changing these indexes.
    TbAnexosMail->setHeader(1, QStringLiteral("Caminho do arquivo:"));
    GridAnexos->setColumnHidden(0, true);
    // The last row is the newest attachment, so one just added ends up selected.
    if (TbAnexosMail->rowCount() > 0) GridAnexos->selectRow(TbAnexosMail->rowCount() - 1);
}

void TFNovaMsgEmail::LimpaAnexos() {
    Transaction& tr = trLocal();
    Query(tr, QStringLiteral("DELETE FROM TBANEXOSEMAILTMP")).exec();
    // The list is committed as it changes: a failed store of the message must not take
    // the user's attachments with it.
    tr.commitRetaining();
    ReabreAnexos();
}

// Reads the model and not the table, so the paths are those of the last ReabreAnexos(), in
// ORDEMANEXO order.
QStringList TFNovaMsgEmail::anexos() const {
    QStringList saida;
    for (int r = 0; r < TbAnexosMail->rowCount(); ++r)
        saida << TbAnexosMail->value(r, QStringLiteral("CAMINHOARQUIVO")).toString();
    return saida;
}

// Paths are compared whole by the database, so the same file name in two folders counts as two
// attachments. The new row is committed before the list is reread.
bool TFNovaMsgEmail::IncluiAnexo(const QString& caminho) {
    Transaction& tr = trLocal();
    Query existe(tr, QStringLiteral("SELECT COUNT(*) FROM TBANEXOSEMAILTMP WHERE CAMINHOARQUIVO = :CAMINHO"));
    existe.setParam(QStringLiteral("CAMINHO"), caminho);
    existe.open();
    if (existe.field(0).asInt() > 0) {
        Messages::warning(this, QStringLiteral("Arquivo já anexado a mensagem!"),
                          QStringLiteral("Informação!"));
        BtIncluir->setFocus();
        return false;
    }
    // Goes by the highest number and not by the count, because deletions leave gaps. With 1 and 3
    // left the next is 4, while count plus one would give 3 again.
    Query ultimo(tr, QStringLiteral("SELECT MAX(ORDEMANEXO) FROM TBANEXOSEMAILTMP"));
    ultimo.open();
    InsereLinha(tr, QStringLiteral("TBANEXOSEMAILTMP"),
                {{QStringLiteral("ORDEMANEXO"), ultimo.field(0).asInt() + 1},
                 {QStringLiteral("CAMINHOARQUIVO"), caminho}});
    tr.commitRetaining();
    ReabreAnexos();
    return true;
}

// Replaces the whole list in a single commit, numbering the paths from 1 in the order given.
// Unlike IncluiAnexo it takes them as they come, without a duplicate check or a message box.
void TFNovaMsgEmail::CarregaAnexos(const QStringList& caminhos) {
    Transaction& tr = trLocal();
    Query(tr, QStringLiteral("DELETE FROM TBANEXOSEMAILTMP")).exec();
    int n = 0;
    for (const QString& c : caminhos)
        InsereLinha(tr, QStringLiteral("TBANEXOSEMAILTMP"),
                    {{QStringLiteral("ORDEMANEXO"), ++n}, {QStringLiteral("CAMINHOARQUIVO"), c}});
    tr.commitRetaining();
    ReabreAnexos();
}

// The ORDEMANEXO of the current row, or 0 when there is none. CarregaAnexos numbers from 1, which
// leaves 0 free for that meaning.
int TFNovaMsgEmail::ordemAnexoAtual() const {
    const QModelIndex i = GridAnexos->currentIndex();
    if (!i.isValid() || i.row() >= TbAnexosMail->rowCount()) return 0;
    return TbAnexosMail->value(i.row(), QStringLiteral("ORDEMANEXO")).toInt();
}

void TFNovaMsgEmail::BtIncluirClick() {
    const QString caminho = EscolheArquivo ? EscolheArquivo(this) : QString();
    if (caminho.isEmpty()) return;
    IncluiAnexo(caminho);
}

// The remaining rows keep their numbers: deleting 2 out of 1, 2, 3 leaves 1 and 3, still in order
// for the SELECT.
void TFNovaMsgEmail::BtExcluirClick() {
    const int ordem = ordemAnexoAtual();
    if (ordem == 0) return;
    Transaction& tr = trLocal();
    ApagaLinhas(tr, QStringLiteral("TBANEXOSEMAILTMP"), QStringLiteral("ORDEMANEXO"), ordem);
    tr.commitRetaining();
    ReabreAnexos();
}

// The separator goes after each address, so the next one can follow directly: picking A and then B
// gives "A, B, ".
void TFNovaMsgEmail::acrescentaEndereco(const QString& endereco) {
    EdPara->setText(EdPara->text() + endereco + QStringLiteral(", "));
}

// Differs from the other look-ups in that the search dialog returns a client code, and the address
// is then fetched from TBCLIENTE by that code. Cancelling, or an empty code, leaves EdPara as it
// was.
void TFNovaMsgEmail::ConsultaClientes() {
    TFPesCliGen* pesquisa = FPesCliGen();
    if (pesquisa->exec() != QDialog::Accepted) return;
    const QString codigo = pesquisa->QryPesqCliCODCLITexto();
    if (codigo.isEmpty()) return;
    acrescentaEndereco(FPrincipal->AchaReg(QStringLiteral("TBCLIENTE"), QStringLiteral("CODCLI"), codigo,
                                           QStringLiteral("EMAILCLI"), QStringLiteral("I")));
}

// The common path of the other look-ups: run the SQL, let the user pick a row in the search
// dialog, append that row's colunaEmail. EdPara stays unchanged when the dialog ends with anything
// but Ok or no row is current.
void TFNovaMsgEmail::consultaTabela(const QString& sql, const QString& campo, const QString& colunaEmail) {
    // Must come before qryPesq_ is assigned, since the assignment destroys the previous query,
    // which the model may still be attached to.
    dadosPesq_->clear();
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    qryPesq_ = std::make_unique<Query>(tr, sql);
    qryPesq_->open();
    dadosPesq_->setQuery(qryPesq_.get());
    // Made on first use and reused by the later look-ups; as a child of this dialog it is deleted
    // with it.
    if (!pesquisa_) pesquisa_ = new TFPesquisa(this);
    if (pesquisa_->Entra(dadosPesq_, campo) != TFPesquisa::Ok) return;
    const int linha = pesquisa_->linhaAtual();
    if (linha < 0) return;
    // The row number refers to dadosPesq_, the model handed to Entra, so the address has to be
    // read from that same model.
    acrescentaEndereco(Field(dadosPesq_->value(linha, colunaEmail)).asText());
}

// Both column names must exist in the result of the SELECT: the first goes to the search dialog,
// the second is read from the chosen row.
void TFNovaMsgEmail::ConsultaTransportadoras() {
    consultaTabela(QStringLiteral("select *  from TBTRANSP ORDER BY NOMETRANSP"),
                   QStringLiteral("NOMETRANSP"), QStringLiteral("EMAILTRANSP"));
}

void TFNovaMsgEmail::ConsultaVendedores() {
    consultaTabela(QStringLiteral("SELECT * FROM TBVENDEDOR ORDER BY NOMEVEND"), QStringLiteral("NOMEVEND"),
                   QStringLiteral("EMAILVEND"));
}

void TFNovaMsgEmail::ConsultaRepresentadas() {
    consultaTabela(QStringLiteral("SELECT * FROM TBREPRESENTADAS ORDER BY RAZSOC"),
                   QStringLiteral("FANTASIA"), QStringLiteral("EMAIL"));
}

// Touches only the caption and the visibility, so text already in EdCorpoMsg survives a change of
// mode.
void TFNovaMsgEmail::MostraCorpoTexto() {
    GrpMensagem->setTitle(kTituloNova);
    GrpEncaminhar->hide();
    GrpCorpoMsg->show();
}

// The HTML goes to the view alone. Validation and storage still read EdCorpoMsg, hidden here, so
// an opener that uses this mode has to fill that field too.
void TFNovaMsgEmail::MostraCorpoHtml(const QString& html) {
    GrpMensagem->setTitle(kTituloEncaminha);
    WebBrowserEncaminhar->setHtml(html);
    GrpCorpoMsg->hide();
    GrpEncaminhar->show();
}

QString TFNovaMsgEmail::tituloGrupo() const {
    return GrpMensagem->title();
}

// Everything up to the commit runs inside one try: an exception from a delete, an insert or
// TamanhoArquivo rolls the transaction back, which also brings back the old row of an edited
// message. The attachment buffer is unaffected because its changes were committed earlier.
bool TFNovaMsgEmail::IncluiMsg(int CodMsg) {
    Transaction& tr = trLocal();
    try {
        const QStringList caminhos = anexos();
        // The subject keeps at most 200 characters and the recipients at most 600; anything beyond
        // is cut before the insert.
        const QString titulo = EdAssunto->text().left(200);
        const QString para = EdPara->text().left(600);
        const QString corpo = EdCorpoMsg->toPlainText();
        // Writes the message and its attachments under the number it is given, which lets the
        // replace and the new-message branches share it. It captures locals by reference and so
        // must not outlive this call.
        auto insere = [&](int ordem) {
            // In this row EMAILDE holds the recipients typed in EdPara, and TEMANEXO is S as soon
            // as the list has one path.
            InsereLinha(
                tr, QStringLiteral("TBEMAILS"),
                {{QStringLiteral("ORDEM"), ordem},
                 {QStringLiteral("DTEMAIL"), QDateTime::currentDateTime()},
                 {QStringLiteral("TITULOEMAIL"), titulo},
                 {QStringLiteral("TIPO"), QStringLiteral("E")},
                 {QStringLiteral("EMAILDE"), para},
                 {QStringLiteral("TEMANEXO"), caminhos.isEmpty() ? QStringLiteral("N") : QStringLiteral("S")},
                 {QStringLiteral("STATUS"), QStringLiteral("P")},
                 {QStringLiteral("CORPOMSG"), corpo}});
            // Attachment numbers are copied from the buffer, gaps included. Each file is opened
            // for its size, so one that has vanished since it was attached throws here and stops
            // the store.
            for (int r = 0; r < TbAnexosMail->rowCount(); ++r) {
                const QString caminho = TbAnexosMail->value(r, QStringLiteral("CAMINHOARQUIVO")).toString();
                InsereLinha(
                    tr, QStringLiteral("TBANEXOSEMAIL"),
                    {{QStringLiteral("ORDEM"), ordem},
                     {QStringLiteral("ORDEMANEXO"), TbAnexosMail->value(r, QStringLiteral("ORDEMANEXO"))},
                     {QStringLiteral("CAMINHOARQUIVO"), caminho},
                     {QStringLiteral("NOMEARQVIEW"), caminho},
                     {QStringLiteral("TAMANHOARQ"), TamanhoArquivo(caminho)}});
            }
        };
        int ordem = CodMsg;
        // An edited message keeps its number: with CodMsg 12, row 12 is deleted and inserted again
        // as 12, with the current time in DTEMAIL.
        if (CodMsg != 0) {
            // The old attachment rows go with the message (a delete rule of the store).
            ApagaLinhas(tr, QStringLiteral("TBEMAILS"), QStringLiteral("ORDEM"), CodMsg);
            insere(CodMsg);
        } else {
            // The helper supplies the number to insere and returns it for the signal below.
            ordem = IncluiComProximoCodigo(tr, QStringLiteral("TBEMAILS"), QStringLiteral("ORDEM"), insere);
        }
        tr.commitRetaining();
        // Sent after the commit, so a listener that rereads the outbox finds the message already
        // stored.
        emit MensagemIncluida(ordem);
        return true;
    } catch (const std::exception&) {
        // The cause is not passed on; the caller learns only that nothing was stored and shows a
        // general message.
        tr.rollbackRetaining();
        return false;
    }
}

// Checks recipient, subject and body in that order and stops at the first blank one with the focus
// on it. Trimming serves the test only; the text is stored as typed. The dialog closes only after
// a successful store, so a failure leaves the fields ready for another try.
void TFNovaMsgEmail::cxButton4Click() {
    if (EdPara->text().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Informe o e-mail para o envio da mensagem!"));
        EdPara->setFocus();
        return;
    }
    if (EdAssunto->text().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Informe o assunto da mensagem!"));
        EdAssunto->setFocus();
        return;
    }
    if (EdCorpoMsg->toPlainText().trimmed().isEmpty()) {
        Messages::information(this, QStringLiteral("Informe o corpo da mensagem!"));
        EdCorpoMsg->setFocus();
        return;
    }
    if (!Messages::question(this, QStringLiteral("Confirma envio da mensagem de e-mail?"),
                            QStringLiteral("Confirmação!"))) {
        EdPara->setFocus();
        return;
    }
    // CodMensagem decides between a new message (0) and the replacement of an existing one.
    if (IncluiMsg(CodMensagem)) {
        accept();
        return;
    }
    Messages::error(this,
                    QStringLiteral("Problemas durante a inclusão da mensagem de e-mail. Entre em contato com "
                                   "seu suporte técnico!"));
    EdPara->setFocus();
}

// With Tag 0 the previous message is wiped, since the dialog is reused. With another Tag the
// fields are left as the opener filled them.
void TFNovaMsgEmail::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (Tag == 0) {
        EdPara->clear();
        EdAssunto->clear();
        EdCorpoMsg->clear();
        ErrorHandler::run([this] { LimpaAnexos(); }, this);
    } else if (!qryAnexos_) {
        // CarregaAnexos and LimpaAnexos already create the query, so this covers a first showing
        // that used neither and would otherwise have an empty grid.
        ErrorHandler::run([this] { ReabreAnexos(); }, this);
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    EdPara->setFocus(Qt::OtherFocusReason);
}

// Turns keys into the same actions as the menu and the buttons. Returning true consumes the key;
// whatever is not handled goes on to the base class.
bool TFNovaMsgEmail::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (objeto == EdPara) {
            // Stays null for keys that are not look-ups, which lets ordinary typing through to the
            // field.
            void (TFNovaMsgEmail::*acao)() = nullptr;
            switch (tecla) {
            case Qt::Key_F1:
                acao = &TFNovaMsgEmail::ConsultaClientes;
                break;
            case Qt::Key_F5:
                acao = &TFNovaMsgEmail::ConsultaTransportadoras;
                break;
            case Qt::Key_F6:
                acao = &TFNovaMsgEmail::ConsultaVendedores;
                break;
            case Qt::Key_F7:
                acao = &TFNovaMsgEmail::ConsultaRepresentadas;
                break;
            default:
                break;
            }
            if (acao) {
                // Exceptions must not pass through Qt's event dispatch, hence the wrapper around
                // an action that reads the database.
                ErrorHandler::run([this, acao] { (this->*acao)(); }, this);
                return true;
            }
        } else if (objeto == GridAnexos) {
            if (tecla == Qt::Key_Insert) {
                ErrorHandler::run([this] { BtIncluirClick(); }, this);
                return true;
            }
            if (tecla == Qt::Key_Delete) {
                ErrorHandler::run([this] { BtExcluirClick(); }, this);
                return true;
            }
        }
    } else if (evento->type() == QEvent::ToolTip && objeto == GridAnexos) {
        // The tip's text is refreshed from the current row whenever a tip is asked for, and the
        // event then continues so that it can be shown.
        const QModelIndex i = GridAnexos->currentIndex();
        GridAnexos->setToolTip(i.isValid()
                                   ? TbAnexosMail->value(i.row(), QStringLiteral("CAMINHOARQUIVO")).toString()
                                   : QString());
    }
    return QDialog::eventFilter(objeto, evento);
}

// The permission is checked before anything is opened or changed, so a refusal leaves a message
// already in the dialog alone.
bool TFNovaMsgEmail::PreparaNovaMensagem(const PreenchimentoEmail& dados) {
    const QString opcao = FPrincipal->EdicaoCampo == 1 ? QStringLiteral("05.01") : QStringLiteral("06.01.02");
    if (!FPrincipal->OpcaoUsuario(opcao)) {
        Messages::information(FPrincipal,
                              QStringLiteral("Usuário não habilitado para este tipo de operação!"));
        return false;
    }
    if (AbreGerenciador) AbreGerenciador();
    TFNovaMsgEmail* d = FNovaMsgEmail();
    d->OpMsg = 1;
    // A nonzero Tag keeps showEvent from clearing what is filled in below.
    d->Tag = 1;
    // A number left from an earlier edit would make IncluiMsg replace that message instead of
    // adding one.
    d->CodMensagem = 0;
    d->EdPara->setText(dados.para);
    d->EdAssunto->setText(dados.assunto);
    // Each list entry becomes a line of its own in the body.
    d->EdCorpoMsg->setPlainText(dados.linhasCorpo.join('\n'));
    d->CarregaAnexos(dados.anexos);
    d->MostraCorpoTexto();
    return true;
}

int TFNovaMsgEmail::EscreveNovaMensagem(const PreenchimentoEmail& dados) {
    if (!PreparaNovaMensagem(dados)) return QDialog::Rejected;
    return FNovaMsgEmail()->exec();
}

// The QPointer turns null when the dialog is destroyed, for example with its parent FPrincipal, so
// a later call makes a new one instead of returning a dangling pointer.
TFNovaMsgEmail* FNovaMsgEmail() {
    static QPointer<TFNovaMsgEmail> unico;
    if (!unico) unico = new TFNovaMsgEmail(FPrincipal);
    return unico;
}

} // namespace velmora
