#pragma once

#include "ui/Messages.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QToolButton;

namespace velmora {

class Query;
class RowsModel;
class TFPesquisa;
class VigiaCampo;
class Transaction;

// The code field with the record's name beside it that registry and document
// screens share: a code edit, its small search button and, when the screen wants
// one, a read-only name. Leaving the code for another control of the same window
// looks the code up; F11 or the button opens the search dialog over the records.
class CampoCodigo : public QWidget {
    Q_OBJECT
public:
    // Finds the record's name by its code; nullopt when there is no such record.
    // Screens that load more than a name do it here.
    using Busca = std::function<std::optional<QString>(int codigo)>;

    // The rows offered by the search and the columns it uses: the one searched by
    // typing and the one holding the code (the configured key column when empty).
    // The caller keeps the rows (and their query) alive until the next search.
    struct Pesquisa {
        RowsModel* dados = nullptr;
        QString campo;
        QString chave;
    };
    using AbrePesquisa = std::function<Pesquisa()>;
    // A search of its own (the client search): the chosen code, or nothing.
    using Procura = std::function<std::optional<int>()>;

    // nomeCodigo names the code edit, nomeBotao its button (nomeCodigo + "Pesq"
    // when empty). The name edit exists only when nomeNome is given.
    explicit CampoCodigo(const QString& nomeCodigo, const QString& nomeNome = {},
                         const QString& nomeBotao = {}, QWidget* parent = nullptr);
    ~CampoCodigo() override;

    // Looks codes up in a table by its key column, showing the name column, and
    // searches "SELECT * FROM <tabela> ORDER BY <campoNome>" by the name column. The
    // names are the program's own constants: anything but a plain identifier throws
    // std::invalid_argument and leaves the field as it was.
    void setTabela(Transaction& tr, const QString& tabela, const QString& campoChave,
                   const QString& campoNome);
    // Replaces the table look-up (the table search, if any, stays).
    void setBusca(Busca busca);
    // Replaces the table search.
    void setAbrePesquisa(AbrePesquisa abre);
    // Replaces the search dialog by a search of the screen's own.
    void setProcura(Procura procura);
    // The dialog to search with (not owned); without one the field makes its own.
    void setDialogoPesquisa(TFPesquisa* dialogo);

    // Only digits and Backspace can be typed (the default).
    void setSoDigitos(bool so);
    bool soDigitos() const;
    // Some screens answer "Código inválido" without the full stop.
    void setInvalidoSemPonto(bool sem);
    // The box of a refused code (information unless told otherwise).
    void setCaixaRecusa(MessageKind tipo);

    // The code typed, when it is a whole number.
    std::optional<int> codigo() const;
    // Puts the code in the edit without looking it up (screens loading a record
    // set the name themselves, or call verifica()).
    void setCodigo(int codigo);
    QString texto() const;
    QString nome() const;
    void setNome(const QString& nome);
    // Empties the code and the name, without signals.
    void limpa();

    // The look-up run on leaving the edit: true when the code is empty or found.
    // On a refusal the box is shown and the focus goes back to the code edit.
    // Database errors reach the caller.
    bool verifica();
    // The search run by F11 and the button: true when a row was chosen (its code is
    // then in the edit and has been looked up).
    bool pesquisa();

    QLineEdit* edCodigo() const { return edCodigo_; }
    QToolButton* btPesquisa() const { return btPesq_; }
    QLineEdit* edNome() const { return edNome_; } // nullptr without a name

signals:
    void encontrado(int codigo);
    void limpo();

protected:
private:
    std::optional<QString> buscaNaTabela(int codigo) const;
    Pesquisa abreTabela();
    void recusa(const QString& texto);

    QLineEdit* edCodigo_;
    QToolButton* btPesq_;
    QLineEdit* edNome_ = nullptr;
    QString nome_; // kept for fields without a name edit

    Transaction* tr_ = nullptr;
    QString tabela_;
    QString campoChave_;
    QString campoNome_;
    Busca busca_;
    AbrePesquisa abrePesquisa_;
    Procura procura_;
    MessageKind caixaRecusa_ = MessageKind::Information;
    std::unique_ptr<Query> qryPesq_;
    std::unique_ptr<RowsModel> dadosPesq_;
    QPointer<TFPesquisa> dialogo_;
    TFPesquisa* proprio_ = nullptr; // made on first use, child of this field

    QPointer<VigiaCampo> vigia_;
    bool semPonto_ = false;
    // Set while a look-up or a search runs: a box or the dialog taking the focus
    // must not start another one.
    bool ocupado_ = false;
};

} // namespace velmora
