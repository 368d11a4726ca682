#pragma once

#include "ui/ContextoPrincipal.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace velmora {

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
                sub->showNormal();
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

    // Opens a web address (a map, a home page) in the desktop browser; only http
    // and https addresses are opened. False when refused or not opened.
    bool FindAddress(const QString& endereco);

protected:
    void abreFilha(QWidget* tela);

private:
    QMdiArea* mdi_;
};

// The one main window of the running program.
extern PrincipalBase* FPrincipal;

} // namespace velmora
