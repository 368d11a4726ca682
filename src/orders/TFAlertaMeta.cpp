/*
 * Builds the window of a seller's monthly goal and keeps its texts and its blinking label in step
 * with the figures. CalculaMeta works out whose goal is asked for and passes the figures to
 * Preenche, which writes the labels and starts or stops Timer1; the timer then toggles LblParabens
 * until a later filling stops it. The labels start with sample texts, so CalculaMeta or Preenche
 * has to run before mostraModal. The counter and timer of the alert belong to the main window and
 * are reset on closing.
 */
#include "orders/TFAlertaMeta.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace {

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const QColor& cor = QColor()) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setBold(true);
    f.setPointSize(14);
    l->setFont(f);
    // The default QColor is invalid, so a label without a colour keeps the palette it has.
    if (cor.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, cor);
        l->setPalette(p);
    }
    return l;
}

} // namespace

// principal is kept as a plain pointer and used without a check when the goal is worked out and
// when the window closes, so it must be valid and outlive the dialog.
TFAlertaMeta::TFAlertaMeta(PrincipalBase* principal, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      principal_(principal) {
    setObjectName("TFAlertaMeta");
    setWindowTitle(QStringLiteral("Alerta de meta a ser cumprida..."));
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, fundo.color(QPalette::Light));
    setPalette(fundo);

    LblNomeVend = rotulo(this, "LblNomeVend", QStringLiteral("NOME DO VENDEDOR"), Qt::blue);
    Label1 = rotulo(this, "Label1", QStringLiteral("LEMBRETE DE CUMPRIMENTO DE META(VENDAS)"));
    LblMesMeta = rotulo(this, "LblMesMeta", QStringLiteral("META DO MÊS DE NOVEMBRO:"));
    LblVlMeta = rotulo(this, "LblVlMeta", QStringLiteral("0,00"), Qt::darkGreen);
    Label4 = rotulo(this, "Label4", QStringLiteral("TOTAL ATUAL EXPEDIDO:"));
    LblTotFaturado = rotulo(this, "LblTotFaturado", QStringLiteral("0,00"), Qt::blue);
    Label6 = rotulo(this, "Label6", QStringLiteral("RESTANTE:"));
    LblRestante = rotulo(this, "LblRestante", QStringLiteral("0,00"), Qt::red);
    LblStatusMeta = rotulo(this, "LblStatusMeta", QStringLiteral("META CUMPRIDA!"), Qt::darkGreen);
    LblParabens = rotulo(this, "LblParabens", QStringLiteral("PARABÉNS!"), Qt::darkGreen);
    for (QLabel* valor : {LblVlMeta, LblTotFaturado, LblRestante})
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName("BtnSair");

    auto* grade = new QGridLayout;
    grade->addWidget(LblMesMeta, 0, 0);
    grade->addWidget(LblVlMeta, 0, 1);
    grade->addWidget(Label4, 1, 0);
    grade->addWidget(LblTotFaturado, 1, 1);
    grade->addWidget(Label6, 2, 0);
    grade->addWidget(LblRestante, 2, 1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(LblNomeVend, 0, Qt::AlignHCenter);
    coluna->addWidget(Label1, 0, Qt::AlignHCenter);
    coluna->addLayout(grade);
    coluna->addWidget(LblStatusMeta, 0, Qt::AlignHCenter);
    coluna->addWidget(LblParabens, 0, Qt::AlignHCenter);
    coluna->addWidget(BtnSair, 0, Qt::AlignRight);
    // The window follows the layout's size hint, so it refits itself to a longer name and cannot
    // be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TFAlertaMeta::Timer1Timer);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Esc, the close box and the button all end here.
    connect(this, &QDialog::finished, this, &TFAlertaMeta::aoFechar);
}

void TFAlertaMeta::Preenche(const pedidos::FigurasMeta& f) {
    LblNomeVend->setText(f.nomeVend);
    LblVlMeta->setText(f.meta.toString());
    LblMesMeta->setText(f.mesMeta);
    LblTotFaturado->setText(f.faturado.toString());
    LblRestante->setText(f.restante.toString());
    LblStatusMeta->setText(f.textoStatus());
    switch (f.status) {
    case pedidos::FigurasMeta::NaoEstabelecida:
        // A blink left running from an earlier filling would bring the
        // congratulation back over a goal that does not exist.
    case pedidos::FigurasMeta::NaoCumprida:
        Timer1->stop();
        LblParabens->setVisible(false);
        break;
    case pedidos::FigurasMeta::Cumprida:
        // The label is shown right away and first toggled 250 ms later; start on a running timer
        // begins that wait anew.
        Timer1->start();
        LblParabens->setVisible(true);
        break;
    }
}

void TFAlertaMeta::CalculaMeta() {
    // Any TipoMeta but 0 takes the chosen seller.
    const int codVend = principal_->TipoMeta == 0 ? principal_->CodVendUsuario : principal_->CodVendMeta;
    Preenche(
        pedidos::CalculaMeta(principal_->FbTrans, codVend, principal_->CodRepMeta, QDate::currentDate()));
}

void TFAlertaMeta::mostraModal() {
    // Keeps a timed alert from opening a second modal loop on a window already on screen.
    if (isVisible()) return;
    exec();
}

void TFAlertaMeta::Timer1Timer() {
    // On for 250 ms, off for 250 ms, two blinks a second.
    LblParabens->setVisible(!LblParabens->isVisible());
}

void TFAlertaMeta::aoFechar() {
    // The next timed alert comes a full period after this window closed, whoever
    // showed it.
    principal_->SegAlertaMeta = 0;
    principal_->TmpAletaMeta->start();
}

} // namespace velmora
