#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QTabBar;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace velmora {

// The main window's menu: tabs of captioned groups of large buttons (picture
// above the caption). Buttons are added in the order they are shown; a tab or a
// group comes into being with its first button.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    QToolButton* addButton(const QString& aba, const QString& grupo, const QString& legenda,
                           const QString& dica, const QIcon& icone = {});
    // A caption can repeat in a tab ("Títulos" of receivables and of payables): the
    // group tells them apart.
    QToolButton* button(const QString& aba, const QString& grupo, const QString& legenda) const;
    QStringList abas() const;
    QStringList grupos(const QString& aba) const;
    void setAbaAtual(const QString& aba);
    QString abaAtual() const;

private:
    struct Aba {
        QString nome;
        QWidget* pagina;
        QHBoxLayout* linha;
        QStringList grupos;
        QList<QHBoxLayout*> botoesDoGrupo;
    };
    Aba& aba(const QString& nome);

    QTabBar* tabs_;
    QStackedWidget* paginas_;
    QList<Aba> abas_;
};

} // namespace velmora
