/*
 * Shows the version notes of the running edition in a read-only text box. The constructor builds
 * the widgets and reads nothing; the file is loaded when the dialog is shown, through
 * ErrorHandler, and a failed load closes the dialog again. The main window supplies the version,
 * the build and the edition, so it must exist by the time the dialog is shown.
 */
#include "shell/TFAltVersao.h"

#include "ui/ComportamentoForm.h"

#include <QShowEvent>

#include "core/Cp1252.h"
#include "core/InstallRoot.h"
#include "ui/ErrorHandler.h"
#include "ui/PrincipalBase.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace velmora {

TFAltVersao::TFAltVersao(QWidget* parent) : QDialog(parent) {
    ComportamentoForm::instala(this);
    setObjectName("FAltVersao");
    setWindowTitle(QStringLiteral("Alterações da versão..."));
    resize(640, 480);

    LblVersao = new QLabel(this);
    LblVersao->setObjectName("LblVersao");
    MemoAlteracoes = new QPlainTextEdit(this);
    MemoAlteracoes->setObjectName("MemoAlteracoes");
    MemoAlteracoes->setReadOnly(true);
    // Keyboard selection keeps the caret, so the notes can be browsed with the keys.
    MemoAlteracoes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    BtSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtSair->setObjectName("BtSair");
    BtSair->setAutoDefault(false);
    connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblVersao);
    layout->addWidget(MemoAlteracoes, 1);
    layout->addLayout(botoes);
}

// Any edition other than 1 gets the office file.
QString TFAltVersao::ArquivoNotas(int edicaoCampo) {
    return InstallRoot::file(edicaoCampo == 1 ? QStringLiteral("LogAltMobile.Txt")
                                              : QStringLiteral("LogAlt.Txt"));
}

void TFAltVersao::CarregaNotas() {
    if (!FPrincipal) throw std::logic_error("TFAltVersao sem janela principal.");
    // Set before the file is opened, so the version is in place even when the load fails.
    LblVersao->setText(QStringLiteral("Versão ") + FPrincipal->VersaoSistema + QStringLiteral(" (Building ") +
                       FPrincipal->BuildSistema + QStringLiteral(")"));
    const QString caminho = ArquivoNotas(FPrincipal->EdicaoCampo);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(caminho).toStdString());
    QString texto = Cp1252::decode(arquivo.readAll());
    // The file's Windows line ends become single line feeds before the text goes into the box.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MemoAlteracoes->setPlainText(texto);
    MemoAlteracoes->moveCursor(QTextCursor::End);
    MemoAlteracoes->ensureCursorVisible();
}

void TFAltVersao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimizing; loading
    // again would throw the reader back to the end of the notes.
    if (e->spontaneous()) return;
    // A file that cannot be read goes to the program's error handling and the
    // notes are not shown.
    if (!ErrorHandler::run([this] { CarregaNotas(); }, this))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    // Reached after a failed load too: the reject is queued, so the dialog closes once this event
    // is finished and control is back in the event loop.
    MemoAlteracoes->setFocus();
}

} // namespace velmora
