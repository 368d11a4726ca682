#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QVariant;

namespace velmora {

class RowsModel;

// The look-up dialog every screen shares: the caller hands it the rows of an open
// query and the name of one column; typing the beginning of a value moves the grid
// to the first matching row, and the caller reads linhaAtual() when the result is 1.
// One instance may serve every caller: each call rebinds the grid.
// Where the rows walk an index on a text column being searched, a text beyond the
// rows read is looked up by the engine: the rows then start at the row found, shown
// at the top of the grid (Up from there and "Primeiro" bring back the rows before
// it). Other columns and orders read the rows in turn until one matches.
class TFPesquisa : public QDialog {
    Q_OBJECT
public:
    enum Resultado { Ok = 1, Cancelar = 2 };
    // How the search column is compared, taken from its values when the dialog opens.
    enum class TipoCampo { Inteiro, Texto, Data, Outro };

    explicit TFPesquisa(QWidget* parent = nullptr);

    // Shows the dialog modally over the rows; 1 (Ok) when a row was chosen, else 2.
    int Entra(RowsModel* dados, const QString& campo);
    // Everything Entra does before the modal loop (also for tests and the bench,
    // which drive the dialog shown non-modally).
    void prepara(RowsModel* dados, const QString& campo);

    // The model row under the grid's cursor; -1 when there is none.
    int linhaAtual() const;
    void setLinhaAtual(int linha);

    // Moves to the first row matching the text by the column's type. False when the
    // text cannot be read as that type or no row matches (the row stays).
    bool posiciona(const QString& texto);

    QString campo() const { return CP; }
    TipoCampo tipoCampo() const { return FT; }

    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    TipoCampo tipoDaColuna();
    int procura(const std::function<bool(const QVariant&)>& confere, int inicio = 0);
    int procuraPorIndice(const QString& texto, int inicio, bool estreita);
    void mostraLinha(int linha, bool noTopo);
    void leAdiante();
    void adiaLeitura();
    void primeiro();
    void anda(int passo);
    void ultimo();

    QPointer<RowsModel> dados_; // the caller owns the rows; they may go before this dialog
    int coluna_ = -1;
    QString CP;
    TipoCampo FT = TipoCampo::Texto;
    // The last text found and its row: a text that only grows can start from there.
    QString ultimoTexto_;
    int ultimaLinha_ = -1;
    // Reads the rest of the rows while the user is not typing.
    QTimer* leitura_;

    QLineEdit* edPesquisa_;
    QTableView* grid_;
    QPushButton* btPrimeiro_;
    QPushButton* btAnterior_;
    QPushButton* btProximo_;
    QPushButton* btUltimo_;
    QPushButton* btOk_;
    QPushButton* btCancelar_;
};

} // namespace velmora
