#include "registries/CadastrosKit.h"
#include "registries/TFCadCliente.h"
#include "registries/TFCadProdutos.h"
#include "registries/TFCadRepresentadas.h"
#include "registries/TFCadVendedores.h"
#include "shell/TFCadUsuarios.h"
#include "ui/ComportamentoForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

using namespace velmora;
using namespace velmora::test;

namespace {

// Where a control stands in its window.
QRect naJanela(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Whether `depois` comes at or after `antes` as the screen is read: on the same row
// (their heights overlap at the other's middle) further right, else further down.
bool segueLeitura(const QWidget* antes, const QWidget* depois) {
    const QRect a = naJanela(antes);
    const QRect d = naJanela(depois);
    const bool mesmaLinha = (d.center().y() >= a.top() && d.center().y() <= a.bottom()) ||
                            (a.center().y() >= d.top() && a.center().y() <= d.bottom());
    if (mesmaLinha) return d.left() > a.left();
    return d.center().y() > a.center().y();
}

// Two panels side by side are read one after the other: a control of the right one
// follows every control of the left one.
bool painelSeguinte(const QWidget* antes, const QWidget* depois) {
    QList<const QWidget*> deAntes;
    for (const QWidget* w = antes; w; w = w->parentWidget())
        deAntes << w;
    const QWidget* pd = depois;
    while (pd->parentWidget() && !deAntes.contains(pd->parentWidget()))
        pd = pd->parentWidget();
    const qsizetype i = deAntes.indexOf(pd->parentWidget());
    if (i < 1 || pd == depois) return false;
    const QWidget* pa = deAntes[i - 1];
    if (pa == antes) return false;
    const QRect a = naJanela(pa);
    const QRect d = naJanela(pd);
    return d.left() >= a.right() && d.top() <= a.bottom() && a.top() <= d.bottom();
}

QString nome(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls Tab visits from `inicio` until `fim` (included), the chain comes
// back, or 120 steps. Tab goes to the screen itself, as a person's Tab out of a
// field does, so a control that keeps Tab for itself (a memo, a grid) is left too.
QList<QWidget*> caminha(QWidget* tela, QWidget* inicio, const std::function<bool(QWidget*)>& fim) {
    QList<QWidget*> visitados;
    inicio->setFocus();
    EXPECT_TRUE(waitFor([&] { return inicio->hasFocus(); })) << nome(inicio).toStdString();
    for (int i = 0; i < 120; ++i) {
        QTest::keyClick(tela, Qt::Key_Tab);
        QWidget* atual = QApplication::focusWidget();
        if (!atual || atual == inicio || visitados.contains(atual)) break;
        visitados << atual;
        if (fim(atual)) break;
    }
    return visitados;
}

QStringList nomes(const QList<QWidget*>& ws) {
    QStringList r;
    for (const QWidget* w : ws)
        r << nome(w);
    return r;
}

struct TelaAbas {
    const char* nome;
    std::function<QWidget*()> cria;
    const char* incluir;
    const char* confirmar;
    const char* ultimoDaBarra;
};

} // namespace

class ComportamentoFormTest : public CadastrosBase {
protected:
    void SetUp() override { concede({"01.01.01", "01.02.01", "01.03.01", "01.04.01", "01.05.01"}); }

    // Opens the screen and starts an inclusion, so that its fields are enabled.
    std::unique_ptr<QWidget> abreIncluindo(const TelaAbas& t) {
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        clica(tela.get(), t.incluir);
        QApplication::setActiveWindow(tela.get());
        EXPECT_TRUE(waitFor([&] { return tela->isActiveWindow(); }));
        return tela;
    }

    // From a page's tab to the confirmation button, in the page's reading order.
    QStringList caminhoDaPagina(QWidget* tela, const TelaAbas& t, int pagina) {
        auto* abas = tela->findChild<QTabWidget*>();
        EXPECT_NE(abas, nullptr);
        abas->setCurrentIndex(pagina);
        QApplication::processEvents();
        const QList<QWidget*> ordem =
            caminha(tela, abas->tabBar(), [&](QWidget* w) { return w->objectName() == t.confirmar; });
        return nomes(ordem);
    }
};

const TelaAbas kTelasAbas[] = {
    {"clientes", [] { return new TFCadCliente; }, "BtIncluir", "BtConfirmar", "cxButton7"},
    {"vendedores", [] { return new TFCadVendedores; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"representadas", [] { return new TFCadRepresentadas; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"produtos", [] { return new TFCadProdutos; }, "BtIncluir", "BtConfirmar", "BtSair"},
    {"usuarios", [] { return new TFCadUsuarios; }, "BtnIncluir", "BtnConfirmar", "BtnSair"},
};

// Every page of every tabbed registry: Tab goes row by row, left to right, and the
// last field leads straight to the confirmation.
TEST_OF(ComportamentoForm, TabFollowsTheReadingOrderOfEveryTabbedRegistry) {
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela = abreIncluindo(t);
        auto* abas = tela->findChild<QTabWidget*>();
        for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
            QList<QWidget*> ordem;
            if (abas) {
                SCOPED_TRACE(abas->tabText(p).toStdString());
                abas->setCurrentIndex(p);
                QApplication::processEvents();
                ordem = caminha(tela.get(), abas->tabBar(),
                                [&](QWidget* w) { return w->objectName() == t.confirmar; });
            } else {
                // A screen of one page: once round from the confirmation, the fields
                // follow the bar's last button.
                QWidget* confirma = achaEm<QWidget>(tela.get(), t.confirmar);
                ordem = caminha(tela.get(), confirma, [](QWidget*) { return false; });
                while (!ordem.isEmpty() && ordem.first()->objectName() != t.ultimoDaBarra)
                    ordem.removeFirst();
                if (!ordem.isEmpty()) ordem.removeFirst();
                ordem << confirma;
            }
            ASSERT_FALSE(ordem.isEmpty());
            EXPECT_EQ(ordem.last()->objectName(), t.confirmar) << txt(nomes(ordem));
            // The page's tab heads it; its controls are read from the first.
            QWidget* antes = nullptr;
            for (QWidget* w : ordem) {
                if (w->objectName() == t.confirmar) break;
                EXPECT_TRUE(!antes || segueLeitura(antes, w) || painelSeguinte(antes, w))
                    << nome(antes ? antes : w).toStdString() << " -> " << nome(w).toStdString() << "\n"
                    << txt(nomes(ordem));
                antes = w;
            }
        }
    }
}

namespace {

// The Alt+letter of a caption ("Con&firmar" is F), or 0.
QChar letraDe(const QString& texto) {
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != u'&') continue;
        if (texto[i + 1] == u'&') {
            ++i;
            continue;
        }
        return texto[i + 1].toUpper();
    }
    return QChar();
}

// The letters shared by two controls the person sees at once, with their owners.
QStringList conflitosVisiveis(QWidget* tela) {
    QMap<QChar, QStringList> donos;
    auto anota = [&](const QString& texto, const QString& dono) {
        if (const QChar l = letraDe(texto); !l.isNull()) donos[l] << dono;
    };
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(tela)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            anota(b->text(), nome(b));
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            anota(l->text(), nome(l->buddy()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            anota(g->title(), nome(g));
        else if (auto* barra = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < barra->count(); ++i)
                anota(barra->tabText(i), barra->tabText(i).trimmed());
    }
    QStringList r;
    for (auto it = donos.cbegin(); it != donos.cend(); ++it)
        if (it->size() > 1) r << QString("%1: %2").arg(it.key(), it->join(", "));
    return r;
}

} // namespace

// No two controls in view share an Alt letter, on any page of a tabbed registry,
// but for the captions the manufacturer screen is given as they are.
TEST_OF(ComportamentoForm, NoTwoVisibleControlsShareAnAltLetter) {
    const QStringList dados = {"I: BtIncluir, Com&iss\u00e3o por grupo"};
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        auto* abas = tela->findChild<QTabWidget*>();
        for (int p = 0; p < (abas ? abas->count() : 1); ++p) {
            if (abas) abas->setCurrentIndex(p);
            QApplication::processEvents();
            QStringList conflitos = conflitosVisiveis(tela.get());
            for (const QString& d : dados)
                conflitos.removeAll(d);
            EXPECT_EQ(txt(conflitos), "") << (abas ? abas->tabText(p).toStdString() : "");
        }
    }
}

