#pragma once

#include "ui/GravaRegistro.h"
#include "ui/ModoCadastro.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velmora {

class VigiaCampo;

class Query;
class RowsModel;
class TFPesquisa;
class Transaction;

// The button registry: one record at a time in a few edit fields beside a column of
// buttons (include, alter, delete, confirm, cancel, leave). A record is reached by
// typing its code (looked up when the code is left) or through the search dialog.
// Modes 1 include, 2 alter, 3 delete; each operation button checks the registry's
// menu option followed by ".01", ".02" or ".03". Writes run in the main window's
// transaction, the user-action log row in the same unit of work.
//
// A member gives its table and texts in a Definicao, adds its further fields with
// adicionaLinha and ends its constructor with inicia(). The hooks below carry what
// a member does beyond the code and the description: defaults, filling from the
// row found, binding into the writes, codes assigned by the database or made of
// more than one field.
class RegistroBotoes : public QWidget {
    Q_OBJECT
public:
    ~RegistroBotoes() override;

    QLineEdit* EdCodigo;    // branches name it EdCodFil
    QToolButton* BtPesq;    // the search beside the code
    QLineEdit* EdDescricao; // branches name it EdDescFil
    QPushButton* BtIncluir;
    QPushButton* BtAlterar;
    QPushButton* BtExcluir;
    QPushButton* BtConfirmar;
    QPushButton* BtCancelar;
    QPushButton* BitBtn5; // "&Sair"

    // Browsing before the first operation and in the browse state.
    ModoCadastro modo() const { return Modo; }

    // On: the browse state (operation buttons, no data field); off: the edit state.
    // Either way every field is cleared and gets the member's defaults.
    void LigaDesliga(bool liga);

    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    void BitBtn5Click();
    void BtPesqClick();
    // The look-up of the code typed, run when the code is left.
    virtual void EdCodigoExit();

    // The three writes of a confirmed operation, each one unit of work. A failure
    // shows the screen's failure box, undoes the unit and passes the error on.
    void Inclui();
    void Altera();
    void Exclui();

protected:
    struct Textos {
        QString recusaInclusao = QStringLiteral("Usuário não habilitado para esta operação.");
        QString recusaAlteracao = QStringLiteral("Usuário não habilitado para esta operação.");
        QString recusaExclusao = QStringLiteral("Usuário não habilitado para esta operação.");
        QString naoCadastrado = QStringLiteral("Código não cadastrado no sistema.");
        QString descricaoVazia = QStringLiteral("Descrição deve ser informada.");
        // The box of a refused operation button and its caption.
        MessageKind caixaRecusa = MessageKind::Warning;
        QString tituloRecusa = QStringLiteral("Atenção.");
        // The box of a refused confirmation check.
        MessageKind caixaConfere = MessageKind::Plain;
        FalhaGravacao falhaInclusao{MessageKind::Plain};
        FalhaGravacao falhaAlteracao{MessageKind::Plain};
        FalhaGravacao falhaExclusao{MessageKind::Plain};
    };

    struct Definicao {
        QString classe; // object name of the screen: the ribbon finds an open one by it
        QString titulo;
        QString menu; // "02.04"
        QString tabela;
        QString campoCodigo;
        QString campoDescricao;
        // Left empty, each gets the plain form over the table, code and description:
        // look-up by code, search ordered by description, insert/update/delete of
        // code and description. Parameters are named after the columns.
        QString sqlBusca, sqlPesquisa, sqlInsere, sqlAltera, sqlExclui;
        // Log texts of include, alter and delete; none written when empty.
        QString logInclui, logAltera, logExclui;
        // Whether the log text carries the code and " - " before the description.
        bool logComCodigo = true;
        // The insert gives no code: the database assigns it.
        bool codigoDoBanco = false;
        QString nomeEdCodigo = QStringLiteral("EdCodigo");
        QString nomeEdDescricao = QStringLiteral("EdDescricao");
        QString rotuloDescricao = QStringLiteral("Descrição:");
        // After a row is chosen in the search and looked up, the focus goes back to
        // the code (else it stays where the look-up put it).
        bool focoNoCodigoAposPesquisa = false;
        Textos textos;
    };

    // Rows and model of one search, kept alive while the dialog may show them.
    struct Consulta {
        std::unique_ptr<Query> qry;
        std::unique_ptr<RowsModel> dados;
        Consulta();
        ~Consulta();
    };

    // Marks the screen busy for a scope (giving back the state it found, since
    // look-ups run inside searches): focus moves meanwhile are the screen's own
    // work, not the user leaving a field.
    class Ocupado {
    public:
        explicit Ocupado(RegistroBotoes& tela) : flag_(tela.ocupado_), antes_(tela.ocupado_) { flag_ = true; }
        ~Ocupado() { flag_ = antes_; }
        Ocupado(const Ocupado&) = delete;
        Ocupado& operator=(const Ocupado&) = delete;

    private:
        bool& flag_;
        bool antes_;
    };
    bool ocupado() const { return ocupado_; }

    RegistroBotoes(Definicao def, QWidget* parent);

    // Ends the member's construction: tab order, Enter behaviour, browse state.
    void inicia();

