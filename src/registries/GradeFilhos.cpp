/*
 * Builds two reusable pieces of a registry screen: a page with a button row above a grid, and the
 * edit panel that can be placed under it. Both are driven by a Config of names and captions, so
 * the screen supplies the data model and connects the buttons to its own actions. The page filters
 * the grid's key presses and turns them into button clicks, which gives mouse and keyboard one
 * path.
 */
#include "registries/GradeFilhos.h"

#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

// The name is captured by value because the field is built later, when a PainelFilho constructor
// calls cria.
PainelFilho::Campo PainelFilho::lista(const QString& nome, const QString& rotulo) {
    return {rotulo, [nome](QWidget* pai) -> QWidget* {
                auto* c = new QComboBox(pai);
                c->setObjectName(nome);
                return c;
            }};
}

PainelFilho::Campo PainelFilho::valor(const QString& nome, const QString& rotulo, int casas) {
    return {rotulo, [nome, casas](QWidget* pai) -> QWidget* { return CampoValor(nome, casas, pai); }};
}

PainelFilho::PainelFilho(const Config& config, QWidget* parent) : QGroupBox(config.titulo, parent) {
    setObjectName(config.nome);
    auto* form = new QFormLayout(this);
    if (!config.nomeRotulo.isEmpty()) {
        rotulo_ = new QLabel(this);
        rotulo_->setObjectName(config.nomeRotulo);
        form->addRow(rotulo_);
    }
    auto* linha = config.emLinha ? new QHBoxLayout : nullptr;
    for (const Campo& c : config.campos) {
        QWidget* w = c.cria(this);
        campos_.push_back(w);
        if (!linha) {
            form->addRow(c.rotulo, w);
            continue;
        }
        auto* r = new QLabel(c.rotulo, this);
        r->setBuddy(w);
        linha->addWidget(r);
        linha->addWidget(w, qobject_cast<QComboBox*>(w) ? 1 : 0);
    }
    // The row joins the form only after the loop has filled it; stacked fields were added one by
    // one above.
    if (linha) form->addRow(linha);
    // Without a Confirm name the constructor ends here, so confirmar() and cancelar() both return
    // nullptr.
    if (config.nomeConfirmar.isEmpty()) return;
    auto* botoes = new QHBoxLayout;
    confirmar_ = BotaoTela(this, config.nomeConfirmar, config.textoConfirmar);
    cancelar_ = BotaoTela(this, config.nomeCancelar, config.textoCancelar);
    botoes->addWidget(confirmar_);
    botoes->addWidget(cancelar_);
    botoes->addStretch();
    form->addRow(botoes);
}

PainelFilho* GradeFilhos::painel(const PainelFilho::Config& config) {
    painel_ = new PainelFilho(config, this);
    corpo_->addWidget(painel_);
    return painel_;
}

void GradeFilhos::habilita(bool liga) {
    // The fourth slot stays null on a page with three buttons, hence the test. The edit panel is
    // not touched here.
    for (QPushButton* b : botoes_)
        if (b) b->setEnabled(liga);
    grade_->setEnabled(liga);
}

GradeFilhos::GradeFilhos(const Config& config, QAbstractItemModel* dados, QWidget* parent) : QWidget(parent) {
    // Checked before the loop because botoes_ has four slots and the accessors count on the first
    // three being filled.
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
    // Keys with a modifier pass through, and Qt reports numeric keypad keys with KeypadModifier,
    // so those do not press a button either.
    if (tecla->modifiers() != Qt::NoModifier) return QWidget::eventFilter(objeto, evento);
    QPushButton* alvo = tecla->key() == Qt::Key_Insert   ? incluir()
                        : tecla->key() == Qt::Key_F2     ? alterar()
                        : tecla->key() == Qt::Key_Delete ? excluir()
                                                         : nullptr;
    if (!alvo) return QWidget::eventFilter(objeto, evento);
    if (alvo->isEnabled()) alvo->click();
    // The key is consumed even when its button is disabled, so the grid does not act on it.
    return true;
}

} // namespace velmora
