/*
 * Builds a placeholder window with one centred, wrapped notice that names the screen by its title;
 * classe becomes the object name, by which such a window can be looked up.
 */
#include "shell/TelaPendente.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

TelaPendente::TelaPendente(const QString& classe, const QString& titulo, QWidget* parent) : QWidget(parent) {
    setObjectName(classe);
    setWindowTitle(titulo);
    auto* v = new QVBoxLayout(this);
    auto* aviso = new QLabel(
        QStringLiteral("A tela \"%1\" ainda não está disponível nesta versão do sistema.").arg(titulo), this);
    aviso->setObjectName("LblAviso");
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    v->addWidget(aviso);
    setMinimumSize(480, 160);
}

} // namespace velmora
