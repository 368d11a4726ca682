#include "ui/PrincipalBase.h"

#include "ui/LarguraCampos.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>

namespace velmora {

PrincipalBase* FPrincipal = nullptr;

PrincipalBase::PrincipalBase(int edicaoCampo, QWidget* parent)
    : QMainWindow(parent), ContextoPrincipal(edicaoCampo), TmpAletaMeta(new QTimer(this)),
      mdi_(new QMdiArea(this)) {
    mdi_->setObjectName("AreaFilhas");
    // A screen taller or wider than a small display can be scrolled into view.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    QStatusBar* sb = statusBar();
    sb->setObjectName("SB_Status");
    QFont negrito = sb->font();
    negrito.setBold(true);
    const int larguras[5] = {80, 185, 130, 300, 45};
    for (int i = 0; i < 5; ++i) {
        paineis_[i] = new QLabel(sb);
        paineis_[i]->setObjectName(QStringLiteral("Painel%1").arg(i));
        paineis_[i]->setFont(negrito);
        paineis_[i]->setMinimumWidth(larguras[i]);
        sb->addWidget(paineis_[i], i == 3 ? 1 : 0);
    }
    TmpAletaMeta->setObjectName("TmpAletaMeta");
    TmpAletaMeta->setInterval(1000);
    connect(TmpAletaMeta, &QTimer::timeout, this, &PrincipalBase::AlertaMetaTick);
    if (!FPrincipal) FPrincipal = this;
}

void PrincipalBase::EncerraPrograma() {
    QCoreApplication::exit(0);
    // When the loop is not running yet, exit() does nothing: leave all the same.
    if (!QCoreApplication::instance() || QCoreApplication::startingUp()) std::exit(0);
}

void PrincipalBase::setPainel(int indice, const QString& texto) {
    if (indice >= 0 && indice < 5) paineis_[indice]->setText(texto);
}

QString PrincipalBase::painel(int indice) const {
    return indice >= 0 && indice < 5 ? paineis_[indice]->text() : QString();
}

void PrincipalBase::AlertaMetaTick() {
    if (TipoMeta != 0 || AlertaMeta != 1) return;
    if (++SegAlertaMeta != TempoAlertaSeg) return;
    SegAlertaMeta = 0;
    if (JanelaMetaVisivel()) return;
    TmpAletaMeta->stop();
    CalculaMeta();
    MostraJanelaMeta();
}

void PrincipalBase::CalculaMeta() {
    if (JanelaMeta* j = janelaMeta()) j->CalculaMeta();
}

bool PrincipalBase::JanelaMetaVisivel() const {
    JanelaMeta* j = janelaMeta();
    return j && j->visivel();
}

void PrincipalBase::MostraJanelaMeta() {
    if (JanelaMeta* j = janelaMeta()) {
        j->mostraModal();
        return;
    }
    SegAlertaMeta = 0;
    TmpAletaMeta->start();
}

void PrincipalBase::registraJanelaMeta(JanelaMeta* janela, QObject* objeto) {
    janelaMeta_ = janela;
    janelaMetaObjeto_ = objeto;
}

void PrincipalBase::registraCompositorEmail(CompositorEmail compositor) {
    compositorEmail_ = std::move(compositor);
}

bool PrincipalBase::PodePrepararEmail(QWidget* tela) {
    if (OpcaoUsuario(EdicaoCampo == 0 ? QStringLiteral("06.01.02") : QStringLiteral("05.01"))) return true;
    Messages::information(tela, QString::fromUtf8("Usuário não habilitado para este tipo de operação!"));
    return false;
}

void PrincipalBase::registraBaixaReceber(BaixaCliente abre) {
    baixaReceber_ = std::move(abre);
}

bool PrincipalBase::BaixaReceber(int codCli) {
    if (!baixaReceber_) return false;
    baixaReceber_(codCli);
    return true;
}

bool PrincipalBase::CompoeEmail(QWidget* tela, const MensagemPreparada& mensagem) {
    if (!compositorEmail_) {
        Messages::information(tela, QString::fromUtf8("O envio de e-mail não está disponível nesta versão."));
        return false;
    }
    compositorEmail_(tela, mensagem);
    return true;
}

PrincipalBase::~PrincipalBase() {
    EncerraTelas();
    if (FPrincipal == this) FPrincipal = nullptr;
}

void PrincipalBase::EncerraTelas() {
    // The connections belong to ContextoPrincipal, a base that goes before QWidget
    // deletes its children: every screen and dialog that reads through them ends
    // first, its cursors closed while the attachment is still there.
    // Guarded: a screen that goes may take others with it.
    QList<QPointer<QObject>> telas;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        telas << sub;
    for (QObject* filho : children())
        if (filho->isWidgetType() && static_cast<QWidget*>(filho)->isWindow()) telas << filho;
    for (const QPointer<QObject>& tela : telas)
        delete tela.data();
}

namespace {

// A child window follows its screen: when the screen's contents need more room
// (a list read again with longer names, a panel shown) the frame grows with them,
// so that nothing, the button column least of all, ends up beyond its edge.
class MolduraSegueTela : public QObject {
public:
    MolduraSegueTela(QMdiSubWindow* moldura, QWidget* tela) : QObject(tela), moldura_(moldura) {
        tela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        // The screen's layout takes its new measures after this filter has seen the
        // request: the frame looks once they are in place.
        if (evento->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, &MolduraSegueTela::acompanha, Qt::QueuedConnection);
        return false;
    }

private:
    void acompanha() {
        if (!moldura_ || moldura_->isMaximized()) return;
        const QSize precisa = moldura_->size().expandedTo(moldura_->minimumSizeHint());
        if (precisa != moldura_->size()) moldura_->resize(precisa);
    }

    QPointer<QMdiSubWindow> moldura_;
};

} // namespace

void PrincipalBase::abreFilha(QWidget* tela) {
    // The ribbon finds an open screen by this mark; screens opened from elsewhere
    // (one registry from another's inquiry) carry it too, so that the ribbon brings
    // them forward instead of opening a second copy.
    if (tela->property("telaRibbon").toString().isEmpty())
        tela->setProperty("telaRibbon",
                          QString::fromLatin1(tela->metaObject()->className()).section("::", -1));
    tela->setAttribute(Qt::WA_DeleteOnClose);
    // Its fields take their widths before the frame takes its size from the screen:
    // a pick list that grew with the longest name it holds would push the screen
    // past the right edge.
    AjustaLarguras(tela);
    // A screen that chose its own frame (fixed border, system menu only) gets it
    // from the MDI area too; the others get the standard one.
    const Qt::WindowFlags proprias = tela->windowFlags();
    QMdiSubWindow* sub = proprias.testFlag(Qt::CustomizeWindowHint)
                             ? mdi_->addSubWindow(tela, Qt::SubWindow | (proprias & ~Qt::WindowType_Mask))
                             : mdi_->addSubWindow(tela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new MolduraSegueTela(sub, tela);
    tela->show();
    mdi_->setActiveSubWindow(sub);
    tela->setFocus();
}

bool PrincipalBase::FindAddress(const QString& endereco) {
    const QUrl url = QUrl::fromUserInput(endereco.trimmed());
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != "http" && esquema != "https")) return false;
    return QDesktopServices::openUrl(url);
}

void PrincipalBase::registraTela(const QString& classe, Fabrica fabrica) {
    fabricas_.insert(classe, std::move(fabrica));
}

PrincipalBase::Fabrica PrincipalBase::fabricaDaTela(const QString& classe) const {
    return fabricas_.value(classe);
}

} // namespace velmora
