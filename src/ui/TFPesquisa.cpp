#include "ui/TFPesquisa.h"

#include "db/RowsModel.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/Grades.h"
#include "ui/Messages.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace velmora {

namespace {

QPushButton* botaoNavegador(QWidget* pai, const char* nome, QStyle::StandardPixmap icone,
                            const QString& dica) {
    auto* b = BotaoTela(pai, nome, {});
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolTip(dica);
    // Up and Down in the box move the grid already: Tab goes from the grid
    // straight to "&Ok", as the grid registries' navigator does.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The date as typed on a pt-BR workstation (dd/mm/yyyy, leading zeros optional).
// How long the idle reading works before it lets the event loop run, and how long
// it waits after the opening and after a key, so that a user typing on is not
// slowed by it.
constexpr qint64 kTurnoLeituraMs = 8;
constexpr int kEsperaLeituraMs = 50;

QDate leData(const QString& texto) {
    return QDate::fromString(texto.trimmed(), "d/M/yyyy");
}

} // namespace

TFPesquisa::TFPesquisa(QWidget* parent) : QDialog(parent) {
    setObjectName("FPesquisa");
    setWindowTitle("Pesquisa ");

    auto* rotulo = new QLabel("Conteúdo da pesquisa:", this);
    edPesquisa_ = new QLineEdit(this);
    edPesquisa_->setObjectName("EdPesquisa");
    rotulo->setBuddy(edPesquisa_);

    grid_ = new QTableView(this);
    grid_->setObjectName("GridPesquisa");
    // With the dialog up and idle, the rest of the rows are read a batch at a time, so
    // that a name far down a large table is found at the first letter instead of
    // waiting for the rows before it. A keystroke waits at most for one batch.
    leitura_ = new QTimer(this);
    leitura_->setInterval(0);
    connect(leitura_, &QTimer::timeout, this, &TFPesquisa::leAdiante);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSortingEnabled(false);
    grid_->setTabKeyNavigation(false); // Tab leaves the grid like any other control
    grid_->horizontalHeader()->setSectionsMovable(false);
    AjustaGrade(grid_);
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // No row numbers: the look-up grid shows the fields only, and a header that sizes
    // itself to the row count would be measured again at every batch read.
    grid_->verticalHeader()->hide();
    // The chosen row must stay visible while the user types in the search box.
    QPalette paleta = grid_->palette();
    paleta.setColor(QPalette::Inactive, QPalette::Highlight,
                    paleta.color(QPalette::Active, QPalette::Highlight));
    paleta.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    paleta.color(QPalette::Active, QPalette::HighlightedText));
    grid_->setPalette(paleta);

    btPrimeiro_ = botaoNavegador(this, "BtPrimeiro", QStyle::SP_MediaSkipBackward, "Primeiro");
    btAnterior_ = botaoNavegador(this, "BtAnterior", QStyle::SP_MediaSeekBackward, "Anterior");
    btProximo_ = botaoNavegador(this, "BtProximo", QStyle::SP_MediaSeekForward, "Próximo");
    btUltimo_ = botaoNavegador(this, "BtUltimo", QStyle::SP_MediaSkipForward, "Último");
    btOk_ = BotaoTela(this, "BtOk", "&Ok");
    btCancelar_ = BotaoTela(this, "BtCancelar", "&Cancelar");

    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(edPesquisa_, 1);
    auto* base = new QHBoxLayout;
    for (QPushButton* b : {btPrimeiro_, btAnterior_, btProximo_, btUltimo_})
        base->addWidget(b);
    base->addStretch(1);
    base->addWidget(btOk_);
    base->addWidget(btCancelar_);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(grid_, 1);
    tudo->addLayout(base);
    resize(640, 420);

    ComportamentoForm::instala(this);
    setTabOrder(edPesquisa_, grid_);
    setTabOrder(grid_, btOk_);
    setTabOrder(btOk_, btCancelar_);

    connect(btPrimeiro_, &QPushButton::clicked, this, [this] { primeiro(); });
    connect(btAnterior_, &QPushButton::clicked, this, [this] { anda(-1); });
    connect(btProximo_, &QPushButton::clicked, this, [this] { anda(1); });
    connect(btUltimo_, &QPushButton::clicked, this, [this] { ultimo(); });
    connect(btOk_, &QPushButton::clicked, this, [this] { done(Ok); });
    connect(btCancelar_, &QPushButton::clicked, this, [this] { done(Cancelar); });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) done(Ok);
    });

    edPesquisa_->installEventFilter(this);
    grid_->installEventFilter(this);
}

int TFPesquisa::Entra(RowsModel* dados, const QString& campo) {
    prepara(dados, campo);
    return exec();
}

void TFPesquisa::prepara(RowsModel* dados, const QString& campo) {
    const bool outro = grid_->model() != dados;
    dados_ = dados;
    // Rebinding with a new model rebuilds the columns: one per field, in field order.
    grid_->setModel(dados);
    CP = campo;
    coluna_ = dados ? dados->columnOf(campo) : -1;
    FT = tipoDaColuna();
    // The same rows as the last call keep their cursor; new rows start at the first.
    if (outro || linhaAtual() < 0) setLinhaAtual(0);
    edPesquisa_->clear();
    edPesquisa_->setFocus();
    setResult(Cancelar);
    ultimoTexto_.clear();
    ultimaLinha_ = -1;
    // The first rows are painted before the reading starts.
    adiaLeitura();
}

