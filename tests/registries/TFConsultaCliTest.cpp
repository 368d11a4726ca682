#include "registries/TFConsultaCli.h"
#include "ClienteFixture.h"
#include "db/RowsModel.h"
#include "registries/FichaCliente.h"
#include "registries/PainelPesqCli.h"
#include "support/NavegadorTeste.h"
#include "support/Teclado.h"
#include "ui/TFLocalizaEndMapa.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <stdexcept>

using namespace velmora;
using namespace velmora::test;

namespace {

// Three clients: one with every address part, web site and e-mail; one with a
// street and no state; one with nothing.
class TFConsultaCliTest : public ClienteBase {
protected:
    void SetUp() override {
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, EMAILCLI, HOMEPAGECLI, LOGRADOUROCLI, CODBAIRROCLI, "
             "CODCIDADECLI, UFCLI) VALUES (1, 'ALFA CALCADOS', 'compras@alfa.com.br', 'www.alfa.com.br', "
             "'RUA DAS FLORES', 1, 10, 'CE')");
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, LOGRADOUROCLI, CODBAIRROCLI, CODCIDADECLI) "
             "VALUES (2, 'BETA MODAS', 'AV. CENTRAL', 2, 20)");
        exec("INSERT INTO TBCLIENTE (CODCLI, NOMECLI, HOMEPAGECLI) VALUES (3, 'GAMA', 'file:///etc/passwd')");
        tr().commitRetaining();
        concede("06.01.02");
        w_.registraCompositorEmail([this](QWidget*, const MensagemPreparada& m) { mensagens_ << m; });
        tela_ = abre<TFConsultaCli>();
        reativa();
    }
    void TearDown() override {
        TFConsultaCli::defineImprimeFicha({});
        if (tela_) tela_->parentWidget()->close();
        ClienteBase::TearDown();
    }

    // Lists every client and puts the cursor on the one with this name.
    void escolhe(const QString& nome) {
        if (!tela_->painel()->temCliente()) tela_->cxButton1Click();
        RowsModel* m = tela_->painel()->dados();
        m->fetchAll();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->value(r, "NOMECLI").toString() == nome) {
                tela_->painel()->grid()->setCurrentIndex(m->index(r, 1));
                return;
            }
        FAIL() << "no client " << nome.toStdString();
    }
    void clica(const char* botao) { tela_->findChild<QPushButton*>(botao)->click(); }

    QPointer<TFConsultaCli> tela_;
    QList<MensagemPreparada> mensagens_;
};

} // namespace

TEST(TFConsultaCli, MapAddressTextFromTheClientsParts) {
    const struct {
        const char *rua, *bairro, *cidade, *uf, *esperado;
    } casos[] = {
        {"RUA A", "CENTRO", "FORTALEZA", "CE", "RUA A, CENTRO, FORTALEZA, CE"},
        {"RUA A", "CENTRO", "FORTALEZA", "", "RUA A, CENTRO, "},
        {"RUA A", "", "", "", "RUA A, , "},
        {"", "CENTRO", "FORTALEZA", "CE", "FORTALEZA, CE"},
        {"", "CENTRO", "FORTALEZA", "", ""},
    };
    for (const auto& c : casos) {
        ClienteConsultado cli;
        cli.logradouro = c.rua;
        cli.bairro = c.bairro;
        cli.cidade = c.cidade;
        cli.uf = c.uf;
        EXPECT_EQ(TextoEnderecoMapa(cli), QString(c.esperado)) << c.rua << "|" << c.uf;
    }
}

TEST_F(TFConsultaCliTest, ButtonsDoNothingWithoutAListAndTheCityClosesTheList) {
    for (const char* b : {"cxButton2", "cxButton3", "cxButton4", "cxButton5", "cxButton6"})
        clica(b); // no box scripted: any box fails the test
    QTest::keyClick(tela_->painel()->grid(), Qt::Key_F2);
    EXPECT_EQ(w_.areaFilhas()->subWindowList().size(), 1);

    tela_->cxButton1Click();
    EXPECT_TRUE(tela_->painel()->temCliente());
    auto* cidade = tela_->findChild<QComboBox*>("CbCidade");
    cidade->setCurrentIndex(cidade->findText("SOBRAL"));
    EXPECT_FALSE(tela_->painel()->temCliente());
    EXPECT_TRUE(mensagens_.isEmpty());
}

