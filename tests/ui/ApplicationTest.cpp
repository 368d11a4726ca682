#include "ui/Application.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>

namespace {

// The programs block the signals that end them in every thread; a program they
// start must still end by them, so it must not inherit the mask.
TEST(Application, ChildrenStartWithNoSignalBlocked) {
    sigset_t termo, antes;
    sigemptyset(&termo);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termo, s);
    pthread_sigmask(SIG_BLOCK, &termo, &antes);
    QProcess p;
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("grep SigBlk /proc/self/status")});
    const bool terminou = p.waitForFinished(10000);
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);
    ASSERT_TRUE(terminou);
    EXPECT_EQ(p.readAllStandardOutput().simplified(), "SigBlk: 0000000000000000");
}

} // namespace

namespace {

// The standard dialogs of every program are in Portuguese: Qt's own translation is
// installed with the application object.
TEST(Application, StandardDialogsArePortuguese) {
    ASSERT_TRUE(velmora::Application::instalaTraducaoQt()) << "Qt's pt_BR translation is not installed";
    EXPECT_TRUE(velmora::Application::instalaTraducaoQt()) << "a second call finds it installed";

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Save | QMessageBox::Close);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), "Salvar");
    EXPECT_EQ(box.button(QMessageBox::Close)->text(), "Fechar");

    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    auto* botoes = dialogo.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(botoes, nullptr);
    EXPECT_EQ(botoes->button(QDialogButtonBox::Open)->text(), "&Abrir");
    EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    auto* procurarEm = dialogo.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(procurarEm, nullptr);
    EXPECT_EQ(procurarEm->text(), "Procurar em:");
    // The kind of a folder in the dialog's detail view, "Folder" without the
    // translation.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), "Pasta");
}

} // namespace
