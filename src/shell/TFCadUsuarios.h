#pragma once

#include "ui/CadastroAbas.h"
#include "ui/CatalogoOpcoes.h"
#include "ui/VinculoCampos.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class CampoCodigo;
class Query;
class RowsModel;
class TFPesquisa;

// The user registry: the program's users and, for each one, the profile of the
// office program (TBOPUSU) and the profile the user gets in the field edition
// (TBOPUSUVQX). Both profile pages are built from the option catalogue, so what a
// box shows is exactly the code it writes and loads. An MDI child of the main
// window, shown maximised; it works on the main window's main transaction.
class TFCadUsuarios : public CadastroAbas {
    Q_OBJECT
public:
    // Why a new password cannot be stored, or an empty text when it can: the
    // login compares what is typed as it stands, and verifies at most 8
    // characters. The login's own password change obeys the same rules.
    static QString RecusaSenha(const QString& senha);

    explicit TFCadUsuarios(QWidget* parent = nullptr);
    ~TFCadUsuarios() override;

    // One permission row; tag "VQ" writes the office profile (TBOPUSU), anything
    // else the field profile (TBOPUSUVQX). Valued rows are always enabled.
    void IncOpUsu(int codUsu, const QString& codOp, const QString& tag, bool habilita);
    void IncOpUsuVal(int codUsu, const QString& codOp, const QString& tag, double valor);
    // The registry's own look-ups of any user's rows: held when a row exists and its
    // HABILITA is not "N"; the row's FATOR, 0 without a row.
    bool OpcaoUsuario(const QString& codOp, const QString& tag, int codUsu) const;
    double OpcaoUsuarioVal(const QString& codOp, const QString& tag, int codUsu) const;

    // Writes a user's whole office / field profile from the screen, in catalogue order.
    void GeraMenu(int codUsu);
    void GeraMenuVqx(int codUsu);
    // Sets every box and valued edit of the office / field profile from a user's rows.
    void IgualaMenu(int codUsu);
    void IgualaMenuVqx(int codUsu);

    // The three writes, each one unit of work with its log row. Database errors
    // are shown, undone and passed on.
    void Inclui();
    void Altera();
    void Exclui();
    // Editing (true) or idle (false).
    void LigaDesliga(bool liga);
    // A group head's box was ticked or unticked: its boxes follow it (a head of
    // heads only ticks, a plain head also enables or disables them), and so do the
    // groups of the heads among them. Valued edits of the group are enabled with
    // the head and start again from 0 when it is ticked.
    void MarcaPorTag(Arvore arvore, const QString& cabeca, bool marcado);

    // The box of a code on its profile page: a tree item (column 0), or nullptr
    // for the alerts and the valued options, which are widgets of their own.
    QTreeWidgetItem* itemOpcao(Arvore arvore, const QString& codigo) const;

    QTabWidget* PageControl;
    CampoCodigo* EdCodigo;
    QLineEdit* EdNome;
    QLineEdit* EdSenha;
    QLineEdit* EdConfirmaSenha;
    CampoCodigo* EdCodVend;
    QTreeWidget* TvPerfilVQ;
    QTreeWidget* TvPerfilVQX;
    QCheckBox* CbAlertaCR; // "100"
    QCheckBox* CbAlertaCP; // "101"
    QPushButton* BtnIncluir;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    QPushButton* BtnSair;
    QPushButton* BtnObterPerfil;

public slots:
    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    // Checks, asks, writes. A failed write reaches the caller after its box.
    void BtnConfirmarClick();
    void BtnCancelarClick();
    void BtnObterPerfilClick();

private:
    // A profile page's tree: the box of each code and the boxes each head drives.
    struct DadosArvore {
        QTreeWidget* tv = nullptr;
        QHash<QString, QTreeWidgetItem*> itens;
        QHash<QString, QStringList> membros;
        // Heads whose group holds other heads: they tick and untick without
        // enabling or disabling.
        QSet<QString> cabecasDeCabecas;
    };
    DadosArvore& dados(Arvore arvore) { return arvore == Arvore::Escritorio ? vq_ : vqx_; }
    const DadosArvore& dados(Arvore arvore) const { return arvore == Arvore::Escritorio ? vq_ : vqx_; }

    QWidget* montaInformacoes();
    QWidget* montaPerfil(Arvore arvore);
    QWidget* montaAlertas();
    void montaArvore(Arvore arvore, QTreeWidget* tv);

    void idle();
    void limpaTudo();
    void marcaTodos(bool marcado);
    void marca(QTreeWidgetItem* item, bool marcado);
    void itemMudou(QTreeWidgetItem* item);
    // Enables the boxes of every plain head by its state, and the valued edits by
    // the state of their head.
    void ajustaHabilitacao(Arvore arvore);
    void carregaPerfil(Arvore arvore, int codUsu);
    void gravaPerfil(Arvore arvore, int codUsu);
    bool marcado(Arvore arvore, const OpcaoCatalogo& o) const;
    void setMarcado(Arvore arvore, const OpcaoCatalogo& o, bool marcado);
    QDoubleSpinBox* edValor(const QString& codigo) const;

    // The user's fields and their columns, for loading and saving alike.
    void vinculaCampos();
    // The user's columns as the screen holds them; the password (in its stored
    // form) only when one was typed.
    Colunas colunas() const;
    // Loads the user into the screen; false when there is no such user.
    bool carregaUsuario(int codUsu, QString* nome);
    // The name as stored: blanks removed at both ends, upper case, 8 characters.
    QString nomeGravado() const;
    // The checks of the confirmation; false (after its box) when one fails.
    bool confere();
    bool confereSenha();
    RowsModel* abreUsuarios();

    VinculoCampos campos_;
    DadosArvore vq_;
    DadosArvore vqx_;
    QHash<QString, QDoubleSpinBox*> valores_;
    QHash<QString, QCheckBox*> alertas_;
    QWidget* perfilVQ_ = nullptr;
    QWidget* perfilVQX_ = nullptr;
    TFPesquisa* pesquisa_;
    std::unique_ptr<Query> qryPesq_;
    std::unique_ptr<RowsModel> dadosPesq_;
    // Set while the screen itself changes boxes: only the user's own ticks run the
    // group handlers.
    bool propagando_ = false;
};

} // namespace velmora
