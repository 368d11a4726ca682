/*
 * Drives a main window base class through a small subclass that counts goal calculations and goal
 * window requests instead of opening anything. The tests follow a screen slot as it is filled,
 * reused and emptied, the alert counter as it climbs to its limit, and the handling of panels and
 * web addresses. Alert ticks are called by hand, so nothing waits for real seconds. Each test
 * builds its own window, so no counter or open screen carries over.
 */
#include "ui/PrincipalBase.h"
#include "support/NavegadorTeste.h"
#include "support/TestKit.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

class TelaTeste : public QLabel {
public:
    TelaTeste() { setText("tela"); }
};

// A main window whose goal window is only counted.
class Janela : public PrincipalBase {
public:
    Janela() : PrincipalBase(0) {}
    int calculos = 0, mostradas = 0;
    // Answer given when asked whether the goal window is up. MostraJanelaMeta does not change it,
    // so a test must set it by hand.
    bool visivel = false;
    void CalculaMeta() override { ++calculos; }
    bool JanelaMetaVisivel() const override { return visivel; }
    void MostraJanelaMeta() override { ++mostradas; }
};

} // namespace

TEST(PrincipalBase, OpcaoClickBringsTheOpenScreenForward) {
    Janela w;
    w.show();
    // The slot turns null by itself when its screen is destroyed, and a null slot makes OpcaoClick
    // build a new screen.
    QPointer<TelaTeste> var;
    TelaTeste* a = w.OpcaoClick(var);
    a->setText("o que ela mostra");
    QPointer<QPushButton> outra; // another class: a screen of its own
    w.OpcaoClick(outra);
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 2);
    TelaTeste* b = w.OpcaoClick(var);
    EXPECT_EQ(a, b) << "the open screen is brought forward, not created again";
    EXPECT_EQ(b->text(), "o que ela mostra");
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 2);
    EXPECT_EQ(w.areaFilhas()->activeSubWindow()->widget(), a);
    // The subwindow wrapping the screen is closed, not the screen itself. The screen may be freed
    // only on a later turn of the event loop, so the null slot is waited for.
    a->parentWidget()->close();
    EXPECT_TRUE(test::waitFor([&] { return var.isNull(); })) << "a closed screen frees itself";
    EXPECT_NE(w.OpcaoClick(var), nullptr);
}

TEST(PrincipalBase, OpcaoClickKeepsAMaximizedScreenMaximized) {
    Janela w;
    w.show();
    QPointer<TelaTeste> var;
    QPointer<QPushButton> outra;
    TelaTeste* a = w.OpcaoClick(var);
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(a->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->showMaximized();
    w.OpcaoClick(var); // the ribbon pressed again for the screen in front
    EXPECT_TRUE(sub->isMaximized());
    w.OpcaoClick(outra);
    w.OpcaoClick(var);
    EXPECT_TRUE(sub->isMaximized()) << "brought forward as it was";
    EXPECT_EQ(w.areaFilhas()->activeSubWindow(), sub);
    // A minimized one comes back to where it was before.
    sub->showMinimized();
    w.OpcaoClick(var);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(w.areaFilhas()->activeSubWindow(), sub);
}

TEST(PrincipalBase, GoalTimerCountsToTheConfiguredSeconds) {
    Janela w;
    w.TempoAlertaSeg = 60;
    w.AlertaMeta = 1;
    w.TipoMeta = 0;
    w.TmpAletaMeta->start();
    // 59 ticks stop one short of the limit of 60. The next one calculates once, shows the window,
    // stops the timer and puts the counter back to 0.
    for (int i = 0; i < 59; ++i)
        w.AlertaMetaTick();
    EXPECT_EQ(w.mostradas, 0);
    w.AlertaMetaTick();
    EXPECT_EQ(w.calculos, 1);
    EXPECT_EQ(w.mostradas, 1);
    EXPECT_FALSE(w.TmpAletaMeta->isActive()) << "off while the goal window is up";
    EXPECT_EQ(w.SegAlertaMeta, 0);

    w.visivel = true;
    for (int i = 0; i < 60; ++i)
        w.AlertaMetaTick();
    EXPECT_EQ(w.mostradas, 1) << "not shown again while visible";

    w.visivel = false;
    w.TempoAlertaSeg = 0;
    for (int i = 0; i < 500; ++i)
        w.AlertaMetaTick();
    EXPECT_EQ(w.mostradas, 1) << "0 minutes never raises the timed alert";

    w.TempoAlertaSeg = 2;
    // From 0, the ten ticks below would reach the limit of 2, so only TipoMeta = 1 explains the
    // silence.
    w.SegAlertaMeta = 0;
    w.TipoMeta = 1;
    for (int i = 0; i < 10; ++i)
        w.AlertaMetaTick();
    EXPECT_EQ(w.mostradas, 1) << "by the order's seller only the order entry raises it";
    w.TipoMeta = 0;
    w.AlertaMeta = 0;
    for (int i = 0; i < 10; ++i)
        w.AlertaMetaTick();
    EXPECT_EQ(w.mostradas, 1);
}

TEST(PrincipalBase, StatusPanelsAndWebAddresses) {
    Janela w;
    w.setPainel(0, "TERM.:007");
    EXPECT_EQ(w.painel(0), "TERM.:007");
    auto* label = w.findChild<QLabel*>("Painel0");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->font().bold());

    // The file scheme is listed as well, so a file address that was opened would also show up in
    // the count of two below.
    test::NavegadorTeste nav({"http", "https", "file"});
    EXPECT_TRUE(w.FindAddress("https://www.google.com/maps/search/?api=1&query=Rua+A"));
    EXPECT_TRUE(w.FindAddress("www.exemplo.com.br"));
    EXPECT_FALSE(w.FindAddress("file:///etc/passwd"));
    EXPECT_FALSE(w.FindAddress("javascript:alert(1)"));
    EXPECT_FALSE(w.FindAddress(""));
    ASSERT_EQ(nav.abertas.size(), 2);
    // An address typed without a scheme must gain one before it is opened, since QUrl would
    // otherwise report an empty host.
    EXPECT_EQ(nav.abertas[1].host(), "www.exemplo.com.br");
}

