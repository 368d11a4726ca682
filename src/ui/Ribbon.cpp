#include "ui/Ribbon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Orange accent over a light panel, as office programs of the kind look.
const char* kEstilo = R"(
velmora--Ribbon { background: #f3f3f3; }
QTabBar::tab { padding: 4px 14px; background: transparent; border: none; color: #333; }
QTabBar::tab:selected { color: #c84b00; border-bottom: 3px solid #e8730c; font-weight: bold; }
QFrame#PaginaRibbon { background: #fbfbfb; border-top: 1px solid #d6d6d6; border-bottom: 1px solid #d6d6d6; }
QFrame#GrupoRibbon { border-right: 1px solid #dedede; }
QLabel#LegendaGrupo { color: #666; }
QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px; }
QToolButton:hover { background: #fde8d4; border-color: #f2b47c; }
QToolButton:pressed { background: #f9cfa6; }
)";
} // namespace

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), paginas_(new QStackedWidget(this)) {
    setObjectName("Ribbon");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kEstilo));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    v->addWidget(tabs_);
    v->addWidget(paginas_);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (isVisible()) fazAba(i);
        paginas_->setCurrentIndex(i);
    });
}

void Ribbon::showEvent(QShowEvent* e) {
    fazAba(tabs_->currentIndex());
    QWidget::showEvent(e);
}

Ribbon::Aba& Ribbon::aba(const QString& nome) {
    for (Aba& a : abas_)
        if (a.nome == nome) return a;
    auto* pagina = new QFrame(paginas_);
    pagina->setObjectName("PaginaRibbon");
    auto* linha = new QHBoxLayout(pagina);
    linha->setContentsMargins(4, 2, 4, 2);
    linha->setSpacing(2);
    linha->addStretch(1);
    paginas_->addWidget(pagina);
    tabs_->addTab(nome);
    abas_.append({nome, pagina, linha, {}, {}, {}, false});
    return abas_.last();
}

void Ribbon::addButton(const QString& nomeAba, const QString& grupo, const QString& legenda,
                       const QString& dica, std::function<QIcon()> icone,
                       std::function<void(QToolButton*)> feito) {
    Aba& a = aba(nomeAba);
    if (!a.grupos.contains(grupo)) a.grupos << grupo;
    Botao b{grupo, legenda, dica, std::move(icone), std::move(feito)};
    if (a.feita)
        fazBotao(a, nomeAba, b);
    else
        a.pendentes.push_back(std::move(b));
}

void Ribbon::fazAba(int indice) {
    if (indice < 0 || indice >= abas_.size()) return;
    Aba& a = abas_[indice];
    if (a.feita) return;
    a.feita = true;
    const std::vector<Botao> pendentes = std::move(a.pendentes);
    a.pendentes.clear();
    for (const Botao& b : pendentes)
        fazBotao(a, a.nome, b);
}

void Ribbon::fazBotao(Aba& a, const QString& nomeAba, const Botao& botao) {
    const int g = static_cast<int>(a.grupos.indexOf(botao.grupo));
    // Groups come in the order of their first buttons, so the ones before are made.
    while (a.botoesDoGrupo.size() <= g) {
        auto* caixa = new QFrame(a.pagina);
        caixa->setObjectName("GrupoRibbon");
        auto* v = new QVBoxLayout(caixa);
        v->setContentsMargins(4, 0, 6, 0);
        v->setSpacing(0);
        auto* botoes = new QHBoxLayout;
        botoes->setSpacing(1);
        v->addLayout(botoes, 1);
        auto* rotulo = new QLabel(a.grupos[a.botoesDoGrupo.size()], caixa);
        rotulo->setObjectName("LegendaGrupo");
        rotulo->setAlignment(Qt::AlignHCenter);
        v->addWidget(rotulo);
        a.linha->insertWidget(a.linha->count() - 1, caixa); // before the stretch
        a.botoesDoGrupo << botoes;
    }
    auto* b = new QToolButton(a.pagina);
    b->setObjectName(QStringLiteral("Btn_%1_%2_%3").arg(nomeAba, botao.grupo, botao.legenda));
    b->setText(botao.legenda);
    b->setToolTip(botao.dica);
    if (botao.icone) b->setIcon(botao.icone());
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    a.botoesDoGrupo[g]->addWidget(b);
    if (botao.feito) botao.feito(b);
}

QToolButton* Ribbon::button(const QString& nomeAba, const QString& grupo, const QString& legenda) {
    for (int i = 0; i < abas_.size(); ++i)
        if (abas_[i].nome == nomeAba) fazAba(i);
    return findChild<QToolButton*>(QStringLiteral("Btn_%1_%2_%3").arg(nomeAba, grupo, legenda));
}

QStringList Ribbon::abas() const {
    QStringList out;
    for (const Aba& a : abas_)
        out << a.nome;
    return out;
}

QStringList Ribbon::grupos(const QString& nomeAba) const {
    for (const Aba& a : abas_)
        if (a.nome == nomeAba) return a.grupos;
    return {};
}

void Ribbon::setAbaAtual(const QString& nomeAba) {
    const int i = static_cast<int>(abas().indexOf(nomeAba));
    if (i >= 0) tabs_->setCurrentIndex(i);
}

QString Ribbon::abaAtual() const {
    return tabs_->currentIndex() >= 0 ? abas_[tabs_->currentIndex()].nome : QString();
}

} // namespace velmora
