#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTextBrowser;
class QTextEdit;
class QToolButton;

namespace velmora {

class Query;
class RowsModel;
class TFPesquisa;

// What another screen puts into a new message before showing the compose dialog.
struct PreenchimentoEmail {
    QString para;
    QString assunto;
    QStringList linhasCorpo;
    QStringList anexos; // full paths, attached in this order
};

// The compose dialog ("Nova mensagem de e-mail..."): writes a new, edited or forwarded
// message into the outbox of the local store; sending is the manager's. Made once and
// kept for the program's life (FNovaMsgEmail()); its mode and fields persist between
// uses, so every opener sets Tag, OpMsg and CodMensagem before showing it.
class TFNovaMsgEmail : public QDialog {
    Q_OBJECT
public:
    explicit TFNovaMsgEmail(QWidget* parent = nullptr);
    ~TFNovaMsgEmail() override;

    // 0 a new blank message (cleared when shown), 1 prefilled or an edited pending
    // message, 2 the forward of a received one.
    int Tag = 0;
    // The ORDEM of the message being edited; 0 otherwise.
    int CodMensagem = 0;
    // 1 filled by another screen, 2 opened by the manager; nothing depends on it.
    int OpMsg = 0;

    QToolButton* BtPara;
    QLineEdit* EdPara;
    QLineEdit* EdAssunto;
    QTextEdit* EdCorpoMsg;
    QTextBrowser* WebBrowserEncaminhar;

    // Stores the composed message with its attachments in the outbox, in one unit of
    // work of the local transaction (an edited message replaced, its old attachment
    // rows going with it). False, with everything undone, on any failure, a missing
    // attachment file among them.
    bool IncluiMsg(int CodMsg);
    // "&Enviar": validates, asks, stores, closes.
    void cxButton4Click();
    // "&Incluir" and "E&xcluir" of the attachments.
    void BtIncluirClick();
    void BtExcluirClick();

    // The attachment buffer (TBANEXOSEMAILTMP): emptied and reread; one path added
    // (false, after the warning, when it is already there); the paths in order.
    void LimpaAnexos();
    bool IncluiAnexo(const QString& caminho);
    void CarregaAnexos(const QStringList& caminhos);
    QStringList anexos() const;

    // The address look-ups (F1, F5, F6, F7 and the "&Para" menu): each appends the
    // chosen address and ", " to EdPara.
    void ConsultaClientes();
    void ConsultaTransportadoras();
    void ConsultaVendedores();
    void ConsultaRepresentadas();

    // The body group shown: the text body (caption "NOVA MENSAGEM DE E-MAIL"), or the
    // HTML view of a forwarded body (caption "ENCAMINHAMENTO DE E-MAIL"), which shows
    // no script and loads nothing from the network.
    void MostraCorpoTexto();
    void MostraCorpoHtml(const QString& html);
    QString tituloGrupo() const;

    // The protocol other screens follow to write a message: the user must hold the
    // e-mail option ("06.01.02" in the office, "05.01" in the field edition), else the
    // refusal box and false; the manager is opened or brought forward; the dialog is
    // set to mode 1 (OpMsg 1, CodMensagem 0) with the fields and attachments given.
    static bool PreparaNovaMensagem(const PreenchimentoEmail& dados);
    // The same, then the dialog shown modally; QDialog::Rejected when refused.
    static int EscreveNovaMensagem(const PreenchimentoEmail& dados);

    // Opens or brings forward the e-mail manager (set by the e-mail screens'
    // registration); the compose dialog then tells it of every queued message.
    static std::function<void()> AbreGerenciador;
    // The file dialog of "&Incluir"; tests put their own chooser here.
    static std::function<QString(QWidget*)> EscolheArquivo;

    // The size of a file in bytes, opening it; throws std::runtime_error when it
    // cannot be opened.
    static qint64 TamanhoArquivo(const QString& caminho);

signals:
    // A message was stored in the outbox (the manager reopens its list and shows the
    // outbox).
    void MensagemIncluida(int ordem);

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ReabreAnexos();
    void acrescentaEndereco(const QString& endereco);
    void consultaTabela(const QString& sql, const QString& campo, const QString& colunaEmail);
    int ordemAnexoAtual() const;

    QGroupBox* GrpMensagem;
    QGroupBox* GrpCorpoMsg;
    QGroupBox* GrpEncaminhar;
    QTableView* GridAnexos;
    QPushButton* BtIncluir;
    QPushButton* BtExcluir;
    QPushButton* cxButton4;
    QPushButton* BtCancelar;
    RowsModel* TbAnexosMail;
    std::unique_ptr<Query> qryAnexos_;
    RowsModel* dadosPesq_;
    std::unique_ptr<Query> qryPesq_;
    TFPesquisa* pesquisa_ = nullptr;
};

// The program's one compose dialog, made on first use as a dialog of the main window
// (or by the e-mail screens' registration at start) and kept for the program's life.
TFNovaMsgEmail* FNovaMsgEmail();

} // namespace velmora
