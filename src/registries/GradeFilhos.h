#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace velmora {

// A page of child rows edited beside a registry's record (a seller's factors, a
// manufacturer's conditions and group factors, a client's owners and contacts): the row of buttons Incluir,
// Alterar, Excluir (and Todos where the screen offers it), the grid over the rows,
// the line naming the grid's keys, and below them whatever edit panel the screen
// adds to corpo(). Insert, F2 and Delete on the grid press the matching button
// when it is enabled. What the buttons do is the screen's.
class GradeFilhos : public QWidget {
public:
    struct Config {
        QString nomeGrade;
        // Object names and captions: include, alter, delete and, when there is a
        // fourth, the button that brings in every row.
        QStringList nomesBotoes;
        QStringList textosBotoes;
        QString dica; // the keys line below the grid
    };

    GradeFilhos(const Config& config, QAbstractItemModel* dados, QWidget* parent = nullptr);

    QTableView* grade() const { return grade_; }
    QPushButton* incluir() const { return botoes_[0]; }
    QPushButton* alterar() const { return botoes_[1]; }
    QPushButton* excluir() const { return botoes_[2]; }
    // Nullptr when the page has no such button.
    QPushButton* todos() const { return botoes_[3]; }
    QVBoxLayout* corpo() const { return corpo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTableView* grade_;
    QVBoxLayout* corpo_;
    QPushButton* botoes_[4] = {};
};

} // namespace velmora
