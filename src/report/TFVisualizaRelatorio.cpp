/*
 * Shows a report's pages in a print preview and sends them to a printer or a file. The constructor
 * lays the report out once into paginas_, and the preview, the printing and the spreadsheet and
 * HTML exports all read those same pages, while the PDF is written by the report itself. Page
 * moves pass through vaiPara(), which keeps the number in range and refreshes the label and
 * buttons. The save actions share escolhe() for the path and informaFalha() for the error message.
 * The file and printer questions are replaceable functions, with the standard dialogs set as
 * defaults in the constructor.
 */
#include "report/TFVisualizaRelatorio.h"

#include "report/ExportaRelatorio.h"
#include "report/ImpressaoRelatorio.h"
#include "report/Relatorio.h"
#include "ui/Messages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

TFVisualizaRelatorio::TFVisualizaRelatorio(const Relatorio& relatorio, QWidget* parent)
    : QDialog(parent), relatorio_(relatorio), paginas_(relatorio.gera()),
      impressoraPrevia_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("FVisualizaRelatorio"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    auto botao = [this](const char* nome, const QString& texto, void (TFVisualizaRelatorio::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // Push buttons in a QDialog are auto-default, so Enter could press one of them. Turning
        // that off keeps a stray Enter from printing or saving.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtPrimeira = botao("BtPrimeira", QStringLiteral("Primeira"), &TFVisualizaRelatorio::primeiraPagina);
    BtAnterior = botao("BtAnterior", QStringLiteral("Anterior"), &TFVisualizaRelatorio::paginaAnterior);
    BtProxima = botao("BtProxima", QStringLiteral("Próxima"), &TFVisualizaRelatorio::proximaPagina);
    BtUltima = botao("BtUltima", QStringLiteral("Última"), &TFVisualizaRelatorio::ultimaPagina);
    LbPagina = new QLabel(this);
    LbPagina->setObjectName(QStringLiteral("LbPagina"));

    auto* barra = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(BtPrimeira), static_cast<QWidget*>(BtAnterior),
          static_cast<QWidget*>(LbPagina), static_cast<QWidget*>(BtProxima), static_cast<QWidget*>(BtUltima)})
        barra->addWidget(w);
    barra->addSpacing(12);
    barra->addWidget(botao("BtZoomMais", QStringLiteral("Zoom +"), &TFVisualizaRelatorio::aumentaZoom));
    barra->addWidget(botao("BtZoomMenos", QStringLiteral("Zoom -"), &TFVisualizaRelatorio::diminuiZoom));
    barra->addSpacing(12);
    barra->addWidget(botao("BtImprimir", QStringLiteral("&Imprimir"), &TFVisualizaRelatorio::imprime));
    barra->addWidget(botao("BtSalvaPdf", QStringLiteral("Salvar &PDF"), &TFVisualizaRelatorio::salvaPdf));
    barra->addWidget(
        botao("BtSalvaPlanilha", QStringLiteral("Salvar p&lanilha"), &TFVisualizaRelatorio::salvaPlanilha));
    barra->addWidget(botao("BtSalvaHtml", QStringLiteral("Salvar &HTML"), &TFVisualizaRelatorio::salvaHtml));
    barra->addStretch();
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtFechar"));
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    barra->addWidget(fechar);

    // The preview takes its paper size and orientation from the printer it is given, so the
    // printer is prepared before the widget is created.
    preparaImpressora(*impressoraPrevia_, paginas_);
    previa_ = new QPrintPreviewWidget(impressoraPrevia_.get(), this);
    previa_->setObjectName(QStringLiteral("Previa"));
    previa_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Connected before updatePreview() below, which emits paintRequested; connected later, the
    // first preview would have no pages.
    connect(previa_, &QPrintPreviewWidget::paintRequested, this, &TFVisualizaRelatorio::desenha);
    connect(previa_, &QPrintPreviewWidget::previewChanged, this, &TFVisualizaRelatorio::atualizaNavegacao);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(previa_, 1);

    escolheArquivo_ = [](QWidget* pai, const QString& titulo, const QString& filtro) {
        return QFileDialog::getSaveFileName(pai, titulo, QString(), filtro);
    };
    escolheImpressora_ = [this](QWidget* pai, QPrinter& impressora) {
        QPrintDialog dialogo(&impressora, pai);
        // The upper limit is at least 1, so a report without pages still gives the valid range 1
        // to 1.
        dialogo.setMinMax(1, std::max(1, int(paginas_.size())));
        return dialogo.exec() == QDialog::Accepted;
    };

    // Laid out now, so the page count holds before the dialog shows.
    previa_->updatePreview();
    atualizaNavegacao();
}

// impressoraPrevia_ is destroyed with the members, right after this body, but child widgets are
// deleted only later, in the QWidget destructor. Without the explicit delete the preview would
// outlive its printer. Deleting a child also takes it off its parent's list, so it is not deleted
// twice.
TFVisualizaRelatorio::~TFVisualizaRelatorio() {
    // The preview paints on the printer; it goes first.
    delete previa_;
}

