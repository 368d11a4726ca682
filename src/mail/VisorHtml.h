#pragma once

#include <QStringList>
#include <QTextBrowser>

namespace velmora {

// An HTML body shown without scripts and without loading anything: every resource
// the page asks for (remote or local pictures, style sheets) is refused, so reading a
// message neither tells its sender nor reaches the network. Links open, when clicked,
// in the desktop browser and only for http and https.
class VisorHtml : public QTextBrowser {
    Q_OBJECT
public:
    explicit VisorHtml(QWidget* parent = nullptr);
    // The body's HTML without its script elements.
    void mostraHtml(const QString& html);
    QVariant loadResource(int type, const QUrl& name) override;
    // What the page asked for and did not get.
    QStringList recusados;
};

} // namespace velmora
