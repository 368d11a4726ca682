#include "ui/PrincipalBase.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmora {

PrincipalBase* FPrincipal = nullptr;

PrincipalBase::PrincipalBase(int edicaoCampo, QWidget* parent)
    : QMainWindow(parent), ContextoPrincipal(edicaoCampo), mdi_(new QMdiArea(this)) {
    mdi_->setObjectName("AreaFilhas");
    setCentralWidget(mdi_);
    if (!FPrincipal) FPrincipal = this;
}

PrincipalBase::~PrincipalBase() {
    if (FPrincipal == this) FPrincipal = nullptr;
}

void PrincipalBase::abreFilha(QWidget* tela) {
    tela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdi_->addSubWindow(tela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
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

} // namespace velmora
