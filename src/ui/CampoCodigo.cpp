/*
 * Turns a code, typed or picked in a search, into the name of its record. verifica() parses the
 * text, asks busca_ or the configured table for the name, and ends in a signal or a refusal box.
 * pesquisa() gets a code from procura_ or from a row of the dialog, writes it in the edit and
 * hands it to verifica(), so both ways end in the same look-up. They share ocupado_, which turns
 * away a call made while another is running. setTabela() or setBusca() has to come before the
 * first look-up of a number.
 */
#include "ui/CampoCodigo.h"

#include "ui/LarguraCampos.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/RowsModel.h"
#include "ui/ErrorHandler.h"
#include "ui/Messages.h"
#include "ui/TFPesquisa.h"
#include "ui/VigiaCampo.h"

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

// Clears the busy flag however the work ends.
class Ocupa {
public:
    explicit Ocupa(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false rather than the earlier value, so two of these must not be nested on one flag;
    // verifica() and pesquisa() test the flag before making one.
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
    LarguraCampo(edCodigo_, TipoLargura::Codigo);
    vigia_ = new VigiaCampo(
        edCodigo_, {[this] { verifica(); }, [this] { pesquisa(); }, [this] { return ocupado_; }}, this);
    vigia_->setSoDigitos(true);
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
                // setFocus() delivers the focus events before it returns; if the field being left
                // took the focus back, the search is not opened.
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

// The callbacks given to vigia_ use members of this class, which are already gone when the QWidget
// base deletes the child edit; hence the explicit delete here.
CampoCodigo::~CampoCodigo() {
    // The edit may still lose its focus while the widgets go.
    delete vigia_.data();
}

void CampoCodigo::setTabela(Transaction& tr, const QString& tabela, const QString& campoChave,
                            const QString& campoNome) {
    // The names are pasted into the SQL text, since a table or column cannot be a bound parameter,
    // so they are checked before anything is stored.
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

void CampoCodigo::setProcura(Procura procura) {
    procura_ = std::move(procura);
}

void CampoCodigo::setCaixaRecusa(MessageKind tipo) {
    caixaRecusa_ = tipo;
}

void CampoCodigo::setDialogoPesquisa(TFPesquisa* dialogo) {
    dialogo_ = dialogo;
}

bool CampoCodigo::soDigitos() const {
    return vigia_->soDigitos();
}

void CampoCodigo::setSoDigitos(bool so) {
    vigia_->setSoDigitos(so);
}

void CampoCodigo::setInvalidoSemPonto(bool sem) {
    semPonto_ = sem;
}

// Blanks around the number are ignored: " 12 " gives 12, while an empty edit, "12a" or 99999999999
// (too large for an int) gives nullopt.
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
    // Held until the return, so it also covers the refusal box and the slots run by limpo and
    // encontrado: a directly connected slot that calls verifica() or pesquisa() gets false.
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
    // Only nullopt means not found; a record whose name is empty still counts as found.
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
    if (procura_) {
        std::optional<int> escolhido;
        {
            // Must be released before verifica() below, which would otherwise return false at once
            // and leave the name of the earlier code.
            Ocupa ocupa(ocupado_);
            escolhido = procura_();
        }
        if (!escolhido) return false;
        setCodigo(*escolhido);
        edCodigo_->setFocus(Qt::OtherFocusReason);
        verifica();
        return true;
    }
    int linha = -1;
    Pesquisa p;
    {
        Ocupa ocupa(ocupado_);
        p = abrePesquisa_ ? abrePesquisa_() : abreTabela();
        if (!p.dados) return false;
        if (p.chave.isEmpty()) p.chave = campoChave_;
        // A QPointer: once the screen's dialog is destroyed it reads null, and the field falls
        // back to its own.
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

// With NOME, CLIENTES and ID configured this runs "SELECT NOME FROM CLIENTES WHERE ID = :CODIGO"
// and uses only the first row. Without a table it throws, whereas abreTabela() returns no rows and
// the search just ends.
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
    Messages::notice(caixaRecusa_, window(), texto);
    edCodigo_->setFocus(Qt::OtherFocusReason);
}

} // namespace velmora