// Space presses the focused button, and the Cancel button's Alt letter presses it,
// on every tabbed registry (Enter would only move on).
TEST_OF(ComportamentoForm, SpaceAndAltLetterPressButtonsOfTabbedRegistries) {
    for (const TelaAbas& t : kTelasAbas) {
        SCOPED_TRACE(t.nome);
        std::unique_ptr<QWidget> tela(t.cria());
        mostra(tela.get());
        auto* incluir = achaEm<QPushButton>(tela.get(), t.incluir);
        auto* confirmar = achaEm<QPushButton>(tela.get(), t.confirmar);
        ASSERT_TRUE(incluir && confirmar);
        ASSERT_FALSE(confirmar->isEnabled());
        incluir->setFocus();
        ASSERT_TRUE(waitFor([&] { return incluir->hasFocus(); }));
        QTest::keyClick(incluir, Qt::Key_Space);
        ASSERT_TRUE(confirmar->isEnabled()) << "Space started the inclusion";

        QPushButton* cancelar = nullptr;
        for (QPushButton* b : tela->findChildren<QPushButton*>())
            if (b->text().trimmed() == "&Cancelar" && b->isVisibleTo(tela.get())) cancelar = b;
        ASSERT_NE(cancelar, nullptr);
        QApplication::setActiveWindow(tela.get());
        ASSERT_TRUE(waitFor([&] { return tela->isActiveWindow(); }));
        QTest::keyClick(tela->windowHandle(), Qt::Key_C, Qt::AltModifier);
        // The letter presses the button as a short animated click.
        EXPECT_TRUE(waitFor([&] { return !confirmar->isEnabled(); })) << "Alt+C cancelled the inclusion";
    }
}

