#include "ui/Ribbon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QStylePainter>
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
QScrollArea#RolagemRibbon { background: transparent; border: none; }
)";

constexpr int kIcone = 32;
constexpr int kFolga = 6;
// Captions up to this width stay on one line.
constexpr int kLinhaCurta = 80;

// A large button of the ribbon: the picture above a caption of at most two lines.
// A caption of several words goes on two lines, broken where the longer line is
// shortest, as office ribbons do; the button is as wide as its longer line, so no
// caption is ever cut.
class BotaoGrande : public QToolButton {
public:
    explicit BotaoGrande(QWidget* parent) : QToolButton(parent) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QStringList linhas() const {
        const QString t = text();
        const QFontMetrics fm = fontMetrics();
        QStringList melhor{t};
        // One word, or a short caption, stays on one line.
        if (!t.contains(u' ') || fm.horizontalAdvance(t) <= kLinhaCurta) return melhor;
        int menor = fm.horizontalAdvance(t);
        for (int i = t.indexOf(u' '); i >= 0; i = t.indexOf(u' ', i + 1)) {
            const QString a = t.left(i), b = t.mid(i + 1);
            const int maior = qMax(fm.horizontalAdvance(a), fm.horizontalAdvance(b));
            if (maior < menor) {
                menor = maior;
                melhor = QStringList{a, b};
            }
        }
        return melhor;
    }

    QSize sizeHint() const override {
        const QFontMetrics fm = fontMetrics();
        int largura = kIcone;
        for (const QString& l : linhas())
            largura = qMax(largura, fm.horizontalAdvance(l));
        // Every button keeps room for two lines, so the pictures of a row line up.
        return {largura + 2 * kFolga, kFolga + kIcone + 4 + 2 * fm.height() + kFolga};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The style draws the frame and the hover and pressed looks; the picture and
        // the caption are drawn here, where the caption may take two lines.
        opt.text.clear();
        opt.icon = QIcon();
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
        const QIcon::Mode modo = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QRect areaIcone((width() - kIcone) / 2, kFolga, kIcone, kIcone);
        icon().paint(&p, areaIcone, Qt::AlignCenter, modo);
        const QRect areaTexto(0, kFolga + kIcone + 4, width(), height() - kFolga - kIcone - 4);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(areaTexto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, linhas().join(u'\n'));
    }
};

// A tab's page scrolls sideways on a screen too narrow for it instead of squeezing
// its buttons, and is exactly as tall as its buttons (plus the scroll bar while one
// is shown).
class AlturaDaPagina : public QObject {
public:
    explicit AlturaDaPagina(QScrollArea* area) : QObject(area), area_(area) {
        area->installEventFilter(this);
    }

    void ajusta() {
        QWidget* pagina = area_->widget();
        if (!pagina) return;
        const QSize precisa = pagina->minimumSizeHint().expandedTo(pagina->sizeHint());
        int altura = precisa.height();
        // A page out of sight has no width of its own yet.
        if (area_->isVisible() && area_->width() < precisa.width())
            altura += area_->horizontalScrollBar()->sizeHint().height();
        area_->setFixedHeight(altura);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if ((objeto == area_ && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show)) ||
            (objeto == area_->widget() && evento->type() == QEvent::LayoutRequest))
            ajusta();
        return false;
    }

private:
    QScrollArea* area_;
};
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

void Ribbon::fazAbaAtual() {
    fazAba(tabs_->currentIndex());
}

void Ribbon::showEvent(QShowEvent* e) {
    fazAbaAtual();
    QWidget::showEvent(e);
}

Ribbon::Aba& Ribbon::aba(const QString& nome) {
    for (Aba& a : abas_)
        if (a.nome == nome) return a;
    auto* rolagem = new QScrollArea(paginas_);
    rolagem->setObjectName("RolagemRibbon");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* pagina = new QFrame;
    pagina->setObjectName("PaginaRibbon");
    auto* linha = new QHBoxLayout(pagina);
    linha->setContentsMargins(4, 2, 4, 2);
    linha->setSpacing(2);
    linha->addStretch(1);
    rolagem->setWidget(pagina);
    auto* altura = new AlturaDaPagina(rolagem);
    pagina->installEventFilter(altura);
    paginas_->addWidget(rolagem);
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
        caixa->show();                                      // made while its page may already be showing
        a.botoesDoGrupo << botoes;
    }
    auto* b = new BotaoGrande(a.pagina);
    b->setObjectName(QStringLiteral("Btn_%1_%2_%3").arg(nomeAba, botao.grupo, botao.legenda));
    b->setText(botao.legenda);
    b->setToolTip(botao.dica);
    if (botao.icone) b->setIcon(botao.icone());
    b->setIconSize(QSize(kIcone, kIcone));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    a.botoesDoGrupo[g]->addWidget(b);
    b->show();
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
