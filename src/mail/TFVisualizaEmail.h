#pragma once

#include <QWidget>

namespace velmora {

class VisorHtml;

// The full-window viewer of a message's HTML body.
class TFVisualizaEmail : public QWidget {
    Q_OBJECT
public:
    explicit TFVisualizaEmail(QWidget* parent = nullptr);
    // Shows the body when it is HTML; a plain-text body leaves the view empty.
    void mostra(const QString& corpo);
    VisorHtml* WebBrowser;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace velmora
