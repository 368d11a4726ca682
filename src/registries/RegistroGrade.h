#pragma once

#include "ui/GravaRegistro.h"
#include "ui/Messages.h"
#include "ui/ModoCadastro.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace velmora {

class ListagemRegistros;
class Query;
class RowsModel;
class Transaction;

// What one grid registry is: its table, texts, edits and the few rules in which it
// departs from the others. Table and column names are the program's own constants.
struct ConfigRegistroGrade {
    QString classe;  // the screen's object name
    QString legenda; // window caption
    QString titulo;  // heading of the screen
    QString menu;    // option codes are menu + ".01" include, ".02" alter, ".03" delete

    QString tabela;
    QString campoCodigo;
    QString campoDescricao;
    // The code as shown in the grid and the listing ("0000"); empty: as stored.
    QString formatoCodigo;
    // States: the key is a two-letter code the user types, never the largest plus one.
    bool codigoTexto = false;

    // The search's statement, to which the code and description conditions are added.
    QString sqlBase;
    QString consulta; // the grid query's name (the grid model carries it)

    // Captions of the description in the grid, the search area and the panel.
    QString legendaGrade;
    QString legendaPesquisa;
    QString legendaPainel;
    QString nomeEdDescricao;

    // The IBGE number kept beside the description (states, municipalities).
    QString nomeEdIbge;
    QString legendaIbge;
    int tamanhoIbge = 0; // 0: none

    // Collection types: the kind TIPO chosen in CbTipo, 0 "Normal", 1 "Cheque".
    bool comTipo = false;

    QString tituloListagem;
    QString logInclui;
    QString logAltera;
    QString logExclui;

    // Some screens open at the left edge of the work area too, not only at its top.
    bool encostaEsquerda = false;

    // Messages some members give differently.
    QString textoRecusa = QStringLiteral("Usuário não habilitado para este tipo de operação!");
    MessageKind tipoRecusa = MessageKind::Warning;
    // "Informe um registro ...", "Pesquisa não obteve resultados!".
    MessageKind tipoAviso = MessageKind::Warning;
    QString falhaPesquisa = QStringLiteral("Problemas durante o procedimento de pesquisa. Verifique suas "
                                           "conexões e tente novamente mais tarde!");
    MessageKind tipoFalhaPesquisa = MessageKind::Error;
    QString falhaExclusao = QStringLiteral(
        "Problemas ao tentar excluir o registro. Verifique suas conexões e tente novamente mais tarde!");
    FalhaGravacao falhaInclusao;
    FalhaGravacao falhaAlteracao;
    QString perguntaExclusao = QStringLiteral("Confirma exclusão do registro?!");
    bool exclusaoPadraoSim = false;
    // Brands: after a write the grid comes back on the row written.
    bool relocaliza = false;
};

// The grid registry: a search by code and by the beginning of the description, a
// read-only grid of the rows found with a navigator, a printed listing of them and
// an edit panel that covers the window while a row is included or altered. Rows
// are deleted straight from the grid. Every operation checks the user's option
// first; every write is one unit of work on the main window's transaction,
// together with its user-action log row.
class RegistroGrade : public QWidget {
    Q_OBJECT
public:
    ~RegistroGrade() override;

    const ConfigRegistroGrade& config() const { return cfg_; }

    // Include or alter; meaningful while the edit panel is open.
    ModoCadastro modo() const { return modo_; }
    bool consultaAberta() const;
    RowsModel* modelo() const { return modelo_; }
    // The model row under the grid's cursor; -1 when there is none.
    int linhaAtual() const;
    // The code of a model row (an int, or the text for states).
    QVariant codigoDaLinha(int linha) const;
    // Moves the grid's cursor to the row with that code; false (cursor unchanged)
    // when there is none.
    bool localiza(const QVariant& codigo);

    // The listing of the rows the grid holds, for the preview or a silent PDF.
    // Null when the grid is closed or empty.
    std::unique_ptr<ListagemRegistros> montaListagem(const QDateTime& emissao = QDateTime::currentDateTime());

    // Writes the new row (Inclui) or the altered one (Altera) with the log row, as
    // one unit of work. On failure the message is shown and the error passes on.
    void Inclui();
    void Altera();

    // Include, alter, delete, print, close, search, confirm, cancel.
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();
    void cxButton4Click();
    void cxButton5Click();
    void cxButton6Click();
    void cxButton7Click();
    void cxButton8Click();
    void EdCodigoPropertiesChange();
    void EdDescricaoPropertiesChange();

protected:
    RegistroGrade(const ConfigRegistroGrade& config, QWidget* parent);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void montaTela();
    QWidget* montaPainel();
    void liga(QPushButton* botao, void (RegistroGrade::*acao)());
    Transaction& trans() const;
    bool permitido(const char* sufixo);
    void aviso(const QString& texto);
    void fechaConsulta();
    // Reopens the grid query with its last statement and values, on the first row.
    void reabreConsulta();
    void mostraLinhas();
    void abrePainel(ModoCadastro modo);
    void fechaPainel();
    void navega(int passo);
    void fecha();
    QString descricaoDigitada() const;
    QVariant codigoDigitado() const;
    void gravaCamposExtras(Query& q) const;

    ConfigRegistroGrade cfg_;
    ModoCadastro modo_ = ModoNavega;
    bool posicionado_ = false;
    // The code of the last row written, to come back to it (brands).
    QVariant ultimoCodigo_;

    std::unique_ptr<Query> qryGrade_;
    std::unique_ptr<Query> QryX;
    RowsModel* modelo_ = nullptr;

    QWidget* Panel1 = nullptr;
    QLineEdit* EdCodigo = nullptr;
    QLineEdit* EdDescricao = nullptr;
    QPushButton* cxButton6 = nullptr;
    QTableView* cxGrid1 = nullptr;
    QWidget* cxNavigator1 = nullptr;
    QPushButton* cxButton1 = nullptr;
    QPushButton* cxButton2 = nullptr;
    QPushButton* cxButton3 = nullptr;
    QPushButton* cxButton4 = nullptr;
    QPushButton* cxButton5 = nullptr;

    QFrame* Panel2 = nullptr;
    QLineEdit* EdCodUF = nullptr; // states only
    QLineEdit* EdDescricaoPainel = nullptr;
    QLineEdit* EdIbge = nullptr; // states and municipalities
    QComboBox* CbTipo = nullptr; // collection types
    QPushButton* cxButton7 = nullptr;
    QPushButton* cxButton8 = nullptr;
};

} // namespace velmora