    // A row of the field column with its label: the controls side by side. Every
    // control that is not a label is a data field (enabled in the edit state only).
    // posicao -1 adds at the end. Returns the row's container.
    QWidget* adicionaLinha(const QString& rotulo, std::initializer_list<QWidget*> controles,
                           int posicao = -1);
    // The same on a form of the member's own (a page of its fields): the rows of
    // every form used follow the screen's own ones in the tab order.
    QWidget* adicionaLinha(QFormLayout* destino, const QString& rotulo,
                           std::initializer_list<QWidget*> controles);
    // Moves the field column (code, description and the rows added so far) into
    // the first page of the member's pages, which take the column's place.
    void colocaEmPaginas(QWidget* paginas, QWidget* primeira);
    // A control enabled and disabled with the data fields without a row of its own.
    void registraCampo(QWidget* controle);

    // Watches an edit: leaving it for another control of this screen runs aoSair,
    // F11 runs aoF11, each guarded so that a box or dialog they bring up cannot start
    // another one. Errors escaping them go to the program's handler.
    void vigiaSaida(QLineEdit* edit, std::function<void()> aoSair, std::function<void()> aoF11);
    // Whether EdCodigo lets only digits and Backspace through (the default).
    void setSoDigitos(bool so);

    // Opens the search dialog over the rows of the SQL, searched by the column;
    // the model row chosen, or -1 when the dialog was closed without a choice.
    int pesquisa(Consulta& consulta, const QString& sql, const QString& campo);

    // The look-up of the code (blank code: limpaCodigoVazio; no row:
    // registroNaoEncontrado). True when found.
    bool buscaCodigo();

    // A refused confirmation check: the screen's box (plain unless the member
    // says otherwise), then the focus on the field.
    void recusa(QWidget* foco, const QString& texto);
    // A refused look-up: an information box, then the focus on the field.
    void avisa(QWidget* foco, const QString& texto);

    Transaction& transacao() const;
    const Definicao& definicao() const { return def_; }
    // The description as stored: its first 50 characters without outer blanks.
    QString descricao() const;
    // Whether the record on the screen is the one the last look-up found.
    bool registroCarregado() const;

    // Hooks.
    // Runs after every switch of state, the fields just cleared.
    virtual void valoresPadrao() {}
    // Fills the fields from the row found; the default fills the description.
    virtual void preencheCampos(const Query& registro);
    // A blank code was left: the default clears the description.
    virtual void limpaCodigoVazio();
    // The code typed has no row: runs before the box; the default does nothing.
    virtual void registroNaoEncontrado() {}
    virtual bool codigoVazio() const;
    // The key of the record the fields show, compared with the one last found.
    virtual QString chaveAtual() const;
    // Binds the key for the look-up; throws when the code typed cannot be one.
    virtual void ligaChaveBusca(Query& q) const;
    // Whether a new record's code is the largest one plus one, taken again when
    // another workstation stored it first: the default, unless the database assigns
    // the code.
    virtual bool codigoMaiorMaisUm() const { return !def_.codigoDoBanco; }
    // Binds the key of a new record and returns the code for the log; the default
    // binds the code being tried (nothing when the database assigns it).
    virtual QString ligaChaveNova(Transaction& tr, Query& q);
    // Binds the key for alter and delete and returns the code for the log.
    virtual QString ligaChave(Query& q) const;
    // Binds the member's further columns into insert and update.
    virtual void ligaCampos(Query&) const {}
    // The confirmation checks; the default: the code (alter, delete), the record
    // found, the description, then confereCampos.
    virtual bool confere();
    virtual bool confereCampos() { return true; }
    // Runs after the question of the mode was answered Yes, before the write;
    // false stops there in the edit state (the member told the user why).
    virtual bool antesDeGravar() { return true; }
    // Runs at the end of the include, alter and delete buttons (mode already set).
    virtual void ajustaModo() {}
    // Puts the row chosen in the search into the fields (the default: its code).
    virtual void poeEscolhido(const RowsModel& dados, int linha);
    // The log text of an operation; empty writes none.
    virtual QString textoLog(int tipo, const QString& codigo) const;

    void closeEvent(QCloseEvent* evento) override;

    ModoCadastro Modo = ModoNavega;
    Consulta QryPesq;

private:
    bool permitido(const QString& sufixo, const QString& recusa);
    void fecha();
    void registraLog(int tipo, const QString& codigo);
    void exigeLinha(const Query& q) const;
    void emModoBrowse();

    Definicao def_;
    QWidget* corpo_;
    QFormLayout* campos_;
    QHBoxLayout* linhaCorpo_;
    QList<QFormLayout*> outrosFormularios_; // the member's pages, in tab order
    QList<QPointer<QWidget>> dados_;        // further data fields
    QList<QPointer<VigiaCampo>> vigias_;
    QPointer<VigiaCampo> vigiaCodigo_;
    QPointer<TFPesquisa> dialogo_;
    QString chaveCarregada_;
    int codigoNovo_ = 0; // the code an include is trying
    bool carregado_ = false;
    bool soDigitos_ = true;
    // Set while a look-up, a search or a switch of state runs (Ocupado).
    bool ocupado_ = false;
    bool fechando_ = false;
};

} // namespace velmora
