#pragma once

#include <QString>
#include <vector>

namespace velmora {

// One large button of the main window's ribbon.
struct BotaoRibbon {
    QString aba;
    QString grupo;
    QString legenda;
    QString dica;
    // Office-tree option checked before anything opens; empty when the button
    // checks nothing.
    QString codigo;
    // Class name of the screen it opens; empty when it opens none.
    QString tela;
    // How the screen is opened:
    //   "child"   brought forward when open, else created in the MDI area;
    //   "modal"   a new instance (or new dialog) shown modally at every press;
    //   "startup" the instance created at start, shown modally;
    //   "-"       no screen: the button starts an outside program.
    QString modo;
    // Freedesktop name of its picture in the programs' icon theme; no two buttons
    // share one.
    QString icone;
};

// Every button, tab by tab and group by group, in the order they are shown.
const std::vector<BotaoRibbon>& BotoesRibbon();

} // namespace velmora
