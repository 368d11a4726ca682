#pragma once

#include "ui/PrincipalBase.h"

#include <QHash>
#include <functional>
#include <memory>

class QToolButton;

namespace velmora {
class Ribbon;
struct BotaoRibbon;
} // namespace velmora

namespace velmora {
class TFLogin;
}

namespace velmora::vq {

// The office program's main window: ribbon, MDI area, status bar with the clock,
// wallpaper, the login whenever it is activated without a user, and the question
// before the program ends.
class TFPrincipal : public PrincipalBase {
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // Connects and loads both rows (see ContextoPrincipal), then shows the
    // terminal and connection in the status bar and the wallpaper.
    void CarregaConfiguracoes(bool primeiraCarga) override;

    Ribbon* ribbon() const { return ribbon_; }
    QToolButton* botao(const QString& aba, const QString& grupo, const QString& legenda) const;

    // What a ribbon button does: the permission check, then its screen.
    void executa(const BotaoRibbon& botao);

    void VerificaCRAtrasadas() override;
    void VerificaCPAtrasadas() override;

    // The clock line of the status bar for a moment, e.g.
    // "SEGUNDA-FEIRA, 02 DE FEVEREIRO DE 2015 - 14:03:27".
    static QString textoRelogio(const QDateTime& quando);

    // Shows the login when there is no user (the main window's activation does it).
    void pedeLogin();
    // Builds the login dialog ahead of time (the start does it while the databases
    // open); the next login shows it instead of building one.
    void preparaLogin();

    // The invoice viewer: copies the chosen file to a fresh private name and starts
    // the viewer program on the copy. False (with the box shown) when the viewer is
    // not installed or the file cannot be copied.
    bool abreDanfe(const QString& arquivo);
    // The viewer program: setting DanfeView/Programa of Velmora.ini in the install
    // root, else DANFEView there.
    static QString programaDanfe();

protected:
    QString atualizaBanco(Database& banco, bool principal) override;
    void mostraAviso(const QString& aviso) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaRibbon();
    void abreTela(const BotaoRibbon& botao);
    void danfeView();

    Ribbon* ribbon_;
    bool pedindoLogin_ = false;
    std::unique_ptr<TFLogin> loginPronto_;
};

} // namespace velmora::vq
