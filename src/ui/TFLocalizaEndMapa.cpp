#include "ui/TFLocalizaEndMapa.h"

#include "ui/PrincipalBase.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace velmora {

TFLocalizaEndMapa::TFLocalizaEndMapa(QWidget* parent) : QDialog(parent) {
    setObjectName("FLocalizaEndMapa");
    setWindowTitle(QStringLiteral("Localizar endereço..."));
    setWindowState(Qt::WindowMaximized);

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName("WebBrowser1");
    // Nothing is fetched or followed inside the window: a click goes to the desktop browser.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Navigate(url); });

    BtSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtSair->setObjectName("BtSair");
    BtSair->setAutoDefault(false);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);

    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser1, 1);
    layout->addLayout(barra);
}

QUrl TFLocalizaEndMapa::EnderecoMapa(const QString& endereco) {
    // QUrlQuery takes "%" as the start of an escape and leaves "+" as it is, which
    // map services read as a space: both are escaped first so the text arrives intact.
    QString valor = endereco;
    valor.replace(QLatin1Char('%'), QLatin1String("%25")).replace(QLatin1Char('+'), QLatin1String("%2B"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("q"), valor);
    QUrl url(QStringLiteral("https://www.google.com/maps"));
    url.setQuery(consulta);
    return url;
}

bool TFLocalizaEndMapa::Navigate(const QUrl& pagina) {
    pagina_ = pagina;
    const QString endereco = pagina.toString(QUrl::FullyEncoded);
    WebBrowser1->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                             .arg(endereco.toHtmlEscaped(), pagina.toDisplayString().toHtmlEscaped()));
    return FPrincipal && FPrincipal->FindAddress(endereco);
}

int TFLocalizaEndMapa::MostraEndereco(const QString& endereco) {
    const QUrl pagina = EnderecoMapa(endereco);
    setWindowTitle(pagina.toDisplayString());
    Navigate(pagina);
    return exec();
}

} // namespace velmora
