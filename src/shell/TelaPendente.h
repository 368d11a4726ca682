#pragma once

#include <QWidget>

namespace velmora {

// Stands in a child window for a screen this version does not have yet, named
// after the screen's class so that a second press brings it forward.
class TelaPendente : public QWidget {
    Q_OBJECT
public:
    TelaPendente(const QString& classe, const QString& titulo, QWidget* parent = nullptr);
};

} // namespace velmora
