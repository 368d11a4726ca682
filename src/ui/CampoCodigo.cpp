#include "ui/CampoCodigo.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/TFPesquisa.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QToolButton>
#include <stdexcept>

namespace velmora {

namespace {

// The screen a control belongs to: an MDI child counts as a window of its own, so
// that switching to another child is not leaving the field.
QWidget* janelaDe(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p)) return p;
    return nullptr;
}

bool teclaLivre(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool soAlgarismos(const QString& texto) {
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Clears the busy flag however the work ends.
class Ocupa {
public:
    explicit Ocupa(bool& flag) : flag_(flag) { flag_ = true; }
    ~Ocupa() { flag_ = false; }
    Ocupa(const Ocupa&) = delete;
    Ocupa& operator=(const Ocupa&) = delete;

private:
    bool& flag_;
};

} // namespace

CampoCodigo::CampoCodigo(const QString& nomeCodigo, const QString& nomeNome, const QString& nomeBotao,
                         QWidget* parent)
    : QWidget(parent), edCodigo_(new QLineEdit(this)), btPesq_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    edCodigo_->setObjectName(nomeCodigo);
    edCodigo_->installEventFilter(this);
    layout->addWidget(edCodigo_);

    btPesq_->setObjectName(nomeBotao.isEmpty() ? nomeCodigo + QStringLiteral("Pesq") : nomeBotao);
    btPesq_->setText(QStringLiteral("..."));
    // Pressing the button must not take the focus away from the code, or the
    // press itself would count as leaving the field.
    btPesq_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(btPesq_);
    connect(btPesq_, &QToolButton::clicked, this, [this] {
        ErrorHandler::run(
            [this] {
                // As if the code had been clicked first: another field being left
                // gets its look-up, and may keep the focus.
                edCodigo_->setFocus(Qt::MouseFocusReason);
                if (window()->focusWidget() == edCodigo_) pesquisa();
            },
            this);
    });

    if (!nomeNome.isEmpty()) {
        edNome_ = new QLineEdit(this);
        edNome_->setObjectName(nomeNome);
        edNome_->setReadOnly(true);
        edNome_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(edNome_, 1);
    }
    setFocusProxy(edCodigo_);
}

CampoCodigo::~CampoCodigo() = default;

void CampoCodigo::setTabela(Transaction& tr, const QString& tabela, const QString& campoChave,
                            const QString& campoNome) {
    if (!EhIdentificador(tabela) || !EhIdentificador(campoChave) || !EhIdentificador(campoNome))
        throw std::invalid_argument("CampoCodigo: table and column names must be plain identifiers");
    tr_ = &tr;
    tabela_ = tabela;
    campoChave_ = campoChave;
    campoNome_ = campoNome;
}

void CampoCodigo::setBusca(Busca busca) {
    busca_ = std::move(busca);
}

void CampoCodigo::setAbrePesquisa(AbrePesquisa abre) {
    abrePesquisa_ = std::move(abre);
}

void CampoCodigo::setDialogoPesquisa(TFPesquisa* dialogo) {
    dialogo_ = dialogo;
}

void CampoCodigo::setSoDigitos(bool so) {
    soDigitos_ = so;
}

void CampoCodigo::setInvalidoSemPonto(bool sem) {
    semPonto_ = sem;
}

std::optional<int> CampoCodigo::codigo() const {
    bool ok = false;
    const int n = edCodigo_->text().trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

void CampoCodigo::setCodigo(int codigo) {
    edCodigo_->setText(QString::number(codigo));
}

QString CampoCodigo::texto() const {
    return edCodigo_->text();
}

QString CampoCodigo::nome() const {
    return edNome_ ? edNome_->text() : nome_;
}

void CampoCodigo::setNome(const QString& nome) {
    nome_ = nome;
    if (edNome_) edNome_->setText(nome);
}

void CampoCodigo::limpa() {
    edCodigo_->clear();
    setNome({});
}

bool CampoCodigo::verifica() {
    if (ocupado_) return false;
    Ocupa ocupa(ocupado_);
    const QString t = edCodigo_->text().trimmed();
    if (t.isEmpty()) {
        setNome({});
        emit limpo();
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) {
        setNome({});
        recusa(semPonto_ ? QStringLiteral("Código inválido") : QStringLiteral("Código inválido."));
        return false;
    }
    const std::optional<QString> achado = busca_ ? busca_(n) : buscaNaTabela(n);
    if (!achado) {
        setNome({});
        recusa(QStringLiteral("Código não cadastrado no sistema."));
        return false;
    }
    setNome(*achado);
    emit encontrado(n);
    return true;
}

bool CampoCodigo::pesquisa() {
    if (ocupado_) return false;
    int linha = -1;
    Pesquisa p;
    {
        Ocupa ocupa(ocupado_);
        p = abrePesquisa_ ? abrePesquisa_() : abreTabela();
        if (!p.dados) return false;
        if (p.chave.isEmpty()) p.chave = campoChave_;
        TFPesquisa* dlg = dialogo_;
        if (!dlg) {
            if (!proprio_) proprio_ = new TFPesquisa(this);
            dlg = proprio_;
        }
        if (dlg->Entra(p.dados, p.campo) != TFPesquisa::Ok) return false;
        linha = dlg->linhaAtual();
    }
    if (linha < 0) return false;
    edCodigo_->setText(Field(p.dados->value(linha, p.chave)).asText().trimmed());
    edCodigo_->setFocus(Qt::OtherFocusReason);
    verifica();
    return true;
}

bool CampoCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != edCodigo_) return QWidget::eventFilter(objeto, evento);
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F11 && !(tecla->modifiers() & ~Qt::KeypadModifier)) {
            ErrorHandler::run([this] { pesquisa(); }, this);
            return true;
        }
        if (soDigitos_ && !teclaLivre(tecla->key()) && !tecla->text().isEmpty() &&
            !soAlgarismos(tecla->text()))
            return true;
    } else if (evento->type() == QEvent::FocusOut) {
        // A box or dialog coming up (window activation) or a popup is not leaving the
        // field; neither is anything while this field's own look-up or search runs.
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (!ocupado_ && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            saiuParaOutroControle())
            ErrorHandler::run([this] { verifica(); }, this);
    }
    return QWidget::eventFilter(objeto, evento);
}

bool CampoCodigo::saiuParaOutroControle() const {
    // The new focus is already set when the old control hears of it.
    QWidget* novo = QApplication::focusWidget();
    return novo && novo != edCodigo_ && janelaDe(novo) == janelaDe(edCodigo_);
}

std::optional<QString> CampoCodigo::buscaNaTabela(int codigo) const {
    if (!tr_) throw std::logic_error("CampoCodigo: no look-up configured");
    Query q(*tr_,
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :CODIGO").arg(campoNome_, tabela_, campoChave_));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    if (q.eof()) return std::nullopt;
    return q.field(0).asText();
}

CampoCodigo::Pesquisa CampoCodigo::abreTabela() {
    if (!tr_) return {};
    if (!dadosPesq_) dadosPesq_ = std::make_unique<RowsModel>();
    dadosPesq_->clear(); // before the query it reads from goes
    qryPesq_ = std::make_unique<Query>(
        *tr_, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tabela_, campoNome_));
    qryPesq_->open();
    dadosPesq_->setQuery(qryPesq_.get());
    return {dadosPesq_.get(), campoNome_, campoChave_};
}

void CampoCodigo::recusa(const QString& texto) {
    Messages::information(window(), texto);
    edCodigo_->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora
