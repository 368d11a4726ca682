#include "registries/GradeFilhos.h"

#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

GradeFilhos::GradeFilhos(const Config& config, QAbstractItemModel* dados, QWidget* parent) : QWidget(parent) {
    if (config.nomesBotoes.size() < 3 || config.nomesBotoes.size() > 4 ||
        config.textosBotoes.size() != config.nomesBotoes.size())
        throw std::invalid_argument("GradeFilhos: three or four buttons, each with its caption");
    corpo_ = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    for (int i = 0; i < config.nomesBotoes.size(); ++i) {
        botoes_[i] = BotaoTela(this, config.nomesBotoes[i], config.textosBotoes[i]);
        linha->addWidget(botoes_[i]);
    }
    linha->addStretch();
    corpo_->addLayout(linha);
    grade_ = GradeTrabalho(config.nomeGrade, dados, this);
    grade_->installEventFilter(this);
    corpo_->addWidget(grade_);
    corpo_->addWidget(new QLabel(config.dica, this));
}

bool GradeFilhos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != grade_ || evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->modifiers() != Qt::NoModifier) return QWidget::eventFilter(objeto, evento);
    QPushButton* alvo = tecla->key() == Qt::Key_Insert   ? incluir()
                        : tecla->key() == Qt::Key_F2     ? alterar()
                        : tecla->key() == Qt::Key_Delete ? excluir()
                                                         : nullptr;
    if (!alvo) return QWidget::eventFilter(objeto, evento);
    if (alvo->isEnabled()) alvo->click();
    return true;
}

} // namespace velmora
