/*
 * Turns the overdue titles of each kind into an alert window of the main window. Both checks stop
 * for a null window or the field edition, query AlertasTitulos and hand the list to mostraAlerta.
 */
#include "shell/VerificaAlertas.h"

#include "shell/AlertasTitulos.h"
#include "shell/TFAlertaContasPag.h"
#include "shell/TFAlertaContasRec.h"
#include "ui/PrincipalBase.h"

#include <QLabel>

namespace velmora {

namespace {

template <class Janela> void mostraAlerta(PrincipalBase* w, const ListaAlerta& lista) {
    if (lista.vazia()) return;
    QPointer<Janela> tela;
    // OpcaoClick fills tela with the window, so it must run before the list and the total are set.
    w->OpcaoClick(tela);
    tela->mostraTitulos(lista);
    tela->LblTotAtrazado->setText(lista.total.toString());
}

} // namespace

void VerificaCRAtrasadas(PrincipalBase* w, QDate hoje) {
    if (!w || w->EdicaoCampo != 0) return;
    // The login may come after the connection dropped; its name is kept.
    if (!w->FbData.connected()) w->FbData = Database::attach(w->FbData.name());
    mostraAlerta<TFAlertaContasRec>(w,
                                    AlertasTitulos(w->FbTrans).contasReceber(hoje, w->QryConfig.QTDDIASREC));
}

void VerificaCPAtrasadas(PrincipalBase* w, QDate hoje) {
    if (!w || w->EdicaoCampo != 0) return;
    mostraAlerta<TFAlertaContasPag>(w, AlertasTitulos(w->FbTrans).contasPagar(hoje, w->QryConfig.QTDDIASPAG));
}

} // namespace velmora
