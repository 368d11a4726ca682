/*
 * Fills three address combo boxes from the main window's transaction, storing each row's code as
 * item data so that a pick survives reloading. The screen's first show, caught by an event filter,
 * places its window, connects to the activation signal and loads the lists; later activations of
 * that window load them again.
 */
#include "registries/ListasEndereco.h"

#include "db/AuxiliarDb.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/ErrorHandler.h"
#include "ui/LarguraCampos.h"
#include "ui/PrincipalBase.h"

#include <QComboBox>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <stdexcept>

namespace velmora {

namespace {

void leLista(Transaction& tr, QComboBox* lista, const QString& sql, const char* codigo, const char* texto) {
    const QVariant antes = ListasEndereco::codigo(lista);
    // Clearing and picking again would look like user changes to whoever listens to the combo, so
    // its signals are held back. If the former code is gone from the table, nothing stays picked.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    Query q(tr, sql);
    q.open();
    for (; !q.eof(); q.next())
        lista->addItem(q.field(texto).asText(), q.field(codigo).value());
    ListasEndereco::seleciona(lista, antes);
}

} // namespace

ListasEndereco::ListasEndereco(QWidget* tela, QComboBox* bairro, QComboBox* cidade, QComboBox* uf)
    : QObject(tela), tela_(tela), bairro_(bairro), cidade_(cidade), uf_(uf) {
    tela->installEventFilter(this);
    LarguraCampo(bairro, TipoLargura::Lista);
    LarguraCampo(cidade, TipoLargura::Lista);
    LarguraCampo(uf, TipoLargura::Uf);
}

void ListasEndereco::recarrega() {
    if (!FPrincipal) throw std::logic_error("ListasEndereco: no main window");
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    leLista(tr, bairro_, SqlLista("TBBAIRRO", "CODBAI", "DESCBAI", "DESCBAI"), "CODBAI", "DESCBAI");
    leLista(tr, cidade_, SqlLista("TBMUNICIPIO", "CODMUN", "DESCMUN", "DESCMUN"), "CODMUN", "DESCMUN");
    // The state's code serves as both text and data; its name only sets the order.
    leLista(tr, uf_, SqlLista("TBUF", "CODUF", "CODUF", "DESCUF"), "CODUF", "CODUF");
}

QVariant ListasEndereco::codigo(const QComboBox* lista) {
    return lista->currentIndex() < 0 ? QVariant() : lista->currentData();
}

void ListasEndereco::seleciona(QComboBox* lista, const QVariant& codigo) {
    if (codigo.isNull() || !codigo.isValid()) {
        lista->setCurrentIndex(-1);
        return;
    }
    // Codes are compared as trimmed text, so a number 5 matches a padded "5 ". The first match
    // wins, and -1 leaves nothing picked.
    int achada = -1;
    for (int i = 0; i < lista->count() && achada < 0; ++i)
        if (lista->itemData(i).toString().trimmed() == codigo.toString().trimmed()) achada = i;
    lista->setCurrentIndex(achada);
}

bool ListasEndereco::eventFilter(QObject* objeto, QEvent* evento) {
    // Acts on the first show only; repeating it would connect the activation signal again. The
    // event still goes on to the screen.
    if (objeto == tela_ && evento->type() == QEvent::Show && !mostrada_) {
        mostrada_ = true;
        aoMostrar();
    }
    return QObject::eventFilter(objeto, evento);
}

void ListasEndereco::aoMostrar() {
    auto* moldura = qobject_cast<QMdiSubWindow*>(tela_->parentWidget());
    if (moldura) {
        moldura->move(0, 0);
        if (QMdiArea* area = moldura->mdiArea()) {
            connect(area, &QMdiArea::subWindowActivated, this, [this, moldura](QMdiSubWindow* ativa) {
                // The area reports activation of any of its windows, so the others are ignored.
                if (ativa == moldura) ErrorHandler::run([this] { recarrega(); }, tela_);
            });
        }
    }
    // The lists are needed before the first activation reaches the screen.
    ErrorHandler::run([this] { recarrega(); }, tela_);
}

} // namespace velmora
