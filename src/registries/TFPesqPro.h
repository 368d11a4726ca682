#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class ListaProdutos;

// The manufacturer the next product search is restricted to; 0 or less searches
// every manufacturer. Callers set it before showing TFPesqPro.
extern int CodRepPesqPro;

// The product search of the order items: the beginning of a description, a
// reference or a code, optionally within one manufacturer; OK returns with the
// chosen product under the cursor (QryProCODPRO).
class TFPesqPro : public QDialog {
    Q_OBJECT
public:
    explicit TFPesqPro(QWidget* parent = nullptr);

    // Runs the search with the content and the "Pesquisar por:" choice; true when
    // products were found.
    bool Pesquisa();
    // The code of the product under the cursor; empty when none.
    QString QryProCODPRO() const;
    // The manufacturer of the product under the cursor; 0 when none.
    int QryProREPPRO() const;
    ListaProdutos* lista() const { return lista_; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* EdConteudo;
    QComboBox* CbPesquisarPor;
    QTableView *GridPro, *GridCores, *GridTam;
    QPushButton *BtOk, *BtCancelar;
    ListaProdutos* lista_;
    bool pesquisando_ = false;
};

} // namespace velmora
