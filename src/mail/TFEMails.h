#pragma once

#include "net/ContaPop3.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCalendarWidget;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace velmora {

class ContextoPrincipal;
class VisorHtml;

// What the manager takes from the compose dialog and the sending, which live
// elsewhere. Unset, the buttons that need them say the feature is not available.
struct ServicosEmail {
    // Opens the compose dialog. tag 0: a new message (codMensagem 0); 1: the pending
    // outgoing message codMensagem, to be altered; 2: a forward of the received
    // message codMensagem. The manager reopens its list afterwards.
    std::function<void(QWidget* gerenciador, int tag, int codMensagem)> compoe;
    // Sends every pending outgoing message, with its own progress and messages; true
    // when all were sent.
    std::function<bool(QWidget* gerenciador)> enviaPendentes;
};

// The workstation's mail client over its store: the received, pending and sent
// messages, a message's body and attachments, deleting, receiving from the POP3
// account and its connection test.
class TFEMails : public QWidget {
    Q_OBJECT
public:
    explicit TFEMails(QWidget* parent = nullptr);
    ~TFEMails() override;

    static ServicosEmail& servicos();
    // The receiving account as the main window holds the local settings.
    static ContaPop3 ContaPop3DaEstacao(const ContextoPrincipal& p);

    // Opens a folder: TIPO and, when not empty, STATUS; newest first.
    void AbreEmails(const QString& tipo, const QString& status = {});
    // The current folder again, on the same message when it is still there.
    void Reabre();
    void NavBarItem1Click();
    void NavBarItem2Click();
    void NavBarItem3Click();

    void Excluir();
    void Anexos();
    void ProcessarArquivo();
    void AbreAnexo(int linha);
    void Alterar();
    void Encaminhar();
    void NovaMensagem();
    void Enviar();
    void Receber();
    void EnviarReceber();
    void TestarConexao();
    void Configuracoes();
    // Stops the receiving or the connection test under way.
    void Interromper();
    // The viewer of the current message.
    void VisualizaTelaCheia();

    // The status line, the gauge and the protocol log, for a run made outside the
    // screen (the sending of the outbox).
    void mostraProgresso(const QString& texto, int valor, int maximo);
    void acrescentaProtocolo(const QString& linha);

    int TpCaixaSelecionada = 1;
    // The current message's ORDEM, 0 without one.
    int ordemAtual() const;
    bool trabalhando() const { return bool(trabalho_); }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Trabalho;
    void mostraAtual();
    void compoeAtual(const QString& tipo, int tag);
    static QString corpoDe(int ordem);
    void semRecurso();
    void recebe(bool aposEnvio);
    void terminaRecebimento(const std::shared_ptr<Trabalho>& t);
    void terminaTeste(const std::shared_ptr<Trabalho>& t);
    void iniciaTrabalho(const std::shared_ptr<Trabalho>& t);
    void paraTrabalho();
    // Joins the job's thread; true when it is the job the screen waits for.
    bool encerraTrabalho(const std::shared_ptr<Trabalho>& t);
    void status(const QString& texto);

    QString tipo_ = QStringLiteral("R"), statusCaixa_;
    bool mostrado_ = false;

    QToolButton* NavBarItem1;
    QToolButton* NavBarItem2;
    QToolButton* NavBarItem3;
    QToolButton* NavBarTestar;
    QLabel* GrpCaixa;
    QTableView* GridEmails;
    QStandardItemModel* modelo_;
    QLabel* LblDe;
    QLabel* LblPara;
    QLabel* LblAssunto;
    QLabel* LblTotEmails;
    QPushButton* BtAlterar;
    QPushButton* BtExcluir;
    QPushButton* BtAnexos;
    QPushButton* BtEncaminhar;
    QStackedWidget* PilhaCorpo;
    QTextEdit* EdCorpo;
    VisorHtml* WebCorpo;
    QWidget* PnlAnexos;
    QTableWidget* GridAnexos;
    QPushButton* BtProcessar;
    QLabel* Panel7;
    QProgressBar* G;
    QListWidget* LstLog;
    QCalendarWidget* Calendario;
    QPushButton* BtSair;
    QPushButton* BtEnviarReceber;
    QPushButton* BtNovaMsg;
    QPushButton* BtInterromper;

    std::shared_ptr<Trabalho> trabalho_;
    std::vector<std::shared_ptr<Trabalho>> trabalhos_;
};

} // namespace velmora