void TFPesquisa::adiaLeitura() {
    if (dados_ && dados_->canFetchMore({}))
        leitura_->start(kEsperaLeituraMs);
    else
        leitura_->stop();
}

void TFPesquisa::leAdiante() {
    // Batches for a few milliseconds at a time: the grid lays itself out and repaints
    // once per turn of the event loop, not once per batch, and a key waits at most
    // for one turn.
    QElapsedTimer turno;
    turno.start();
    if (leitura_->interval() != 0) leitura_->setInterval(0);
    do {
        if (!dados_ || !isVisible() || !dados_->canFetchMore({})) {
            leitura_->stop();
            return;
        }
        dados_->fetchMore({});
    } while (turno.elapsed() < kTurnoLeituraMs);
}

void TFPesquisa::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    edPesquisa_->setFocus();
}

void TFPesquisa::reject() {
    done(Cancelar);
}

TFPesquisa::TipoCampo TFPesquisa::tipoDaColuna() {
    if (!dados_ || coluna_ < 0) return TipoCampo::Texto;
    // The values carry the column's type; an all-NULL start reads on until one does.
    for (int r = 0;; ++r) {
        if (r >= dados_->rowCount()) {
            if (!dados_->canFetchMore({})) return TipoCampo::Texto;
            dados_->fetchMore({});
            continue;
        }
        const QVariant v = dados_->value(r, coluna_);
        if (v.isNull()) continue;
        switch (v.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return TipoCampo::Inteiro;
        case QMetaType::QString:
            return TipoCampo::Texto;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            return TipoCampo::Data;
        default:
            return TipoCampo::Outro;
        }
    }
}

int TFPesquisa::linhaAtual() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFPesquisa::setLinhaAtual(int linha) {
    mostraLinha(linha, false);
}

