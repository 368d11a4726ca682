/*
 * Settles a client's open titles: lists them with interest and fine at a payment date, lets the
 * user mark them and grant discounts, collects the forms of payment and confirms. trabalho_ holds
 * the list, the marks and the forms; linhas_ and totais_ are the screen's copies, renewed by
 * recarrega and mostraTotais after a change. The usual path is Listar, Seleciona, AbreBaixa, the
 * panel's fields, IncluiForma, ConfirmaBaixa and repassa. Grid row i must show linhas_[i], since
 * the current title is found by that index. ocupado_ holds the field watchers back during messages
 * and the settlement itself.
 */
#include "finance/TFBaixaTitRec.h"

#include "core/Auxiliar.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "finance/BaixaTitulos.h"
#include "finance/CamposFinanceiro.h"
#include "finance/TFConsultaTitPorNrCheque.h"
#include "finance/TFGeraTitChRec.h"
#include "finance/TFMovCaixa.h"
#include "registries/CamposCadastro.h"
#include "ui/AuxiliarUi.h"
#include "ui/CampoCodigo.h"
#include "ui/ComportamentoForm.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Same order as the enum below and as the list of texts in recarrega; a column moved in one must
// be moved in all three.
const QStringList kColunas{
    "Sel.:",      "Nr. Título:", "Emissão:",       "Vencimento:",   "Valor do título:", "Atrazo:",
    "Vl. Juros:", "Vl. Multa:",  "Valor à pagar:", "Tp. Cobrança:", "Observação:",      "Nr. pedido:"};
// The values are the column indexes of the grid. The last two columns, observation and order
// number, have no name here because no code addresses them.
enum Coluna {
    ColSel,
    ColTit,
    ColEmissao,
    ColVenc,
    ColValor,
    ColAtraso,
    ColJuros,
    ColMulta,
    ColAPagar,
    ColTpCob
};