int TFVisualizaRelatorio::paginaAtual() const {
    return previa_->currentPage();
}
int TFVisualizaRelatorio::totalPaginas() const {
    return previa_->pageCount();
}
double TFVisualizaRelatorio::zoom() const {
    return previa_->zoomFactor();
}

// Paints the whole report in one run each time the preview asks for its content. The widget
// records the pages, so moving between them does not come back here.
void TFVisualizaRelatorio::desenha(QPrinter* impressora) {
    imprimePaginas(*impressora, paginas_);
}

void TFVisualizaRelatorio::vaiPara(int pagina) {
    // The previous and next actions pass numbers that may be one step outside the report: with 3
    // pages, 0 becomes 1 and 4 becomes 3. The inner max keeps the upper bound from falling below
    // the lower one when there are no pages, which std::clamp does not allow.
    previa_->setCurrentPage(std::clamp(pagina, 1, std::max(1, totalPaginas())));
    atualizaNavegacao();
}

void TFVisualizaRelatorio::primeiraPagina() {
    vaiPara(1);
}
void TFVisualizaRelatorio::paginaAnterior() {
    vaiPara(paginaAtual() - 1);
}
void TFVisualizaRelatorio::proximaPagina() {
    vaiPara(paginaAtual() + 1);
}
void TFVisualizaRelatorio::ultimaPagina() {
    vaiPara(totalPaginas());
}
void TFVisualizaRelatorio::aumentaZoom() {
    previa_->zoomIn();
}
void TFVisualizaRelatorio::diminuiZoom() {
    previa_->zoomOut();
}

// On page 1 of 3 only the forward buttons work, on page 3 of 3 only the backward ones, and on page
// 1 of 1 none of the four.
void TFVisualizaRelatorio::atualizaNavegacao() {
    const int atual = paginaAtual(), total = totalPaginas();
    LbPagina->setText(QStringLiteral("Página %1 de %2").arg(atual).arg(total));
    BtPrimeira->setEnabled(atual > 1);
    BtAnterior->setEnabled(atual > 1);
    BtProxima->setEnabled(atual < total);
    BtUltima->setEnabled(atual < total);
}

void TFVisualizaRelatorio::imprime() {
    // A printer of its own for each job, so what the user picks in the dialog does not alter the
    // one the preview paints on. It is prepared before the question, so the dialog opens on the
    // report's setup.
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(impressora, paginas_);
    if (!escolheImpressora_(this, impressora)) return;
    if (!imprimePaginas(impressora, paginas_))
        Messages::error(this, QStringLiteral("Não foi possível imprimir o relatório."));
}

QString TFVisualizaRelatorio::escolhe(const QString& titulo, const QString& filtro,
                                      const QStringList& extensoes) {
    QString caminho = escolheArquivo_(this, titulo, filtro);
    // The suffix is what follows the last dot, compared without regard to case. With "pdf"
    // expected, "vendas" becomes "vendas.pdf", "vendas.PDF" stays, and "vendas.2024" becomes
    // "vendas.2024.pdf". The first extension is the one added, so the list must not be empty. An
    // empty path stays empty, which the callers take as a cancel.
    if (!caminho.isEmpty() && !extensoes.contains(QFileInfo(caminho).suffix(), Qt::CaseInsensitive))
        caminho += QLatin1Char('.') + extensoes.first();
    return caminho;
}

// erro has to remain a reference. The callers fill their string while evaluating the first
// argument of this same call, and the order of evaluation is not fixed; a parameter by value could
// be copied before the message is written.
void TFVisualizaRelatorio::informaFalha(bool gravou, const QString& erro) {
    if (!gravou) Messages::error(this, erro);
}

void TFVisualizaRelatorio::salvaPdf() {
    const QString caminho =
        escolhe(QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivos PDF (*.pdf)"), {"pdf"});
    if (caminho.isEmpty()) return;
    QString erro;
    informaFalha(relatorio_.salvaPdf(caminho, &erro), erro);
}

void TFVisualizaRelatorio::salvaPlanilha() {
    const QString caminho = escolhe(QStringLiteral("Salvar como planilha"),
                                    QStringLiteral("Planilhas do Excel (*.xlsx)"), {"xlsx"});
    if (caminho.isEmpty()) return;
    QString erro;
    informaFalha(ExportaRelatorio::salvaXlsx(paginas_, caminho, &erro), erro);
}

// Both spellings of the extension are accepted as typed: "lista.htm" is kept, while "lista"
// becomes "lista.html".
void TFVisualizaRelatorio::salvaHtml() {
    const QString caminho = escolhe(QStringLiteral("Salvar como HTML"),
                                    QStringLiteral("Páginas HTML (*.html *.htm)"), {"html", "htm"});
    if (caminho.isEmpty()) return;
    QString erro;
    informaFalha(ExportaRelatorio::salvaHtml(paginas_, caminho, &erro), erro);
}

} // namespace velmora
