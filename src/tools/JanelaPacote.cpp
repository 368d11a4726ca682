#include "tools/JanelaPacote.h"

#include "exchange/PacoteTqk.h"
#include "ui/Messages.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace velmora::tools {

TrabalhoPacote::TrabalhoPacote(Tarefa tarefa, QObject* parent)
    : QThread(parent), tarefa_(std::move(tarefa)) {}

void TrabalhoPacote::run() {
    try {
        tarefa_([this](qint64 feito, qint64 total) { emit progresso(feito, total); }, &cancelar_);
        resultado_ = QString::fromLatin1(kAcaoFinalizou);
    } catch (const PacoteCancelado&) {
        resultado_ = QString::fromLatin1(kAcaoCancelar);
    } catch (const ErroPacote& e) {
        resultado_ = QString::fromLatin1(kAcaoErroExec);
        erro_ = e.mensagem();
    } catch (const std::exception& e) {
        resultado_ = QString::fromLatin1(kAcaoErroExec);
        erro_ = QString::fromLocal8Bit(e.what());
    }
    emit concluido();
}

JanelaPacote::JanelaPacote(const QString& pastaPrograma, const QStringList& argumentos, const QString& titulo,
                           const QString& legenda, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      parametros_(ParametrosPacote::CarregaParametro(argumentos)) {
    // FormCreate: the program folder with its trailing separator.
    localApp_ = QDir(pastaPrograma).absolutePath() + u'/';
    setWindowTitle(titulo);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    legenda_ = new QLabel(legenda, this);
    P = new QProgressBar(this);
    P->setObjectName(QStringLiteral("P"));
    P->setTextVisible(false);
    P->setFocusPolicy(Qt::NoFocus);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(legenda_);
    lay->addWidget(P);
    resize(360, 70);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // The window's own shortcut: Esc works wherever the focus is.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    escolhePasta = &JanelaPacote::dialogoPasta;
}

JanelaPacote::~JanelaPacote() {
    if (trabalho_) {
        trabalho_->cancela();
        trabalho_->wait();
    }
}

QString JanelaPacote::dialogoPasta(QWidget* pai) {
    QFileDialog d(pai, QStringLiteral("Selecione a pasta"));
    // Any file mode, folders only shown: a typed name that does not exist yet is
    // accepted, and created below.
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::ShowDirsOnly);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString pasta = d.selectedFiles().first();
    if (QFileInfo(pasta).isDir()) return pasta;
    if (!Messages::question(pai, QStringLiteral("A pasta %1 não existe. Deseja criá-la?").arg(pasta),
                            QStringLiteral("Confirmação")))
        return {};
    QDir().mkpath(pasta); // when it fails, the run ends on the missing folder
    return pasta;
}

QString JanelaPacote::dialogoArquivo(QWidget* pai, bool salvar, const QString& titulo, const QString& filtro,
                                     const QString& nome) {
    QFileDialog d(pai, titulo);
    d.setAcceptMode(salvar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!salvar) d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(filtro);
    if (!nome.isEmpty()) d.selectFile(nome);
    d.setOption(QFileDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

void JanelaPacote::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (iniciado_) return;
    iniciado_ = true;
    // After the window is up, as its first paint would be.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void JanelaPacote::inicia(TrabalhoPacote::Tarefa tarefa) {
    trabalho_ = new TrabalhoPacote(std::move(tarefa), this);
    connect(trabalho_, &TrabalhoPacote::progresso, this, [this](qint64 feito, qint64 total) {
        // The bar counts in KB so that members past 2 GB fit its int range.
        P->setMaximum(int(qMax<qint64>(1, total / 1024)));
        P->setValue(int(feito / 1024));
    });
    connect(
        trabalho_, &TrabalhoPacote::concluido, this,
        [this] {
            trabalho_->wait();
            conclui(trabalho_->resultado(), trabalho_->erro());
        },
        Qt::QueuedConnection);
    trabalho_->start();
}

void JanelaPacote::conclui(const QString& linha, const QString& erro) {
    if (!resultado_.isEmpty()) return; // one result per run
    resultado_ = linha;
    erro_ = erro;
    if (!erro.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(erro));
    try {
        GeraArquivo(localApp_, linha);
    } catch (const std::exception& e) {
        erro_ = QString::fromLocal8Bit(e.what());
        std::fprintf(stderr, "%s\n", e.what());
    }
    emit terminou();
}

void JanelaPacote::closeEvent(QCloseEvent* e) {
    if (trabalho_ && resultado_.isEmpty()) {
        // Stop the work and wait for it: what it removed or finished decides the one
        // result, which is then the truth about the package.
        trabalho_->cancela();
        trabalho_->wait();
        conclui(trabalho_->resultado(), trabalho_->erro());
    } else if (resultado_.isEmpty()) {
        conclui(QString::fromLatin1(kAcaoCancelar));
    }
    e->accept();
}

} // namespace velmora::tools