void TFPesquisa::mostraLinha(int linha, bool noTopo) {
    if (!dados_ || linha < 0 || linha >= dados_->rowCount()) return;
    int coluna = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : coluna_;
    if (coluna < 0) coluna = 0;
    const QModelIndex i = dados_->index(linha, coluna);
    grid_->selectionModel()->setCurrentIndex(i,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(i, noTopo ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void TFPesquisa::primeiro() {
    if (!dados_) return;
    dados_->volta();
    setLinhaAtual(0);
    adiaLeitura();
}

void TFPesquisa::anda(int passo) {
    if (!dados_) return;
    // Above the first row of a jump lie the rows before it.
    if (linhaAtual() + passo < 0 && !dados_->piso().isNull()) dados_->juntaInicio();
    const int alvo = linhaAtual() + passo;
    if (alvo >= dados_->rowCount() && dados_->canFetchMore({})) dados_->fetchMore({});
    setLinhaAtual(alvo);
}

void TFPesquisa::ultimo() {
    if (!dados_) return;
    setLinhaAtual(dados_->fetchAll() - 1);
    leitura_->stop();
}

int TFPesquisa::procura(const std::function<bool(const QVariant&)>& confere, int inicio) {
    // The rows already read first; further batches only while nothing matched, so
    // a hit near the top never reads the rest of a large result.
    int r = inicio;
    for (;;) {
        for (const int n = dados_->rowCount(); r < n; ++r)
            if (confere(dados_->value(r, coluna_))) return r;
        if (!dados_->canFetchMore({})) return -1;
        dados_->fetchMore({});
    }
}

namespace {

// The characters that match each typed one, whatever the case, in code point order.
std::vector<QString> formasDoTexto(const QString& texto) {
    std::vector<QString> formas;
    formas.reserve(static_cast<size_t>(texto.size()));
    for (const QChar c : texto) {
        QString f;
        for (const QChar v : {c, c.toUpper(), c.toLower(), c.toTitleCase(), c.toCaseFolded()})
            if (!f.contains(v)) f += v;
        std::sort(f.begin(), f.end());
        formas.push_back(f);
    }
    return formas;
}

// The lowest text that begins with a form of the typed text and lies after `valor`
// (a value that does not begin with one); null when none does.
QString proximaForma(const std::vector<QString>& formas, const QString& valor) {
    const auto n = static_cast<qsizetype>(formas.size());
    const QString p = valor.left(n).leftJustified(n, ' '); // the engine pads with spaces
    qsizetype k = 0;
    while (k < n && formas[size_t(k)].contains(p[k]))
        ++k;
    for (qsizetype i = std::min(k, n - 1); i >= 0; --i) {
        for (const QChar c : formas[size_t(i)]) {
            if (c <= p[i]) continue;
            QString proxima = p.left(i) + c;
            for (qsizetype j = i + 1; j < n; ++j)
                proxima += formas[size_t(j)].front();
            return proxima;
        }
    }
    return {};
}

} // namespace

int TFPesquisa::procuraPorIndice(const QString& texto, int inicio, bool estreita) {
    // The rows follow the column's code point order, so the rows beginning with the
    // text, in whatever case, lie after its lowest form and up to its highest one.
    const std::vector<QString> formas = formasDoTexto(texto);
    QString menor, maior;
    for (const QString& f : formas) {
        menor += f.front();
        maior += f.back();
    }
    const auto comeca = [&](const QVariant& v) {
        return v.typeId() == QMetaType::QString &&
               static_cast<const QString*>(v.constData())->startsWith(texto, Qt::CaseInsensitive);
    };
    // The rows read, unless they start (after a jump) past where the text's rows may:
    // a longer text than the last one found finds its rows after that one's.
    const QString piso = dados_->piso();
    if (estreita || piso.isNull() || RowsModel::comparaNoBanco(menor, piso) >= 0) {
        for (int r = inicio, n = dados_->rowCount(); r < n; ++r) {
            const QVariant v = dados_->value(r, coluna_);
            if (v.typeId() != QMetaType::QString) continue;
            if (comeca(v)) {
                setLinhaAtual(r);
                return r;
            }
            // This row and every one after it lie past the text.
            if (RowsModel::comparaNoBanco(static_cast<const QString*>(v.constData())->left(texto.size()), maior) > 0)
                return -1;
        }
        if (!dados_->canFetchMore({})) return -1;
    }
    // The engine tells the first value from each candidate on: a value that does not
    // begin with the text gives the next candidate past it, until one does.
    for (QString candidato = menor; !candidato.isNull();) {
        const QVariant v = dados_->primeiroDesde(coluna_, candidato);
        if (v.isNull()) return -1;
        if (comeca(v)) {
            dados_->salta(coluna_, candidato);
            // The row found heads the rows shown.
            const int linha = procura(comeca);
            mostraLinha(linha, true);
            return linha;
        }
        candidato = proximaForma(formas, v.toString());
    }
    return -1;
}

bool TFPesquisa::posiciona(const QString& texto) {
    if (!dados_ || texto.isEmpty()) return false;
    int linha = -1;
    switch (FT) {
    case TipoCampo::Outro:
        Messages::information(this, "Tipo de Pesquisa não implementado");
        return false;
    case TipoCampo::Inteiro: {
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        if (!ok || coluna_ < 0) return false;
        linha = procura([n](const QVariant& v) { return !v.isNull() && v.toLongLong() == n; });
        break;
    }
    case TipoCampo::Data: {
        const QDate d = leData(texto);
        if (!d.isValid() || coluna_ < 0) return false;
        // Wall-clock fields, as stored: no zone comes into it.
        linha = procura([&](const QVariant& v) {
            if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                return dt.date() == d && dt.time() == QTime(0, 0);
            }
            return v.typeId() == QMetaType::QDate && v.toDate() == d;
        });
        break;
    }
    case TipoCampo::Texto: {
        if (coluna_ < 0) return false;
        // Every row beginning with the longer text also begins with the shorter one,
        // so no row before the last one found can match.
        const bool estreita = ultimaLinha_ >= 0 && !ultimoTexto_.isEmpty() &&
                              texto.startsWith(ultimoTexto_, Qt::CaseInsensitive);
        if (dados_->saltaPorIndice(coluna_)) {
            linha = procuraPorIndice(texto, estreita ? ultimaLinha_ : 0, estreita);
            ultimoTexto_ = linha >= 0 ? texto : QString();
            ultimaLinha_ = linha;
            return linha >= 0;
        }
        linha = procura(
            [&](const QVariant& v) {
                if (v.typeId() == QMetaType::QString)
                    return static_cast<const QString*>(v.constData())->startsWith(texto, Qt::CaseInsensitive);
                return false;
            },
            estreita ? ultimaLinha_ : 0);
        ultimoTexto_ = linha >= 0 ? texto : QString();
        ultimaLinha_ = linha;
        break;
    }
    }
    if (linha < 0) return false;
    setLinhaAtual(linha);
    return true;
}

bool TFPesquisa::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grid_) {
        // Elsewhere Enter moves the focus; in the grid, where the user has already
        // moved to the row, it chooses it.
        if (evento->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                !(tecla->modifiers() & ~Qt::KeypadModifier) && linhaAtual() >= 0) {
                done(Ok);
                return true;
            }
        }
        return false;
    }
    if (objeto != edPesquisa_) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Up || tecla->key() == Qt::Key_Down) return true;
        // Only keys that add a character search; deleting never moves the grid.
        const QString t = tecla->text();
        if (tecla->key() != Qt::Key_Backspace && tecla->key() != Qt::Key_Delete && !t.isEmpty() &&
            t.at(0).isPrint())
            posiciona(edPesquisa_->text() + t);
        adiaLeitura();
        return false;
    }
    if (evento->type() == QEvent::KeyRelease) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Up) {
            anda(-1);
            return true;
        }
        if (tecla->key() == Qt::Key_Down) {
            anda(1);
            return true;
        }
    }
    return false;
}

} // namespace velmora
