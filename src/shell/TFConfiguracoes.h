#pragma once

#include "net/TesteConexaoPop3.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QHideEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QResizeEvent;
class QShowEvent;
class QTabWidget;
class QToolButton;

namespace velmora {

class CancelamentoRede;
class Transaction;

// The POP3 settings as typed on the receiving page, each text trimmed, handed to
// whatever tries the connection.
struct ParametrosTestePop {
    QString host;
    QString porta; // as typed: the client refuses what is not a number
    QString usuario;
    QString senha;
    bool ssl = false;
    int metodoSsl = -1;        // 0 sslvSSLv2, 1 sslvSSLv23, 2 sslvSSLv3, 3 sslvTLSv1
    int modoTls = -1;          // 0 no TLS, 1 implicit, 2 required, 3 explicit
    bool autenticacao = false; // "Meu servidor requer autenticação" of POP
    int tipoAutenticacao = -1; // 0 APOP, 1 SASL, 2 user and password
};

// The settings editor: the office's main configuration row and the workstation's
// local row, edited together and saved together. Both rows are read when the
// dialog is created and nothing is written before "&Aplicar". Controls are named
// after their columns: Ed (line edit), Mm (memo), Ck (check box), Rg (group of
// radio buttons), Cb (list of fixed choices), Lc (look-up by name) + column.
class TFConfiguracoes : public QDialog {
    Q_OBJECT
public:
    explicit TFConfiguracoes(QWidget* parent = nullptr);
    ~TFConfiguracoes() override;

    // How the program opens the dialog: the user must hold "06.01.01" (else the
    // refusal box and false); OrigemConfig is set (1 the ribbon, 2 the e-mail
    // manager, which lands on the receiving page) and the dialog runs modal.
    static bool Abre(int origemConfig, QWidget* parent = nullptr);

    // Tries a POP3 connection with the typed settings and returns what to show. Runs
    // on a thread of its own; cancela asks it to stop at once. The real POP3 client
    // by default; tests put theirs in its place. Without one the test fails.
    static std::function<ResultadoTestePop3(const ParametrosTestePop&, CancelamentoRede& cancela)>
        TestadorPop;
    // Asks for a picture file, starting in the given folder; empty when the user
    // gives up. The file dialog by default; tests put their choice in its place.
    static std::function<QString(QWidget* pai, const QString& pasta)> EscolheArquivoImagem;

    // The settings of the receiving page as they stand (the stored password when
    // none was typed).
    ParametrosTestePop ParametrosPop() const;

    QTabWidget* PgConfig;
    QLineEdit* EdIMGBACKCLI;
    QToolButton* BtIMGBACKCLI;
    QLineEdit* EdIMGPEDCLI;
    QToolButton* BtIMGPEDCLI;
    QLineEdit* EdTEMPOALERTAMETA;
    QButtonGroup* RgALERTAMETA;
    QCheckBox* CkPOPREQAUTENTICACAO;
    QComboBox* CbTIPOAUTENTICACAOPOP;
    QLineEdit* EdSENHAEMAIL;
    QLineEdit* EdSENHAEMAILACBR;
    QPushButton* BtTestarConexao;
    // Shown while a connection test runs: stops it, and nothing is reported.
    QPushButton* BtInterromperTeste;
    QPushButton* BtAjuda;
    QFrame* PnAjuda;
    QPlainTextEdit* MmAjuda;
    QPushButton* BtFecharAjuda;
    QPushButton* BtAplicar;
    QPushButton* BtCancelar;

public slots:
    void BtAplicarClick();
    void BtCancelarClick();
    // Starts the POP connection test off this thread: the dialog stays usable, and
    // the result comes back as a message box when the test ends.
    void TestaConexaoPop();
    void InterrompeTeste();
    void MostraAjuda();
    void EscondeAjuda();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Esc: hides the help panel when it is up, else closes (saving nothing).
    void reject() override;
    // A test still running when the dialog goes away is stopped.
    void hideEvent(QHideEvent* e) override;

public:
    // Connection tests whose threads have not ended yet (a stopped one ends at once).
    int TestesEmAndamento() const { return int(testes_.size()); }

private:
    // One control bound to one column of one row.
    enum class Linha { Principal, Local };
    struct Ligacao {
        Ligacao(Linha linha_, QString coluna_, bool texto_, QWidget* controle_,
                std::function<void(const QVariant&)> mostra_, std::function<QVariant()> valor_)
            : linha(linha_), coluna(std::move(coluna_)), texto(texto_), controle(controle_),
              mostra(std::move(mostra_)), valor(std::move(valor_)) {}
        Linha linha;
        QString coluna;
        bool texto; // a character column (else an integer one)
        QWidget* controle;
        std::function<void(const QVariant&)> mostra;
        std::function<QVariant()> valor;
        QVariant carregado; // as read from the database
        QVariant mostrado;  // the control's value right after showing it
        bool senha = false;
    };

    QWidget* paginaPrincipal();
    QWidget* paginaPedidos();
    QWidget* paginaEmailPop();
    QWidget* paginaEmailSmtp();
    QWidget* paginaColunas(const QString& prefixo, const QString& legenda, bool comProduto);
    QWidget* paginaImpressao();
    void montaAjuda();

    QLineEdit* texto(Linha linha, const QString& coluna, int tamanho, int caixa = 0);
    QLineEdit* inteiro(Linha linha, const QString& coluna, bool soDigitos = false);
    // The office's CNPJ and phones, with the masks of the registries; stored as shown.
    QLineEdit* cnpj(Linha linha, const QString& coluna);
    QLineEdit* fone(Linha linha, const QString& coluna);
    QLineEdit* senha(const QString& coluna, int tamanho);
    QPlainTextEdit* memoMaiusculo(Linha linha, const QString& coluna);
    QCheckBox* marca(Linha linha, const QString& coluna, const QString& legenda, bool marcadoEhZero);
    QButtonGroup* escolha(Linha linha, const QString& coluna, const QString& titulo, const QStringList& itens,
                          QWidget** caixa, const QList<int>& valores = {});
    QComboBox* lista(Linha linha, const QString& coluna, const QStringList& itens);
    QComboBox* consulta(Linha linha, const QString& coluna, Transaction& tr, const QString& sql,
                        const QString& chave, const QString& mostrado);
    void liga(Ligacao l);
    QWidget* arquivoImagem(const QString& coluna, QLineEdit** edit, QToolButton** botao);
    void escolheImagem(QLineEdit* edit);

    void carrega();
    // The values to write for one row, column by column.
    QList<QPair<QString, QVariant>> valores(Linha linha) const;
    static void gravaLinha(Transaction& tr, const QList<QPair<QString, QVariant>>& valores);
    QString senhaGravada(const QString& coluna) const;
    void habilitaControles();

    std::vector<Ligacao> ligacoes_;

    struct TestePop;
    void terminaTeste(const std::shared_ptr<TestePop>& teste);
    void mostraTesteParado();
    // The test whose result is awaited; every test whose thread still runs.
    std::shared_ptr<TestePop> teste_;
    std::vector<std::shared_ptr<TestePop>> testes_;
};

} // namespace velmora