// An invalid date leaves the cell blank.
QString textoData(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// An amount field the screen fills and the user only reads.
QDoubleSpinBox* ValorLeitura(QWidget* pai, const QString& nome) {
    QDoubleSpinBox* c = CampoValor(nome, 2, pai);
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

// Starts at zero so that the label reads as an amount before the first calculation. ConfirmaBaixa
// parses the text of one of these labels back, so they must hold nothing but the amount.
QLabel* Total(QWidget* pai, const QString& nome) {
    auto* l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

// A total carried into a field goes through its two-decimal text.
double valorMostrado(Money m) {
    // Read without a test because the text was written by Money itself just before. The field then
    // holds just what the label shows, which saiValor relies on when it compares the two.
    return Money::parse(m.toString())->toDouble();
}

// Hidden and put in no layout, so it floats over the screen where mostraPainel places it. The
// filled background keeps the grid below from showing through.
QFrame* Painel(QWidget* pai, const QString& nome) {
    auto* p = new QFrame(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    p->setAutoFillBackground(true);
    p->hide();
    return p;
}

} // namespace

// The widgets come first, then the layouts, the field watchers and the signals. The data is loaded
// last, because recarrega and mostraFormas already write to the grids, labels and fields.
TFBaixaTitRec::TFBaixaTitRec(QWidget* parent)
    : CadastroAbas(QStringLiteral("TFBaixaTitRec"), QStringLiteral("Baixa de títulos a receber..."),
                   Estilo::Maximizada(), parent),
      trabalho_(FPrincipal->FbTrans, FPrincipal->FbTransLoc), modelo_(new QStandardItemModel(this)),
      modeloFormas_(new QStandardItemModel(this)) {
    // Closing destroys the screen, so whoever keeps a pointer to it needs a QPointer, as
    // FBaixaTitRec is.
    setAttribute(Qt::WA_DeleteOnClose);
    auto rot = [](QWidget* pai, const QString& t) { return new QLabel(t, pai); };

    // Client and filters.
    EdCliente = CampoCliente(this);
    EdCheque = EditCadastro(this, "EdCheque", 20);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("[F5] - Pesquisa por número de cheque."));
    // Clicking the button leaves the focus in the field, and the Tab key passes over it.
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    CbListaCheque = new QCheckBox(QStringLiteral("Listar c&heques do clientes"), this);
    CbListaCheque->setObjectName("CbListaCheque");
    CbFiltroPeriodo = new QComboBox(this);
    CbFiltroPeriodo->setObjectName("CbFiltroPeriodo");
    CbFiltroPeriodo->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    EdDtIni = CampoData(this, "EdDtIni");
    EdDtFim = CampoData(this, "EdDtFim");
    BitBtn1 = BotaoTela(this, "BitBtn1", QStringLiteral("&Listar"));

    modelo_->setHorizontalHeaderLabels(kColunas);
    DBGrid1 = GradeTrabalho("DBGrid1", modelo_, this);
    // The filter sees the keys before the grid does; otherwise the grid's own keyboard search
    // would take the digits and the asterisk.
    DBGrid1->installEventFilter(this);

    LblVencidos = Total(this, "LblVencidos");
    LblAvencer = Total(this, "LblAvencer");
    LblJuros = Total(this, "LblJuros");
    LblMulta = Total(this, "LblMulta");
    LblTotalGeral = Total(this, "LblTotalGeral");
    LblApagarSel = Total(this, "LblApagarSel");
    LblJurosSel = Total(this, "LblJurosSel");
    LblMultaSel = Total(this, "LblMultaSel");
    LblTotalSel = Total(this, "LblTotalSel");
    BitBtn2 = BotaoTela(this, "BitBtn2", QStringLiteral("&Baixar título(s)"));

    // The find panel.
    PlLoc = Painel(this, "PlLoc");
    EdLocTit = EditCadastro(PlLoc, "EdLocTit", 20);
    BtLocalizar = BotaoTela(PlLoc, "BtLocalizar", QStringLiteral("&Localizar"));
    auto* pl = new QHBoxLayout(PlLoc);
    pl->addWidget(rot(PlLoc, QStringLiteral("Nº. Título:")));
    pl->addWidget(EdLocTit);
    pl->addWidget(BtLocalizar);

    // The settlement panel.
    PlBaixa = Painel(this, "PlBaixa");
    LblNomeCliente = new QLabel(PlBaixa);
    LblNomeCliente->setObjectName("LblNomeCliente");
    QFont negrito = LblNomeCliente->font();
    negrito.setBold(true);
    LblNomeCliente->setFont(negrito);
    EdDtPagamento = CampoData(PlBaixa, "EdDtPagamento");
    EdVlTit = ValorLeitura(PlBaixa, "EdVlTit");
    EdTotalJurosBaixa = ValorLeitura(PlBaixa, "EdTotalJurosBaixa");
    EdTotalMultaBaixa = ValorLeitura(PlBaixa, "EdTotalMultaBaixa");
    EdTotalPagarBaixa = ValorLeitura(PlBaixa, "EdTotalPagarBaixa");
    EdPercDescJuros = CampoValor("EdPercDescJuros", 2, PlBaixa);
    EdVlDescJuros = CampoValor("EdVlDescJuros", 2, PlBaixa);
    EdPercDescMulta = CampoValor("EdPercDescMulta", 2, PlBaixa);
    EdVlDescMulta = CampoValor("EdVlDescMulta", 2, PlBaixa);
    EdVlApagar = ValorLeitura(PlBaixa, "EdVlApagar");
    CbFormaPgto = new QComboBox(PlBaixa);
    CbFormaPgto->setObjectName("CbFormaPgto");
    CbFormaPgto->setMinimumWidth(200);
    EdVlForma = CampoValor("EdVlForma", 2, PlBaixa);
    BitBtn6 = BotaoTela(PlBaixa, "BitBtn6", QStringLiteral("&Adicionar"));
    BitBtn9 = BotaoTela(PlBaixa, "BitBtn9", QStringLiteral("&Remover"));
    modeloFormas_->setHorizontalHeaderLabels({"Cód.:", "Descrição:", "Valor:"});
    DBGrid2 = GradeTrabalho("DBGrid2", modeloFormas_, PlBaixa);
    // Lets the Delete key on this grid remove the form of payment under the cursor.
    DBGrid2->installEventFilter(this);
    DBGrid2->setMinimumHeight(90);
    LblVlRecebimento = Total(PlBaixa, "LblVlRecebimento");
    LblVlRecebimento->setFont(negrito);
    BitBtn4 = BotaoTela(PlBaixa, "BitBtn4", QStringLiteral("Con&firmar baixa"));
    LblProgresso = rot(PlBaixa, QStringLiteral("Progresso da baixa do(s) título(s)..."));
    LblProgresso->setObjectName("LblProgresso");
    PbBaixa = new QProgressBar(PlBaixa);
    PbBaixa->setObjectName("PbBaixa");
    LblProgresso->hide();
    PbBaixa->hide();

    // Three pairs of label and field to a row: the full totals on the left, the discount
    // percentages in the middle, and what is left after the discount on the right.
    auto* pb = new QGridLayout(PlBaixa);
    pb->addWidget(LblNomeCliente, 0, 0, 1, 6);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Dt. pagamento:")), 1, 0);
    pb->addWidget(EdDtPagamento, 1, 1);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Tot. dos títulos:")), 2, 0);
    pb->addWidget(EdVlTit, 2, 1);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Desc. Juros(%):")), 2, 2);
    pb->addWidget(EdPercDescJuros, 2, 3);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Valor Juros:")), 2, 4);
    pb->addWidget(EdVlDescJuros, 2, 5);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Total Juros:")), 3, 0);
    pb->addWidget(EdTotalJurosBaixa, 3, 1);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Desc. Multa(%):")), 3, 2);
    pb->addWidget(EdPercDescMulta, 3, 3);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Valor  Multa:")), 3, 4);
    pb->addWidget(EdVlDescMulta, 3, 5);
    pb->addWidget(rot(PlBaixa, QStringLiteral("+ Total Multa:")), 4, 0);
    pb->addWidget(EdTotalMultaBaixa, 4, 1);
    pb->addWidget(rot(PlBaixa, QStringLiteral("Valor à pagar:")), 4, 4);
    pb->addWidget(EdVlApagar, 4, 5);
    pb->addWidget(rot(PlBaixa, QStringLiteral("= Total à pagar:")), 5, 0);
    pb->addWidget(EdTotalPagarBaixa, 5, 1);
    auto* formas = new QHBoxLayout;
    formas->addWidget(rot(PlBaixa, QStringLiteral("Forma de recebto.:")));
    formas->addWidget(CbFormaPgto, 1);
    formas->addWidget(rot(PlBaixa, QStringLiteral("Valor do recebto.:")));
    formas->addWidget(EdVlForma);
    formas->addWidget(BitBtn6);
    formas->addWidget(BitBtn9);
    pb->addLayout(formas, 6, 0, 1, 6);
    pb->addWidget(DBGrid2, 7, 0, 1, 6);
    auto* recebido = new QHBoxLayout;
    recebido->addWidget(rot(PlBaixa, QStringLiteral("Total do recebimento:")));
    recebido->addWidget(LblVlRecebimento);
    recebido->addStretch(1);
    recebido->addWidget(BitBtn4);
    pb->addLayout(recebido, 8, 0, 1, 6);
    pb->addWidget(LblProgresso, 9, 0, 1, 2);
    pb->addWidget(PbBaixa, 9, 2, 1, 4);

    // The title discount panel.
    PlDescTit = Painel(this, "PlDescTit");
    LblVlTitSemDesc = Total(PlDescTit, "LblVlTitSemDesc");
    EdPercDescTit = CampoValor("EdPercDescTit", 2, PlDescTit);
    EdVlDescTit = CampoValor("EdVlDescTit", 2, PlDescTit);
    LblVlTitComDesc = Total(PlDescTit, "LblVlTitComDesc");
    BtConfirmaDesc = BotaoTela(PlDescTit, "BtConfirmaDesc", QStringLiteral("Confirmar"));
    BtCancelaDesc = BotaoTela(PlDescTit, "BtCancelaDesc", QStringLiteral("Cancelar"));
    VigiaCampo::marcaSaidaDaTela(BtCancelaDesc);
    auto* pd = new QGridLayout(PlDescTit);
    pd->addWidget(rot(PlDescTit, QStringLiteral("Valor do tít. SEM desconto:")), 0, 0);
    pd->addWidget(LblVlTitSemDesc, 0, 1);
    pd->addWidget(rot(PlDescTit, QStringLiteral("PERCENTUAL do desc.(%):")), 1, 0);
    pd->addWidget(EdPercDescTit, 1, 1);
    pd->addWidget(rot(PlDescTit, QStringLiteral("VALOR do desconto($):")), 2, 0);
    pd->addWidget(EdVlDescTit, 2, 1);
    pd->addWidget(rot(PlDescTit, QStringLiteral("Valor do tít. COM desconto:")), 3, 0);
    pd->addWidget(LblVlTitComDesc, 3, 1);
    auto* bd = new QHBoxLayout;
    bd->addStretch(1);
    bd->addWidget(BtConfirmaDesc);
    bd->addWidget(BtCancelaDesc);
    pd->addLayout(bd, 4, 0, 1, 2);

    // The screen.
    auto* filtros = new QGridLayout;
    filtros->addWidget(rot(this, QStringLiteral("Cliente:")), 0, 0);
    filtros->addWidget(EdCliente, 0, 1, 1, 5);
    filtros->addWidget(rot(this, QStringLiteral("Nr. Cheque:")), 1, 0);
    auto* cheque = new QHBoxLayout;
    cheque->addWidget(EdCheque);
    cheque->addWidget(SpeedButton2);
    filtros->addLayout(cheque, 1, 1);
    filtros->addWidget(CbListaCheque, 1, 2);
    filtros->addWidget(rot(this, QStringLiteral("Filtrar per.:")), 1, 3);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(CbFiltroPeriodo);
    periodo->addWidget(EdDtIni);
    periodo->addWidget(rot(this, QStringLiteral("à")));
    periodo->addWidget(EdDtFim);
    periodo->addWidget(BitBtn1);
    periodo->addStretch(1);
    filtros->addLayout(periodo, 1, 4, 1, 2);
    filtros->setColumnStretch(5, 1);

    // The labels were created as children of the screen; adding them to the box's layout makes
    // them children of the box. findChild still reaches them by name, as it searches all levels.
    auto caixa = [&](const QString& titulo, const std::vector<std::pair<QString, QLabel*>>& itens) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QHBoxLayout(g);
        for (const auto& [texto, rotulo] : itens) {
            l->addWidget(rot(g, texto));
            l->addWidget(rotulo);
        }
        return g;
    };
    auto* totais = new QHBoxLayout;
    totais->addWidget(caixa(QStringLiteral("Previsto:"), {{QStringLiteral("Vencid.:"), LblVencidos},
                                                          {QStringLiteral("A venc.:"), LblAvencer},
                                                          {QStringLiteral("Juros:"), LblJuros},
                                                          {QStringLiteral("Multa:"), LblMulta},
                                                          {QStringLiteral("Total geral:"), LblTotalGeral}}));
    totais->addWidget(caixa(QStringLiteral("Selecionados:"), {{QStringLiteral("A pagar:"), LblApagarSel},
                                                              {QStringLiteral("Juros:"), LblJurosSel},
                                                              {QStringLiteral("Multa:"), LblMultaSel},
                                                              {QStringLiteral("Total:"), LblTotalSel}}));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(
        rot(this, QStringLiteral("[*] ou duplo clique - Seleciona.  [Ctrl+T] - Seleciona todos.  "
                                 "[F8] - Desconto no título.  [F12] - Baixar título(s).")));
    rodape->addStretch(1);
    rodape->addWidget(BitBtn2);

    // The three floating panels are left out on purpose: in the layout they would take space from
    // the grid and could not be placed freely.
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Cabecalho(this, QStringLiteral("BAIXA DE TÍTULOS A RECEBER")));
    tudo->addLayout(filtros);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(totais);
    tudo->addLayout(rodape);
    ComportamentoForm::instala(this);

    // Reads ocupado_ each time it is called, so setting the flag around a message is enough to
    // hold back all the watchers below.
    auto suspenso = [this] { return ocupado_; };
    new VigiaCampo(EdDtPagamento, {[this] { EdDtPagamentoExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdPercDescJuros, {[this] { EdPercDescJurosExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdVlDescJuros, {[this] { EdVlDescJurosExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdPercDescMulta, {[this] { EdPercDescMultaExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdVlDescMulta, {[this] { EdVlDescMultaExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdPercDescTit, {[this] { EdPercDescTitExit(); }, {}, suspenso}, this);
    new VigiaCampo(EdVlDescTit, {[this] { EdVlDescTitExit(); }, {}, suspenso}, this);

    liga(BitBtn1, &TFBaixaTitRec::Listar);
    liga(BitBtn2, &TFBaixaTitRec::AbreBaixa);
    liga(BtLocalizar, &TFBaixaTitRec::Localiza);
    liga(BitBtn6, &TFBaixaTitRec::IncluiForma);
    liga(BitBtn9, &TFBaixaTitRec::RemoveForma);
    liga(BitBtn4, &TFBaixaTitRec::ConfirmaBaixa);
    liga(BtConfirmaDesc, &TFBaixaTitRec::ConfirmaDescTit);
    connect(BtCancelaDesc, &QPushButton::clicked, this, [this] { CancelaDescTit(); });
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { ErrorHandler::run([this] { PesquisaCheque(); }, this); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { ErrorHandler::run([this] { Seleciona(); }, this); });
    // Any click on the cheque box empties the list: the user lists again.
    connect(CbListaCheque, &QCheckBox::clicked, this, [this] {
        ErrorHandler::run(
            [this] {
                // The working list is emptied first, because recarrega only copies what it holds.
                trabalho_.esvaziaLista();
                recarrega();
            },
            this);
    });
    // Index 1 is "Sim", the same test Listar makes to filter by period; the dates can be edited
    // only then.
    connect(CbFiltroPeriodo, &QComboBox::currentIndexChanged, this, [this](int i) {
        EdDtIni->setEnabled(i == 1);
        EdDtFim->setEnabled(i == 1);
    });
    FechaAoSair(PlBaixa, [this] {
        PlBaixa->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
    });
    FechaAoSair(PlDescTit, [this] { PlDescTit->hide(); });
    FechaAoSair(PlLoc, [this] { PlLoc->hide(); });

    PoeData(EdDtIni, QDate::currentDate());
    PoeData(EdDtFim, QDate::currentDate());
    // The box took index 0 when it was filled, before its signal was connected, so the dates are
    // disabled by hand to match "Não".
    EdDtIni->setEnabled(false);
    EdDtFim->setEnabled(false);
    ErrorHandler::run(
        [this] {
            // The list is kept in the same order as the box's entries: IncluiForma uses the box's
            // index to pick from it.
            formasAtivas_ = trabalho_.formasAtivas();
            for (const FormaPagamento& f : formasAtivas_)
                CbFormaPgto->addItem(f.descricao, f.codForma);
            // No form starts chosen; otherwise the first one would be added without the user
            // having picked it.
            CbFormaPgto->setCurrentIndex(-1);
            LimpaTudo();
        },
        this);
}

// trabalho_ is emptied first, since both reloads copy from it, and the date is set before
// recarrega, which calculates with it. The client and the filter fields stay, as Listar still
// needs them after this call.
void TFBaixaTitRec::LimpaTudo() {
    trabalho_.limpa();
    PoeData(EdDtPagamento, QDate::currentDate());
    recarrega();
    mostraFormas();
}

// Never returns an invalid date: with the field empty or half typed, the amounts are calculated
// for today.
QDate TFBaixaTitRec::pagamento() const {
    const QDate d = DataDe(EdDtPagamento);
    return d.isValid() ? d : QDate::currentDate();
}

// Code and name as in "12 - NOME". The name is there only after the code has been looked up, which
// Listar ensures before any title can be settled.
QString TFBaixaTitRec::linhaCliente() const {
    return EdCliente->texto().trimmed() + QStringLiteral(" - ") + EdCliente->nome();
}

// Rebuilds the whole grid from trabalho_ and calculates each title at the payment date, so a
// changed date or mark needs no more than this call. The cursor goes to the title with the given
// codReg, to the first row when none has it, and to no row when the list is empty. Callers that
// keep the position pass codRegAtual(), which is read before the rows are rebuilt.
void TFBaixaTitRec::recarrega(int posicionaEm) {
    linhas_ = trabalho_.linhas();
    const QDate pag = pagamento();
    // Removing the rows keeps the column headings, which clear() would drop as well.
    modelo_->removeRows(0, modelo_->rowCount());
    // The charge type of each title, read from the open titles as the list is read.
    const QHash<QString, QString> tiposCob = trabalho_.tiposCobranca(EdCliente->codigo().value_or(0));
    const QPalette paleta = palette();
    int alvo = -1;
    for (const LinhaBaixa& l : linhas_) {
        // Days late, interest, fine and amount to pay depend on the date and are calculated here;
        // the line itself supplies what is owed.
        const ValoresTitulo v = CalculoBaixa::valores(TrabalhoBaixa::titulo(l), pag);
        const QString tpCob = tiposCob.value(l.codTit);
        const QStringList valores{l.selecionado,
                                  l.codTit,
                                  textoData(l.emissao),
                                  textoData(l.vencimento),
                                  l.devido.toString(),
                                  QString::number(v.atraso),
                                  v.juros.toString(),
                                  v.multa.toString(),
                                  v.aPagar.toString(),
                                  tpCob,
                                  l.obs,
                                  l.codPedido};
        QList<QStandardItem*> itens;
        for (const QString& t : valores)
            itens << new QStandardItem(t);
        for (int c : {ColValor, ColAtraso, ColJuros, ColMulta, ColAPagar})
            itens[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only titles past due at the payment date are highlighted, so moving that date can change
        // which ones are.
        if (v.atraso > 0) {
            itens[ColAtraso]->setBackground(Qt::red);
            itens[ColAtraso]->setForeground(Qt::yellow);
        }
        if (l.marcado()) {
            itens[ColSel]->setBackground(Qt::green);
            itens[ColSel]->setForeground(Qt::yellow);
        } else {
            itens[ColSel]->setBackground(QColor(0x90, 0xee, 0x90));
            itens[ColSel]->setForeground(paleta.color(QPalette::HighlightedText));
        }
        itens[ColSel]->setTextAlignment(Qt::AlignCenter);
        // Before the append, the row count is the index this title is about to get: with three
        // rows in the grid, the fourth goes to index 3.
        if (l.codReg == posicionaEm) alvo = modelo_->rowCount();
        modelo_->appendRow(itens);
    }
    DBGrid1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    PosicionaLinha(DBGrid1, alvo >= 0 ? alvo : (modelo_->rowCount() > 0 ? 0 : -1));
    // Comes last because the totals are summed from the linhas_ just loaded.
    mostraTotais();
}

// Sums from linhas_ and not from the grid's texts. The payment date and the two discount
// percentages come from the settlement panel even while it is hidden, so after a change to any of
// them this must run before totais_ is read.
void TFBaixaTitRec::mostraTotais() {
    std::vector<TituloBaixa> titulos;
    for (const LinhaBaixa& l : linhas_)
        titulos.push_back(TrabalhoBaixa::titulo(l));
    totais_ = CalculoBaixa::totais(titulos, pagamento(), EdPercDescJuros->value(), EdPercDescMulta->value());
    LblVencidos->setText(totais_.vencidos.toString());
    LblAvencer->setText(totais_.aVencer.toString());
    LblJuros->setText(totais_.juros.toString());
    LblMulta->setText(totais_.multa.toString());
    LblTotalGeral->setText(totais_.totalGeral.toString());
    LblApagarSel->setText(totais_.aPagarSel.toString());
    LblJurosSel->setText(totais_.jurosSel.toString());
    LblMultaSel->setText(totais_.multaSel.toString());
    LblTotalSel->setText(totais_.totalSel.toString());
}

// Returns 0 when no row is current or the row lies outside linhas_, and Seleciona takes 0 as
// nothing to do.
int TFBaixaTitRec::codRegAtual() const {
    const int l = LinhaAtual(DBGrid1);
    if (l < 0 || l >= int(linhas_.size())) return 0;
    return linhas_[size_t(l)].codReg;
}

// r.campo is the object name of the field, so the names given in the constructor must match those
// the checks use. A name that is not found still shows the message and only leaves the focus where
// it was.
void TFBaixaTitRec::recusa(const RecusaBaixa& r) {
    Messages::plain(this, r.texto);
    if (auto* w = findChild<QWidget*>(r.campo)) {
        // With the content selected, the next key typed replaces the refused value.
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->selectAll();
        w->setFocus(Qt::OtherFocusReason);
    }
}

// The size is set first because the centring needs it. A panel larger than the screen would get a
// negative position (400 wide against 500 gives -50), so the position is held at 0 and its top
// left corner stays visible.
void TFBaixaTitRec::mostraPainel(QWidget* painel) {
    painel->resize(painel->sizeHint());
    painel->move(qMax(0, (width() - painel->width()) / 2), qMax(0, (height() - painel->height()) / 2));
    painel->show();
    // The panel overlaps the grid and the other widgets, so it has to be brought to the front.
    painel->raise();
}

// Starts a listing from nothing: earlier marks, forms and payment date are dropped before the new
// titles are read. With no title found, the emptied grid is shown before the message and the focus
// returns to the client.
void TFBaixaTitRec::Listar() {
    if (!EdCliente->codigo()) {
        Messages::plain(this, QStringLiteral("Código do cliente deve ser informado!"));
        EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Listed with a button's shortcut the field was never left: the client is looked
    // up here, so that the name the settlement carries is there.
    if (EdCliente->nome().isEmpty() && !EdCliente->verifica()) return;
    // Must come before lista(), or it would throw away the titles just read.
    LimpaTudo();
    FiltroBaixa f;
    f.numCheque = EdCheque->text();
    f.soCheques = CbListaCheque->isChecked();
    f.filtraPeriodo = CbFiltroPeriodo->currentIndex() == 1;
    f.dtIni = DataDe(EdDtIni);
    f.dtFim = DataDe(EdDtFim);
    if (trabalho_.lista(*EdCliente->codigo(), f) == 0) {
        recarrega();
        Messages::plain(this, QStringLiteral("Cliente não possui débitos no sistema."));
        EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
        return;
    }
    recarrega();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// The choice is a pair of client code and cheque number. Cancelling and accepting with nothing
// chosen end alike, with the fields untouched and the focus on the client.
void TFBaixaTitRec::PesquisaCheque() {
    TFConsultaTitPorNrCheque* pesquisa = FConsultaTitPorNrCheque();
    std::optional<std::pair<int, QString>> escolhido;
    if (pesquisa->exec() == QDialog::Accepted) escolhido = pesquisa->Escolhido();
    if (!escolhido) {
        EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
        return;
    }
    EdCliente->setCodigo(escolhido->first);
    EdCheque->setText(escolhido->second);
    // Looks the client up so that the name is filled; if that fails, nothing is listed.
    if (!EdCliente->verifica()) return;
    Listar();
}

// The mark is changed in trabalho_ and not in the grid. The reload then shows it, adds up the
// selected totals again and puts the cursor back on the same title.
void TFBaixaTitRec::Seleciona() {
    const int codReg = codRegAtual();
    if (codReg == 0) return;
    trabalho_.alterna(codReg);
    recarrega(codReg);
}

void TFBaixaTitRec::SelecionaTodos() {
    if (linhas_.empty()) return;
    // Taken before the reload, which removes all the rows and the cursor with them.
    const int codReg = codRegAtual();
    trabalho_.alternaTodos();
    recarrega(codReg);
}

// Opened by a digit typed on the grid, which becomes the first character of the search.
void TFBaixaTitRec::AbreLocaliza(const QString& digito) {
    mostraPainel(PlLoc);
    // Placed a second time, now over the lower left corner of the grid. The panel's height is
    // needed for that, and mostraPainel has just set it.
    PlLoc->move(DBGrid1->geometry().left() + 10, DBGrid1->geometry().bottom() - PlLoc->height() - 10);
    EdLocTit->setText(digito);
    EdLocTit->setFocus(Qt::OtherFocusReason);
    // The text must not stay selected and the cursor must stand at its end, so that typing 1 and
    // then 2 gives "12" and not just "2".
    EdLocTit->deselect();
    EdLocTit->end(false);
}

// Looks for the whole number only: "12" does not find "123". The index in linhas_ is also the
// grid's row. When nothing matches, the panel stays open for another try.
void TFBaixaTitRec::Localiza() {
    const QString codigo = EdLocTit->text();
    for (size_t i = 0; i < linhas_.size(); ++i) {
        if (linhas_[i].codTit == codigo) {
            PlLoc->hide();
            PosicionaLinha(DBGrid1, int(i));
            DBGrid1->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    Messages::plain(this, QStringLiteral("Título não encontrado."));
    EdLocTit->setFocus(Qt::OtherFocusReason);
}

// Puts the panel back to no discount. The percentages are set to zero before mostraTotais, which
// reads them, so the amounts after discount start equal to the full totals. The sum to pay is also
// proposed as the value of the next form of payment.
void TFBaixaTitRec::preenchePainel() {
    LblNomeCliente->setText(linhaCliente());
    EdPercDescJuros->setValue(0);
    EdPercDescMulta->setValue(0);
    mostraTotais();
    EdVlTit->setValue(valorMostrado(totais_.aPagarSel));
    EdTotalJurosBaixa->setValue(valorMostrado(totais_.jurosSel));
    EdTotalMultaBaixa->setValue(valorMostrado(totais_.multaSel));
    EdTotalPagarBaixa->setValue(valorMostrado(totais_.totalSel));
    EdVlApagar->setValue(valorMostrado(totais_.vlAPagar));
    EdVlForma->setValue(valorMostrado(totais_.vlAPagar));
    EdVlDescJuros->setValue(valorMostrado(totais_.jurosLiquidoSel));
    EdVlDescMulta->setValue(valorMostrado(totais_.multaLiquidoSel));
}

// Puts the date back to today and reloads before filling the panel, so its sums never come from a
// date left by an earlier opening.
void TFBaixaTitRec::AbreBaixa() {
    if (!trabalho_.algumMarcado()) {
        Messages::plain(this, QStringLiteral("Selecione pelo menos um título para baixa."));
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return;
    }
    PoeData(EdDtPagamento, QDate::currentDate());
    recarrega(codRegAtual());
    preenchePainel();
    LblProgresso->hide();
    PbBaixa->hide();
    mostraPainel(PlBaixa);
    EdDtPagamento->setFocus(Qt::OtherFocusReason);
}

// Another date changes the days late and with them the interest and fine, so list and panel are
// both calculated again. This also takes the discount percentages back to zero.
void TFBaixaTitRec::EdDtPagamentoExit() {
    if (!DataDe(EdDtPagamento).isValid()) {
        // The message takes the focus out of the field. The flag keeps that from setting off the
        // field checks while the box is open.
        ocupado_ = true;
        Messages::plain(this, QStringLiteral("Data inválida!"));
        ocupado_ = false;
        EdDtPagamento->setFocus(Qt::OtherFocusReason);
        return;
    }
    recarrega(codRegAtual());
    preenchePainel();
}

// Has to run after a percentage has been set, since mostraTotais reads it from the field. The new
// sum is also proposed as the value of the next form.
void TFBaixaTitRec::atualizaAPagar() {
    mostraTotais();
    EdVlApagar->setValue(valorMostrado(totais_.vlAPagar));
    EdVlForma->setValue(EdVlApagar->value());
}

// Goes from percentage to amount: the totals are calculated again and the field beside it shows
// what is left. The flag picks interest when true and the fine when false.
void TFBaixaTitRec::saiPercentual(QDoubleSpinBox* perc, QDoubleSpinBox* valor, bool juros) {
    const double p = perc->value();
    // A refused percentage leaves before the calculation, so totais_ and the sum to pay keep their
    // former values.
    if (p > 100 || p < 0) {
        ocupado_ = true;
        recusa({QStringLiteral("Informe valor entre 0 (zero) e 100 (cem) %."), perc->objectName()});
        ocupado_ = false;
        return;
    }
    atualizaAPagar();
    valor->setValue(valorMostrado(juros ? totais_.jurosLiquidoSel : totais_.multaLiquidoSel));
}

// Goes the other way, from the amount still to be charged to the discount percentage. It works for
// interest or fine by the same flag, and textoAcima is the message for an amount above the full
// total.
void TFBaixaTitRec::saiValor(QDoubleSpinBox* perc, QDoubleSpinBox* valor, bool juros,
                             const QString& textoAcima) {
    const Money total = juros ? totais_.jurosSel : totais_.multaSel;
    // A fine of 10.00 at 33.33 % leaves 6.667; shown as 6.67, it would turn back into 33.30 %. The
    // next test therefore leaves an untouched field alone.
    const Money v = Money(valor->value());
    // Left as the percentage put it: a rounded sum must not turn back into another
    // percentage.
    if (v == Money(valorMostrado(juros ? totais_.jurosLiquidoSel : totais_.multaLiquidoSel))) return;
    std::optional<RecusaBaixa> r;
    if (v > total)
        r = RecusaBaixa{textoAcima, valor->objectName()};
    else if (v < Money()) // a negative value would be a percentage above 100
        r = RecusaBaixa{QStringLiteral("Informe valor entre 0 (zero) e 100 (cem) %."), valor->objectName()};
    if (r) {
        ocupado_ = true;
        recusa(*r);
        ocupado_ = false;
        return;
    }
    // With a total of 40.00, keeping 30.00 gives (1 - 0.75) * 100 = 25 %. A total of zero gives 0
    // %, which avoids dividing by it.
    perc->setValue(total > Money() ? (1.0 - v.toDouble() / total.toDouble()) * 100.0 : 0.0);
    atualizaAPagar();
    // The field is written again because the percentage may be rounded: keeping 2000.00 of 3000.00
    // becomes 33.33 %, and that leaves 2000.10.
    valor->setValue(valorMostrado(juros ? totais_.jurosLiquidoSel : totais_.multaLiquidoSel));
}

void TFBaixaTitRec::EdPercDescJurosExit() {
    saiPercentual(EdPercDescJuros, EdVlDescJuros, true);
}

void TFBaixaTitRec::EdVlDescJurosExit() {
    saiValor(EdPercDescJuros, EdVlDescJuros, true,
             QStringLiteral("Informe valor menor ou igual ao Total do Juros."));
}

void TFBaixaTitRec::EdPercDescMultaExit() {
    saiPercentual(EdPercDescMulta, EdVlDescMulta, false);
}

void TFBaixaTitRec::EdVlDescMultaExit() {
    saiValor(EdPercDescMulta, EdVlDescMulta, false,
             QStringLiteral("Informe valor menor ou igual ao Total da Multa."));
}

// Also proposes the rest as the next value: with 100.00 to pay and 60.00 in forms, the field gets
// 40.00. Once the forms reach or pass the sum it gets 0, never a negative value.
void TFBaixaTitRec::mostraFormas() {
    modeloFormas_->removeRows(0, modeloFormas_->rowCount());
    for (const FormaEscolhida& f : trabalho_.formas()) {
        QList<QStandardItem*> itens{new QStandardItem(QString::number(f.forma.codForma)),
                                    new QStandardItem(f.forma.descricao),
                                    new QStandardItem(f.valor.toString())};
        itens[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The code is kept as a number under the item's default data role, where RemoveForma reads
        // it, so it does not depend on the text shown.
        itens[0]->setData(f.forma.codForma);
        modeloFormas_->appendRow(itens);
    }
    DBGrid2->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // The cursor goes to the last form of the list.
    if (modeloFormas_->rowCount() > 0) PosicionaLinha(DBGrid2, modeloFormas_->rowCount() - 1);
    const Money soma = trabalho_.totalFormas();
    LblVlRecebimento->setText(soma.toString());
    const Money aPagar(EdVlApagar->value());
    EdVlForma->setValue(soma >= aPagar ? 0.0 : (aPagar - soma).toDouble());
}

// The decision lies with trabalho_, which refuses with a message and a field or takes the form. No
// choice in the box is passed on as an empty form, so that case is answered by the same check.
void TFBaixaTitRec::IncluiForma() {
    std::optional<FormaPagamento> forma;
    const int i = CbFormaPgto->currentIndex();
    if (i >= 0 && i < int(formasAtivas_.size()) && !CbFormaPgto->currentText().trimmed().isEmpty())
        forma = formasAtivas_[size_t(i)];
    const std::optional<RecusaBaixa> r = trabalho_.incluiForma(forma, Money(EdVlForma->value()));
    if (r) {
        // The title of the message hangs on its opening words, so rewording that text where it is
        // made changes the title here.
        const bool repetida = r->texto.startsWith(QStringLiteral("Forma de pagamento já"));
        Messages::warning(this, r->texto,
                          repetida ? QStringLiteral("Atenção!") : QStringLiteral("Informação!"));
        if (auto* w = findChild<QWidget*>(r->campo)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    mostraFormas();
    // Back to the box, ready for the next form when the payment is split.
    CbFormaPgto->setFocus(Qt::OtherFocusReason);
}

// Removes by the form's code and not by its row. Both the button and the Delete key come here, and
// without a current row nothing happens.
void TFBaixaTitRec::RemoveForma() {
    const int l = LinhaAtual(DBGrid2);
    if (l < 0) return;
    trabalho_.removeForma(modeloFormas_->item(l, 0)->data().toInt());
    mostraFormas();
}

// The discount limits, the user's confirmation and the sum received are tested in that order, and
// each can end the method with the panel still open. Only then does BaixaTitulos do the work. The
// screen is cleared after success and after an exception, but not after a refusal.
void TFBaixaTitRec::ConfirmaBaixa() {
    // The limits come from the options of the current user, so the same discount may pass for one
    // user and be refused for another.
    const double limiteJuros = FPrincipal->OpcaoUsuarioVal(QStringLiteral("03.01.02.02"));
    const double limiteMulta = FPrincipal->OpcaoUsuarioVal(QStringLiteral("03.01.02.03"));
    if (const auto r = CalculoBaixa::recusaLimites(EdPercDescJuros->value(), EdPercDescMulta->value(),
                                                   limiteJuros, limiteMulta)) {
        Messages::warning(this, r->texto, QStringLiteral("Atenção."));
        if (auto* w = findChild<QWidget*>(r->campo)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Messages::question(this, QStringLiteral("Confirma baixa do(s) título(s)?"),
                            QStringLiteral("Confirmação!"))) {
        return;
    }
    Transaction& tr = FPrincipal->FbTrans;
    tr.ensureStarted();
    // The money received as the panel shows it.
    const Money recebido = Money::parse(LblVlRecebimento->text()).value_or(Money());
    // A label that cannot be parsed counts as zero, so confirming without any form of payment also
    // ends here.
    if (recebido <= Money()) {
        Messages::plain(this, QStringLiteral("Informe Valor Pago válido."));
        CbFormaPgto->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Collects the titles, date, percentages and forms into one value, so that BaixaTitulos does
    // not read from the screen.
    EntradaBaixa e;
    e.titulos = trabalho_.titulos();
    e.pagamento = pagamento();
    e.percDescJuros = EdPercDescJuros->value();
    e.percDescMulta = EdPercDescMulta->value();
    e.formas = trabalho_.formasRecebidas();
    // Code and client line are taken now because volta() clears the client field before repassa
    // needs them.
    const int codCli = EdCliente->codigo().value_or(0);
    const QString clienteLinha = linhaCliente();

    ContextoBaixa ctx;
    ctx.codCli = codCli;
    ctx.nomeCli = EdCliente->nome();
    ctx.codUsu = FPrincipal->CodUsuario;
    ctx.nomeUsu = FPrincipal->NomeUsuario;

    // The number of listed titles is only a first maximum; the progress callback replaces it with
    // the total it is told.
    PbBaixa->setRange(0, int(linhas_.size()));
    PbBaixa->setValue(0);
    LblProgresso->show();
    PbBaixa->show();
    ResultadoBaixa r;
    // Shared by success and failure: closes the panel and forgets the client, the list, the marks
    // and the forms, so the next settlement starts with a new listing.
    auto volta = [this] {
        PlBaixa->hide();
        LblProgresso->hide();
        PbBaixa->hide();
        PbBaixa->setValue(0);
        EdCliente->limpa();
        LimpaTudo();
    };
    // Has to be cleared on every way out, the catch included, or the field watchers would stay
    // held back.
    ocupado_ = true;
    try {
        r = BaixaTitulos::executa(tr.database(), ctx, e, [this](int feito, int total) {
            PbBaixa->setMaximum(total);
            PbBaixa->setValue(feito);
            // Paints at once: a plain update would wait for the event loop, which does not run
            // while the titles are being settled.
            PbBaixa->repaint();
        });
    } catch (...) {
        ocupado_ = false;
        volta();
        Messages::plain(this,
                        QStringLiteral("Problemas na atualização dos dados. Favor entrar em contato com o "
                                       "suporte técnico."));
        EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
        // The error goes on after the general message, so the caller still gets the original
        // exception.
        throw;
    }
    ocupado_ = false;
    // A refusal keeps the panel and all that was entered, so the user can correct the field named
    // and confirm again.
    if (r.recusa) {
        LblProgresso->hide();
        PbBaixa->hide();
        recusa(*r.recusa);
        return;
    }
    Messages::plain(this, QStringLiteral("Título(s) baixado(s) com sucesso."));
    volta();
    EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
    // Comes after the clearing, so it works only with the values kept above and with the result.
    repassa(codCli, clienteLinha, r);
}

// The two parts are handled separately and both can apply: 100.00 received as 60.00 in parteVista
// and 40.00 in partePrazo asks both questions. A part of zero asks none, because the test of the
// amount comes first.
void TFBaixaTitRec::repassa(int codCli, const QString& clienteLinha, const ResultadoBaixa& r) {
    if (r.parteVista > Money() &&
        Messages::question(this, QStringLiteral("Deseja fazer lançamento no fluxo de caixa?"),
                           QStringLiteral("Atenção!")))
        AbreMovCaixaPreenchido(*FPrincipal, r.referencia, clienteLinha, r.parteVista);
    if (r.partePrazo > Money() &&
        Messages::question(
            this,
            QStringLiteral("Os títulos/cheques baixados foram pagos com formas de pagamento à prazo. "
                           "Deseja postergar-los e gerar novos títulos/cheques?"),
            QStringLiteral("Confirmação!"))) {
        // A fresh local pointer hands OpcaoClick no screen from an earlier call; the screen it
        // returns is filled with the amount, the client and the reference.
        QPointer<TFGeraTitChRec> geracao;
        FPrincipal->OpcaoClick(geracao)->PreencheBaixa(r.partePrazo, codCli, r.referencia);
    }
}

// Keeps a copy of the line, so the panel goes on with the same title and amount even if the list
// is reloaded behind it. Both labels start at the full amount, as no discount is given yet.
void TFBaixaTitRec::AbreDescTit() {
    const int l = LinhaAtual(DBGrid1);
    if (l < 0 || l >= int(linhas_.size())) return;
    linhaDesconto_ = linhas_[size_t(l)];
    LblVlTitSemDesc->setText(linhaDesconto_.devido.toString());
    LblVlTitComDesc->setText(linhaDesconto_.devido.toString());
    EdPercDescTit->setValue(0);
    EdVlDescTit->setValue(0);
    mostraPainel(PlDescTit);
    EdPercDescTit->setFocus(Qt::OtherFocusReason);
}

// Calculates from the full amount each time, so changing the percentage twice does not add up two
// discounts.
void TFBaixaTitRec::EdPercDescTitExit() {
    const DescontoTitulo d = CalculoBaixa::descontoTitulo(linhaDesconto_.devido, EdPercDescTit->value());
    LblVlTitComDesc->setText(d.comDesconto.toString());
    EdVlDescTit->setValue(valorMostrado(d.desconto));
}

// A discount of 25.00 on 200.00 gives 12.5 % and leaves 175.00. The percentage matters most, since
// it is what ConfirmaDescTit sends.
void TFBaixaTitRec::EdVlDescTitExit() {
    const Money v(EdVlDescTit->value());
    // A value left at zero keeps the percentage as it is, and a title with nothing owed would make
    // the division below impossible.
    if (v <= Money() || linhaDesconto_.devido <= Money()) return;
    EdPercDescTit->setValue(v.toDouble() / linhaDesconto_.devido.toDouble() * 100.0);
    LblVlTitComDesc->setText((linhaDesconto_.devido - v).toString());
}

// Nothing has been stored yet, so hiding the panel is all that cancelling takes.
void TFBaixaTitRec::CancelaDescTit() {
    PlDescTit->hide();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Unlike a mark, the discount is applied to the title straight away and not with the settlement.
// The user's limit is tested before the question, so nobody confirms a discount that would then be
// refused.
void TFBaixaTitRec::ConfirmaDescTit() {
    const double perc = EdPercDescTit->value();
    if (const auto r = CalculoBaixa::recusaDescontoTitulo(
            perc, FPrincipal->OpcaoUsuarioVal(QStringLiteral("03.01.02.01")))) {
        Messages::warning(this, r->texto, QStringLiteral("Atenção."));
        EdPercDescTit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Messages::question(
            this,
            QStringLiteral("Este processo de aplicação de desconto no título é irreversível, deseja "
                           "mesmo atribuir o desconto?"),
            QStringLiteral("CONFIRMAÇÃO DE DESCONTO DE TÍTULOS!"))) {
        EdPercDescTit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int codReg = linhaDesconto_.codReg;
    ContextoBaixa ctx;
    ctx.codCli = EdCliente->codigo().value_or(0);
    ctx.nomeCli = EdCliente->nome();
    ctx.codUsu = FPrincipal->CodUsuario;
    ctx.nomeUsu = FPrincipal->NomeUsuario;
    DescontoTitulo d;
    try {
        d = BaixaTitulos::aplicaDesconto(FPrincipal->FbTrans.database(), ctx, linhaDesconto_.codTit, perc);
    } catch (...) {
        // On an exception the panel is closed before the message, and the original error then goes
        // on to the caller.
        PlDescTit->hide();
        Messages::error(
            this,
            QStringLiteral("Problemas na atribuição do desconto para o título. Favor entrar em contato "
                           "com seu suporte técnico!"),
            QStringLiteral("ERRO!"));
        EdCliente->edCodigo()->setFocus(Qt::OtherFocusReason);
        throw;
    }
    if (d.recusa) { // the title changed on another workstation meanwhile
        Messages::warning(this, d.recusa->texto, QStringLiteral("Atenção."));
        EdPercDescTit->setFocus(Qt::OtherFocusReason);
        return;
    }
    PlDescTit->hide();
    Messages::warning(this, QStringLiteral("Desconto atribuído com sucesso!"), QStringLiteral("INFORMAÇÃO!"));
    // The amount owed has changed, so the titles are read again, which also drops the marks and
    // the forms entered so far.
    Listar();
    // Listar leaves the cursor on the first row; this reload looks for the discounted title's
    // codReg to go back to it.
    recarrega(codReg);
}

// Closes one panel at most per call and returns true if it did; with two open, a second call
// closes the other. False means that no panel was open.
bool TFBaixaTitRec::fechaPainelAberto() {
    if (PlLoc->isVisible()) {
        PlLoc->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (PlBaixa->isVisible()) {
        PlBaixa->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (PlDescTit->isVisible()) {
        PlDescTit->hide();
        DBGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// F5 works from any field that lets the key through to the screen. With Shift, Ctrl or Alt it is
// left to the base class.
void TFBaixaTitRec::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F5 && evento->modifiers() == Qt::NoModifier) {
        ErrorHandler::run([this] { PesquisaCheque(); }, this);
        return;
    }
    CadastroAbas::keyPressEvent(evento);
}

// Returning true consumes the key, so the grid does not act on it as well. Keys without a meaning
// here go on to the base class.
bool TFBaixaTitRec::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return CadastroAbas::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == DBGrid2 && k->key() == Qt::Key_Delete) {
        ErrorHandler::run([this] { RemoveForma(); }, this);
        return true;
    }
    if (objeto != DBGrid1) return CadastroAbas::eventFilter(objeto, evento);
    // Runs the action with its errors handled, because an exception must not escape into Qt's
    // event handling, and reports the key as consumed.
    auto roda = [this](const std::function<void()>& f) {
        ErrorHandler::run(f, this);
        return true;
    };
    if (k->key() == Qt::Key_T && (k->modifiers() & Qt::ControlModifier))
        return roda([this] { SelecionaTodos(); });
    // With an empty list there is no title to discount, so the key is passed on.
    if (k->key() == Qt::Key_F8 && !linhas_.empty()) return roda([this] { AbreDescTit(); });
    if (k->key() == Qt::Key_F12) return roda([this] { AbreBaixa(); });
    const QString t = k->text();
    // Compared by text and not by key code, so the asterisk of the numeric keypad and the one
    // typed with Shift both count.
    if (t == QLatin1String("*")) return roda([this] { Seleciona(); });
    // Typing 7 on the grid opens the find panel with "7" already in it; on an empty list digits
    // are passed on.
    if (t.size() == 1 && t[0].isDigit() && !linhas_.empty()) return roda([this, t] { AbreLocaliza(t); });
    return CadastroAbas::eventFilter(objeto, evento);
}

// Turns null by itself when the screen is destroyed on closing, so it never points to a dead
// screen.
QPointer<TFBaixaTitRec> FBaixaTitRec;

// Lists only when the client is found; the screen is returned either way, so a caller gets it even
// with nothing listed. The look-up also fills the name, which spares Listar from doing it again.
TFBaixaTitRec* AbreBaixaCliente(PrincipalBase& principal, int codCli) {
    TFBaixaTitRec* tela = principal.OpcaoClick(FBaixaTitRec);
    tela->EdCliente->setCodigo(codCli);
    if (tela->EdCliente->verifica()) tela->Listar();
    return tela;
}

} // namespace velmora
