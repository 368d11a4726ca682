#pragma once

#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Messages.h"
#include "ui/ModoCadastro.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QMdiSubWindow;

namespace velmora {

class Transaction;

// Texts every registry screen shows alike.
namespace TextosCadastro {
extern const QString NaoHabilitado;     // an operation button the user may not press
extern const QString CodigoObrigatorio; // alter or delete with the code blank
extern const QString NaoCadastrado;     // a code with no record, or not the one loaded
extern const QString DescricaoObrigatoria;
} // namespace TextosCadastro

// What the tabbed registries (clients, sellers, manufacturers, products, users)
// share: the mode, the key of the record loaded on screen, the permission check of
// the operation buttons, the confirmation question and the confirmed write, and
// the keys and events of a child window of the main window (Esc, show,
// activation). A screen keeps its own layout, fields and checks.
class CadastroAbas : public QWidget {
    Q_OBJECT
public:
    // How a screen words its refusals and its questions.
    struct Estilo {
        Estilo() = default;
        explicit Estilo(QString raiz) : raizOpcao(std::move(raiz)) {}
        // Prefix of the option codes of the three buttons ("01.04.0"), the mode's
        // number completing it; empty when the screen gives opcao() itself.
        QString raizOpcao;
        // The box of a refused operation button.
        MessageKind caixaRecusa = MessageKind::Information;
        QString tituloRecusa;
        // The question of each mode and its caption.
        QString perguntaInclui = QStringLiteral("Confirma inclusão?");
        QString perguntaAltera = QStringLiteral("Confirma alteração?");
        QString perguntaExclui = QStringLiteral("Confirma exclusão?");
        QString tituloPergunta;
        // Shown maximized in the main window (else at its top-left corner).
        bool maximizada = false;

        // A screen shown maximized, with the standard texts.
        static Estilo Maximizada() {
            Estilo e;
            e.maximizada = true;
            return e;
        }

        // The screens that refuse in a warning box titled "Atenção.", ask each mode's
        // question under "Confirmação!" and show maximized.
        static Estilo Atencao(QString raiz, QString inclui, QString altera, QString exclui) {
            Estilo e(std::move(raiz));
            e.caixaRecusa = MessageKind::Warning;
            e.tituloRecusa = QStringLiteral("Atenção.");
            e.perguntaInclui = std::move(inclui);
            e.perguntaAltera = std::move(altera);
            e.perguntaExclui = std::move(exclui);
            e.tituloPergunta = QStringLiteral("Confirmação!");
            e.maximizada = true;
            return e;
        }
    };

    ModoCadastro modo() const { return modo_; }

    // The record the screen shows: alterations and deletions write this key only,
    // never whatever the code field holds by then. 0 while none is loaded (0 is
    // never a record's code).
    int chaveCarregada() const { return chaveCarregada_; }

protected:
    CadastroAbas(const QString& nome, const QString& titulo, Estilo estilo, QWidget* parent);

    // A press on the button runs the screen's handler under the program's error
    // handler (a failed write has shown its box and passes on to it).
    template <class Tela> void liga(QAbstractButton* botao, void (Tela::*acao)()) {
        connect(botao, &QAbstractButton::clicked, this,
                [this, acao] { ErrorHandler::run([&] { (static_cast<Tela*>(this)->*acao)(); }, this); });
    }

    void setModo(ModoCadastro modo) { modo_ = modo; }
    bool editando() const { return modo_ == ModoInclui || modo_ == ModoAltera; }
    bool alteraOuExclui() const { return modo_ == ModoAltera || modo_ == ModoExclui; }

    // The option code of a mode's button.
    virtual QString opcao(ModoCadastro modo) const;
    // Whether the user holds the mode's option; a refusal shows the screen's box
    // and changes nothing.
    bool permitido(ModoCadastro modo);

    void carregou(int chave) { chaveCarregada_ = chave; }
    void esqueceCarregada() { chaveCarregada_ = 0; }
    // Whether the code typed names the record loaded.
    bool ehCarregada(qint64 codigo) const { return chaveCarregada_ != 0 && codigo == chaveCarregada_; }

    // The question of the current mode; true on Yes.
    bool confirmaModo();

    // One confirmed operation on the main window's transaction: the write and then
    // the user-action log row of the mode (its text taken after the write, so a
    // new code can be in it) commit together, or are undone with the failure box.
    void grava(const std::function<void(Transaction&)>& escrita, const std::function<QString()>& textoLog,
               const FalhaGravacao& falha = {});
    Transaction& transacao() const;

    // Esc: a screen with panels closes an open one and returns true; otherwise the
    // screen closes.
    virtual bool fechaPainelAberto() { return false; }
    // Becoming the active window or the active child of the main window.
    virtual void aoAtivar() {}
    // After the standard show handling (maximize or move to the corner).
    virtual void aoMostrar() {}
    void fechaTela();

    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void aoTeclarEsc();
    void ativou();

    Estilo estilo_;
    ModoCadastro modo_ = ModoNavega;
    int chaveCarregada_ = 0;
    bool ligadoArea_ = false;
    bool maximizou_ = false;
};

} // namespace velmora
