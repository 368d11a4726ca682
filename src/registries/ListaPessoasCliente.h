#pragma once

#include "ui/Messages.h"
#include "ui/ModoCadastro.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QPushButton;
class QTableView;

namespace velmora {

class Query;
class RowsModel;
class Transaction;

// One of the client registry's two people lists, owners (partners) or contacts:
// a grid over the workstation's work table, the buttons Incluir / Alterar /
// Excluir and the edit panel shown in the grid's place while a row is added or
// changed. Nothing reaches the main database here: the registry copies a client's
// rows in (carrega) and writes the work rows back when the client is confirmed
// (grava). The key "*" toggles the row's default mark; at most one row of the
// list is made the default.
class ListaPessoasCliente : public QWidget {
    Q_OBJECT
public:
    enum class Tipo { Texto, Fone, Data, Cpf, Percentual };
    enum class Caixa { Livre, Alta, Baixa };
    struct Coluna {
        QString campo;  // column of the work and main tables
        QString titulo; // grid caption
        Tipo tipo;
        int largura;    // text width; the value is cut to it
        QString objeto; // panel field
        QString rotulo; // panel caption
        Caixa caixa = Caixa::Livre;
    };
    struct Config {
        QString tabela;        // work table (local database)
        QString tabelaCliente; // main table, the same columns plus CODCLI
        QString campoCodigo;
        QString campoMarca;
        std::vector<Coluna> colunas; // panel columns, grid order
        QString nomeGrid, nomeIncluir, nomeAlterar, nomeExcluir, nomeConfirmar, nomeCancelar, nomePainel;
        QString dica;
        QString jaExistePadrao;
        MessageKind falhaConfirma;
        MessageKind falhaExclui;
        // The contact list asks before it looks for a current row.
        bool perguntaAntesDeTestar;
    };
    static Config proprietarios();
    static Config contatos();

    // tr is the workstation's local transaction (the main window's FbTransLoc).
    ListaPessoasCliente(Config config, Transaction& tr, QWidget* parent = nullptr);
    ~ListaPessoasCliente() override;

    // Shows this list's tab; set by the registry.
    void setMostraAba(std::function<void()> mostra) { mostraAba_ = std::move(mostra); }

    // Buttons, grid and panel usable (editing modes) or not (browse).
    void setHabilitada(bool liga);

    // Empties the work table (in the caller's unit of work on the local transaction).
    void esvazia();
    // Replaces the work rows with the client's rows of the main table, codes and
    // marks included, and commits the local transaction (retaining).
    void carrega(Transaction& principal, int codCli);
    // Appends the work rows, first to last, to the main table under the client's
    // code, in the caller's unit of work on the main transaction.
    void grava(Transaction& principal, int codCli);
    // Work rows marked as the default.
    int quantosPadrao();
    // Reads the work table again into the grid.
    void reabre();

    bool painelAberto() const;
    int linhas() const;
    QTableView* grid() const { return grid_; }

    // The buttons and keys of the list (public for the registry and tests).
    void inclui();
    void altera();
    void exclui();
    void confirmaPainel();
    void cancelaPainel();
    void marca();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString listaCampos() const;
    QWidget* campo(const Coluna& c) const;
    QVariant valorDoPainel(const Coluna& c) const;
    void mostraNoPainel(const Coluna& c, const QVariant& valor);
    void abrePainel();
    void fechaPainel();
    int linhaAtual() const;
    QVariant valorAtual(const QString& campo) const;

    Config cfg_;
    Transaction& tr_;
    std::function<void()> mostraAba_;
    std::unique_ptr<Query> qry_;
    RowsModel* dados_;
    QTableView* grid_;
    QWidget* paginaGrid_;
    QGroupBox* painel_;
    QPushButton* btIncluir_;
    QPushButton* btAlterar_;
    QPushButton* btExcluir_;
    std::vector<QWidget*> campos_;
    ModoCadastro modoPainel_ = ModoNavega; // altering: the row codigoAlterado_
    int codigoAlterado_ = 0;
};

} // namespace velmora
