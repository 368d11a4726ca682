#pragma once

// Fresh main and local databases of a test install, each with its transaction, for
// tests of plain classes that need no window; writes committed at once and reads of
// what another connection sees (only what was committed).

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QStringList>

namespace velmora::test {

class BancosTeste {
public:
    BancosTeste() {
        main_ = Database::attach(install_.mainPath());
        local_ = Database::attach(install_.localPath());
    }

    Transaction& trMain() { return trMain_; }
    Transaction& trLocal() { return trLocal_; }
    QString mainPath() const { return install_.mainPath(); }
    QString localPath() const { return install_.localPath(); }

    // In the database's transaction, committed at once.
    void sqlMain(const QString& texto) { executa(trMain_, texto); }
    void sqlLocal(const QString& texto) { executa(trLocal_, texto); }

    // Rows as "COL=value|..." lines, read through a connection of their own.
    static QStringList linhas(const QString& banco, const QString& select) { return dumpQuery(banco, select); }
    QStringList linhasMain(const QString& select) { return linhas(install_.mainPath(), select); }
    QStringList linhasLocal(const QString& select) { return linhas(install_.localPath(), select); }

private:
    static void executa(Transaction& tr, const QString& texto) {
        tr.ensureStarted();
        Query(tr, texto).exec();
        tr.commitRetaining();
    }

    TempInstall install_{TempInstall::Main | TempInstall::Local};
    Database main_;
    Database local_;
    Transaction trMain_{main_};
    Transaction trLocal_{local_};
};

} // namespace velmora::test
