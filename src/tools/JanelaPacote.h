#pragma once

#include "tools/ResultadoAtz.h"

#include <QString>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;

namespace velmora::tools {

// The packing or unpacking, off the main thread; it reports through its signals.
class TrabalhoPacote : public QThread {
    Q_OBJECT
public:
    using Tarefa = std::function<void(const std::function<void(qint64, qint64)>& progresso,
                                      const std::atomic<bool>* cancelar)>;
    TrabalhoPacote(Tarefa tarefa, QObject* parent);

    void cancela() { cancelar_ = true; }
    // Valid once the thread has finished: the result line and the error's text.
    QString resultado() const { return resultado_; }
    QString erro() const { return erro_; }

signals:
    void progresso(qint64 feito, qint64 total);
    void concluido();

protected:
    void run() override;

private:
    Tarefa tarefa_;
    std::atomic<bool> cancelar_{false};
    QString resultado_;
    QString erro_;
};

// What the packer and the unpacker share: the small window with the progress bar, the
// command line, Esc, and exactly one result per run in ATZ.RET.
class JanelaPacote : public QWidget {
    Q_OBJECT
public:
    JanelaPacote(const QString& pastaPrograma, const QStringList& argumentos, const QString& titulo,
                 const QString& legenda, QWidget* parent = nullptr);
    ~JanelaPacote() override;

    // The dialogs; tests put their own answers here. An empty text is Cancel.
    std::function<QString(QWidget* pai)> escolhePasta;
    std::function<QString(QWidget* pai)> escolheArquivo;

    QProgressBar* P = nullptr;
    QString resultado() const { return resultado_; }
    QString erro() const { return erro_; }
    bool trabalhando() const { return trabalho_ && trabalho_->isRunning(); }
    QString LocalApp() const { return localApp_; }

    // The folder dialog of both programs: a typed folder that does not exist is created
    // after a confirmation. Empty when cancelled.
    static QString dialogoPasta(QWidget* pai);
    // The package's file dialog: save or open, with its title, filter and name offered.
    static QString dialogoArquivo(QWidget* pai, bool salvar, const QString& titulo, const QString& filtro,
                                  const QString& nome = {});

signals:
    // The result is in ATZ.RET (or could not be written: erro() says why).
    void terminou();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The whole run; ends by conclui() or by inicia().
    virtual void FormShow() = 0;

    void inicia(TrabalhoPacote::Tarefa tarefa);
    void conclui(const QString& linha, const QString& erro = {});

    ParametrosPacote parametros_;

private:
    QString localApp_;
    QLabel* legenda_ = nullptr;
    TrabalhoPacote* trabalho_ = nullptr;
    bool iniciado_ = false;
    QString resultado_;
    QString erro_;
};

} // namespace velmora::tools
