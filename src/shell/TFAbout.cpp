/*
 * Builds the about dialog whole in its constructor: first the widgets and layouts, then the texts,
 * taken from the main window's fields and from the TBINFBANCO rows of its databases. The static
 * helpers keep no state, so they can be called without a dialog. A main window must exist, or the
 * constructor throws. An exception from the first two database reads also leaves the constructor,
 * so no dialog opens; a DbError on the third ends in a message.
 */
#include "shell/TFAbout.h"

#include "ui/ComportamentoForm.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <unistd.h>

namespace velmora {

namespace {

// The parent owns the label, so nothing here deletes it.
QLabel* rotulo(QWidget* parent, const QString& nome, const QString& texto = {}) {
    auto* l = new QLabel(texto, parent);
    l->setObjectName(nome);
    return l;
}

// A link opened with one click through the main window, which only lets web
// addresses through.
QLabel* link(QWidget* parent, const QString& nome, const QString& endereco, const QString& texto) {
    // The text is escaped for HTML, but the address goes into the href as it is and must already
    // be fit for an attribute.
    QLabel* l =
        rotulo(parent, nome, QStringLiteral("<a href=\"%1\">%2</a>").arg(endereco, texto.toHtmlEscaped()));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external links on, QLabel would open the address itself and not emit linkActivated,
    // which the handler below depends on.
    l->setOpenExternalLinks(false);
    l->setCursor(Qt::PointingHandCursor);
    // FPrincipal is looked up at the click, not when the label is made; without a main window the
    // click does nothing.
    QObject::connect(l, &QLabel::linkActivated, l, [](const QString& href) {
        if (FPrincipal) FPrincipal->FindAddress(href);
    });
    return l;
}

} // namespace

QString TFAbout::SiteVelmora() {
    return QStringLiteral("https://www.velmora.com.br/");
}

QString TFAbout::SiteSuporte() {
    return QStringLiteral("https://www.velmora.com.br/suporte");
}

QString TFAbout::VersaoBanco(Transaction& tr) {
    Query q(tr, QStringLiteral("SELECT * FROM TBINFBANCO"));
    q.open();
    if (q.eof()) throw std::runtime_error("Registro de versão não encontrado na tabela TBINFBANCO.");
    // A VERSAODB of "10.4" with a DTULTATZ of 5 March 2024 gives "10.4 - 05/03/2024".
    return q.field("VERSAODB").asText() + QStringLiteral(" - ") +
           q.field("DTULTATZ").asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

qint64 TFAbout::MemoriaTotal() {
    const long paginas = sysconf(_SC_PHYS_PAGES);
    const long tamanho = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot tell, and the result is then 0. The page count is
    // widened before the product so that a 32-bit long does not overflow: 4194304 pages of 4096
    // bytes are 17179869184.
    return paginas > 0 && tamanho > 0 ? qint64(paginas) * tamanho : 0;
}

TFAbout::TFAbout(QWidget* parent) : QDialog(parent) {
    ComportamentoForm::instala(this);
    setObjectName("FAbout");
    setWindowTitle(QStringLiteral("Sobre o V.Q..."));

    LblVersao = rotulo(this, "LblVersao");
    LblVersaoSistema = rotulo(this, "LblVersaoSistema");
    LblMemoria = rotulo(this, "LblMemoria");
    LblVersaoBdRep = rotulo(this, "LblVersaoBdRep");
    LblVersaoBdLocal = rotulo(this, "LblVersaoBdLocal");
    LblVersaoBdMob = rotulo(this, "LblVersaoBdMob");
    LinkSite = link(this, "LinkSite", SiteVelmora(), QStringLiteral("www.velmora.com.br"));
    LinkSuporte = link(this, "LinkSuporte", SiteSuporte(), QStringLiteral("Suporte"));
    BtOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtOk->setObjectName("BtOk");
    // Enter moves on; only a click or Alt+O presses it.
    BtOk->setAutoDefault(false);
    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* bancos = new QGridLayout;
    bancos->addWidget(rotulo(this, "LblTitRep", QStringLiteral("Versão BD. REP:")), 0, 0);
    bancos->addWidget(LblVersaoBdRep, 0, 1);
    bancos->addWidget(rotulo(this, "LblTitLocal", QStringLiteral("Versão BD. Local:")), 1, 0);
    bancos->addWidget(LblVersaoBdLocal, 1, 1);
    bancos->addWidget(rotulo(this, "LblTitMob", QStringLiteral("Versão BD. Mob:")), 2, 0);
    bancos->addWidget(LblVersaoBdMob, 2, 1);
    bancos->setColumnStretch(1, 1);

    auto* links = new QHBoxLayout;
    links->addWidget(LinkSite);
    links->addStretch();
    links->addWidget(LinkSuporte);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblVersao);
    layout->addWidget(LblVersaoSistema);
    layout->addWidget(LblMemoria);
    layout->addLayout(bancos);
    layout->addLayout(links);
    layout->addLayout(botoes);

    // Checked before the first use of the main window below. The widgets made so far are children
    // of the dialog and go with it when the constructor throws.
    if (!FPrincipal) throw std::logic_error("TFAbout sem janela principal.");
    PrincipalBase& p = *FPrincipal;
    LblVersao->setText(QStringLiteral("Versão ") + p.VersaoSistema + QStringLiteral(" (Building ") +
                       p.BuildSistema + QStringLiteral(")"));
    LblVersaoSistema->setText(p.VersaoSistema);
    LblMemoria->setText(QStringLiteral("Memória utilizada pelo windows: ") + QString::number(MemoriaTotal()));

    // Read through the open transactions: reconnecting here would end whatever
    // the main window's transaction holds and drop the connection other screens use.
    LblVersaoBdRep->setText(VersaoBanco(p.FbTrans));
    LblVersaoBdLocal->setText(VersaoBanco(p.FbTransLoc));
    // The third line is the main database again: no other connection is opened for it.
    try {
        // The catch takes a DbError and nothing wider: the label then stays empty and the dialog
        // still opens. A missing version row is a plain std::runtime_error and passes through.
        LblVersaoBdMob->setText(VersaoBanco(p.FbTrans));
    } catch (const DbError&) {
        Messages::information(
            this, QStringLiteral("Impossível conectar ao (VQ) Mobile. Verifique a conexão do mesmo."));
    }
    BtOk->setFocus();
}

} // namespace velmora