TEST_F(TFConsultaCliTest, F2OpensTheClientRegistryOnTheCurrentClient) {
    escolhe("BETA MODAS");
    QTest::keyClick(tela_->painel()->grid(), Qt::Key_F2);
    QPointer<TFCadCliente> cadastro;
    w_.OpcaoClick(cadastro);
    ASSERT_TRUE(cadastro);
    EXPECT_EQ(cadastro->edCodigo()->text(), "2");
    EXPECT_EQ(cadastro->findChild<QLineEdit*>("EdRazaoCli")->text(), "BETA MODAS");
    cadastro->parentWidget()->close();
}

TEST_F(TFConsultaCliTest, EmailNeedsTheOptionAndTakesTheClientsAddress) {
    escolhe("ALFA CALCADOS");
    clica("cxButton4");
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_EQ(mensagens_[0].para, "compras@alfa.com.br");
    EXPECT_TRUE(mensagens_[0].assunto.isEmpty());
    EXPECT_TRUE(mensagens_[0].corpo.isEmpty());
    EXPECT_TRUE(mensagens_[0].anexos.isEmpty());

    escolhe("GAMA");
    clica("cxButton4");
    ASSERT_EQ(mensagens_.size(), 2);
    EXPECT_TRUE(mensagens_[1].para.isEmpty());

    sql("DELETE FROM TBOPUSU WHERE CODOP = '06.01.02'");
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    clica("cxButton4");
    msgs_->expect(MessageKind::Information, "Usuário não habilitado para este tipo de operação!");
    clica("cxButton3");
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(mensagens_.size(), 2);
}

