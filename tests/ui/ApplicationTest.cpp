#include "ui/Application.h"

#include <QProcess>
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
