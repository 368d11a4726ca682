#pragma once

#include "registries/RepresentadasDados.h"
#include "ui/CadastroAbas.h"
#include "ui/VinculoCampos.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace velmora {

class CampoCodigo;
class CampoFone;
class GradeFilhos;
class Query;
class RowsModel;
class TabelaTrabalho;
class TFPesquisa;

// The represented manufacturers: identification and address, the commercial data
// the orders apply (discount limits, IPI and tax substitution, commission), the
// payment conditions accepted with their least value and coefficient, commission
// factors per product group, and the path of a logo picture. Office only.
class TFCadRepresentadas : public CadastroAbas {
    Q_OBJECT
public:
    explicit TFCadRepresentadas(QWidget* parent = nullptr);
    ~TFCadRepresentadas() override;

    void Inclui();
    void Altera();
    void Exclui();
    // Browse state when set, edit state when clear; both clear the fields and empty
    // the child rows.
    void LigaDesliga(bool OnOff);
    void LimpaGrid();

    // The path of the logo chosen or loaded.
    QString StrImgRep;
    // Adding or altering a payment condition (TpCadPlano) or a group factor (TpCadGrupo).
    ModoCadastro TpCadPlano = ModoNavega;
    ModoCadastro TpCadGrupo = ModoNavega;

    TabelaTrabalho* planos() const { return planos_; }
    TabelaTrabalho* grupos() const { return grupos_; }

protected:
    void aoMostrar() override;
    void aoAtivar() override { reabreListas(); }
    bool fechaPainelAberto() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaTela();
    void vinculaCampos();
    void reabreListas();
    void BtIncluirClick();
    void BtAlterarClick();
    void BtExcluirClick();
    void BtConfirmarClick();
    void BtCancelarClick();
    bool carrega(int codigo);
    bool validaCampos();
    // The manufacturer's columns and child rows as the screen holds them.
    Colunas colunas() const;
    RepresentadasDados::Filhos filhos() const;
    void mostraLogo(bool mostra);
    void escolheLogo();

    // One of the two child-row pages (payment conditions, group factors): its tab,
    // page and rows, the key and description columns, the columns its panel's
    // fields edit (in order), the table a new row is chosen from, the refusal of a
    // row already there, how the page differs (conditions start a new row from 0,
    // are kept by code and, on a delete, go to the row that followed), the panel's
    // mode and row, and every row "Todos" brings in.
    struct PaginaFilhos {
        int aba;
        GradeFilhos* pagina;
        TabelaTrabalho* dados;
        const char* chave;
        const char* descricao;
        std::vector<const char*> valores;
        const char* tabelaEscolha;
        const char* repetida;
        bool zeraAoIncluir;
        bool ordenaPorChave;
        bool seguinteAoExcluir;
        ModoCadastro& modo;
        QVariant& chavePainel;
        std::function<std::vector<Linha>()> todas;
    };
    PaginaFilhos pagina(bool porGrupo);
    void incluiFilho(const PaginaFilhos& p);
    void alteraFilho(const PaginaFilhos& p);
    void confirmaFilho(const PaginaFilhos& p);
    void fechaPainel(const PaginaFilhos& p);
    void excluiFilho(const PaginaFilhos& p);
    void todosFilhos(const PaginaFilhos& p);
    // Runs the search dialog over the SQL by the column; the chosen row's values
    // of the two columns, or false.
    bool escolhe(const QString& sql, const QString& campo, const QString& colCodigo, const QString& colTexto,
                 QVariant* codigo, QString* texto);

    QTabWidget* abas_;
    CampoCodigo* edCodigo_;
    CampoFone *EdFone1, *EdFone2, *EdFax;
    QLineEdit *EdDescricao, *EdFantasia, *EdNomeRef, *EdLogradouro, *EdNumero, *EdCep, *EdEmail,
        *EdEmailRecPed, *EdWebSite, *EdContato, *EdFuncaoContato, *EdCnpj, *EdInscEst;
    QComboBox *CbBairro, *CbCid, *CbUfEmit;
    QDateEdit* EdDtIniRepresentacao;
    QSpinBox* EdDiasEntrega;
    QPlainTextEdit* MObs;
    QDoubleSpinBox* EdDesc[8];
    QDoubleSpinBox *EdIpi, *EdSubsTrib, *EdPercComissao;
    QGroupBox* RgTpComissao;
    QButtonGroup* tpComissao_;
    QLabel* ImgRep;
    QCheckBox* CbImg;
    QPushButton *BtIncluir, *BtAlterar, *BtExcluir, *BtConfirmar, *BtCancelar, *BtSair;

    TabelaTrabalho* planos_;
    TabelaTrabalho* grupos_;
    VinculoCampos campos_;
    GradeFilhos *PgPlanos, *PgGrupos;
    QVariant condPainel_, grupoPainel_;

    QPointer<TFPesquisa> pesquisa_;
    std::unique_ptr<Query> qryPesq_;
    std::unique_ptr<RowsModel> dadosPesq_;
};

} // namespace velmora