TEST_F(TFConsultaCliTest, SheetByEmailAttachesTheSheetWrittenNow) {
    escolhe("ALFA CALCADOS");
    clica("cxButton3");
    escolhe("BETA MODAS");
    clica("cxButton3");
    ASSERT_EQ(mensagens_.size(), 2);
    EXPECT_EQ(mensagens_[1].corpo, "Segue em anexo ficha de cadastro do cliente: BETA MODAS");
    EXPECT_EQ(mensagens_[1].assunto, "Ficha de cadastro de cliente.");
    EXPECT_TRUE(mensagens_[1].para.isEmpty());
    EXPECT_EQ(mensagens_[0].anexos, QStringList{QFileInfo(FichaCliente::CaminhoPdf(1)).absoluteFilePath()});
    ASSERT_EQ(mensagens_[1].anexos, QStringList{QFileInfo(FichaCliente::CaminhoPdf(2)).absoluteFilePath()});
    QFile pdf(mensagens_[1].anexos[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(TFConsultaCliTest, ASheetThatFailsOrIsNotWrittenNowIsNeverAttached) {
    QTemporaryDir pasta;
    const QString velho = pasta.filePath("1.PDF");
    {
        QFile f(velho);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 de ontem");
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    }
    const struct {
        const char* nome;
        std::function<QString()> imprime;
    } casos[] = {
        {"throws", []() -> QString { throw std::runtime_error("impressora sem papel"); }},
        {"old file left", [&] { return velho; }},
        {"no file", [&] { return pasta.filePath("nada.PDF"); }},
        {"no path", [] { return QString(); }},
    };
    escolhe("ALFA CALCADOS");
    for (const auto& c : casos) {
        TFConsultaCli::defineImprimeFicha([&](QWidget*, int, bool, bool) { return c.imprime(); });
        msgs_->expectStartingWith(MessageKind::Error, "Não foi possível gerar a ficha do cliente em PDF.");
        clica("cxButton3");
        EXPECT_TRUE(msgs_->verifyAllShown()) << c.nome;
    }
    EXPECT_TRUE(mensagens_.isEmpty());
}

TEST_F(TFConsultaCliTest, WebsiteOpensOnlyWebAddresses) {
    NavegadorTeste nav({"http", "https", "file"});
    escolhe("ALFA CALCADOS");
    clica("cxButton5");
    ASSERT_EQ(nav.abertas.size(), 1);
    EXPECT_EQ(nav.abertas[0], QUrl("http://www.alfa.com.br"));

    escolhe("GAMA");
    msgs_->expectStartingWith(MessageKind::Information, "Não foi possível abrir o site");
    clica("cxButton5");
    escolhe("BETA MODAS");
    msgs_->expect(MessageKind::Information, "Site não informado no cadastro do cliente!");
    clica("cxButton5");
    EXPECT_TRUE(msgs_->verifyAllShown());
    EXPECT_EQ(nav.abertas.size(), 1);
}

TEST_F(TFConsultaCliTest, AddressShowsTheMapOfTheClientsAddress) {
    NavegadorTeste nav;
    escolhe("BETA MODAS");
    auto visto = aoAbrirModal<TFLocalizaEndMapa>([](TFLocalizaEndMapa& m) { m.BtSair->click(); });
    clica("cxButton6");
    EXPECT_TRUE(visto->completo());
    ASSERT_EQ(nav.abertas.size(), 1);
    EXPECT_EQ(QUrlQuery(nav.abertas[0]).queryItemValue("q", QUrl::FullyDecoded), "AV. CENTRAL, ALDEOTA, ");
}

TEST_F(TFConsultaCliTest, WithoutAnEmailManagerTheUserIsTold) {
    w_.registraCompositorEmail({});
    escolhe("ALFA CALCADOS");
    msgs_->expect(MessageKind::Information, "O envio de e-mail não está disponível nesta versão.");
    clica("cxButton4");
    EXPECT_TRUE(msgs_->verifyAllShown());
}

// The keyboard without Enter, before and after listing, on both pages: no two
// controls in view share an Alt letter and every one works, Tab goes round in
// reading order, and Space on "&Listar clientes" lists.
TEST_F(TFConsultaCliTest, TabAltLettersAndSpaceOnBothPages) {
    QApplication::setActiveWindow(tela_->window());
    EXPECT_EQ(conflitosVisiveis(tela_).join('\n').toStdString(), "");
    EXPECT_EQ(atalhosSemEfeito(tela_).join('\n').toStdString(), "");
    auto* nome = tela_->findChild<QLineEdit*>("EdNomCli");
    auto* listar = tela_->findChild<QPushButton*>("cxButton1");
    QList<QWidget*> volta = voltaCompleta(tela_, nome);
    EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    EXPECT_TRUE(volta.contains(listar)) << nomesDe(volta).join(' ').toStdString();
    const QList<QWidget*> porEnter = caminhaComEnter(tela_, nome, [&](QWidget* w) { return w == listar; });
    EXPECT_EQ(nomesDe(porEnter), nomesDe(volta.mid(1, volta.indexOf(listar)))) << "Enter goes where Tab goes";
    listar->setFocus();
    ASSERT_TRUE(waitFor([&] { return listar->hasFocus(); }));
    QTest::keyClick(listar, Qt::Key_Space);
    ASSERT_TRUE(tela_->painel()->temCliente()) << "Space listed";
    auto* paginas = tela_->findChild<QTabWidget*>();
    ASSERT_TRUE(paginas);
    for (int pagina = 0; pagina < paginas->count(); ++pagina) {
        SCOPED_TRACE(paginas->tabText(pagina).toStdString());
        paginas->setCurrentIndex(pagina);
        EXPECT_EQ(conflitosVisiveis(tela_).join('\n').toStdString(), "");
        EXPECT_EQ(atalhosSemEfeito(tela_).join('\n').toStdString(), "");
        paginas->setCurrentIndex(pagina);
        volta = voltaCompleta(tela_, nome);
        EXPECT_EQ(foraDeOrdemNaVolta(volta).toStdString(), "") << nomesDe(volta).join(' ').toStdString();
    }
    EXPECT_TRUE(mensagens_.isEmpty());
}
