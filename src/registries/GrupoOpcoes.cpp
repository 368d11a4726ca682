/*
 * Lays out one radio button per caption and uses its position as its id in a QButtonGroup, which
 * keeps the choice exclusive.
 */
#include "registries/GrupoOpcoes.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace velmora {

GrupoOpcoes::GrupoOpcoes(const QString& nome, const QString& titulo, const QStringList& itens,
                         QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
    setObjectName(nome);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < itens.size(); ++i) {
        auto* bt = new QRadioButton(itens[i], this);
        bt->setObjectName(nome + QString::number(i));
        grupo_->addButton(bt, i);
        layout->addWidget(bt);
    }
    // Moving from item 0 to item 1 toggles both buttons; reporting just the checked one gives a
    // single alterado(1).
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado) emit alterado(id);
    });
}

// Gives -1 while nothing is chosen.
int GrupoOpcoes::itemIndex() const {
    return grupo_->checkedId();
}

// An index without a button, such as -1, leaves the choice as it was.
void GrupoOpcoes::setItemIndex(int indice) {
    if (QAbstractButton* bt = grupo_->button(indice)) bt->setChecked(true);
}

} // namespace velmora
