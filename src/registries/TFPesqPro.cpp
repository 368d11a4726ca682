/*
 * Searches products by the beginning of a description, reference or code and shows the matches in
 * three grids run by ListaProdutos. Leaving the "Pesquisar por:" box starts Pesquisa, which builds
 * the condition, opens the list in the main window's transaction and moves the focus to the
 * products. Typing in the content closes the list, so the rows shown belong to the text that was
 * searched. The caller sets CodRepPesqPro beforehand and reads the product under the cursor after
 * OK.
 */
#include "registries/TFPesqPro.h"

#include "db/Query.h"
#include "db/RowsModel.h"
#include "registries/ListaProdutos.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/Grades.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// Read at each Pesquisa and not reset here, so a restriction stays in force for later searches
// until a caller changes it.
int CodRepPesqPro = 0;

TFPesqPro::TFPesqPro(QWidget* parent) : QDialog(parent) {
    setObjectName("TFPesqPro");
    setWindowTitle("Pesquisa de produtos...");
    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    EdConteudo = new QLineEdit(this);
    EdConteudo->setObjectName("EdConteudo");
    CbPesquisarPor = new QComboBox(this);
    CbPesquisarPor->setObjectName("CbPesquisarPor");
    // The order must match the array colunas in Pesquisa, which is indexed by the position chosen
    // here.
    CbPesquisarPor->addItems({"Descrição", "Referência", "Código"});
    CbPesquisarPor->setCurrentIndex(0);
    auto* rotulo = new QLabel("Conteúdo:", this);
    rotulo->setBuddy(EdConteudo);
    filtro->addWidget(rotulo);
    filtro->addWidget(EdConteudo, 1);
    auto* rotuloPor = new QLabel("Pesquisar por:", this);
    rotuloPor->setBuddy(CbPesquisarPor);
    filtro->addWidget(rotuloPor);
    filtro->addWidget(CbPesquisarPor);
    raiz->addLayout(filtro);

    GridPro = new QTableView(this);
    GridPro->setObjectName("GridPro");
    raiz->addWidget(GridPro, 1);
    auto* lados = new QHBoxLayout;
    GridCores = new QTableView(this);
    GridCores->setObjectName("GridCores");
    GridTam = new QTableView(this);
    GridTam->setObjectName("GridTam");
    for (QTableView* g : {GridPro, GridCores, GridTam})
        AjustaGrade(g);
    lados->addWidget(GridCores);
    lados->addWidget(GridTam);
    raiz->addLayout(lados);
    auto* botoes = new QHBoxLayout;
    BtOk = new QPushButton("&OK", this);
    BtOk->setObjectName("BtOk");
    BtCancelar = new QPushButton("&Cancelar", this);
    BtCancelar->setObjectName("BtCancelar");
    for (QPushButton* b : {BtOk, BtCancelar}) {
        // Keeps Enter in the content field from clicking a button, which QDialog does with
        // auto-default ones.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);

    lista_ = new ListaProdutos(GridPro, GridCores, GridTam, this);
    lista_->setColunas({{"CODPRO", "Código:"},
                        {"DESCPRO", "Descrição do produto:"},
                        {"UNPRO", "Und.:"},
                        {"PRVENDA", "Vl. Unitário:"},
                        {"QTDEMB", "Emb.:"},
                        {"DESCMARCA", "Marca:"},
                        {"DESCGRUPO", "Grupo:"},
                        {"REFPRO", "Ref.:"}});

    connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(GridPro, &QTableView::doubleClicked, this, &QDialog::accept);
    // Any change of the content closes the result.
    connect(EdConteudo, &QLineEdit::textChanged, this, [this] { lista_->fecha(); });
    // Only this box is watched: the search starts when the focus leaves it, not when it leaves the
    // content.
    CbPesquisarPor->installEventFilter(this);
    ComportamentoForm::instala(this);
    resize(760, 480);
}

void TFPesqPro::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Closed explicitly because clear() emits textChanged only when there was text; a dialog
    // reopened with an empty content would otherwise still show its old rows. The "Pesquisar por:"
    // choice is kept between showings.
    lista_->fecha();
    EdConteudo->clear();
    EdConteudo->setFocus();
}

bool TFPesqPro::eventFilter(QObject* objeto, QEvent* evento) {
    // pesquisando_ stops the focus changes Pesquisa itself causes, through setFocus or its
    // message, from starting a second search inside the first.
    if (objeto == CbPesquisarPor && evento->type() == QEvent::FocusOut && !pesquisando_) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        QWidget* novo = QApplication::focusWidget();
        // Opening the box's own popup or switching to another window is not leaving the field. By
        // the time FocusOut arrives focusWidget() is already the new widget; it must lie in this
        // dialog, and going to BtCancelar starts no search, so the user can give up without
        // waiting for one.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && novo &&
            novo->window() == this && novo != BtCancelar)
            ErrorHandler::run([this] { Pesquisa(); }, this);
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TFPesqPro::Pesquisa() {
    pesquisando_ = true;
    // Lowers the flag on every way out, also when the query throws; left raised, it would stop
    // eventFilter from ever searching again.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{pesquisando_};
    static const char* const colunas[] = {"DESCPRO", "REFPRO", "CODPRO"};
    // qBound turns the -1 of a box with no choice into 0, the description. The name goes into the
    // SQL text, so it comes only from this fixed list.
    const QString coluna = colunas[qBound(0, CbPesquisarPor->currentIndex(), 2)];
    QString condicao = "P.CODPRO<>''";
    QVariantMap params;
    // A prefix match ignoring case. STARTING WITH lets an index on the upper-case
    // column serve it (a LIKE with a parameter reads every row of the manufacturer)
    // and takes a typed "%" or "_" as the character itself. Within one manufacturer
    // the index of its code, "|" and the column keeps the read to its own rows.
    if (CodRepPesqPro > 0) {
        // With manufacturer 12 and "caf" typed for the description, the prefix is "12|CAF", which
        // "12|CAFETEIRA" begins with. The "|" also ends the code, so manufacturer 1 ("1|") does
        // not match the rows of 12.
        condicao +=
            QStringLiteral(" AND (P.REPPRO || '|' || UPPER(P.%1)) STARTING WITH (:REPPRO || UPPER(:%1))")
                .arg(coluna);
        params["REPPRO"] = QString::number(CodRepPesqPro) + "|";
    } else {
        condicao += QStringLiteral(" AND UPPER(P.%1) STARTING WITH UPPER(:%1)").arg(coluna);
    }
    // The parameter bears the column's name, as in the condition. An empty content is a prefix of
    // any text, so it lists every product in scope whose column is not null.
    params[coluna] = EdConteudo->text();
    if (lista_->abre(FPrincipal->FbTrans, condicao, params)) {
        GridPro->setFocus();
        return true;
    }
    lista_->fecha();
    Messages::information(this, "Não existem produtos com o conteúdo descrito.");
    // Set after the message is dismissed, so the user can correct the content at once.
    EdConteudo->setFocus();
    return false;
}

QString TFPesqPro::QryProCODPRO() const {
    return lista_->valor("CODPRO").toString();
}

// With no product under the cursor the null value converts to 0.
int TFPesqPro::QryProREPPRO() const {
    return lista_->valor("REPPRO").toInt();
}

} // namespace velmora
