#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QTabBar;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace velmora {

// The main window's menu: tabs of captioned groups of large buttons (picture
// above the caption). Buttons are added in the order they are shown; a tab or a
// group comes into being with its first button. A tab's widgets are made when it is
// first shown or a button of it is asked for: most tabs are never opened in a
// session, and the window shows sooner without them.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    // icone is drawn, and feito runs with the new button (to connect it), when the
    // button is made.
    void addButton(const QString& aba, const QString& grupo, const QString& legenda, const QString& dica,
                   std::function<QIcon()> icone = {}, std::function<void(QToolButton*)> feito = {});
    // A caption can repeat in a tab ("Títulos" of receivables and of payables): the
    // group tells them apart. Makes the button's tab when it is not made yet.
    QToolButton* button(const QString& aba, const QString& grupo, const QString& legenda);
    QStringList abas() const;
    QStringList grupos(const QString& aba) const;
    void setAbaAtual(const QString& aba);
    QString abaAtual() const;
    // Makes the current tab's widgets ahead of the first show, for a window that has
    // time to spare before it shows.
    void fazAbaAtual();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Botao {
        QString grupo, legenda, dica;
        std::function<QIcon()> icone;
        std::function<void(QToolButton*)> feito;
    };
    struct Aba {
        QString nome;
        QWidget* pagina;
        QHBoxLayout* linha;
        QStringList grupos;
        QList<QHBoxLayout*> botoesDoGrupo;
        std::vector<Botao> pendentes;
        bool feita = false;
    };
    Aba& aba(const QString& nome);
    void fazAba(int indice);
    void fazBotao(Aba& a, const QString& nomeAba, const Botao& b);

    QTabBar* tabs_;
    QStackedWidget* paginas_;
    QList<Aba> abas_;
};

} // namespace velmora
