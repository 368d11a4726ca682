#pragma once

#include "ui/ContextoPrincipal.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace velmora {

// The goal window of the sales goal alert. The orders subsystem makes it and hands it
// to the main window through its registration, so the main window needs to know no
// more than this.
class JanelaMeta {
public:
    virtual ~JanelaMeta() = default;
    // Works out the goal figures into the window, without showing it.
    virtual void CalculaMeta() = 0;
    virtual bool visivel() const = 0;
    // Shows the window modally; closing it switches the goal timer on again.
    virtual void mostraModal() = 0;
};

// A message another screen prepares for the compose dialog: the recipients, the
// subject, the body and the files to attach (full paths, in order).
struct MensagemPreparada {
    QString para;
    QString assunto;
    QString corpo;
    QStringList anexos;
};

// The main window both editions build on: an MDI frame that carries the context
// (connections, fields, services). Shared screens reach it through FPrincipal and
// decide by EdicaoCampo, never by the program they are linked into.
class PrincipalBase : public QMainWindow, public ContextoPrincipal {
    Q_OBJECT
public:
    explicit PrincipalBase(int edicaoCampo, QWidget* parent = nullptr);
    ~PrincipalBase() override;

    QMdiArea* areaFilhas() const { return mdi_; }

    // Brings forward the open child screen of this class, or creates one as a
    // child window that frees itself when closed, keeps it in var and focuses it.
    template <class T> T* OpcaoClick(QPointer<T>& var) {
        for (QMdiSubWindow* sub : mdi_->subWindowList()) {
            if (auto* aberta = dynamic_cast<T*>(sub->widget())) {
                // Brought back from minimized, kept maximized when it was.
                if (sub->isMinimized()) sub->setWindowState(sub->windowState() & ~Qt::WindowMinimized);
                sub->show();
                mdi_->setActiveSubWindow(sub);
                var = aberta;
                return aberta;
            }
        }
        auto* tela = new T();
        abreFilha(tela);
        var = tela;
        return tela;
    }

    // Screens are made by name: each subsystem registers the factories of its screens
    // through its own registration function, which the program calls at start, so
    // the main window needs to know none of them.
    using Fabrica = std::function<QWidget*()>;
    void registraTela(const QString& classe, Fabrica fabrica);
    // The factory registered under that name, or an empty one.
    Fabrica fabricaDaTela(const QString& classe) const;

    // Opens a web address (a map, a home page) in the desktop browser; only http
    // and https addresses are opened. False when refused or not opened.
    bool FindAddress(const QString& endereco);

    // The status bar's five panels: 0 terminal, 1 connection, 2 user, 3 clock,
    // 4 a fixed text. Each is a QLabel named "Painel0" to "Painel4".
    void setPainel(int indice, const QString& texto);
    QString painel(int indice) const;

    // Ends the program (the login closed without a user, a refused start).
    virtual void EncerraPrograma();

    // Frees the child screens and the dialogs of the window (the client search kept
    // for the program's life among them). Runs when the window goes, before its
    // connections; a derived window calls it first in its own destructor, so that
    // the screens end while the whole window is still there.
    void EncerraTelas();

    // The alerts after a login; the field edition has none.
    virtual void VerificaCRAtrasadas() {}
    virtual void VerificaCPAtrasadas() {}

    // The goal alert: a one-second timer, off until a login switches it on. Each
    // tick runs AlertaMetaTick().
    QTimer* TmpAletaMeta;
    // Counts the seconds while the goal alert applies (TipoMeta 0, AlertaMeta 1);
    // at TempoAlertaSeg it starts again from 0 and, unless the goal window is
    // already up, switches the timer off, works out the figures and shows the window.
    void AlertaMetaTick();
    // Works out the goal figures into the goal window, without showing it.
    virtual void CalculaMeta();
    // Whether the goal window is up, and showing it (modal; closing it switches the
    // timer on again and counts from 0). Without a goal window the count just starts
    // over.
    virtual bool JanelaMetaVisivel() const;
    virtual void MostraJanelaMeta();
    // The goal window, made once at start by the orders' registration; it lives as
    // long as the main window (a child of it) or until it is deleted.
    void registraJanelaMeta(JanelaMeta* janela, QObject* objeto);
    JanelaMeta* janelaMeta() const { return janelaMetaObjeto_ ? janelaMeta_ : nullptr; }

    // The compose dialog as other screens use it (a client's sheet, a copy of an
    // order): opens the e-mail manager and shows the dialog modally with the
    // message. The e-mail subsystem registers it at start.
    using CompositorEmail = std::function<void(QWidget* tela, const MensagemPreparada& mensagem)>;
    void registraCompositorEmail(CompositorEmail compositor);
    // Whether the user holds the e-mail manager's option of this edition ("06.01.02"
    // in the office, "05.01" in the field edition); says so in a box when not.
    bool PodePrepararEmail(QWidget* tela);
    // Hands the message to the compose dialog. False (after a box that says so)
    // when the program has no e-mail manager.
    bool CompoeEmail(QWidget* tela, const MensagemPreparada& mensagem);

    // The receivable settlement of one client, as the overdue alert opens it: the
    // settlement screen opened or brought forward with the client's titles listed.
    // The finance subsystem registers it at start.
    using BaixaCliente = std::function<void(int codCli)>;
    void registraBaixaReceber(BaixaCliente abre);
    // False when the program has no settlement screen.
    bool BaixaReceber(int codCli);

protected:
    void abreFilha(QWidget* tela);

private:
    JanelaMeta* janelaMeta_ = nullptr;
    QPointer<QObject> janelaMetaObjeto_;
    QHash<QString, Fabrica> fabricas_;
    CompositorEmail compositorEmail_;
    BaixaCliente baixaReceber_;
    QMdiArea* mdi_;
    QLabel* paineis_[5];
};

// The one main window of the running program.
extern PrincipalBase* FPrincipal;

} // namespace velmora
