#pragma once

// A fresh main database with one transaction, for the tests of the classes that
// keep a registry's rows apart from its screen.

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestKit.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::test {

class BancoPrincipal : public testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<Database>(Database::attach(install_.mainPath()));
        tr_ = std::make_unique<Transaction>(*db_);
    }
    void TearDown() override {
        if (tr_->active()) tr_->rollback();
        tr_.reset();
        db_.reset();
    }

    Transaction& tr() { return *tr_; }
    void exec(const QString& sql) {
        tr_->ensureStarted();
        Query(*tr_, sql).exec();
    }
    QStringList linhas(const QString& tabela, const QString& ordem) {
        tr_->ensureStarted();
        return dumpTable(*tr_, tabela, ordem);
    }
    int conta(const QString& tabela) {
        tr_->ensureStarted();
        Query q(*tr_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
        q.open();
        return q.field(0).asInt();
    }

    // Each write fails and, once undone, leaves the table as it was; confere checks
    // what else must have stayed.
    template <class Dados>
    void falhamSemMudar(const QString& tabela, const QString& ordem,
                        const std::vector<std::pair<const char*, std::function<void(Dados&)>>>& casos,
                        const std::function<void(const char*)>& confere = {}) {
        const QStringList antes = linhas(tabela, ordem);
        for (const auto& [nome, escrita] : casos) {
            Dados dados(*tr_);
            EXPECT_ANY_THROW(escrita(dados)) << nome;
            tr_->rollbackRetaining();
            EXPECT_EQ(linhas(tabela, ordem), antes) << nome;
            if (confere) confere(nome);
        }
    }

    TempInstall install_{TempInstall::Main};
    std::unique_ptr<Database> db_;
    std::unique_ptr<Transaction> tr_;
};

} // namespace velmora::test
