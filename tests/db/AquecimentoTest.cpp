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

} // namespace

TEST(Aquecimento, TheFirstAttachAfterTheWarmUpWorksAndStillLoadsIcu) {
    TempInstall install(TempInstall::Local | TempInstall::Main);
    Database::warmUp(install.localPath());
    Database local = Database::attach(install.localPath());
    confereIcu(local);
    Database main = Database::attach(install.mainPath());
    confereIcu(main);
}

TEST(Aquecimento, AFailedWarmUpIsLeftToTheRealAttach) {
    TempInstall install(TempInstall::Local);
    Database::warmUp(install.root() + "/nao-existe.fdb");
    EXPECT_ANY_THROW(Database::attach(install.root() + "/nao-existe.fdb"));
    Database local = Database::attach(install.localPath());
    confereIcu(local);
}

TEST(Aquecimento, AProcessEndsWhileTheWarmUpRuns) {
    // The thread is joined at exit: leaving the test with it possibly under way
    // must end the process normally (std::terminate would abort it).
    TempInstall install(TempInstall::Local);
    Database::warmUp(install.localPath());
}
