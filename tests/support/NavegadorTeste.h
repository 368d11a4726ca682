#pragma once

// The desktop browser for tests: while it lives, the web addresses the program
// hands to the desktop (QDesktopServices) are recorded here instead of opened.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace velmora::test {

class NavegadorTeste : public QObject {
    Q_OBJECT
public:
    // The schemes taken over; any other is left to the desktop (a test that opens
    // "file" addresses names it to see that nothing is handed over).
    explicit NavegadorTeste(QStringList esquemas = {"http", "https"}) : esquemas_(std::move(esquemas)) {
        for (const QString& e : esquemas_)
            QDesktopServices::setUrlHandler(e, this, "abre");
    }
    ~NavegadorTeste() override {
        for (const QString& e : esquemas_)
            QDesktopServices::unsetUrlHandler(e);
    }
    QList<QUrl> abertas;
public slots:
    void abre(const QUrl& url) { abertas << url; }

private:
    QStringList esquemas_;
};

} // namespace velmora::test
