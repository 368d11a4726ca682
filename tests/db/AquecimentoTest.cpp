// The engine loaded ahead on a thread of its own: what the program does first thing
// at start. Each test runs in a process of its own (ctest), so the warm-up here is
// the process's first use of the engine, as in the program.
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// A comparison and an upper-casing that only the ICU library answers: accents and
// case ignored by the UNICODE_CI_AI collation of UTF8.
void confereIcu(Database& db) {
    Transaction tr(db);
    Query q(tr, QString::fromUtf8(
                    "SELECT CASE WHEN _UTF8 'Ação São João' COLLATE UNICODE_CI_AI = 'ACAO SAO JOAO' "
                    "THEN 1 ELSE 0 END, UPPER(_UTF8 'ação') FROM RDB$DATABASE"));
    q.open();
    EXPECT_EQ(q.field(0).asInt(), 1);
    EXPECT_EQ(q.field(1).asText(), QString::fromUtf8("AÇÃO"));
}

// Attachments to the database other than the asking one: those of this process that
// are still open, the warm-up's among them.
int outrasConexoes(Database& db) {
    Transaction tr(db);
    Query q(tr, "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    q.open();
    return q.field(0).asInt();
}

} // namespace

TEST(Aquecimento, TheAttachesTakeTheWarmedAttachmentsWhichStillLoadIcu) {
    TempInstall install(TempInstall::Local | TempInstall::Main);
    Database::warmUp({install.localPath(), install.mainPath()});
    EXPECT_EQ(Database::warmedUp(), 2);
    Database local = Database::attach(install.localPath());
    EXPECT_EQ(Database::warmedUp(), 1);
    confereIcu(local);
    Database main = Database::attach(install.mainPath());
    EXPECT_EQ(Database::warmedUp(), 0);
    confereIcu(main);
    EXPECT_EQ(outrasConexoes(local), 0) << "the warm-up kept nothing of its own";
}

TEST(Aquecimento, EachWarmedAttachmentIsTakenOnce) {
    TempInstall install(TempInstall::Local);
    Database::warmUp({install.localPath()});
    Database primeira = Database::attach(install.localPath());
    Database segunda = Database::attach(install.localPath());
    EXPECT_EQ(Database::warmedUp(), 0);
    EXPECT_EQ(outrasConexoes(segunda), 1) << "two attachments, not one shared";
    primeira.detach();
    EXPECT_EQ(outrasConexoes(segunda), 0);
    confereIcu(segunda);
}

TEST(Aquecimento, AttachmentsNobodyTookAreDetached) {
    TempInstall install(TempInstall::Local);
    Database::warmUp({install.localPath()});
    // Another password is another attach: it opens the file itself (the embedded engine
    // lets it in) and leaves the warmed attachment waiting.
    Database outra = Database::attach(install.localPath(), QStringLiteral("outra senha"));
    EXPECT_EQ(Database::warmedUp(), 1);
    EXPECT_EQ(outrasConexoes(outra), 1);
    Database::releaseWarmUp();
    EXPECT_EQ(Database::warmedUp(), 0);
    EXPECT_EQ(outrasConexoes(outra), 0);
}

TEST(Aquecimento, AFailedWarmUpIsLeftToTheRealAttach) {
    TempInstall install(TempInstall::Local);
    Database::warmUp({install.root() + "/nao-existe.fdb", install.localPath()});
    EXPECT_EQ(Database::warmedUp(), 1) << "only the file that exists";
    EXPECT_ANY_THROW(Database::attach(install.root() + "/nao-existe.fdb"));
    Database local = Database::attach(install.localPath());
    EXPECT_EQ(Database::warmedUp(), 0);
    confereIcu(local);
}

TEST(Aquecimento, ACreateNeverTakesAWarmedAttachment) {
    TempInstall install(TempInstall::Local);
    Database::warmUp({install.localPath()});
    EXPECT_ANY_THROW(Database::create(install.localPath())) << "the file exists";
    EXPECT_EQ(Database::warmedUp(), 1);
}

TEST(Aquecimento, AProcessEndsWhileTheWarmUpRuns) {
    // The threads are joined and what they opened is detached at exit: leaving the
    // test with them possibly under way must end the process normally (std::terminate
    // would abort it).
    TempInstall install(TempInstall::Local | TempInstall::Main);
    Database::warmUp({install.localPath(), install.mainPath()});
}
