#include "ui/Icones.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

namespace velmora {

const char* const kTemaIcones = "Adwaita";

void PreparaTemaIcones() {
    static bool pronto = false;
    if (pronto) return;
    pronto = true;
    // The system's folder first: a desktop that sets its own search paths (or no
    // desktop at all) must not change which pictures the buttons get.
    QStringList pastas{QStringLiteral("/usr/share/icons")};
    for (const QString& p : QIcon::themeSearchPaths())
        if (!pastas.contains(QDir::cleanPath(p))) pastas << p;
    QIcon::setThemeSearchPaths(pastas);
    QIcon::setThemeName(QString::fromLatin1(kTemaIcones));
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

QIcon IconeDoTema(const QString& nome) {
    PreparaTemaIcones();
    return QIcon::fromTheme(nome);
}

QIcon IconePrograma() {
    // Drawn rather than loaded, so that no theme or file can take it away: the
    // office's orange tile with the program's initials.
    QIcon icone;
    for (int lado : {16, 24, 32, 48, 64, 128}) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#e8730c"));
        const qreal margem = lado / 16.0;
        p.drawRoundedRect(QRectF(margem, margem, lado - 2 * margem, lado - 2 * margem), lado / 6.0,
                          lado / 6.0);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(qMax(6, lado * 7 / 16));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("VQ"));
        p.end();
        icone.addPixmap(pm);
    }
    return icone;
}

} // namespace velmora

namespace velmora {

void AplicaIconePrograma() {
    PreparaTemaIcones();
    QApplication::setWindowIcon(IconePrograma());
}

} // namespace velmora
