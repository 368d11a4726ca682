#include "registries/TFCadProdutos.h"

#include "core/Auxiliar.h"
#include "db/Query.h"
#include "registries/CamposCadastro.h"
#include "registries/TFConsultaProRep.h"
#include "registries/TabelaTrabalho.h"
#include "ui/AuxiliarUi.h"
#include "ui/ComportamentoForm.h"
#include "ui/ErrorHandler.h"
#include "ui/GravaRegistro.h"
#include "ui/Maiusculas.h"
#include "ui/Messages.h"
#include "ui/PrincipalBase.h"
#include "ui/VigiaCampo.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QLineEdit* edit(QWidget* pai, const char* nome, int maximo, bool soDigitado = false) {
    QLineEdit* e = EditCadastro(pai, nome, maximo);
    if (soDigitado)
        MaiusculasAoDigitar(e);
    else
        ForcaMaiusculas(e);
    return e;
}

// Clears a flag however the work ends.
struct Ocupa {
    explicit Ocupa(bool& f) : flag(f) { flag = true; }
    ~Ocupa() { flag = false; }
    bool& flag;
};

} // namespace

TFCadProdutos::TFCadProdutos(QWidget* parent) : QWidget(parent) {
    setObjectName("TFCadProdutos");
    setWindowTitle("Cadastramento de produtos...");
    cores_ = new TabelaTrabalho({{"DESCCOR", "Cores:"}}, this);
    tamanhos_ = new TabelaTrabalho({{"DESCGRADE", "Tamanhos:"}}, this);
    montaTela();
    ComportamentoForm::instala(this);
    LigaDesliga(true);
}

void TFCadProdutos::montaTela() {
    auto* raiz = new QVBoxLayout(this);
    const BotoesCadastro barra = MontaBotoesCadastro(this, QStringLiteral("&Cancelar "));
    BtIncluir = barra.BtIncluir;
    BtAlterar = barra.BtAlterar;
    BtExcluir = barra.BtExcluir;
    BtConfirmar = barra.BtConfirmar;
    BtCancelar = barra.BtCancelar;
    BtSair = barra.BtSair;
    raiz->addLayout(barra.linha);

    auto* g = new QGridLayout;
    raiz->addLayout(g);
    CbRep = new QComboBox(this);
    CbRep->setObjectName("CbRep");
    // A code picked in the inquiry comes as stored (an import may have kept small
    // letters); what is typed goes to upper case.
    EdCodigo = edit(this, "EdCodigo", 20, true);
    EdCodigo->installEventFilter(this);
    BtPesqCodigo = new QToolButton(this);
    BtPesqCodigo->setObjectName("BtPesqCodigo");
    BtPesqCodigo->setText("...");
    BtPesqCodigo->setFocusPolicy(Qt::NoFocus);
    EdDescricao = edit(this, "EdDescricao", 100);
    EdUnd = edit(this, "EdUnd", 2);
    EdPrVenda = CampoValor("EdPrVenda", 2, this);
    EdQtdEmb = CampoValor("EdQtdEmb", 0, this);
    CbSit = new QComboBox(this);
    CbSit->setObjectName("CbSit");
    CbSit->addItems({"Ativo", "Inativo"});
    CbGrupo = new QComboBox(this);
    CbGrupo->setObjectName("CbGrupo");
    CbMarca = new QComboBox(this);
    CbMarca->setObjectName("CbMarca");
    ListaOpcional(CbGrupo);
    ListaOpcional(CbMarca);
    EdRefPro = edit(this, "EdRefPro", 100);

    int l = 0;
    auto linha = [&](const QString& rotulo, QWidget* w, int col = 0) {
        auto* r = new QLabel(rotulo, this);
        r->setBuddy(w);
        g->addWidget(r, l, col);
        g->addWidget(w, l, col + 1);
    };
    linha("Representada:", CbRep);
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(EdCodigo);
    codigo->addWidget(BtPesqCodigo);
    g->addWidget(new QLabel("Código:", this), l, 2);
    g->addLayout(codigo, l++, 3);
    linha("Descrição:", EdDescricao);
    linha("Und:", EdUnd, 2);
    ++l;
    linha("Pr. Venda:", EdPrVenda);
    linha("Qtd. Emb.:", EdQtdEmb, 2);
    ++l;
    linha("Grupo:", CbGrupo);
    linha("Marca:", CbMarca, 2);
    ++l;
    linha("Referência:", EdRefPro);
    linha("St. Produto:", CbSit, 2);
    ++l;

    auto grade = [&](const char* titulo, const char* nomeGb, const char* nomeEd, const char* nomeInc,
                     const char* nomeExc, const char* nomeGrid, TabelaTrabalho* dados, QLineEdit** ed,
                     QPushButton** inc, QPushButton** exc, QTableView** grid) {
        auto* gb = new QGroupBox(titulo, this);
        gb->setObjectName(nomeGb);
        auto* v = new QVBoxLayout(gb);
        auto* h = new QHBoxLayout;
        *ed = edit(gb, nomeEd, 50);
        *inc = BotaoTela(gb, nomeInc, "+");
        *exc = BotaoTela(gb, nomeExc, "-");
        h->addWidget(*ed);
        h->addWidget(*inc);
        h->addWidget(*exc);
        v->addLayout(h);
        *grid = GradeTrabalho(nomeGrid, dados, gb);
        v->addWidget(*grid);
        return gb;
    };
    GbCor = grade("Definir cor", "GbCor", "EdCor", "BtIncCor", "BtExcCor", "GridCores", cores_, &EdCor,
                  &BtIncCor, &BtExcCor, &GridCores);
    GbTam = grade("Definir tamanho", "GbTam", "EdTam", "BtIncTam", "BtExcTam", "GridTam", tamanhos_, &EdTam,
                  &BtIncTam, &BtExcTam, &GridTam);
    auto* grades = new QHBoxLayout;
    grades->addWidget(GbCor);
    grades->addWidget(GbTam);
    raiz->addLayout(grades);

    auto liga = [this](QAbstractButton* b, void (TFCadProdutos::*acao)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, acao] { ErrorHandler::run([&] { (this->*acao)(); }, this); });
    };
    liga(BtIncluir, &TFCadProdutos::BtIncluirClick);
    liga(BtAlterar, &TFCadProdutos::BtAlterarClick);
    liga(BtExcluir, &TFCadProdutos::BtExcluirClick);
    liga(BtConfirmar, &TFCadProdutos::BtConfirmarClick);
    liga(BtCancelar, &TFCadProdutos::BtCancelarClick);
    connect(BtSair, &QPushButton::clicked, this, [this] { FechaTela(this); });
    liga(BtPesqCodigo, &TFCadProdutos::pesquisa);
    liga(BtIncCor, &TFCadProdutos::incluiCor);
    liga(BtIncTam, &TFCadProdutos::incluiTamanho);
    connect(BtExcCor, &QPushButton::clicked, this, [this] { cores_->remove(LinhaAtual(GridCores)); });
    connect(BtExcTam, &QPushButton::clicked, this, [this] { tamanhos_->remove(LinhaAtual(GridTam)); });
}

void TFCadProdutos::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(0, 0);
    ErrorHandler::run([this] { reabreListas(); }, this);
}

void TFCadProdutos::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        ErrorHandler::run([this] { reabreListas(); }, this);
}

void TFCadProdutos::reabreListas() {
    Transaction& tr = FPrincipal->FbTrans;
    CarregaLista(CbRep, tr, "SELECT CODREP, FANTASIA FROM TBREPRESENTADAS ORDER BY FANTASIA", "CODREP",
                 "FANTASIA");
    CarregaLista(CbMarca, tr, "SELECT CODMARCA, DESCMARCA FROM TBMARCA ORDER BY DESCMARCA", "CODMARCA",
                 "DESCMARCA");
    CarregaLista(CbGrupo, tr, "SELECT CODGRU, DESCGRU FROM TBGRUPO ORDER BY DESCGRU", "CODGRU", "DESCGRU");
}

void TFCadProdutos::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        FechaTela(this);
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool TFCadProdutos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EdCodigo) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F11) {
            if (BtPesqCodigo->isEnabled()) ErrorHandler::run([this] { pesquisa(); }, this);
            return true;
        }
        if (evento->type() == QEvent::FocusOut && !ocupado_) {
            // A box or dialog coming up is not leaving the field.
            const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
                VigiaCampo::saiuParaOutroControle(EdCodigo))
                ErrorHandler::run([this] { EdCodigoExit(); }, this);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

QString TFCadProdutos::opcao(int operacao) const {
    const QString raiz = FPrincipal->EdicaoCampo == 1 ? "01.01.0" : "01.03.0";
    return raiz + QString::number(operacao);
}

bool TFCadProdutos::permitido(int operacao) {
    if (FPrincipal->OpcaoUsuario(opcao(operacao))) return true;
    Messages::warning(this, "Usuário não habilitado para esta operação.", "Atenção.");
    return false;
}

void TFCadProdutos::LigaDesliga(bool OnOff) {
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(OnOff);
    for (QWidget* w : std::initializer_list<QWidget*>{BtConfirmar, BtCancelar, CbRep, EdCodigo, BtPesqCodigo,
                                                      EdDescricao, EdUnd, EdPrVenda, EdQtdEmb, CbSit, CbGrupo,
                                                      CbMarca, EdRefPro, GbCor, GbTam})
        w->setEnabled(!OnOff);
    {
        Ocupa ocupa(ocupado_);
        LimpaCampos(this);
    }
    cores_->limpa();
    tamanhos_->limpa();
    CbSit->setCurrentIndex(0);
    repCarregado_ = 0;
    codCarregado_.clear();
    if (OnOff) modo_ = 0;
}

void TFCadProdutos::BtIncluirClick() {
    if (!permitido(1)) return;
    LigaDesliga(false);
    modo_ = 1;
    BtPesqCodigo->setEnabled(false);
    CbRep->setFocus();
}

void TFCadProdutos::BtAlterarClick() {
    if (!permitido(2)) return;
    LigaDesliga(false);
    modo_ = 2;
    CbRep->setEnabled(false);
    EdCodigo->setFocus();
}

void TFCadProdutos::BtExcluirClick() {
    if (!permitido(3)) return;
    LigaDesliga(true);
    modo_ = 3;
    for (QPushButton* b : {BtIncluir, BtAlterar, BtExcluir})
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BtConfirmar, BtCancelar, EdCodigo, BtPesqCodigo})
        w->setEnabled(true);
    EdCodigo->setFocus();
}

void TFCadProdutos::BtCancelarClick() {
    LigaDesliga(true);
    BtIncluir->setFocus();
}

void TFCadProdutos::EdCodigoExit() {
    if (ocupado_) return;
    Ocupa ocupa(ocupado_);
    if (modo_ == 1) {
        EdDescricao->clear();
        return;
    }
    if (modo_ != 2 && modo_ != 3) return;
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) return;
    if (CbRep->currentIndex() < 0) {
        Messages::information(this, "Informe a representada do produto! Aperte F11 para consultar.");
        EdCodigo->clear();
        EdCodigo->setFocus();
        return;
    }
    bool achou = false;
    try {
        achou = carrega(ChaveLista(CbRep).toInt(), codigo);
    } catch (const std::exception&) {
        Messages::information(this, "Código inválido");
        EdCodigo->setFocus();
        return;
    }
    if (!achou) {
        Messages::information(this, "Código não cadastrado no sistema.");
        EdCodigo->setFocus();
        return;
    }
    if (modo_ == 3)
        BtConfirmar->setFocus();
    else
        EdDescricao->setFocus();
}

bool TFCadProdutos::carrega(int rep, const QString& codigo) {
    Transaction& tr = FPrincipal->FbTrans;
    repCarregado_ = 0;
    codCarregado_.clear();
    Query q(tr, "SELECT * FROM TBPRODUTO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
    q.setParam("REPPRO", rep);
    q.setParam("CODPRO", codigo);
    q.open();
    if (q.eof()) return false;
    EdDescricao->setText(q["DESCPRO"].asText());
    EdUnd->setText(q["UNPRO"].asText().trimmed());
    EdRefPro->setText(q["REFPRO"].asText());
    MostraValor(EdPrVenda, q["PRVENDA"].asDouble());
    MostraValor(EdQtdEmb, q["QTDEMB"].asDouble());
    CbSit->setCurrentIndex(q["ATIVO"].asInt() == 1 ? 1 : 0);
    SelecionaChave(CbMarca, q["CODMARCA"].value());
    SelecionaChave(CbGrupo, q["CODGRUPO"].value());
    cores_->limpa();
    tamanhos_->limpa();
    Query t(tr, "SELECT DESCGRADE FROM TBGRADETAMPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
    t.setParam("REPPRO", rep);
    t.setParam("CODPRO", codigo);
    t.open();
    for (; !t.eof(); t.next())
        tamanhos_->acrescenta({{"DESCGRADE", t.field(0).asText()}});
    Query c(tr, "SELECT DESCCOR FROM TBGRADECORPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
    c.setParam("REPPRO", rep);
    c.setParam("CODPRO", codigo);
    c.open();
    for (; !c.eof(); c.next())
        cores_->acrescenta({{"DESCCOR", c.field(0).asText()}});
    PosicionaLinha(GridCores, 0);
    PosicionaLinha(GridTam, 0);
    repCarregado_ = rep;
    codCarregado_ = codigo;
    return true;
}

void TFCadProdutos::pesquisa() {
    if (modo_ != 2 && modo_ != 3) return;
    Ocupa ocupa(ocupado_);
    if (!consulta_) consulta_ = new TFConsultaProRep(this);
    if (consulta_->exec() != QDialog::Accepted) return;
    const QVariant rep = consulta_->representada();
    const QString codigo = consulta_->codigoAtual();
    if (rep.isNull() || codigo.isEmpty()) return;
    // The pick replaces the loaded product whole: its manufacturer comes with it
    // and stays fixed while the product is altered or deleted.
    SelecionaChave(CbRep, rep);
    EdCodigo->setText(codigo);
    ocupado_ = false;
    EdCodigo->setFocus();
    EdCodigoExit();
}

void TFCadProdutos::incluiCor() {
    const QString cor = CortaTexto(EdCor->text(), 50);
    if (cor.isEmpty())
        Messages::information(this, "Cor da grade deve ser informada!");
    else if (cores_->procura("DESCCOR", cor) >= 0)
        Messages::information(this, "Cor já inclusa na grade!");
    else {
        PosicionaLinha(GridCores, cores_->acrescenta({{"DESCCOR", cor}}));
        EdCor->clear();
    }
    EdCor->setFocus();
}

void TFCadProdutos::incluiTamanho() {
    const QString tam = CortaTexto(EdTam->text(), 50);
    if (tam.isEmpty())
        Messages::information(this, "Tamanho da grade deve ser informada!");
    else if (tamanhos_->procura("DESCGRADE", tam) >= 0)
        Messages::information(this, "Tamanho já inclusa na grade!");
    else {
        PosicionaLinha(GridTam, tamanhos_->acrescenta({{"DESCGRADE", tam}}));
        EdTam->clear();
    }
    EdTam->setFocus();
}

void TFCadProdutos::BtConfirmarClick() {
    struct Regra {
        bool falha;
        const char* texto;
        QWidget* foco;
    };
    const Regra regras[] = {
        {CbRep->currentIndex() < 0, "Representada deve ser informada.", CbRep},
        {EdCodigo->text().trimmed().isEmpty(), "Código deve ser informado.", EdCodigo},
        {EdDescricao->text().trimmed().isEmpty(), "Descrição deve ser informada.", EdDescricao},
        {EdUnd->text().trimmed().isEmpty(), "Campo da Unidade deve ser informado.", EdUnd},
    };
    for (const Regra& r : regras) {
        if (!r.falha) continue;
        Messages::information(this, QString::fromUtf8(r.texto));
        r.foco->setFocus();
        return;
    }
    const int rep = ChaveLista(CbRep).toInt();
    const QString codigo = EdCodigo->text().trimmed().toUpper();
    if (modo_ == 1) {
        Query q(FPrincipal->FbTrans, "SELECT * FROM TBPRODUTO WHERE CODPRO=:CODPRO AND REPPRO=:REPPRO");
        q.setParam("CODPRO", codigo);
        q.setParam("REPPRO", rep);
        q.open();
        if (!q.eof()) {
            Messages::information(this, "Código já cadastrado para a representada no sistema.");
            CbRep->setFocus();
            return;
        }
    } else if (codCarregado_.isEmpty() || repCarregado_ != rep ||
               codCarregado_ != EdCodigo->text().trimmed()) {
        // Only a product that was loaded can be altered or deleted.
        Messages::information(this, "Código não cadastrado no sistema.");
        EdCodigo->setFocus();
        return;
    }
    const char* perguntas[] = {"", "Confirma inclusão?", "Confirma alteração?", "Confirma exclusão?"};
    if (modo_ < 1 || modo_ > 3) return;
    if (!Messages::question(this, QString::fromUtf8(perguntas[modo_]))) {
        EdCodigo->setFocus();
        return;
    }
    if (modo_ == 1)
        Inclui();
    else if (modo_ == 2)
        Altera();
    else
        Exclui();
    LigaDesliga(true);
    BtIncluir->setFocus();
}

QString TFCadProdutos::textoLog(const QString& acao, const QString& codigo) const {
    return acao + codigo + " - " + EdDescricao->text() + ", da rep.: " + CbRep->currentText();
}

void TFCadProdutos::gravaGrade(int rep, const QString& codigo) {
    Transaction& tr = FPrincipal->FbTrans;
    Query c(tr, "INSERT INTO TBGRADECORPRO (REPPRO, CODPRO, DESCCOR) VALUES (:REPPRO, :CODPRO, :DESCCOR)");
    for (int i = 0; i < cores_->linhas(); ++i) {
        c.setParam("REPPRO", rep);
        c.setParam("CODPRO", codigo);
        c.setParam("DESCCOR", CortaTexto(cores_->valor(i, "DESCCOR").toString(), 50));
        c.exec();
    }
    Query t(tr,
            "INSERT INTO TBGRADETAMPRO (REPPRO, CODPRO, DESCGRADE) VALUES (:REPPRO, :CODPRO, :DESCGRADE)");
    for (int i = 0; i < tamanhos_->linhas(); ++i) {
        t.setParam("REPPRO", rep);
        t.setParam("CODPRO", codigo);
        t.setParam("DESCGRADE", CortaTexto(tamanhos_->valor(i, "DESCGRADE").toString(), 50));
        t.exec();
    }
}

namespace {

void parametrosProduto(Query& q, int rep, const QString& codigo, QLineEdit* desc, QLineEdit* und,
                       QDoubleSpinBox* preco, QDoubleSpinBox* emb, QComboBox* sit, QComboBox* grupo,
                       QComboBox* marca, QLineEdit* ref) {
    q.setParam("REPPRO", rep);
    q.setParam("CODPRO", codigo);
    q.setParam("DESCPRO", CortaTexto(desc->text(), 100).toUpper());
    q.setParam("UNPRO", CortaTexto(und->text(), 2).toUpper());
    q.setParam("PRVENDA", ValorCampo(preco));
    q.setParam("QTDEMB", ValorCampo(emb));
    q.setParam("ATIVO", sit->currentIndex() == 1 ? 1 : 0);
    q.setParam("CODGRUPO", ChaveLista(grupo).toInt());
    q.setParam("CODMARCA", ChaveLista(marca).toInt());
    q.setParam("REFPRO", CortaTexto(ref->text(), 100).toUpper());
}

} // namespace

void TFCadProdutos::Inclui() {
    Transaction& tr = FPrincipal->FbTrans;
    const int rep = ChaveLista(CbRep).toInt();
    const QString codigo = EdCodigo->text().trimmed().toUpper();
    GravaRegistro(
        tr, this,
        [&] {
            Query q(tr, "INSERT INTO TBPRODUTO (REPPRO, CODPRO, DESCPRO, UNPRO, PRVENDA, CODGRUPO, QTDEMB, "
                        "ATIVO, REFPRO, CODMARCA) VALUES (:REPPRO, :CODPRO, :DESCPRO, :UNPRO, :PRVENDA, "
                        ":CODGRUPO, :QTDEMB, :ATIVO, :REFPRO, :CODMARCA)");
            parametrosProduto(q, rep, codigo, EdDescricao, EdUnd, EdPrVenda, EdQtdEmb, CbSit, CbGrupo,
                              CbMarca, EdRefPro);
            q.exec();
            gravaGrade(rep, codigo);
            FPrincipal->GeraLogUsu(1, textoLog("Incluiu o produto: ", codigo));
        },
        {MessageKind::Error});
}

void TFCadProdutos::Altera() {
    Transaction& tr = FPrincipal->FbTrans;
    const int rep = repCarregado_;
    const QString codigo = codCarregado_;
    GravaRegistro(tr, this, [&] {
        Query q(tr,
                "UPDATE TBPRODUTO SET DESCPRO=:DESCPRO, UNPRO=:UNPRO, PRVENDA=:PRVENDA, CODGRUPO=:CODGRUPO, "
                "QTDEMB=:QTDEMB, ATIVO=:ATIVO, REFPRO=:REFPRO, CODMARCA=:CODMARCA "
                "WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
        parametrosProduto(q, rep, codigo, EdDescricao, EdUnd, EdPrVenda, EdQtdEmb, CbSit, CbGrupo, CbMarca,
                          EdRefPro);
        q.exec();
        ExigeLinhaAlterada(q);
        for (const char* sql : {"DELETE FROM TBGRADECORPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO",
                                "DELETE FROM TBGRADETAMPRO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO"}) {
            Query d(tr, sql);
            d.setParam("REPPRO", rep);
            d.setParam("CODPRO", codigo);
            d.exec();
        }
        gravaGrade(rep, codigo);
        FPrincipal->GeraLogUsu(2, textoLog("Alterou o produto: ", codigo));
    });
}

void TFCadProdutos::Exclui() {
    Transaction& tr = FPrincipal->FbTrans;
    const int rep = repCarregado_;
    const QString codigo = codCarregado_;
    GravaRegistro(tr, this,
                  [&] {
                      // The colours and sizes go with the product (the keys cascade).
                      Query d(tr, "DELETE FROM TBPRODUTO WHERE REPPRO=:REPPRO AND CODPRO=:CODPRO");
                      d.setParam("REPPRO", rep);
                      d.setParam("CODPRO", codigo);
                      d.exec();
                      ExigeLinhaAlterada(d);
                      FPrincipal->GeraLogUsu(3, textoLog("Excluiu o produto: ", codigo));
                  },
                  {MessageKind::Error});
}

} // namespace velmora
