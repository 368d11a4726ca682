#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace velmora {

// A titled group of exclusive choices (the registry screens' "Tipo", "Prédio
// Próprio", "Restringir"): itemIndex is the position of the chosen one. The radio
// buttons are named after the group followed by their position ("RgTpCli0").
class GrupoOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoOpcoes(const QString& nome, const QString& titulo, const QStringList& itens,
                QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int indice);

signals:
    // The user or the screen chose another item.
    void alterado(int indice);

private:
    QButtonGroup* grupo_;
};

} // namespace velmora
