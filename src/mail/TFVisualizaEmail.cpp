/*
 * Shows one message body in a VisorHtml that fills the window, and closes on Escape through
 * FechaTela.
 */
#include "mail/TFVisualizaEmail.h"

#include "mail/VisorHtml.h"
#include "ui/AuxiliarUi.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace velmora {

TFVisualizaEmail::TFVisualizaEmail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TFVisualizaEmail"));
    setWindowTitle(QStringLiteral("Visualizar e-mail"));
    WebBrowser = new VisorHtml(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser);
}

void TFVisualizaEmail::mostra(const QString& corpo) {
    // A plain search for the letters HTML in any case, so a body with "<html>" passes; one without
    // them clears whatever was shown before.
    if (corpo.toUpper().contains(QStringLiteral("HTML")))
        WebBrowser->mostraHtml(corpo);
    else
        WebBrowser->clear();
}

void TFVisualizaEmail::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        FechaTela(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace velmora
