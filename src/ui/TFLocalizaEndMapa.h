#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace velmora {

// The map of an address. The page opens in the desktop browser; the window keeps
// the page's address as a link (to open it again) above the "&Sair" bar.
class TFLocalizaEndMapa : public QDialog {
    Q_OBJECT
public:
    explicit TFLocalizaEndMapa(QWidget* parent = nullptr);

    // The web map's page for an address text: path /maps, the text in the query key
    // q, percent-encoded (accents, "&", "+", "#" and "%" included).
    static QUrl EnderecoMapa(const QString& endereco);

    // Opens the page in the desktop browser through the main window (web addresses
    // only) and shows its address in WebBrowser1. False when it was not opened.
    bool Navigate(const QUrl& pagina);
    QUrl Pagina() const { return pagina_; }

    // What a caller does for an address text: the caption becomes the page's
    // address, the page is opened and the window is shown modally.
    int MostraEndereco(const QString& endereco);

    QTextBrowser* WebBrowser1;
    QPushButton* BtSair;

private:
    QUrl pagina_;
};

} // namespace velmora
