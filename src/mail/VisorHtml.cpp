/*
 * Removes script elements from an HTML body, displays the rest, notes each refused resource in
 * recusados and passes clicked links to FPrincipal.
 */
#include "mail/VisorHtml.h"

#include "ui/PrincipalBase.h"

#include <QRegularExpression>
#include <QUrl>

namespace velmora {

VisorHtml::VisorHtml(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // FindAddress opens http and https only.
        if (FPrincipal) FPrincipal->FindAddress(url.toString());
    });
}

void VisorHtml::mostraHtml(const QString& html) {
    // The lazy match ends at the first closing tag; the $ alternative drops an unclosed script
    // through to the end of the body.
    static const QRegularExpression script(QStringLiteral("<script\\b.*?(</script\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    // Emptied before setHtml, since rendering fills it through loadResource.
    recusados.clear();
    QString limpo = html;
    limpo.remove(script);
    setHtml(limpo);
}

QVariant VisorHtml::loadResource(int, const QUrl& name) {
    recusados << name.toString();
    return {};
}

} // namespace velmora