// The two screens whose order jumped about, walked field by field: the
// manufacturer's main page (Fax leads to E-mail, the CNPJ in its row) and the
// product's fields down to the colours and sizes.
TEST_OF(ComportamentoForm, ManufacturerAndProductOrderFieldByField) {
    {
        std::unique_ptr<QWidget> tela = abreIncluindo(kTelasAbas[2]);
        EXPECT_EQ(txt(caminhoDaPagina(tela.get(), kTelasAbas[2], 0)), txt(QStringList{"EdDtIniRepresentacao",
                                                                                      "EdDiasEntrega",
                                                                                      "EdDescricao",
                                                                                      "EdFantasia",
                                                                                      "EdNomeRef",
                                                                                      "EdLogradouro",
                                                                                      "EdNumero",
                                                                                      "EdCep",
                                                                                      "CbBairro",
                                                                                      "CbCid",
                                                                                      "CbUfEmit",
                                                                                      "EdFone1",
                                                                                      "EdFone2",
                                                                                      "EdFax",
                                                                                      "EdCnpj",
                                                                                      "EdInscEst",
                                                                                      "EdEmail",
                                                                                      "EdEmailRecPed",
                                                                                      "EdWebSite",
                                                                                      "EdContato",
                                                                                      "EdFuncaoContato",
                                                                                      "EdDesc1",
                                                                                      "EdDesc2",
                                                                                      "EdDesc3",
                                                                                      "EdDesc4",
                                                                                      "EdDesc5",
                                                                                      "EdDesc6",
                                                                                      "EdDesc7",
                                                                                      "EdDesc8",
                                                                                      "EdIpi",
                                                                                      "EdSubsTrib",
                                                                                      "EdPercComissao",
                                                                                      "RgTpComissao0",
                                                                                      "CbImg",
                                                                                      "BtConfirmar"}));
    }
    {
        std::unique_ptr<QWidget> tela = abreIncluindo(kTelasAbas[3]);
        QWidget* sair = achaEm<QWidget>(tela.get(), "BtSair");
        const QList<QWidget*> ordem =
            caminha(tela.get(), sair, [](QWidget* w) { return w->objectName() == "BtConfirmar"; });
        EXPECT_EQ(txt(nomes(ordem)),
                  txt(QStringList{"CbRep", "EdCodigo", "EdDescricao", "EdUnd", "EdPrVenda", "EdQtdEmb",
                                  "CbGrupo", "CbMarca", "EdRefPro", "CbSit", "EdCor", "BtIncCor", "BtExcCor",
                                  "GridCores", "EdTam", "BtIncTam", "BtExcTam", "GridTam", "BtConfirmar"}));
    }
}
